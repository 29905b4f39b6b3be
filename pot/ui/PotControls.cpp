/*
 * Builds each kind of pot-window control as a child of its parent, which owns it, with the caption
 * read as UTF-8, then hands it to Place to set its object name and geometry.
 */
#include "pot/ui/PotControls.h"
#include "pot/ui/LampLabel.h"

#include <QGroupBox>
#include <QLabel>

namespace pot {

QGroupBox* AddFrame(QWidget* parent, const char* name, const char* caption, QRect place) {
    return Place(new QGroupBox(QString::fromUtf8(caption), parent), name, place);
}

QLabel* AddLabel(QWidget* parent, const char* name, const char* caption, QRect place,
                 Qt::Alignment alignment) {
    QLabel* label = Place(new QLabel(QString::fromUtf8(caption), parent), name, place);
    label->setAlignment(alignment);
    return label;
}

LampLabel* AddLamp(QWidget* parent, const char* name, const char* caption, QRect place) {
    return Place(new LampLabel(QString::fromUtf8(caption), parent), name, place);
}

} // namespace pot

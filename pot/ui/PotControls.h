#pragma once
// Helpers of the layout: each creates a control of the pot window, names it with its control
// name and puts it at its place on its parent.

#include <QRect>
#include <QWidget>

class QGroupBox;
class QLabel;

namespace pot {

class LampLabel;

template <typename Control> Control* Place(Control* control, const char* name, QRect place) {
    control->setObjectName(QString::fromUtf8(name));
    control->setGeometry(place);
    return control;
}

// A frame; an empty caption makes a frame without caption.
QGroupBox* AddFrame(QWidget* parent, const char* name, const char* caption, QRect place);
QLabel* AddLabel(QWidget* parent, const char* name, const char* caption, QRect place,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

LampLabel* AddLamp(QWidget* parent, const char* name, const char* caption, QRect place);

} // namespace pot

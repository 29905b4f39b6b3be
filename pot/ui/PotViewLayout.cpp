// Frame1 "ポットの様子": the lid buttons, the water supply, the liquid choice, the level bar and
// the pot picture.
#include "pot/ui/LevelBar.h"
#include "pot/ui/PotControls.h"
#include "pot/ui/PotWidgets.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace pot {

namespace {

constexpr int RowHeight = 330;
constexpr int TopRow = 270;
constexpr int SecondRow = 615;
constexpr int LidButtonWidth = 1140;

} // namespace

void BuildPotView(QWidget* form, PotWidgets& w) {
    auto* frame1 = AddFrame(form, "Frame1", "ポットの様子", ui::FromTwips(9000, 0, 3615, 5535));
    w.Command_openPot =
        Place(new QPushButton(QString::fromUtf8("ふた開"), frame1), "Command_openPot",
              ui::FromTwips(120, TopRow, LidButtonWidth, RowHeight));
    w.Command_closePot =
        Place(new QPushButton(QString::fromUtf8("ふた閉"), frame1), "Command_closePot",
              ui::FromTwips(120, SecondRow, LidButtonWidth, RowHeight));
    w.WaterSupply = Place(new QCheckBox(QString::fromUtf8("給水"), frame1), "WaterSupply",
                          ui::FromTwips(1800, TopRow, 1500, RowHeight));
    w.Option1 = Place(new QRadioButton(QString::fromUtf8("水"), frame1), "Option1",
                      ui::FromTwips(1800, SecondRow, 660, RowHeight));
    w.Option2 = Place(new QRadioButton(QString::fromUtf8("ミルク"), frame1), "Option2",
                      ui::FromTwips(2490, SecondRow, 1050, RowHeight));
    w.WaterLevel = Place(new LevelBar(frame1), "WaterLevel", ui::FromTwips(120, 960, 255, 4455));
    w.Picture1 = Place(new QLabel(frame1), "Picture1", ui::FromTwips(480, 960, 3015, 4455));
    // The picture is drawn at its own size from the top-left corner, cut at the box's edges.
    w.Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

} // namespace pot

#include "pot/core/Pot.h"
#include "pot/core/PotConstants.h"
#include "pot/core/PotTexts.h"

namespace pot {

// The liquid can change only in an empty pot. A refusal puts the choice back from the specific
// heat; selecting the other option runs this once more, which finds the same state and ends.
void Pot::SwitchLiquid() {
    if (GetWaterLevel() != 0) {
        WriteStatusLine(MsgLiquidNotEmpty);
        if (State.SpecificHeat == WaterSpecificHeat) {
            SelectOption1();
            ClearOption2();
        } else {
            ClearOption1();
            SelectOption2();
        }
        return;
    }
    State.SpecificHeat = Window.Option1 ? WaterSpecificHeat : MilkSpecificHeat;
}

void Pot::SelectOption1() {
    if (Window.Option1) {
        return;
    }
    Window.Option1 = true;
    ClearOption2();
    SwitchLiquid();
}

void Pot::SelectOption2() {
    if (Window.Option2) {
        return;
    }
    Window.Option2 = true;
    ClearOption1();
    SwitchLiquid();
}

void Pot::ClearOption1() {
    Window.Option1 = false;
}

void Pot::ClearOption2() {
    Window.Option2 = false;
}

} // namespace pot

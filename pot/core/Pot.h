#pragma once
// The pot program's logic, free of any toolkit: the physical state, the register-side record
// and what the window shows, with every procedure and handler of the pot window.
//
// Data flows one way: the window turns a widget event into one call here, the call changes
// State, Board and Window, and the window renders Window. Bridge events arrive through the
// DeviceBridgeEvents overrides. Time is passed in by the timer tick; nothing reads a clock.
//
// Not modelled here: drawing (the window's), the pictures (built by the window).

#include "bridge/DeviceBridge.h"
#include "pot/core/BoardState.h"
#include "pot/core/PotState.h"
#include "pot/core/PotWindowState.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pot {

class Pot final : public bridge::DeviceBridgeEvents {
public:
    // Registers itself as the bridge's event listener.
    explicit Pot(bridge::DeviceBridge& bridge);
    ~Pot();
    Pot(const Pot&) = delete;
    Pot& operator=(const Pot&) = delete;

    PotState State;
    BoardState Board;
    PotWindowState Window;

    // --- Window events -------------------------------------------------------------------
    // The load: connect, map the fourteen registers, set the initial values, reset. Returns
    // false when the relay refused; Window.Message then holds the box to show before the
    // window unloads itself.
    bool OnLoad();
    // The unload: Disconnect. The close is never refused.
    void OnUnload();
    // One tick of Timer1: one step of TickSeconds.
    void OnTimer1Tick();
    // The reset button "内部状態リセット".
    void OnCommand7Click();
    // The lid buttons and the water-supply box of the pot view. ticked: the box's new value.
    void OnCommandOpenPotClick();
    void OnCommandClosePotClick();
    void OnWaterSupplyClick(bool ticked);
    // Selecting an option that is not selected clears the other one of the group and runs
    // its click handler, from the program as from the user; clearing one runs nothing.
    void SelectOption1();
    void SelectOption2();
    void ClearOption1();
    void ClearOption2();
    // The user set a slider with the mouse; position is where it stands after the click.
    // The program moves a slider by writing Window.Slider1 or Window.Slider2, which runs
    // nothing.
    void OnSlider1Click(int position);
    void OnSlider2Click(int position);
    // Mouse down and up on one of the six buttons; code is the mouse button's code, of which only
    // RightMouseButton latches.
    void OnButtonMouseDown(PanelButton button, std::int16_t code);
    void OnButtonMouseUp(PanelButton button, std::int16_t code);

    // --- Bridge events -------------------------------------------------------------------
    void RegisterRead(bridge::RegisterAddress address, std::int32_t value) override;
    void RegisterWritten(bridge::RegisterAddress address, std::int32_t value) override;
    void KernelStarted() override;
    void KernelStopped() override;

    // --- Physical model ------------------------------------------------------------------
    double GetTemperature() const;
    double GetWaterLevel() const;
    // The simulated seconds of one tick of Timer1: its interval in seconds × TimeRate.
    double TickSeconds() const;
    // One step of dt seconds, then RefreshDisplay.
    void AdvanceModel(double dt);
    void ResetInternalState();

    // --- Appearance, lamps, status line, read-outs --------------------------------------
    void UpdateAppearance();
    // Any lit value other than 0 lights the lamp.
    void SetLamp(Lamp& lamp, std::int16_t lit);
    void UpdateStatus(std::string_view text);
    void RefreshDisplay();

    // --- Actuators, lid and interrupts ---------------------------------------------------
    void StartSupplyOut();
    void StopSupplyOut();
    void LockTop();
    void UnlockTop();
    void StartHeater();
    void StopHeater();
    void SupplyHeaterPower();
    void CutHeaterPower();
    void StartWaterSupply();
    void StopWaterSupply();
    void OpenTop();
    void CloseTop();
    bool IsTopOpen() const;
    // Requests the interrupt while the kernel runs; otherwise a notice on the status line.
    void RaiseInterrupt(std::int16_t vector);
    // The kernel runs exactly while Timer1 is enabled.
    bool IsKernelRunning() const { return Window.Timer1Enabled; }

    // --- Registers and front panel -------------------------------------------------------
    void SetWaterLevelIndicator(std::int16_t bits);
    // Whether a press (release false) or release of the button counts, keeping the latch in
    // the button's caption font.
    bool LatchButton(std::int16_t code, PanelButton button, bool release);

    // --- Simulation controls -------------------------------------------------------------
    void SwitchLiquid();

private:
    // --- Helpers of the model, appearance, status and display ---
    // A text written straight to the status line, with no alarm test.
    void WriteStatusLine(std::string_view text);
    // Puts the picture of the given appearance into Picture1.
    void ShowPicture(std::int16_t appearance);

    // --- Helpers of the actuators, registers, lifecycle and buttons ---
    // Connect and the fourteen registrations; false as soon as the relay refuses one.
    bool ConnectAndMapRegisters();
    // Answers of the reads that compute something.
    bridge::RegisterByte LatchTimeCount();
    bridge::RegisterByte ReadLevelSensors() const;
    bridge::RegisterByte ReadButtons() const;
    bridge::RegisterByte SampleTemperature();
    // The byte of the write being handled, as a 16-bit integer.
    std::int16_t WrittenValue() const;
    void WriteModeLamps(std::int16_t value);
    void WriteIndicators(std::int16_t value);
    void WriteActuators(std::int16_t value);
    // Runs becameSet or becameClear when the bit of value differs from LastActuatorByte.
    void ApplyActuatorBit(std::int16_t value, std::int16_t bit, void (Pot::*becameSet)(),
                          void (Pot::*becameClear)());
    void ShowWarning();
    void HideWarning();
    // The press (release false) or release step of Command1 to Command5, and of Command6.
    void StepPanelButton(PanelButton button, std::int16_t code, bool release);
    void StepHeaterFailure(std::int16_t code, bool release);

    bridge::DeviceBridge& bridge_;
};

} // namespace pot

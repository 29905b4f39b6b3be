#pragma once
// The port panel's logic, free of any toolkit: the pending button code, the read and write
// rules of the five port registers, and what the window shows.
//
// Data flows one way: the window turns a click or a bridge event into one call here, the call
// changes PendingButton and Window, and the window renders Window. The panel has no timer,
// requests no interrupt and ignores the kernel's start and stop.

#include "bridge/DeviceBridge.h"
#include "panel/core/PanelWindowState.h"

#include <cstdint>

namespace panel {

class PortPanel final : public bridge::DeviceBridgeEvents {
public:
    // The bridge answers reads with AccessValue; whoever wires the panel sets the listener.
    explicit PortPanel(bridge::DeviceBridge& bridge);
    PortPanel(const PortPanel&) = delete;
    PortPanel& operator=(const PortPanel&) = delete;

    // The byte the next read of H8P2DR returns: one code at a time, a click replaces it.
    std::int16_t PendingButton = 0;
    PanelWindowState Window;

    // --- Window events -------------------------------------------------------------------
    // The load: Connect, map the five registers in order, show the idle code. A refusal
    // propagates as bridge::BridgeError; the registers after the refused call stay unmapped.
    void OnLoad();
    // The unload: Disconnect. The close is never refused.
    void OnUnload();
    void OnCmdStartClick();
    void OnCmdStopClick();
    void OnCmdExtensionClick();

    // --- Bridge events -------------------------------------------------------------------
    // H8P2DR answers PendingButton once, which then goes idle; every other address answers 0.
    void RegisterRead(bridge::RegisterAddress address, std::int32_t value) override;
    // H8P2DDR, H8P2PCR and H8P4DDR show the written value; H8P4DR shows it and chooses both
    // LED pictures; any other address changes nothing.
    void RegisterWritten(bridge::RegisterAddress address, std::int32_t value) override;
    void KernelStarted() override {}
    void KernelStopped() override {}

private:
    void SetPendingButton(std::int16_t code);
    void WriteLeds(bridge::RegisterByte written);
    void LoadLedPicture(LedPicture& image, bool lit);

    bridge::DeviceBridge& bridge_;
    std::uint64_t loads_ = 0;
};

} // namespace panel

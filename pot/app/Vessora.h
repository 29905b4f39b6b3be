#pragma once
// The start-up of vessora on a bridge, callable in-process: the pot and its window are created,
// the window loads; a refused connection shows its message box, unloads and returns a non-zero
// code without showing the window; otherwise the window is shown and the event loop runs until
// it is closed. Needs a QApplication.

namespace bridge {
class DeviceBridge;
}

namespace pot {

inline constexpr int StartRefusedExitCode = 1;
// How the relay names the pot in its messages, e.g. "device vessora did not answer ...".
inline constexpr const char* DeviceName = "vessora";
// How the program names itself on standard error.
inline constexpr const char* ProgramName = "vessora";

int RunVessora(bridge::DeviceBridge& bridge);

} // namespace pot

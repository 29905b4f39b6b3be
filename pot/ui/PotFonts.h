#pragma once
// The face of the front display's texts. It is not installed here: it is substituted by a face
// with the same metrics, so that the layout holds.

#include <QFont>

namespace pot {

// Lets the display face fall back to its stand-in; safe to call more than once.
void RegisterDisplayFaceSubstitute();
QFont DisplayFont(double pointSize);

inline constexpr double TemperaturePointSize = 36;
inline constexpr double DisplayCaptionPointSize = 20.25;

} // namespace pot

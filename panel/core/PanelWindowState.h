#pragma once
// What the panel window's changing controls show, kept as plain data: the four written-value
// labels, the button-code label and the two LED images. The window renders it.

#include <cstdint>
#include <string>
#include <string_view>

namespace panel {

// A value label's text until its register is first written.
inline constexpr std::string_view NotInitText = "not init";

// The bitmap files of a lit and an unlit LED, loaded by bare name from the current directory.
inline constexpr std::string_view LedOnFile = "LED_ON.bmp";
inline constexpr std::string_view LedOffFile = "LED_OFF.bmp";

// What an LED image shows: the built-in lit picture until the first write of H8P4DR, then the
// picture loaded from File at the last write. Every write loads afresh, even the same file:
// the panel numbers its loads 1, 2, ... in the order it makes them, and LoadNumber is the number
// of the load this image shows (0 while built in).
struct LedPicture {
    bool BuiltIn = true;
    std::string File;
    std::uint64_t LoadNumber = 0;
};

struct PanelWindowState {
    std::string Label1{NotInitText};
    std::string Label2{NotInitText};
    std::string Label3{NotInitText};
    std::string Label4{NotInitText};
    std::string Label5{NotInitText};
    LedPicture Image1;
    LedPicture Image2;
};

} // namespace panel

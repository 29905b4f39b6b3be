/*
 * Formats integers as hex by casting them to an unsigned type of their own width and taking digits
 * four bits at a time.
 */
#include "panel/core/HexText.h"

namespace panel {
namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";
constexpr int BitsPerDigit = 4;
constexpr unsigned DigitMask = 0xF;

std::string GetUnsignedHexText(std::uint32_t bits) {
    std::string text;
    // The do-while makes zero give "0"; 0x2A gives 'A', then '2' in front: "2A".
    do {
        text.insert(text.begin(), HexDigits[bits & DigitMask]);
        bits >>= BitsPerDigit;
    } while (bits != 0);
    return text;
}

} // namespace

std::string GetHexText(std::int32_t value) {
    return GetUnsignedHexText(static_cast<std::uint32_t>(value));
}

std::string GetHexText16(std::int16_t value) {
    return GetUnsignedHexText(static_cast<std::uint16_t>(value));
}

} // namespace panel

#pragma once
// Rounding half to even, and the text of a number as the read-outs and the front display show
// it.

#include <cstdint>
#include <string>

namespace pot {

// The value rounded to the given number of decimals; an exact half goes to the even neighbour.
double RoundHalfEven(double value, int decimals);

// Conversions of a real to an integer, rounding half to even; a value beyond the type's range
// saturates at its limit.
std::int16_t ToInt16(double value);
std::int32_t ToInt32(double value);

// One blank before a number that is zero or positive, a minus before a negative one; a point
// as decimal separator, no grouping, no trailing zeros, no point for a whole number.
std::string GetNumberText(double value);

} // namespace pot

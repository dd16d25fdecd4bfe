#pragma once

#include <cstdint>
#include <string>

namespace forms {

// Text to number: the longest leading number of the text, 0 when there is none.
// Leading blanks are skipped; full-width digits, signs, point and exponent letters
// read as their ASCII counterparts; "&H" and "&O" introduce hexadecimal and octal.
// Never fails: a value beyond the double range reads as +/- infinity.
double textToNumber(const std::u16string& text);

// Number to text: the shortest decimal form that reads back as the same double,
// no zero before the point, a leading blank when not negative (0.5 -> " .5",
// -0.25 -> "-.25"). Magnitudes from 1e15 up and below 1e-4 use the exponent form
// " 1E+20"; infinities and NaN read " Infinity", "-Infinity", " NaN".
std::u16string numberToText(double value);

// The form in which Print shows a number: numberToText plus a trailing blank.
std::u16string printedNumber(double value);

// Int: the floor.
double Int(double value);

// Conversion to 16- and 32-bit integers: nearest, halves to the even neighbour.
// Raise the overflow error (6) beyond the type's range or for a value that is not finite.
std::int16_t toInt16(double value);
std::int32_t toInt32(double value);

// Conversion to single precision; raises the overflow error beyond its range.
float toSingle(double value);

} // namespace forms

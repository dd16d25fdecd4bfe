#pragma once

#include <string>
#include <string_view>

namespace core {

// Typed text reads as the suite's programs read it: full-width ASCII forms (！ to ～) as
// their ASCII characters, the ideographic space as a blank and the minus sign as a
// hyphen-minus, so that what an input method gives reads as what it looks like.
char16_t foldFullWidth(char16_t c);
std::u16string foldFullWidth(std::u16string_view text);

// Text cells a character takes on a character screen: 2 for full-width characters
// (CJK, kana, Hangul, full-width forms), else 1.
int cellsOf(char16_t c);

// Whether a key's character can be typed into a line: not a control character.
bool isPrintable(char16_t c);

// The leading number of a typed line after blanks of either width, 0 when there is none
// or it does not fit a float; full-width digits and signs read as ASCII ones.
float leadingNumber(std::u16string_view line);

} // namespace core

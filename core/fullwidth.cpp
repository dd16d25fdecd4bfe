#include "fullwidth.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>

namespace core {

char16_t foldFullWidth(char16_t c)
{
    if (c >= 0xFF01 && c <= 0xFF5E)
        return char16_t(c - 0xFF01 + 0x21);
    if (c == 0x3000)
        return u' ';
    if (c == 0x2212)
        return u'-';
    return c;
}

std::u16string foldFullWidth(std::u16string_view text)
{
    std::u16string folded(text);
    for (char16_t& c : folded)
        c = foldFullWidth(c);
    return folded;
}

int cellsOf(char16_t u)
{
    const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3)
        || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60)
        || (u >= 0xFFE0 && u <= 0xFFE6);
    return wide ? 2 : 1;
}

bool isPrintable(char16_t c)
{
    return c >= 0x20 && c != 0x7F;
}

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The length of the run of digits at `from`.
std::size_t digitsAt(const std::u16string& text, std::size_t from)
{
    std::size_t end = from;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - from;
}

// A decimal number in ASCII read as the C library reads it in the "C" locale, whatever
// locale the host has set (a Qt application takes the user's, whose decimal point may
// be a comma).
double readDecimal(std::string number)
{
    const char* point = std::localeconv()->decimal_point;
    if (point && point[0] != '.' && point[0] != '\0' && point[1] == '\0') {
        for (char& c : number) {
            if (c == '.')
                c = point[0];
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

} // namespace

// The number is [+-]digits[.digits] or [+-].digits, with an exponent only when digits
// follow its e and sign; anything after it is ignored.
float leadingNumber(std::u16string_view line)
{
    const std::u16string text = foldFullWidth(line);
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    const std::size_t start = at;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        ++at;
    const std::size_t whole = digitsAt(text, at);
    at += whole;
    std::size_t fraction = 0;
    if (at < text.size() && text[at] == u'.') {
        fraction = digitsAt(text, at + 1);
        if (whole > 0 || fraction > 0)
            at += 1 + fraction;
    }
    if (whole == 0 && fraction == 0)
        return 0;
    if (at < text.size() && (text[at] == u'e' || text[at] == u'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == u'+' || text[exponent] == u'-'))
            ++exponent;
        const std::size_t digits = digitsAt(text, exponent);
        if (digits > 0)
            at = exponent + digits;
    }
    const double value
        = readDecimal(std::string(text.begin() + std::ptrdiff_t(start), text.begin() + std::ptrdiff_t(at)));
    if (!(std::abs(value) <= FLT_MAX))
        return 0;
    return static_cast<float>(value);
}

} // namespace core

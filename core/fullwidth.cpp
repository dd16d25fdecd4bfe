#include "fullwidth.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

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

// The value of a number already matched as [+-]digits[.digits][e[+-]digits]. It is
// read here rather than by strtod, which would follow the host's locale (a Qt
// application takes the user's, whose decimal point may be a comma) and would bring its
// long-double arithmetic into the page. Up to 19 significant digits are kept; a number of
// at most 15 digits whose power of ten is within 22 is read exactly, any other within a
// unit in the last place of a double, which its float then rounds away.
double readDecimal(std::u16string_view number)
{
    constexpr std::uint64_t Room = 1000000000000000000ULL; // 10^18
    std::size_t at = 0;
    const bool negative = at < number.size() && number[at] == u'-';
    if (at < number.size() && (number[at] == u'+' || number[at] == u'-'))
        ++at;
    std::uint64_t mantissa = 0;
    int exponent = 0;
    bool afterPoint = false;
    for (; at < number.size(); ++at) {
        const char16_t c = number[at];
        if (c == u'.') {
            afterPoint = true;
            continue;
        }
        if (!isDigit(c))
            break;
        if (mantissa < Room) {
            mantissa = mantissa * 10 + std::uint64_t(c - u'0');
            exponent -= afterPoint ? 1 : 0;
        } else if (!afterPoint) {
            ++exponent;
        }
    }
    if (at < number.size() && (number[at] == u'e' || number[at] == u'E')) {
        ++at;
        const bool down = at < number.size() && number[at] == u'-';
        if (at < number.size() && (number[at] == u'+' || number[at] == u'-'))
            ++at;
        int written = 0;
        for (; at < number.size() && isDigit(number[at]); ++at)
            written = std::min(written * 10 + int(number[at] - u'0'), 100000);
        exponent += down ? -written : written;
    }
    double value = static_cast<double>(mantissa);
    if (mantissa == 0 || exponent == 0)
        return negative ? -value : value;
    constexpr double Exact[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Past these nothing is left of a double either way.
    exponent = std::clamp(exponent, -400, 400);
    while (exponent > 22) {
        value *= 1e22;
        exponent -= 22;
    }
    while (exponent < -22 && value != 0) {
        value /= 1e22;
        exponent += 22;
    }
    if (exponent < 0)
        value /= Exact[-std::max(exponent, -22)];
    else
        value *= Exact[exponent];
    return negative ? -value : value;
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
    const double value = readDecimal(std::u16string_view(text).substr(start, at - start));
    if (!(std::abs(value) <= FLT_MAX))
        return 0;
    return static_cast<float>(value);
}

} // namespace core

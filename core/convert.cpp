#include "convert.h"

#include "fullwidth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

// Decimal text is read by strtod and written by snprintf, which round exactly in glibc
// and in emscripten's musl alike. Neither ever sees or writes a decimal point here: a
// number goes in as digits and a power of ten ("123e-2") and comes out of "%e" as
// digits and an exponent, so the host's locale, whose point may be a comma, has no say.

namespace core {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The typed text as ASCII, up to its first character that stands for none: full-width
// forms and the ideographic space read as what they look like.
std::string asciiPrefix(std::u16string_view text)
{
    std::string ascii;
    ascii.reserve(text.size());
    for (const char16_t c : text) {
        const char16_t folded = foldFullWidth(c);
        if (folded == 0 || folded >= 0x80)
            break;
        ascii.push_back(static_cast<char>(folded));
    }
    return ascii;
}

// "&H..." and "&O...": the digits as an unsigned value; up to 8 hex digits read
// as a 32-bit value with its sign, as colour texts like "&H00C0FFFF" expect.
double radixNumber(const std::string& s, std::size_t pos, int radix)
{
    double value = 0;
    std::size_t digits = 0;
    for (; pos < s.size(); ++pos) {
        const char c = s[pos];
        int d = -1;
        if (isDigit(c))
            d = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0 || d >= radix)
            break;
        value = value * radix + d;
        ++digits;
    }
    if (radix == 16 && digits <= 8 && value >= 2147483648.0)
        value -= 4294967296.0;
    return value;
}

// The value of digits times a power of ten, correctly rounded.
double scaledDigits(const std::string& digits, long long powerOfTen)
{
    const std::string number = digits + "e" + std::to_string(powerOfTen);
    return std::strtod(number.c_str(), nullptr);
}

} // namespace

double textToNumber(std::u16string_view text)
{
    const std::string s = asciiPrefix(text);

    std::size_t pos = 0;
    while (pos < s.size() && isBlank(s[pos]))
        ++pos;

    if (pos + 1 < s.size() && s[pos] == '&') {
        const char r = s[pos + 1];
        if (r == 'h' || r == 'H')
            return radixNumber(s, pos + 2, 16);
        if (r == 'o' || r == 'O')
            return radixNumber(s, pos + 2, 8);
        return 0;
    }

    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        negative = s[pos] == '-';
        ++pos;
    }

    // Collect the mantissa digits without leading zeros and the power of ten of
    // its first digit, so that the value's magnitude is known before conversion.
    std::string mantissa;
    long long pointShift = 0; // digits before the point, less leading zeros
    bool anyDigit = false;
    bool seenNonZero = false;
    while (pos < s.size() && isDigit(s[pos])) {
        anyDigit = true;
        if (s[pos] != '0' || seenNonZero) {
            seenNonZero = true;
            mantissa.push_back(s[pos]);
            ++pointShift;
        }
        ++pos;
    }
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        while (pos < s.size() && isDigit(s[pos])) {
            anyDigit = true;
            if (s[pos] != '0' || seenNonZero) {
                seenNonZero = true;
                mantissa.push_back(s[pos]);
            } else {
                --pointShift;
            }
            ++pos;
        }
    }
    if (!anyDigit || mantissa.empty())
        return negative ? -0.0 : 0.0;

    long long exponent = 0;
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E' || s[pos] == 'd' || s[pos] == 'D')) {
        std::size_t p = pos + 1;
        bool expNegative = false;
        if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
            expNegative = s[p] == '-';
            ++p;
        }
        if (p < s.size() && isDigit(s[p])) {
            constexpr long long Cap = 100000000;
            for (; p < s.size() && isDigit(s[p]); ++p)
                exponent = std::min(Cap, exponent * 10 + (s[p] - '0'));
            if (expNegative)
                exponent = -exponent;
        }
    }

    // The value is 0.<mantissa> x 10^(pointShift + exponent).
    const long long magnitude = pointShift + exponent;
    if (magnitude > 400)
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (magnitude < -400)
        return negative ? -0.0 : 0.0;

    // Seventeen significant digits decide a double; more digits only matter for ties,
    // which a bounded prefix plus a sticky digit settles.
    if (mantissa.size() > 40) {
        const bool rest = mantissa.find_first_not_of('0', 40) != std::string::npos;
        mantissa.resize(40);
        if (rest)
            mantissa.push_back('1');
    }
    const double value = scaledDigits(mantissa, magnitude - static_cast<long long>(mantissa.size()));
    return negative ? -value : value;
}

namespace {

// A positive decimal: digits d1 d2 ... dn standing for d1.d2...dn x 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;

    double value() const { return scaledDigits(digits, exponent - static_cast<long long>(digits.size()) + 1); }
};

// The decimal of `precision` significant digits nearest to a positive finite value.
Decimal nearestDecimal(double magnitude, int precision)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, magnitude);
    Decimal decimal;
    const char* at = buffer;
    for (; *at != '\0' && *at != 'e'; ++at) {
        if (isDigit(*at))
            decimal.digits.push_back(*at);
    }
    if (*at == 'e')
        ++at;
    const bool negative = *at == '-';
    if (*at == '+' || *at == '-')
        ++at;
    for (; isDigit(*at); ++at)
        decimal.exponent = decimal.exponent * 10 + (*at - '0');
    if (negative)
        decimal.exponent = -decimal.exponent;
    return decimal;
}

// The decimal of as many digits one unit of its last digit up or down.
Decimal stepped(Decimal decimal, bool up)
{
    std::string& d = decimal.digits;
    if (up) {
        std::size_t i = d.size();
        while (i > 0 && d[i - 1] == '9')
            d[--i] = '0';
        if (i == 0) {
            d.insert(d.begin(), '1');
            d.pop_back();
            ++decimal.exponent;
        } else {
            ++d[i - 1];
        }
        return decimal;
    }
    std::size_t i = d.size();
    while (i > 0 && d[i - 1] == '0')
        d[--i] = '9';
    --d[i - 1];
    if (d.front() == '0') {
        d.erase(d.begin());
        d.push_back('9');
        --decimal.exponent;
    }
    return decimal;
}

// The shortest decimal that reads back as the value, the nearest one among several: the
// nearest of n digits for the least n at which it reads back, or else the one next to
// it on the value's other side, which may when the value's neighbours are not equally
// far away (just above a power of two).
Decimal shortestDecimal(double magnitude)
{
    constexpr int MostDigits = std::numeric_limits<double>::max_digits10;
    for (int precision = 1; precision < MostDigits; ++precision) {
        const Decimal nearest = nearestDecimal(magnitude, precision);
        const double read = nearest.value();
        if (read == magnitude)
            return nearest;
        const Decimal other = stepped(nearest, read < magnitude);
        if (other.value() == magnitude)
            return other;
    }
    return nearestDecimal(magnitude, MostDigits);
}

// The digits in exponent form: "1.5E+20", "1E-07".
std::string scientificText(const Decimal& decimal)
{
    std::string text(1, decimal.digits.front());
    if (decimal.digits.size() > 1)
        text += "." + decimal.digits.substr(1);
    text += decimal.exponent < 0 ? "E-" : "E+";
    const std::string exponent = std::to_string(std::abs(decimal.exponent));
    if (exponent.size() < 2)
        text += '0';
    return text + exponent;
}

// The digits with a point and no exponent, no zero before the point: "12.5", ".0001".
std::string fixedText(const Decimal& decimal)
{
    const std::string& d = decimal.digits;
    const int whole = decimal.exponent + 1;
    if (whole <= 0)
        return "." + std::string(std::size_t(-whole), '0') + d;
    if (std::size_t(whole) >= d.size())
        return d + std::string(std::size_t(whole) - d.size(), '0');
    return d.substr(0, std::size_t(whole)) + "." + d.substr(std::size_t(whole));
}

std::u16string widened(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

template <typename T> std::optional<T> toInteger(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // nearbyint rounds halves to even in the default rounding mode.
    const double rounded = std::nearbyint(value);
    if (rounded < static_cast<double>(std::numeric_limits<T>::min())
        || rounded > static_cast<double>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(rounded);
}

} // namespace

std::u16string numberToText(double value)
{
    if (std::isnan(value))
        return u" NaN";
    if (std::isinf(value))
        return value > 0 ? u" Infinity" : u"-Infinity";
    if (value == 0)
        return u" 0";

    const double magnitude = std::fabs(value);
    Decimal decimal = shortestDecimal(magnitude);
    while (decimal.digits.size() > 1 && decimal.digits.back() == '0')
        decimal.digits.pop_back();
    const bool scientific = magnitude >= 1e15 || magnitude < 1e-4;
    const std::string digits = scientific ? scientificText(decimal) : fixedText(decimal);
    return widened((value < 0 ? "-" : " ") + digits);
}

std::u16string printedNumber(double value)
{
    return numberToText(value) + u' ';
}

double floorOf(double value)
{
    return std::floor(value);
}

std::optional<std::int16_t> toInt16(double value)
{
    return toInteger<std::int16_t>(value);
}

std::optional<std::int32_t> toInt32(double value)
{
    return toInteger<std::int32_t>(value);
}

std::optional<float> toSingle(double value)
{
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(value);
}

} // namespace core

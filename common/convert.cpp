#include "convert.h"

#include "runtime.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace forms {

namespace {

// The ASCII character a typed character stands for: full-width forms (U+FF01..U+FF5E)
// map onto their ASCII counterparts, the ideographic space onto a blank.
char asciiFor(QChar c)
{
    const char16_t u = c.unicode();
    if (u == 0x3000)
        return ' ';
    if (u >= 0xFF01 && u <= 0xFF5E)
        return static_cast<char>(u - 0xFF01 + 0x21);
    if (u == 0x2212) // minus sign
        return '-';
    if (u < 0x80)
        return static_cast<char>(u);
    return '\0';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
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

} // namespace

double textToNumber(const QString& text)
{
    std::string s;
    s.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        const char a = asciiFor(c);
        if (a == '\0')
            break;
        s.push_back(a);
    }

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
    const std::string normal = "0." + mantissa + "e" + std::to_string(magnitude);
    double value = 0;
    const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

QString numberToText(double value)
{
    if (std::isnan(value))
        return QStringLiteral(" NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral(" Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        return QStringLiteral(" 0");

    const double magnitude = std::fabs(value);
    const bool scientific = magnitude >= 1e15 || magnitude < 1e-4;
    char buffer[64];
    const auto result = scientific
        ? std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific)
        : std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
    std::string digits(buffer, result.ptr);

    if (scientific) {
        // "1.5e+20" -> "1.5E+20", "1e-07" -> "1E-07".
        const auto e = digits.find('e');
        std::string mantissa = digits.substr(0, e);
        std::string exp = digits.substr(e + 1);
        const char sign = exp[0];
        exp = exp.substr(1);
        if (exp.size() < 2)
            exp.insert(0, 2 - exp.size(), '0');
        digits = mantissa + "E" + sign + exp;
    } else if (digits.rfind("0.", 0) == 0) {
        digits.erase(0, 1);
    }
    return QString::fromLatin1(value < 0 ? "-" : " ") + QString::fromStdString(digits);
}

QString printedNumber(double value)
{
    return numberToText(value) + QLatin1Char(' ');
}

double Int(double value)
{
    return std::floor(value);
}

namespace {

template <typename T> T toInteger(double value)
{
    if (!std::isfinite(value))
        raiseError(Overflow);
    // nearbyint rounds halves to even in the default rounding mode.
    const double rounded = std::nearbyint(value);
    if (rounded < static_cast<double>(std::numeric_limits<T>::min())
        || rounded > static_cast<double>(std::numeric_limits<T>::max()))
        raiseError(Overflow);
    return static_cast<T>(rounded);
}

} // namespace

qint16 toInt16(double value)
{
    return toInteger<qint16>(value);
}

qint32 toInt32(double value)
{
    return toInteger<qint32>(value);
}

float toSingle(double value)
{
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        raiseError(Overflow);
    return static_cast<float>(value);
}

} // namespace forms

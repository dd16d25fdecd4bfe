// core's number <-> text against the C++ library's own shortest and exact conversions
// (std::to_chars, std::from_chars), on many random numbers. Native only: emscripten's
// C++ library has no floating-point to_chars or from_chars, which is why core does
// without them.

#include "convert.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace {

// The runtime's form made from the library's shortest digits.
std::string libraryText(double value)
{
    const double magnitude = std::fabs(value);
    const bool scientific = magnitude >= 1e15 || magnitude < 1e-4;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
        scientific ? std::chars_format::scientific : std::chars_format::fixed);
    std::string digits(buffer, result.ptr);
    if (scientific) {
        const auto e = digits.find('e');
        std::string exponent = digits.substr(e + 2);
        if (exponent.size() < 2)
            exponent.insert(0, "0");
        digits = digits.substr(0, e) + "E" + digits[e + 1] + exponent;
    } else if (digits.rfind("0.", 0) == 0) {
        digits.erase(0, 1);
    }
    return (value < 0 ? "-" : " ") + digits;
}

std::string ascii(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

double fromBits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Doubles of every kind: any bit pattern, numbers near a power of two (where a
// double's neighbours are not equally far away), short decimals and whole numbers.
std::vector<double> randomDoubles(int count)
{
    std::mt19937_64 random(20270102);
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        double v = 0;
        switch (i % 5) {
        case 0:
            v = fromBits(random());
            break;
        case 1: {
            const double power = std::ldexp(1.0, int(random() % 2000) - 1000);
            const auto side = random() % 3;
            v = side == 0 ? power : std::nextafter(power, side == 1 ? 0.0 : HUGE_VAL);
            break;
        }
        case 2:
            v = double(random() % 100000) / std::pow(10.0, double(random() % 8));
            break;
        case 3:
            v = double(std::int64_t(random() % 2000000000000000) - 1000000000000000);
            break;
        default:
            v = std::ldexp(double(random() % (1ULL << 53)), int(random() % 120) - 80);
            break;
        }
        if (std::isfinite(v) && v != 0)
            values.push_back(v);
    }
    return values;
}

TEST(NumberToTextAgainstTheLibrary, WritesTheSameShortestDigits)
{
    int differing = 0;
    for (const double v : randomDoubles(200000)) {
        const std::string ours = ascii(core::numberToText(v));
        const std::string library = libraryText(v);
        if (ours != library && ++differing <= 10)
            ADD_FAILURE() << "ours " << ours << ", library " << library;
    }
    EXPECT_EQ(differing, 0);
}

TEST(TextToNumberAgainstTheLibrary, ReadsTheSameDouble)
{
    std::mt19937_64 random(102);
    int differing = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string text = std::to_string(random() % 100000000000ULL);
        const int point = int(random() % text.size());
        text.insert(text.begin() + point, '.');
        if (i % 3 == 0)
            text += std::string(random() % 20, char('0' + random() % 10));
        if (i % 2 == 0)
            text += "e" + std::to_string(int(random() % 700) - 350);
        double library = 0;
        std::from_chars(text.data(), text.data() + text.size(), library);
        const double ours = core::textToNumber(std::u16string(text.begin(), text.end()));
        // The library leaves a number beyond the range unread; core reads it as
        // infinity or zero.
        if (std::isinf(ours) || (ours == 0 && library != 0 && std::fabs(library) < 1e-300))
            continue;
        if (ours != library && ++differing <= 10)
            ADD_FAILURE() << text << ": ours " << ours << ", library " << library;
    }
    EXPECT_EQ(differing, 0);
}

} // namespace

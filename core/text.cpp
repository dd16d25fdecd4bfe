#include "text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace core {

namespace {

// A place in 64ths of a pixel, cut towards zero as the desktop's font code cuts it.
std::int64_t toSixtyFourths(double v)
{
    const double scaled = v * 64;
    constexpr double Limit = double(std::numeric_limits<std::int32_t>::max());
    if (!(scaled > -Limit && scaled < Limit))
        return scaled > 0 ? std::int64_t(Limit) : -std::int64_t(Limit);
    return std::int64_t(scaled);
}

int floorSixtyFourths(std::int64_t v)
{
    return int(v >= 0 ? v / 64 : -((-v + 63) / 64));
}

// A place in 64ths rounded up to a whole pixel, still in 64ths.
std::int64_t ceilSixtyFourths(std::int64_t v)
{
    return std::int64_t(floorSixtyFourths(v + 63)) * 64;
}

// The device place of the pen before each glyph: the desktop adds the advances in
// 64ths at a scale of one, and through a scale adds them as real numbers first.
std::int64_t penPlace(double origin, std::int64_t advanced, double scale)
{
    if (scale == 1)
        return toSixtyFourths(origin) + advanced;
    return toSixtyFourths(scale * (double(advanced) / 64) + scale * origin);
}

} // namespace

const Glyph* GlyphFont::find(char16_t character) const
{
    const Glyph* end = glyphs + count;
    const Glyph* found
        = std::lower_bound(glyphs, end, character, [](const Glyph& g, char16_t c) { return g.character < c; });
    return found != end && found->character == character ? found : nullptr;
}

bool GlyphFont::covers(std::u16string_view text) const
{
    return std::all_of(text.begin(), text.end(), [this](char16_t c) { return find(c) != nullptr; });
}

PenPixel penPixel(double x, double y)
{
    const std::int64_t fx = toSixtyFourths(x);
    const std::int64_t fy = toSixtyFourths(y);
    return {floorSixtyFourths(fx), floorSixtyFourths(fy + 32)};
}

double textAdvance(const GlyphFont& font, std::u16string_view text)
{
    std::int64_t sum = 0;
    for (const char16_t c : text) {
        if (const Glyph* glyph = font.find(c))
            sum += glyph->advance;
    }
    return double(sum) / 64;
}

namespace {

// A tight box in 64ths as the desktop keeps it: a corner, a width and a height, and how
// far the pen moved.
struct TightBox {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t advance = 0;
};

// The box of one run: its pen starts at zero, right edges are whole pixels from the
// glyphs' left edges rounded up, and the box reaches at least the origin and the
// baseline.
TightBox runBox(const std::vector<const Glyph*>& run)
{
    std::int64_t left = std::numeric_limits<std::int64_t>::max();
    std::int64_t top = std::numeric_limits<std::int64_t>::max();
    std::int64_t right = 0;
    std::int64_t bottom = 0;
    std::int64_t pen = 0;
    for (const Glyph* glyph : run) {
        const std::int64_t glyphLeft = pen + glyph->inkLeft;
        left = std::min(left, glyphLeft);
        top = std::min<std::int64_t>(top, glyph->inkTop);
        right = std::max(right, ceilSixtyFourths(glyphLeft) + glyph->inkWidth);
        bottom = std::max<std::int64_t>(bottom, glyph->inkBottom);
        pen += glyph->advance;
    }
    return {left, top, right - left, std::max<std::int64_t>(0, bottom - top), pen};
}

// The runs of one script, each as its glyphs.
std::vector<std::vector<const Glyph*>> scriptRuns(const GlyphFont& font, std::u16string_view text)
{
    std::vector<std::vector<const Glyph*>> runs(1);
    std::uint8_t script = 0;
    for (const char16_t c : text) {
        const Glyph* glyph = font.find(c);
        if (!glyph)
            continue;
        if (glyph->script > JoiningScript && script > JoiningScript && glyph->script != script)
            runs.emplace_back();
        if (glyph->script > JoiningScript)
            script = glyph->script;
        runs.back().push_back(glyph);
    }
    return runs;
}

} // namespace

Rect textInk(const GlyphFont& font, std::u16string_view text)
{
    std::size_t blanks = 0;
    while (blanks < text.size() && text[blanks] == u' ')
        ++blanks;
    const std::vector<std::vector<const Glyph*>> runs = scriptRuns(font, text.substr(blanks));
    if (runs.front().empty())
        return {};
    // The runs' boxes are put together as the desktop does: each placed at the pen, the
    // widths and heights taken as the largest reach of any run, not their union's.
    TightBox whole{std::int64_t(100000) * 64, std::int64_t(100000) * 64, 0, 0, 0};
    for (const std::vector<const Glyph*>& run : runs) {
        const TightBox box = runBox(run);
        whole.x = std::min(whole.x, box.x + whole.advance);
        whole.y = std::min(whole.y, box.y);
        whole.width = std::max(whole.width, box.width + whole.advance);
        whole.height = std::max(whole.height, box.height);
        whole.advance += box.advance;
    }
    const double shift = textAdvance(font, text.substr(0, blanks));
    const double ascent = font.ascent / 64.0;
    const double x = double(whole.x) / 64 + shift;
    const double y = double(whole.y) / 64 + ascent;
    const double width = double(whole.width) / 64;
    const double height = double(whole.height) / 64;
    const int x1 = int(std::floor(x));
    const int y1 = int(std::floor(y));
    const int x2 = int(std::ceil(x + width));
    const int y2 = int(std::ceil(y + height));
    return {x1, y1, x2 - x1, y2 - y1};
}

namespace {

enum class BreakClass { Blank, Ideograph, Closing, Opening, Other };

BreakClass breakClass(char16_t c)
{
    if (c == u' ' || c == u'\u3000')
        return BreakClass::Blank;
    // Closing marks, small kana, the iteration and prolonged sound marks, and the marks
    // that end a number or a sentence: never a line's first character.
    static constexpr std::u16string_view Closing
        = u"\u3001\u3002\u3009\u300B\u300D\u300F\u3011\u3015\u3017\u3019\u301F\uFF09\uFF0C\uFF0E\uFF1A"
          u"\uFF1B\uFF01\uFF1F\uFF3D\uFF5D\u30FC\u3005\u309D\u309E\u30FD\u30FE"
          u"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096"
          u"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6"
          u".,:;!?)]}";
    static constexpr std::u16string_view Opening
        = u"\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301D\uFF08\uFF3B\uFF5B([{";
    if (Closing.find(c) != std::u16string_view::npos)
        return BreakClass::Closing;
    if (Opening.find(c) != std::u16string_view::npos)
        return BreakClass::Opening;
    const bool ideograph = (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0xFF01 && c <= 0xFF60);
    return ideograph ? BreakClass::Ideograph : BreakClass::Other;
}

// Whether a line may end before text[i].
bool breaksBefore(std::u16string_view text, std::size_t i)
{
    const BreakClass before = breakClass(text[i - 1]);
    const BreakClass at = breakClass(text[i]);
    if (at == BreakClass::Blank)
        return false;
    if (before == BreakClass::Blank)
        return true;
    if (at == BreakClass::Closing || before == BreakClass::Opening)
        return false;
    return before == BreakClass::Ideograph || at == BreakClass::Ideograph;
}

std::int64_t advanceOf(const GlyphFont& font, char16_t c)
{
    const Glyph* glyph = font.find(c);
    return glyph ? glyph->advance : 0;
}

} // namespace

std::vector<TextLine> wrapText(const GlyphFont& font, std::u16string_view text, double width)
{
    std::vector<TextLine> lines;
    if (text.empty())
        return lines;
    const std::int64_t limit = toSixtyFourths(width);
    TextLine line;
    // The line's width, the blanks that end it included.
    std::int64_t whole = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // The next word: up to the next place a line may end, its blanks included.
        std::size_t end = i + 1;
        while (end < text.size() && !breaksBefore(text, end))
            ++end;
        std::int64_t wordInk = 0;
        std::int64_t wordWhole = 0;
        for (std::size_t k = i; k < end; ++k) {
            wordWhole += advanceOf(font, text[k]);
            if (breakClass(text[k]) != BreakClass::Blank)
                wordInk = wordWhole;
        }
        if (line.length > 0 && whole + wordInk > limit) {
            lines.push_back(line);
            line = TextLine{i, 0};
            whole = 0;
        }
        line.length += end - i;
        whole += wordWhole;
        i = end;
    }
    lines.push_back(line);
    return lines;
}

Rect drawText(const Image& image, const GlyphFont& font, std::u16string_view text, double x, double y,
    std::uint32_t colour, const Rect& clip)
{
    const Rect area = clip.intersected(boundsOf(image));
    const int row = floorSixtyFourths(penPlace(y, 0, font.scale) + 32);
    const std::uint32_t opaque = colour | 0xFF000000u;
    int minX = std::numeric_limits<int>::max();
    int minY = minX;
    int maxX = std::numeric_limits<int>::min();
    int maxY = maxX;
    std::int64_t advanced = 0;
    for (const char16_t c : text) {
        const Glyph* glyph = font.find(c);
        if (!glyph)
            continue;
        const int column = floorSixtyFourths(penPlace(x, advanced, font.scale));
        advanced += glyph->advance;
        const int left = column + glyph->left;
        const int top = row + glyph->top;
        const int rowBytes = (glyph->width + 7) / 8;
        const std::uint8_t* bits = font.bits + glyph->offset;
        const Rect box = Rect{left, top, glyph->width, glyph->height}.intersected(area);
        for (int py = box.top; py <= box.bottom(); ++py) {
            const std::uint8_t* line = bits + std::size_t(py - top) * std::size_t(rowBytes);
            std::uint32_t* pixels = image.row(py);
            int first = std::numeric_limits<int>::max();
            int last = std::numeric_limits<int>::min();
            for (int px = box.left; px <= box.right(); ++px) {
                const int bit = px - left;
                const std::uint8_t byte = line[bit / 8];
                // Most of a glyph's bytes are blank.
                if (byte == 0 && bit % 8 == 0) {
                    px += 7;
                    continue;
                }
                if (!(byte & (0x80 >> (bit % 8))))
                    continue;
                pixels[px] = opaque;
                first = std::min(first, px);
                last = px;
            }
            if (first > last)
                continue;
            minX = std::min(minX, first);
            maxX = std::max(maxX, last);
            minY = std::min(minY, py);
            maxY = std::max(maxY, py);
        }
    }
    if (minX > maxX)
        return {};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

} // namespace core

#pragma once

// What the surface's files share and its owners need not see: the conversions between
// logical and device pixels, the images' making and filling, the repeat index and the
// caches of what dots, texts and fonts look like.

#include "rasterisers.h"
#include "surface.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace forms {

// How far outside the client area drawing is still carried out; beyond it a line is
// clipped and a dot or text is dropped, so that no coordinate, however large, reaches
// the rasteriser.
constexpr double DrawingMargin = 256;

// Drawing lands on whole pixels: a point rounds to the nearest one, halves to even, as
// the conversion to 16-bit integers does. So a stroke drawn again from the rounded end
// of an earlier one covers exactly the same pixels.
inline core::PointF snapped(core::PointF p)
{
    return {std::nearbyint(p.x), std::nearbyint(p.y)};
}

// Mixes a value's hash into a hash of several, as keys of the caches are made of several.
template <typename T> void hashInto(std::size_t& seed, const T& value)
{
    seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15u + (seed << 6) + (seed >> 2);
}

// A text's hash by its UTF-16 code units.
inline std::size_t textHash(std::u16string_view text)
{
    return std::hash<std::u16string_view>{}(text);
}

// The device pixels a rectangle of logical pixels touches, even in part. At a fractional
// ratio a logical pixel's edge can fall inside a device pixel, which then shows both
// logical pixels: it belongs to either's rectangle, so that whatever changes one of them
// repaints it, and two rectangles sharing that edge both reach it.
inline core::Rect coveringRect(const core::Rect& logical, double dpr)
{
    if (logical.isEmpty())
        return {};
    if (dpr == 1)
        return logical;
    return core::RectF(logical.left * dpr, logical.top * dpr, logical.width * dpr, logical.height * dpr).alignedRect();
}

// The same within an image of that size.
inline core::Rect deviceRect(const core::Rect& logical, double dpr, core::Size image)
{
    return coveringRect(logical, dpr).intersected({0, 0, image.width, image.height});
}

// The logical pixels a rectangle of device pixels touches.
inline core::Rect logicalRect(const core::Rect& device, double dpr)
{
    if (device.isEmpty())
        return {};
    if (dpr == 1)
        return device;
    return core::RectF(device.left / dpr, device.top / dpr, device.width / dpr, device.height / dpr).alignedRect();
}

// Fills a rectangle of device pixels.
void fillRows(const core::Image& image, const core::Rect& device, std::uint32_t value);
// Lays a premultiplied image over one of the same size, as a painter's SourceOver does.
void layOver(core::DeviceImage& target, const core::DeviceImage& over);
// An image of a size in logical pixels at a ratio: each side rounded up to whole device
// pixels.
core::DeviceImage newImage(core::Size pixels, double dpr, core::PixelFormat format);

// The pixels a text sets, drawn with its baseline's origin at one place within a
// device pixel: the mask's top-left lies `offset` from the origin's device pixel.
struct Surface::TextStamp {
    core::Size size;
    core::Point offset;
    bool usable = false;
    // The runs of set pixels of a usable mask, row by row: x from first to last.
    struct Run {
        int y;
        int first;
        int last;
    };
    std::vector<Run> runs;
};

struct Surface::TextKey {
    std::u16string text;
    // Held rather than its key copied, which would cost an allocation for every text
    // drawn; faces of the same font are told apart by their keys.
    std::shared_ptr<const TextFace> font;
    double dpr;
    double fractionX;
    double fractionY;
};

// A text stamp looked for: the same as its key, without a copy of the text.
struct Surface::TextProbe {
    std::u16string_view text;
    const TextFace* font;
    double dpr;
    double fractionX;
    double fractionY;
};

struct Surface::TextKeyHash {
    using is_transparent = void;
    std::size_t operator()(const TextKey& key) const
    {
        return (*this)(TextProbe{key.text, key.font.get(), key.dpr, key.fractionX, key.fractionY});
    }
    std::size_t operator()(const TextProbe& probe) const;
};

struct Surface::TextKeyEqual {
    using is_transparent = void;
    static TextProbe probe(const TextKey& key)
    {
        return {key.text, key.font.get(), key.dpr, key.fractionX, key.fractionY};
    }
    static const TextProbe& probe(const TextProbe& p) { return p; }
    template <typename A, typename B> bool operator()(const A& a, const B& b) const
    {
        const TextProbe& x = probe(a);
        const TextProbe& y = probe(b);
        return x.text == y.text && (x.font == y.font || x.font->key == y.font->key) && x.dpr == y.dpr
            && x.fractionX == y.fractionX && x.fractionY == y.fractionY;
    }
};

// The rows of a dot of a width at this ratio, relative to the device pixel its centre
// lies in, for centres at that place within a pixel; null where that place or the
// width cannot be told exactly (see draw).
struct Surface::DiscStamp {
    int width;
    double dpr;
    double fractionX;
    double fractionY;
    std::vector<TextStamp::Run> runs;
};

struct Surface::Measure {
    std::shared_ptr<const TextFace> font;
    std::u16string text;
    double advance = 0;
    core::Rect ink;
};

// The persistent lines and texts among m_ops, each with its latest drawing, in one block
// of slots. It is refilled after every clear, so a clear only begins a new generation of
// its slots; a table with a node for each entry (std::unordered_map) made a step of
// funcboard's run a tenth slower.
class Surface::RepeatIndex {
public:
    const LastDrawn* find(const RepeatKey& key) const;
    void insert(const RepeatKey& key, const LastDrawn& last);
    void clear();

private:
    struct Slot {
        RepeatKey key;
        LastDrawn last;
        std::size_t hash = 0;
        // The slot is in use while this is the table's generation.
        std::uint32_t generation = 0;
    };
    std::size_t slotOf(const RepeatKey& key, std::size_t hash) const;
    void grow();
    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
    std::uint32_t m_generation = 1;
};

struct Surface::Caches {
    RepeatIndex lastDrawn;
    std::vector<DiscStamp> discStamps;
    std::unordered_map<TextKey, TextStamp, TextKeyHash, TextKeyEqual> textStamps;
    // The faces of the fonts used lately: a program switching between a few sizes for
    // each drawing would otherwise make each anew.
    std::vector<std::pair<Font, std::shared_ptr<const TextFace>>> printFonts;
    // The last few texts measured, in which font, with their advance and ink: labels
    // placed beside the same texts at every step of a drag are measured once.
    static constexpr std::size_t MaxMeasures = 8;
    std::vector<Measure> measures;
    std::size_t nextMeasure = 0;
};

// Calls run(deviceRect) for each run of marked tiles along a row of tiles, within the
// image.
template <typename Run> void Surface::forEachTransientRun(Run run) const
{
    const int rows = m_tileColumns == 0 ? 0 : static_cast<int>(m_transientTiles.size()) / m_tileColumns;
    for (int row = 0; row < rows; ++row) {
        const unsigned char* tiles = m_transientTiles.data() + static_cast<std::size_t>(row) * m_tileColumns;
        for (int column = 0; column < m_tileColumns;) {
            if (!tiles[column]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < m_tileColumns && tiles[column])
                ++column;
            run(core::Rect{first * TileSize, row * TileSize, (column - first) * TileSize, TileSize}.intersected(
                m_persistent.rect()));
        }
    }
}

} // namespace forms

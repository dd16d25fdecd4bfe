#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace core {

// A view of 32-bit pixels, 0xAARRGGBB as QImage::Format_ARGB32 and Format_RGB32 keep
// them, so that a QImage can wrap the same memory without a copy. The view owns
// nothing; `stride` counts pixels from one row to the next.
struct Image {
    std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;

    bool isNull() const { return bits == nullptr || width <= 0 || height <= 0; }
    int bytesPerLine() const { return stride * int(sizeof(std::uint32_t)); }
    std::uint32_t* row(int y) const { return bits + std::ptrdiff_t(y) * stride; }
    std::uint32_t pixel(int x, int y) const { return row(y)[x]; }
    void setPixel(int x, int y, std::uint32_t colour) const { row(y)[x] = colour; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// The pixels an Image views, held in one block.
class ImageBuffer {
public:
    ImageBuffer() = default;
    ImageBuffer(int width, int height, std::uint32_t colour = 0) { reset(width, height, colour); }

    // Sizes the buffer anew and fills it; a size at or below zero holds nothing.
    void reset(int width, int height, std::uint32_t colour = 0)
    {
        m_width = width > 0 && height > 0 ? width : 0;
        m_height = m_width > 0 ? height : 0;
        m_pixels.assign(std::size_t(m_width) * std::size_t(m_height), colour);
    }
    void fill(std::uint32_t colour) { m_pixels.assign(m_pixels.size(), colour); }
    Image view() { return {m_pixels.empty() ? nullptr : m_pixels.data(), m_width, m_height, m_width}; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    std::vector<std::uint32_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
};

} // namespace core

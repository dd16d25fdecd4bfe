#pragma once

#include "geometry.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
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

// The longest side of an image a window of the suite holds, in device pixels. However
// large a window is made from outside, what it draws stays within this each way, so its
// memory stays bounded.
constexpr int MaxImageSide = 8192;

inline Rect boundsOf(const Image& image)
{
    return {0, 0, image.width, image.height};
}

// How an image's pixels are stored: opaque (0xFFRRGGBB), or premultiplied by their alpha.
enum class PixelFormat {
    Opaque,
    Premultiplied,
};

// An image that owns its pixels, for images of a window's size that are written and read
// often: its rows lie an odd number of cache lines apart, and a large one lies in huge
// pages (see image.cpp). Copying copies the pixels.
class DeviceImage {
public:
    DeviceImage() = default;
    // Unfilled pixels; a size at or below zero holds nothing.
    DeviceImage(int width, int height, PixelFormat format);
    DeviceImage(const DeviceImage& other);
    DeviceImage& operator=(const DeviceImage& other);
    DeviceImage(DeviceImage&&) noexcept = default;
    DeviceImage& operator=(DeviceImage&&) noexcept = default;

    bool isNull() const { return !m_bits; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    Size size() const { return {m_width, m_height}; }
    Rect rect() const { return {0, 0, m_width, m_height}; }
    // Pixels from one row to the next.
    int stride() const { return m_stride; }
    int bytesPerLine() const { return m_stride * int(sizeof(std::uint32_t)); }
    PixelFormat format() const { return m_format; }

    // The pixels to write; a view of a const image is for reading only.
    Image view() const { return {m_bits.get(), m_width, m_height, m_stride}; }
    std::uint32_t* row(int y) { return m_bits.get() + std::ptrdiff_t(y) * m_stride; }
    const std::uint32_t* row(int y) const { return m_bits.get() + std::ptrdiff_t(y) * m_stride; }
    std::uint32_t pixel(int x, int y) const { return row(y)[x]; }
    void fill(std::uint32_t value);

private:
    struct Free {
        void operator()(std::uint32_t* bits) const;
    };
    std::unique_ptr<std::uint32_t[], Free> m_bits;
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    PixelFormat m_format = PixelFormat::Opaque;
};

// Sets `count` pixels from `pixels` on to the value. A row of a window-sized image is
// filled on every clear: a long row of white or transparent by the C library's fill of
// bytes, anything else eight pixels at a time, whose stores are combined into the
// processor's wide ones, where a plain loop stores one pixel at a time. A narrow strip,
// as under a grid line, is not worth a call.
inline void fillPixels(std::uint32_t* pixels, std::size_t count, std::uint32_t value)
{
    constexpr std::size_t LongRow = 64;
    if (count >= LongRow && (value == 0 || value == 0xFFFFFFFF)) {
        std::memset(pixels, int(value & 0xFF), count * sizeof(std::uint32_t));
        return;
    }
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        pixels[i] = value;
        pixels[i + 1] = value;
        pixels[i + 2] = value;
        pixels[i + 3] = value;
        pixels[i + 4] = value;
        pixels[i + 5] = value;
        pixels[i + 6] = value;
        pixels[i + 7] = value;
    }
    for (; i < count; ++i)
        pixels[i] = value;
}

// Copies the pixels two images share with their top-left corners together.
void copyOverlap(const Image& target, const Image& source);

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

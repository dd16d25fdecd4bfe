#include "image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace core {

namespace {

constexpr std::size_t CacheLine = 64;
constexpr std::size_t HugePage = std::size_t(2) << 20;

// Rows a power of two apart (a window 1024 pixels wide) put every row of a column in one
// set of the cache, so a walk down a column, as a vertical line or the clear of a narrow
// strip makes, misses on each; an odd number of cache lines apart spreads them over all
// sets.
int paddedStride(int width)
{
    const std::size_t lines = (std::size_t(width) * sizeof(std::uint32_t) + CacheLine - 1) / CacheLine;
    return int((lines % 2 == 0 ? lines + 1 : lines) * CacheLine / sizeof(std::uint32_t));
}

// A window-sized block in huge pages: a column walks one page a row, and in small pages a
// tall column costs a miss of the address cache on every row.
std::uint32_t* allocatePixels(std::size_t bytes)
{
    void* bits = nullptr;
    if (bytes >= HugePage) {
        const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
        if (posix_memalign(&bits, HugePage, rounded) == 0) {
#ifdef MADV_HUGEPAGE
            madvise(bits, rounded, MADV_HUGEPAGE);
#endif
            return static_cast<std::uint32_t*>(bits);
        }
    }
    bits = std::malloc(std::max<std::size_t>(bytes, 1));
    if (!bits)
        throw std::bad_alloc();
    return static_cast<std::uint32_t*>(bits);
}

} // namespace

void DeviceImage::Free::operator()(std::uint32_t* bits) const
{
    std::free(bits);
}

DeviceImage::DeviceImage(int width, int height, PixelFormat format)
    : m_format(format)
{
    if (width <= 0 || height <= 0)
        return;
    m_width = width;
    m_height = height;
    m_stride = paddedStride(width);
    m_bits.reset(allocatePixels(std::size_t(m_stride) * std::size_t(height) * sizeof(std::uint32_t)));
}

DeviceImage::DeviceImage(const DeviceImage& other)
    : DeviceImage(other.m_width, other.m_height, other.m_format)
{
    if (m_bits)
        std::memcpy(
            m_bits.get(), other.m_bits.get(), std::size_t(m_stride) * std::size_t(m_height) * sizeof(std::uint32_t));
}

DeviceImage& DeviceImage::operator=(const DeviceImage& other)
{
    if (this != &other)
        *this = DeviceImage(other);
    return *this;
}

void DeviceImage::fill(std::uint32_t value)
{
    if (m_bits)
        fillPixels(m_bits.get(), std::size_t(m_stride) * std::size_t(m_height), value);
}

void copyOverlap(const Image& target, const Image& source)
{
    const int width = std::min(target.width, source.width);
    const int height = std::min(target.height, source.height);
    if (width <= 0 || height <= 0)
        return;
    for (int y = 0; y < height; ++y)
        std::memcpy(target.row(y), source.row(y), std::size_t(width) * sizeof(std::uint32_t));
}

} // namespace core

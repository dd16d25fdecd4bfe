/*
 * Draws each entry of the shared picture table with core into a fresh buffer and compares a hash
 * of its pixels with the digest stored in that entry, so the check needs no Qt.
 */
#include "raster_pictures.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

// core's lines and figures against the digests of the desktop's pixels, wherever core
// runs.

namespace {

using raster_pictures::Picture;

std::string hex(std::uint64_t value)
{
    // Padding to 16 digits keeps leading zeros, so a failure prints digests as the table writes
    // them.
    std::ostringstream out;
    out << "0x" << std::hex << std::setw(16) << std::setfill('0') << value;
    return out.str();
}

class PicturesAsTheDesktop : public testing::TestWithParam<Picture> {};

TEST_P(PicturesAsTheDesktop, SameDigest)
{
    const Picture& p = GetParam();
    core::ImageBuffer buffer(raster_pictures::Width, raster_pictures::Height, raster_pictures::Background);
    raster_pictures::drawWithCore(buffer.view(), p);
    EXPECT_EQ(hex(raster_pictures::digestOf(buffer.view())), hex(p.digest));
}

INSTANTIATE_TEST_SUITE_P(Raster, PicturesAsTheDesktop, testing::ValuesIn(raster_pictures::Pictures),
    [](const testing::TestParamInfo<Picture>& info) { return info.param.name; });

} // namespace

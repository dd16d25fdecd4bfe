// The window's labels as the page paints them, against the desktop's own painting of
// each, at the zooms and pixel ratios the glyph sets were made for.

#include "ratetri_labels.h"
#include "windowless_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>

namespace {

using namespace test_support;

// Whether the page draws at a place's scale. Where the desktop fills a large caption as
// outlines, whose pixels depend on where they fall within a pixel, the sets hold the
// caption's stamp; a scale where it so fills printed text (the rate from 200 %), or that
// the page's budget leaves out, is not covered, and the page draws below it.
bool covered(const PagePlace& place)
{
    const std::span<const double> scales = text_glyphs::Ratetri.coveredScales();
    return std::find(scales.begin(), scales.end(), place.zoom * place.dpr) != scales.end();
}

TEST(RateWindowless, EveryLabelPaintsTheDesktopsPixels)
{
    ratetri::RateWindowProbe window;
    window.form().showForm();
    int painted = 0;
    for (const text_glyphs::NamedLabel& l : text_glyphs::labelsOf(window)) {
        for (const PagePlace& place : PagePlaces) {
            if (!covered(place))
                continue;
            const forms::Label& label = *l.label;
            const WindowlessPictures pictures = paintBoth(
                label, place, [&label](const core::Image& image, const core::Rect& clip, double scale, double) {
                    web::paintLabel(image, clip, scale, label, text_glyphs::Ratetri);
                });
            painted += paintedPixels(pictures.desktop) > 0;
            EXPECT_EQ(differingPixels(pictures), 0) << l.name << " at " << place.name;
        }
    }
    EXPECT_GT(painted, 0);
}

} // namespace

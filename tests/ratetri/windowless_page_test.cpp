// The window's labels as the page paints them, against the desktop's own painting of
// each, at the zooms and pixel ratios the glyph sets were made for.

#include "ratetri_labels.h"
#include "windowless_page.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

using namespace test_support;

// How many of PagePlaces a label is checked at, from the first. The two large captions
// have no glyph set at 200 %: the desktop fills glyphs too large for its glyph cache as
// outlines, whose pixels depend on where they fall within a pixel, which no set of
// stamps can keep (the maker leaves them out).
int placesOf(const std::string& label)
{
    const bool large = label == "Label1" || label == "Label2";
    return large ? 1 : int(std::size(PagePlaces));
}

TEST(RateWindowless, EveryLabelPaintsTheDesktopsPixels)
{
    ratetri::RateWindowProbe window;
    window.form().showForm();
    int painted = 0;
    for (const text_glyphs::NamedLabel& l : text_glyphs::labelsOf(window)) {
        for (int i = 0; i < placesOf(l.name); ++i) {
            const PagePlace& place = PagePlaces[i];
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

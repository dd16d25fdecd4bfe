// The page's picture of a form against its surfaces' own: the compositor paints held
// drawings and the transient layer as the settled images show them, and only reads.

#include "form_compositor.h"
#include "forms.h"
#include "text_glyphs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace forms;

// A Colour keeps red in its low byte and blue in its high one, the reverse of the usual web
// notation.
constexpr Colour Red = 0x0000FF;
constexpr Colour Blue = 0xFF0000;
// In pixels, and wholly inside the 120 x 80 form, since it ends at 80 across and 50 down; the
// comparison can so read every box pixel from the form's picture.
constexpr core::Rect BoxPlace{20, 10, 60, 40};

struct Scene {
    const char* name;
    std::function<void(Surface&)> draw;
    // Whether the surface holds its drawings back afterwards.
    bool held;
};

// The thick diagonal before Cls must leave no trace, so a compositor that replays drawings without
// heeding the clear is caught. The last two lines cross at 30, 20, where the later red one has to
// cover the blue.
void heldLines(Surface& s)
{
    s.setAutoRedraw(true);
    s.setDrawWidth(5);
    s.Line(0, 0, 59, 39, Red);
    s.Cls();
    s.setDrawWidth(3);
    s.Line(0, 20, 59, 20, Blue);
    s.Line(30, 0, 30, 39, Red);
}

// With AutoRedraw off the dots go to the transient layer. Nine dots run from 0, 0 to 56, 28, and
// their width of 8 exceeds the step of 7, so neighbours touch.
void heldDots(Surface& s)
{
    s.setAutoRedraw(false);
    s.setDrawWidth(8);
    for (int x = 0; x < 60; x += 7)
        s.PSet(x, x / 2, Red);
}

const Scene Scenes[] = {
    {"held_lines", heldLines, true},
    {"held_dots_on_the_transient_layer", heldDots, true},
    {"held_dots_over_held_lines",
        [](Surface& s) {
            heldLines(s);
            heldDots(s);
        },
        true},
    {"settled_dots_over_settled_lines",
        [](Surface& s) {
            heldLines(s);
            heldDots(s);
            s.settle();
        },
        false},
};

class ComposedBox : public testing::TestWithParam<Scene> {};

TEST_P(ComposedBox, ShowsTheSettledPictureAndLeavesTheDrawingsHeld)
{
    setEndHandler([](int) {});
    Form form;
    form.setClientSizeTwips(120 * TwipsPerPixel, 80 * TwipsPerPixel);
    PictureBox& box = form.addPictureBox(TwipsRect{BoxPlace.left * TwipsPerPixel, BoxPlace.top * TwipsPerPixel,
        BoxPlace.width * TwipsPerPixel, BoxPlace.height * TwipsPerPixel});
    Surface& s = box.surface();
    s.setScaleMode(ScalePixels);
    s.setBackColor(0x00FF00);
    web::FormCompositor compositor(form, text_glyphs::Ratetri);
    compositor.addBox(box, form);
    compositor.setScale(1, 1);
    GetParam().draw(s);
    // Without this the scene could pass while testing the wrong state, such as drawings that had
    // already settled.
    ASSERT_EQ(s.holdsDrawing(), GetParam().held);

    ASSERT_FALSE(compositor.compose().isEmpty());
    // Asked before composed() below, so that only the compositor can have changed the answer.
    EXPECT_EQ(s.holdsDrawing(), GetParam().held) << "composing settled the surface";
    const core::Image shown = compositor.image();
    const core::DeviceImage settled = s.composed();
    // Counted over the box's 2400 pixels, so a mismatch gives one failure with its extent rather
    // than one for each pixel.
    int differing = 0;
    for (int y = 0; y < BoxPlace.height; ++y) {
        for (int x = 0; x < BoxPlace.width; ++x)
            differing += shown.pixel(BoxPlace.left + x, BoxPlace.top + y) != settled.pixel(x, y);
    }
    EXPECT_EQ(differing, 0);
    setEndHandler({});
}

INSTANTIATE_TEST_SUITE_P(Scenes, ComposedBox, testing::ValuesIn(Scenes),
    [](const testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

} // namespace

// The plain C++ of the forms layer's web host: the key codes and window keys a DOM
// keydown gives a form, the page's zoom, and a picture's bytes for the canvas.
#include "form_keys.h"
#include "keys.h"
#include "page_view.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// One keydown and what it must become. In each row a window key comes with code 0 and shift 0, so
// the form never gets a key that the window takes.
struct FormKeyCase {
    const char* name;
    // The DOM's key value, which names the character typed and not the place on the keyboard:
    // Shift with the Q key arrives as a capital Q.
    std::u16string domKey;
    unsigned modifiers;
    int code;
    unsigned shift;
    web::WindowKey window;
};

class FormKeys : public testing::TestWithParam<FormKeyCase> {};

// All three fields are checked in every case, so a window key that also leaks a code or shift bits
// to the form fails.
TEST_P(FormKeys, GiveTheLayersCodeOrTheWindowKey)
{
    const FormKeyCase& c = GetParam();
    const web::FormKey key = web::formKey(c.domKey, c.modifiers);
    EXPECT_EQ(key.code, c.code);
    EXPECT_EQ(key.shift, c.shift);
    EXPECT_EQ(key.window, c.window);
}

constexpr auto None = web::WindowKey::None;

// Letters give the code of their capital, so q and Q are both 81 and only the shift bits differ.
// Function keys count on from F2 at 113 to F12 at 123, without F1 and F11, which the window takes;
// F0, F01 and F13 guard the parsing of the number. The modifiers passed in (web::Shift) and the
// bits expected back (web::ShiftKey) are separate sets of constants. An empty key gives no shift
// bits even with Shift held, while the Shift key itself gives its bit with code 0.
INSTANTIATE_TEST_SUITE_P(Keys, FormKeys,
    testing::Values(FormKeyCase{"ArrowLeft", u"ArrowLeft", 0, 37, 0, None},
        FormKeyCase{"ArrowUp", u"ArrowUp", 0, 38, 0, None}, FormKeyCase{"ArrowRight", u"ArrowRight", 0, 39, 0, None},
        FormKeyCase{"ArrowDown", u"ArrowDown", 0, 40, 0, None}, FormKeyCase{"PageUp", u"PageUp", 0, 33, 0, None},
        FormKeyCase{"PageDown", u"PageDown", 0, 34, 0, None}, FormKeyCase{"Tab", u"Tab", 0, 9, 0, None},
        FormKeyCase{"ShiftTab", u"Tab", web::Shift, 9, web::ShiftKey, None}, FormKeyCase{"Space", u" ", 0, 32, 0, None},
        FormKeyCase{"Enter", u"Enter", 0, 13, 0, None}, FormKeyCase{"Escape", u"Escape", 0, 27, 0, None},
        FormKeyCase{"Digit", u"7", 0, 55, 0, None}, FormKeyCase{"SmallLetter", u"q", 0, 81, 0, None},
        FormKeyCase{"ShiftedLetter", u"Q", web::Shift, 81, web::ShiftKey, None},
        FormKeyCase{"AltArrow", u"ArrowRight", web::Alt, 39, web::AltKey, None},
        FormKeyCase{"ControlArrow", u"ArrowDown", web::Control, 40, web::CtrlKey, None},
        FormKeyCase{"F1IsHelp", u"F1", 0, 0, 0, web::WindowKey::Help},
        FormKeyCase{"F11IsFullScreen", u"F11", 0, 0, 0, web::WindowKey::FullScreen},
        FormKeyCase{"ControlCCopies", u"c", web::Control, 0, 0, web::WindowKey::Copy},
        FormKeyCase{"ControlShiftCCopies", u"C", web::Control | web::Shift, 0, 0, web::WindowKey::Copy},
        FormKeyCase{"CommandCCopies", u"c", web::Meta, 0, 0, web::WindowKey::Copy},
        FormKeyCase{"ControlPlusZoomsIn", u"+", web::Control | web::Shift, 0, 0, web::WindowKey::ZoomIn},
        FormKeyCase{"ControlEqualsZoomsIn", u"=", web::Control, 0, 0, web::WindowKey::ZoomIn},
        FormKeyCase{"ControlMinusZoomsOut", u"-", web::Control, 0, 0, web::WindowKey::ZoomOut},
        FormKeyCase{"ControlZeroResets", u"0", web::Control, 0, 0, web::WindowKey::ZoomReset},
        // Windows types AltGr characters with Control and Alt held: no window key.
        FormKeyCase{"AltGrZero", u"0", web::Control | web::Alt, 48, web::CtrlKey | web::AltKey, None},
        FormKeyCase{"Backspace", u"Backspace", 0, 8, 0, None}, FormKeyCase{"Home", u"Home", 0, 36, 0, None},
        FormKeyCase{"End", u"End", 0, 35, 0, None}, FormKeyCase{"Insert", u"Insert", 0, 45, 0, None},
        FormKeyCase{"Delete", u"Delete", 0, 46, 0, None}, FormKeyCase{"F2", u"F2", 0, 113, 0, None},
        FormKeyCase{"F10", u"F10", 0, 121, 0, None}, FormKeyCase{"F12", u"F12", 0, 123, 0, None},
        FormKeyCase{"LastLetter", u"z", 0, 90, 0, None}, FormKeyCase{"LastDigit", u"9", 0, 57, 0, None},
        // Keys the desktop has no code for come with none, and their shift bits.
        FormKeyCase{"Plus", u"+", web::Shift, 0, web::ShiftKey, None}, FormKeyCase{"Minus", u"-", 0, 0, 0, None},
        FormKeyCase{"F13", u"F13", 0, 0, 0, None}, FormKeyCase{"F0", u"F0", 0, 0, 0, None},
        FormKeyCase{"F01", u"F01", 0, 0, 0, None}, FormKeyCase{"ShiftedF", u"F", web::Shift, 70, web::ShiftKey, None},
        FormKeyCase{"PlainC", u"c", 0, 67, 0, None},
        FormKeyCase{"ShiftOnItsOwn", u"Shift", web::Shift, 0, web::ShiftKey, None},
        FormKeyCase{"InputMethod", u"Process", 0, 0, 0, None}, FormKeyCase{"Empty", u"", web::Shift, 0, 0, None},
        FormKeyCase{"FullWidthDigit", u"５", 0, 0, 0, None}, FormKeyCase{"Kana", u"あ", 0, 0, 0, None}),
    [](const testing::TestParamInfo<FormKeyCase>& info) { return std::string(info.param.name); });

// The content's full size, the room the page has for it, and the one zoom expected for both
// directions.
struct PageZoomCase {
    const char* name;
    core::Size content;
    core::Size area;
    double zoom;
};

class PageZoom : public testing::TestWithParam<PageZoomCase> {};

// From full size up the zoom keeps to quarter steps, rounded down so that the content still fits.
// Below full size it is the exact fit, but not less than a quarter.
TEST_P(PageZoom, IsTheLargestStepThatFitsOrTheFitBelowFullSize)
{
    const PageZoomCase& c = GetParam();
    EXPECT_DOUBLE_EQ(web::pageZoom(c.content, c.area), c.zoom);
}

constexpr core::Size Form{480, 320};
constexpr core::Size Plane{640, 400};

// The tighter direction decides: 480 x 320 in 720 x 444 could grow 1.5 times across but only
// 1.3875 down, which gives the step 1.25. In 3840 x 2160 the fit would be 6.75, held to 3. In 60 x
// 40 it would be 0.125, raised to 0.25, so there the content is larger than its area.
INSTANTIATE_TEST_SUITE_P(Areas, PageZoom,
    testing::Values(PageZoomCase{"ExactFit", Form, {480, 320}, 1}, PageZoomCase{"QuarterStep", Form, {720, 444}, 1.25},
        PageZoomCase{"HeightDecides", Form, {2000, 500}, 1.5}, PageZoomCase{"LargestStep", Form, {3840, 2160}, 3},
        PageZoomCase{"BelowFullSizeFitsExactly", Form, {240, 400}, 0.5},
        PageZoomCase{"PhoneStopsAtAQuarter", Form, {60, 40}, 0.25},
        PageZoomCase{"PlaneAtTheTestsViewport", Plane, {720, 444}, 1},
        PageZoomCase{"PlaneOnAProjector", Plane, {1920, 1044}, 2.5}),
    [](const testing::TestParamInfo<PageZoomCase>& info) { return std::string(info.param.name); });

// The wanted scale is the page's zoom times the screen's ratio, as the products in the table show;
// covered lists the scales that may be drawn at.
struct DrawnScaleCase {
    const char* name;
    double wanted;
    std::vector<double> covered;
    double drawn;
};

class DrawnScale : public testing::TestWithParam<DrawnScaleCase> {};

// Rounding down means the picture is drawn no larger than wanted, except where even the smallest
// covered scale is above the wanted one.
TEST_P(DrawnScale, IsTheLargestCoveredAtOrBelowTheWantedElseTheSmallest)
{
    const DrawnScaleCase& c = GetParam();
    EXPECT_DOUBLE_EQ(web::drawnScale(c.wanted, c.covered), c.drawn);
}

// The zoom steps up to 200 %, as a program whose text above that the desktop fills as
// outlines; and one covered at its full size only.
const std::vector<double> UpToTwo{1, 1.25, 1.5, 1.75, 2};
const std::vector<double> FullSizeOnly{1};

// A quarter step on a screen of ratio 1.25 wants 1.5625 and draws at 1.5. There is no rounding to
// the nearest: 1.9999 gives 1.75, not 2. The list need not be sorted, so the search has to look at
// all of it: 1.6 among 2, 1, 1.5, 1.25 gives 1.5. An empty list sets no limit and returns the
// wanted scale unchanged.
INSTANTIATE_TEST_SUITE_P(Wanted, DrawnScale,
    testing::Values(DrawnScaleCase{"FullSize", 1, UpToTwo, 1}, DrawnScaleCase{"AZoomStep", 1.75, UpToTwo, 1.75},
        DrawnScaleCase{"TheLargestCovered", 2, UpToTwo, 2},
        DrawnScaleCase{"QuarterStepAtRatioOneAndAQuarter", 1.25 * 1.25, UpToTwo, 1.5},
        DrawnScaleCase{"JustBelowAStep", 1.9999, UpToTwo, 1.75},
        DrawnScaleCase{"ThreeHundredPercentAtRatioTwo", 6, UpToTwo, 2},
        DrawnScaleCase{"ProjectorFitOfAnOddFactor", 1.89, UpToTwo, 1.75},
        DrawnScaleCase{"PhoneFitBelowEveryCovered", 0.25, UpToTwo, 1},
        DrawnScaleCase{"FitBelowFullSizeAtRatioThree", 0.6 * 3, UpToTwo, 1.75},
        DrawnScaleCase{"RatioTwoWhereOnlyFullSizeIsCovered", 2, FullSizeOnly, 1},
        DrawnScaleCase{"HalfWhereOnlyFullSizeIsCovered", 0.5, FullSizeOnly, 1},
        DrawnScaleCase{"CoveredOutOfOrder", 1.6, {2, 1, 1.5, 1.25}, 1.5},
        DrawnScaleCase{"NothingCoveredDrawsAsWanted", 1.5625, {}, 1.5625}),
    [](const testing::TestParamInfo<DrawnScaleCase>& info) { return std::string(info.param.name); });

// A 3 x 2 picture of distinct pixels: red, green, blue over a half-transparent grey,
// white and black.
struct CanvasPicture {
    // Each word is alpha, red, green, blue from its high byte down, in rows of three. Distinct
    // values let a test tell from a result which pixel it was read from.
    std::array<std::uint32_t, 6> pixels{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80808080, 0xFFFFFFFF, 0xFF000000};
    // Built on a pointer to this struct's own array, so the tests keep the picture in a variable
    // while they use the image.
    core::Image image() { return {pixels.data(), 3, 2, 3}; }
};

// The bytes of one canvas pixel, R, G, B, A, from one word of the canvas bytes.
std::array<int, 4> bytesOf(std::uint32_t word)
{
    std::array<int, 4> bytes{};
    // Reading through unsigned char is allowed for any object and gives the bytes in memory order,
    // which is what the canvas takes. Shifting the word instead would hide a wrong byte order.
    const auto* raw = reinterpret_cast<const unsigned char*>(&word);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = raw[i];
    return bytes;
}

// Red and blue have to change places: the word 0xFFFF0000 must lie in memory as 255, 0, 0, 255.
// The grey pixel shows that alpha is carried over, neither forced to opaque nor multiplied into
// the colours again.
TEST(CanvasBytes, AreRedGreenBlueAlphaInMemory)
{
    CanvasPicture picture;
    std::vector<std::uint32_t> rgba;
    const core::Rect shown = web::toCanvasBytes(picture.image(), {0, 0, 3, 2}, rgba);
    EXPECT_EQ(shown.width, 3);
    EXPECT_EQ(shown.height, 2);
    // Stops the test here on a wrong size, since the lines below index the vector.
    ASSERT_EQ(rgba.size(), 6U);
    EXPECT_EQ(bytesOf(rgba[0]), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(bytesOf(rgba[1]), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(bytesOf(rgba[2]), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(bytesOf(rgba[3]), (std::array<int, 4>{128, 128, 128, 128}));
}

// The rectangle reaches to 6, 6, but the picture ends at 3, 2, so two columns of one row are left.
// The words are packed to that clipped width: the result holds just the picture's fifth and sixth
// pixels, white and black, with no gaps for the columns left out.
TEST(CanvasBytes, OfARectangleAreClippedToThePicture)
{
    CanvasPicture picture;
    std::vector<std::uint32_t> rgba;
    const core::Rect shown = web::toCanvasBytes(picture.image(), {1, 1, 5, 5}, rgba);
    EXPECT_EQ(shown.left, 1);
    EXPECT_EQ(shown.top, 1);
    EXPECT_EQ(shown.width, 2);
    EXPECT_EQ(shown.height, 1);
    ASSERT_EQ(rgba.size(), 2U);
    EXPECT_EQ(bytesOf(rgba[0]), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(bytesOf(rgba[1]), (std::array<int, 4>{0, 0, 0, 255}));
}

// Column 3 is the first one past the picture, so a rectangle that only touches the edge counts as
// outside. A default image has no pixels and gives the same answer.
TEST(CanvasBytes, OfARectangleOutsideThePictureAreNone)
{
    CanvasPicture picture;
    // Starts with old words in it; the test asks only for an empty rectangle, so a caller should
    // go by that and not by what the vector holds.
    std::vector<std::uint32_t> rgba{1, 2, 3};
    EXPECT_TRUE(web::toCanvasBytes(picture.image(), {3, 0, 2, 2}, rgba).isEmpty());
    EXPECT_TRUE(web::toCanvasBytes({}, {0, 0, 2, 2}, rgba).isEmpty());
}

} // namespace

// funcboard on the forms layer's web host, without a browser: the real window class on
// the host the page runs, over a bridge that keeps what the host set on its controls and
// the picture it showed. The page's controls at their places and with the window's
// state, the user's clicks, ticks, typing, keys and drags as the window's handlers
// see them, a run stopped at once, the end, and the picture against the golden ones
// outside the controls.

#include "board_probe.h"
#include "fake_bridge.h"
#include "fake_golden.h"
#include "golden.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace funcboard;
namespace bridge = web::bridge;
namespace fake = web::fake;

namespace {

constexpr double BoardLeft = 16;
constexpr double BoardTop = 64;

class PageHost : public testing::Test {
protected:
    void SetUp() override
    {
        fake::reset();
        fake::setDeviceScale(1, 1);
        // The layer's counter runs on the page's clock, which only waits move on.
        forms::setTickSource([] { return fake::now(); });
        application = std::make_unique<forms::Application>(argc, nullptr);
        board = std::make_unique<BoardProbe>();
        board->form().showForm();
        // The page's first look, as after its zoom is known.
        fake::send(rescaled());
    }

    void TearDown() override
    {
        board.reset();
        application.reset();
        forms::setTickSource({});
    }

    static bridge::Event rescaled()
    {
        bridge::Event event;
        event.type = bridge::EventType::Rescaled;
        return event;
    }

    BoardProbe& b() { return *board; }

    static bridge::ControlId id(std::u16string_view caption)
    {
        const bridge::ControlId control = fake::controlWithCaption(caption);
        EXPECT_NE(control, bridge::FormCanvas) << "no control with that caption";
        return control;
    }

    static const fake::Control& control(bridge::ControlId id) { return fake::controls().at(id); }

    // The read-only box on the board that shows χ.
    static bridge::ControlId chiBox()
    {
        for (const auto& [id, c] : fake::controls()) {
            if (c.kind == bridge::ControlKind::TextBox && c.readOnly)
                return id;
        }
        return bridge::FormCanvas;
    }

    static bridge::ControlId speedBox()
    {
        for (const auto& [id, c] : fake::controls()) {
            if (c.kind == bridge::ControlKind::ComboBox)
                return id;
        }
        return bridge::FormCanvas;
    }

    // A drag on the board in its pixels, as the page reports it in form pixels.
    static void dragOnBoard(double fromX, double fromY, double toX, double toY)
    {
        fake::mouse(bridge::EventType::MouseDown, bridge::LeftButton, BoardLeft + fromX, BoardTop + fromY);
        fake::mouse(bridge::EventType::MouseMove, bridge::LeftButton, BoardLeft + toX, BoardTop + toY);
        fake::mouse(bridge::EventType::MouseUp, bridge::LeftButton, BoardLeft + toX, BoardTop + toY);
    }

    // The card of the golden scenes: a square, a rectangle 2 x 4, the triangle.
    void setMixedCard()
    {
        dragOnBoard(320, 100, 320, 250);
        dragOnBoard(370, 100, 360, 250);
        dragOnBoard(500, 60, 440, 250);
        fake::click(id(u"最初に"));
    }

    void key(int code)
    {
        bridge::Event event;
        event.type = bridge::EventType::KeyDown;
        event.control = fake::focused();
        event.code = code;
        fake::send(event);
    }

    int position() const { return static_cast<int>((300 - board->PX) / 10); }

    int argc = 0;
    std::unique_ptr<forms::Application> application;
    std::unique_ptr<BoardProbe> board;
};

TEST_F(PageHost, ShowsEachControlAtItsPlaceWithTheWindowsState)
{
    struct Row {
        const char16_t* caption;
        core::Rect place;
        bool enabled;
        std::optional<core::Colour> face;
    };
    const Row rows[] = {
        {u"出す", {304, 488, 65, 49}, true, forms::RGB(255, 255, 0)},
        {u"戻す", {376, 488, 65, 49}, true, forms::RGB(0, 255, 255)},
        {u"ストップ", {144, 504, 65, 33}, false, forms::RGB(128, 255, 128)},
        {u"終了", {536, 16, 81, 33}, true, forms::RGB(192, 192, 255)},
        {u"方眼", {376, 24, 81, 26}, true, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.place.left << ", " << row.place.top);
        const fake::Control& c = control(id(row.caption));
        EXPECT_EQ(c.place, row.place);
        EXPECT_EQ(c.enabled, row.enabled);
        if (row.face) {
            EXPECT_EQ(c.face, row.face);
        }
        EXPECT_TRUE(c.visible);
    }
    // A control on the board stands at the board's place plus its own.
    const fake::Control& chi = control(chiBox());
    EXPECT_EQ(chi.place, (core::Rect{16 + 264, 64 + 360, 65, 33}));
    EXPECT_EQ(chi.text, u" 0.0");
    EXPECT_EQ(chi.alignment, forms::AlignCenter);
    const fake::Control& speed = control(speedBox());
    EXPECT_EQ(speed.text, u"50");
    EXPECT_EQ(speed.items.size(), 6u);
    EXPECT_EQ(speed.maxLength, b().Combo1->maxLength());
    EXPECT_EQ(control(id(u"出す")).fontSize, forms::pixelSizeForPoints(12));
    EXPECT_TRUE(control(id(u"出す")).bold);
}

TEST_F(PageHost, StartsWithTheDesktopsPicture)
{
    EXPECT_TRUE(fake::matchesGoldenOutsideControls(QStringLiteral("funcboard/start@100")));
}

// A board of a fixed size offers no grip, and a resize the page reports anyway leaves its
// client and its picture as they were.
TEST_F(PageHost, AFixedFormOffersNoGripAndKeepsItsSize)
{
    EXPECT_FALSE(fake::resizeLimits().resizable);
    const core::Size start = b().Form1.surface().clientSize();
    fake::resize(500, 400);
    EXPECT_EQ(b().Form1.surface().clientSize(), start);
    EXPECT_EQ(fake::formSize(), start);
    EXPECT_TRUE(fake::matchesGoldenOutsideControls(QStringLiteral("funcboard/start@100")));
}

TEST_F(PageHost, TakesClicksAndDragsAsTheWindowsHandlersDo)
{
    setMixedCard();
    for (int i = 0; i < 3; ++i)
        fake::click(id(u"出す"));
    EXPECT_EQ(position(), 3);
    EXPECT_EQ(control(chiBox()).text, u" 1.5");
    EXPECT_TRUE(fake::matchesGoldenOutsideControls(QStringLiteral("funcboard/steps-3@100")));
    fake::click(id(u"戻す"));
    EXPECT_EQ(position(), 2);
}

TEST_F(PageHost, APressOnTheBoardTakesTheFocusFromTheButton)
{
    fake::click(id(u"出す"));
    ASSERT_EQ(fake::focused(), id(u"出す"));
    fake::mouse(bridge::EventType::MouseDown, bridge::LeftButton, BoardLeft + 100, BoardTop + 300);
    fake::mouse(bridge::EventType::MouseUp, bridge::LeftButton, BoardLeft + 100, BoardTop + 300);
    EXPECT_EQ(fake::focused(), bridge::FormCanvas);
}

TEST_F(PageHost, ThePresenterKeysStepButNotFromTheSpeedBox)
{
    fake::click(id(u"最初に"));
    key(forms::KeyPageDown);
    key(forms::KeyRight);
    EXPECT_EQ(position(), 2);
    key(forms::KeyPageUp);
    EXPECT_EQ(position(), 1);
    bridge::setFocus(speedBox());
    key(forms::KeyPageDown);
    EXPECT_EQ(position(), 1) << "the speed box keeps its keys";
}

TEST_F(PageHost, TheCoverHidesTheBoardsControlsWhileItShows)
{
    fake::toggle(id(u"表"));
    fake::toggle(id(u"グラフ"));
    const bridge::ControlId cover = id(u"封筒をかくす");
    fake::toggle(cover);
    EXPECT_FALSE(control(chiBox()).visible) << "under the cover";
    EXPECT_TRUE(control(id(u"出す")).visible);
    fake::toggle(cover);
    EXPECT_TRUE(control(chiBox()).visible);
}

TEST_F(PageHost, TheTableShowsAsItsPanelOpens)
{
    setMixedCard();
    fake::toggle(id(u"表"));
    fake::toggle(id(u"グラフ"));
    for (int i = 0; i < 20; ++i)
        fake::click(id(u"出す"));
    EXPECT_TRUE(fake::matchesGoldenOutsideControls(QStringLiteral("funcboard/panels-steps-20@100")));
}

TEST_F(PageHost, StopEndsARunInsideItsPause)
{
    fake::typeText(speedBox(), u"10");
    const bridge::ControlId stop = id(u"ストップ");
    fake::setDuringWait([stop](int wait) {
        if (wait == 7)
            fake::queueClick(stop);
    });
    fake::click(id(u"自    動"));
    fake::setDuringWait({});
    EXPECT_EQ(position(), 7) << "the run stops after the step it is pausing after";
    EXPECT_FALSE(control(stop).enabled);
    EXPECT_TRUE(control(id(u"出す")).enabled);
}

// An input method gives the box its text once it commits it: full-width digits.
TEST_F(PageHost, TheSpeedTypedThroughAnInputMethodIsItsNumber)
{
    fake::typeText(speedBox(), u"５０");
    EXPECT_EQ(b().Combo1->Text(), u"５０");
    std::vector<std::uint32_t> waitsAt;
    const bridge::ControlId stop = id(u"ストップ");
    fake::setDuringWait([&waitsAt, stop](int wait) {
        waitsAt.push_back(fake::now());
        if (wait == 3)
            fake::queueClick(stop);
    });
    fake::click(id(u"自    動"));
    fake::setDuringWait({});
    ASSERT_EQ(waitsAt.size(), 3u);
    EXPECT_EQ(waitsAt[1] - waitsAt[0], 50u * 5) << "a pause of 50 units of 5 ms";
}

TEST_F(PageHost, EndShowsTheEndAndStartsAgain)
{
    EXPECT_THROW(fake::click(id(u"終了")), fake::StartedAgain);
    EXPECT_TRUE(fake::ended());
}

} // namespace

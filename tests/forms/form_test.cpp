/*
 * Drives forms and their controls through the real Qt widgets behind them and checks what a
 * program using them would notice: event order, sizes in twips, mouse coordinates, focus, zoom and
 * how the program ends. A shared fixture owns one form and logs its events and end statuses, and a
 * test that needs more replaces a handler with a lambda over its own locals. Most tests set the
 * client size, add controls and show the form before sending input, since the checks rely on a
 * laid out window. Expected numbers rest on 15 twips to the pixel.
 */
#include "forms.h"
#include "pixels.h"
#include "qt_geometry.h"
#include "qt_widgets.h"

#include <QApplication>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace forms;

namespace {

// GoogleTest builds a fresh fixture for each test, so the form, the event log and the end statuses
// start empty every time.
class FormTest : public testing::Test {
protected:
    FormTest()
    {
        // With this handler in place an end of the program only adds its status to the list, so
        // the test goes on and can check it.
        setEndHandler([this](int status) { ends.push_back(status); });
        form.onLoad = [this] { events.push_back("Load"); };
        form.onResize = [this] { events.push_back("Resize"); };
        form.onActivate = [this] { events.push_back("Activate"); };
    }
    // The end handler is set outside the fixture and captures this, so it has to be taken back
    // before the fixture is gone.
    ~FormTest() override { setEndHandler({}); }
    Form form;
    std::vector<std::string> events;
    std::vector<int> ends;
};

// The log is never cleared here, so the second list repeats the first three events. The hidden and
// resized form adds just one Resize when shown again, with no second Load or Activate.
TEST_F(FormTest, LoadThenResizeAndActivateOnceAtFirstShow)
{
    form.setClientSizeTwips(11250, 8565);
    form.showForm();
    EXPECT_EQ(events, (std::vector<std::string>{"Load", "Resize", "Activate"}));
    forms::qt::widget(form).resize(800, 600);
    forms::qt::widget(form).hide();
    form.showForm();
    EXPECT_EQ(events, (std::vector<std::string>{"Load", "Resize", "Activate", "Resize"}));
}

TEST_F(FormTest, LoadSeesTheClientSizeInTwips)
{
    double width = 0;
    double height = 0;
    // This replaces the fixture's handler, so Load is not logged in this test. The locals start at
    // 0, so the checks also fail if Load never runs.
    form.onLoad = [&] {
        width = form.surface().ScaleWidth();
        height = form.surface().ScaleHeight();
    };
    form.setClientSizeTwips(11250, 8565);
    form.showForm();
    EXPECT_EQ(width, 11250);
    EXPECT_EQ(height, 8565);
}

TEST_F(FormTest, WidthAndHeightAreOuterSizesInTwips)
{
    form.setClientSizeTwips(11250, 8565);
    // The outer width is the client's 11250 twips plus 240 for the frame, which makes 11490.
    EXPECT_EQ(form.Width(), 11490);
    // Setting an outer size leaves the client what the frame does not take: 9700 - 240 = 9460
    // twips, a little under the 9480 where the graph panel starts. In height 8800 leaves 560
    // pixels, or 8400 twips, so the frame takes 400.
    form.setWidth(9700);
    form.setHeight(8800);
    EXPECT_EQ(forms::qt::widget(form).height(), 560) << "the table panel at 8400 twips lies just below";
    EXPECT_LT(forms::qt::widget(form).width(), 9480 / 15) << "the graph panel at 9480 twips lies just beyond";
    form.setWidth(15700);
    form.setHeight(10800);
    // Now both panels must fit whole: the graph panel ends at 9480 + 5895 = 15375 twips and the
    // table panel at 8400 + 1695 = 10095.
    EXPECT_GE(forms::qt::widget(form).width() * 15, 9480 + 5895);
    EXPECT_GE(forms::qt::widget(form).height() * 15, 8400 + 1695);
    EXPECT_EQ(forms::toQSize(form.surface().clientSize()), forms::qt::widget(form).size());
}

TEST_F(FormTest, MouseEventsArriveInTheSurfacesScale)
{
    form.setClientSizeTwips(240 * 15, 100 * 15);
    form.showForm();
    // The client is 240 x 100 pixels, and this scale lays 24 units across it and 10 down it, with
    // y growing upwards.
    form.surface().Scale(-12, 5, 12, -5);
    double x = 0;
    double y = 0;
    int button = 0;
    form.onMouseDown = [&](int b, int, double mx, double my) {
        button = b;
        x = mx;
        y = my;
    };
    // Pixel 180 of 240 is -12 + 24 * 0.75 = 6, and pixel 25 of 100 is 5 - 10 * 0.25 = 2.5.
    QTest::mousePress(&forms::qt::widget(form), Qt::RightButton, {}, QPoint(180, 25));
    EXPECT_EQ(button, MouseRight);
    EXPECT_DOUBLE_EQ(x, 6);
    EXPECT_DOUBLE_EQ(y, 2.5);
}

TEST_F(FormTest, ClosingTheWindowEndsTheProgram)
{
    form.showForm();
    forms::qt::widget(form).close();
    // Closing the window ends with status 0, while an error that escapes a handler ends with 1.
    EXPECT_EQ(ends, std::vector<int>{0});
}

TEST_F(FormTest, AnErrorEscapingAHandlerIsReportedAndEndsTheProgram)
{
    int reported = 0;
    setErrorReporter([&](const RuntimeError& e) { reported = e.number(); });
    CommandButton& button = form.addCommandButton(TwipsRect{0, 0, 1215, 495}, u"x");
    // 40000 is above 32767, the largest 16-bit signed value, so the conversion throws inside the
    // click handler and nothing there catches it.
    button.onClick = [] { toInt16(40000); };
    form.showForm();
    QTest::mouseClick(&forms::qt::widget(button), Qt::LeftButton);
    EXPECT_EQ(reported, Overflow);
    EXPECT_EQ(ends, std::vector<int>{1});
    // The reporter refers to the local variable above, so it must not outlive this function.
    setErrorReporter({});
}

// A figure of /proc/self/status in KiB, such as VmRSS or VmHWM (the peak).
long statusKiB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // A match at position 0 means the line starts with the key. The colon keeps a key from
        // matching a longer name that begins with it, and stol skips the blanks before the number
        // and stops at the unit after it.
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    }
    // Reached when the file cannot be read or no line has the key.
    return -1;
}

// Another client can resize a window to 32767 x 32767 (the X protocol's limit). The form
// asks for its largest size instead (here 4096 x 4096, the offscreen screen being
// smaller), its surface never grows past it, Resize never sees the huge size, and the
// memory of the process grows by less than 400 MiB at its peak (the surface and Qt's
// buffer at 4096 x 4096 take about 200 MiB; at the size asked they would take 12 GiB).
// Brought back, the window shows what it showed.
TEST_F(FormTest, AWindowMadeHugeFromOutsideStaysBoundedAndComesBack)
{
    form.setClientSizeTwips(300 * 15, 200 * 15);
    form.setScaleMode(ScalePixels);
    form.setBackColor(RGB(0, 128, 0));
    form.surface().setAutoRedraw(true);
    form.surface().setDrawWidth(3);
    form.surface().Line(20, 30, 280, 170, RGB(255, 255, 0));
    std::vector<QSize> resizedTo;
    form.onResize = [&] { resizedTo.push_back(forms::toQSize(form.surface().clientSize())); };
    form.showForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&forms::qt::widget(form)));
    const QImage before = forms::qt::widget(form).snapshot();
    // Drops the sizes seen while the form was first shown, so that the list holds only what the
    // outside resizes cause.
    resizedTo.clear();

    // Writing 5 there starts the peak afresh.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long residentBefore = statusKiB("VmRSS");
    // The resize goes to the native window handle, not through the widget, to stand for one that
    // comes from outside the form.
    forms::qt::widget(form).windowHandle()->resize(32767, 32767);
    // The form's own request for a smaller size brings further events, so one pass through the
    // event loop may not be enough.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(forms::qt::widget(form).size(), QSize(4096, 4096));
    EXPECT_EQ(forms::toQSize(form.surface().clientSize()), QSize(4096, 4096));
    // Both figures are in KiB, so 400 * 1024 is 400 MiB. The peak is compared with what was
    // resident just before the resize.
    EXPECT_LT(statusKiB("VmHWM") - residentBefore, 400 * 1024);

    forms::qt::widget(form).windowHandle()->resize(300, 200);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(forms::qt::widget(form).size(), QSize(300, 200));
    EXPECT_EQ(forms::qt::widget(form).snapshot(), before);
    for (const QSize& size : resizedTo)
        EXPECT_LE(size.width(), 4096) << size.height();
    EXPECT_EQ(resizedTo.back(), QSize(300, 200));
}

// A text caret blinks after a key or a click and then rests, shown, until the next one:
// a window nobody touches does not wake to blink it. The rest comes here at once.
TEST_F(FormTest, ATextCaretRestsShownAndBlinksAgainAfterAKey)
{
    form.setClientSizeTwips(300 * 15, 200 * 15);
    TextBox& box = form.addTextBox({300, 300, 1500, 450}, u"");
    box.setBackColor(RGB(255, 255, 255));
    form.showForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&forms::qt::widget(form)));
    forms::qt::widget(form).activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&forms::qt::widget(form)));
    QTest::mouseClick(&forms::qt::widget(box), Qt::LeftButton);
    ASSERT_TRUE(box.hasFocus());
    // Read while the caret blinks. The flash time belongs to the whole application, and the same
    // value has to be back after the key press below.
    const int blinking = QApplication::cursorFlashTime();
    ASSERT_GT(blinking, 0);
    // The caret is the one dark line inside the white box, between its borders 2 px wide.
    const auto darkInside = [&box] {
        const QImage shot = forms::qt::widget(box).grab().toImage();
        int dark = 0;
        // Only the middle half of the rows is scanned, and two columns are left out at each side,
        // so the borders do not count as dark.
        for (int y = shot.height() / 4; y < shot.height() * 3 / 4; ++y) {
            for (int x = 2; x < shot.width() - 2; ++x)
                dark += qGray(shot.pixel(x, y)) < 128;
        }
        return dark;
    };
    EXPECT_GT(darkInside(), 0) << "blinking, just after the click";

    auto* rest = qApp->findChild<QTimer*>(QStringLiteral("caretRest"));
    ASSERT_NE(rest, nullptr);
    EXPECT_TRUE(rest->isActive()) << "the click set the caret blinking for a while";
    // A timeout of 0 fires at the next pass of the event loop, which brings on the rest without
    // the real wait.
    rest->start(0);
    QApplication::processEvents();
    // start(0) also changed the timer's stored interval. Without this line a later plain start
    // would end the blinking at once.
    rest->setInterval(Application::CaretBlinkMs);
    EXPECT_EQ(QApplication::cursorFlashTime(), 0);
    EXPECT_FALSE(rest->isActive());
    // Painting several times with events between shows that the caret stays visible and is not
    // just caught in its lit phase.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(darkInside(), 0) << "at rest, paint " << i;
        QApplication::processEvents();
    }
    forms::qt::widget(box).clearFocus();
    EXPECT_EQ(darkInside(), 0) << "without the focus, no caret";
    box.setFocus();

    QTest::keyClick(&forms::qt::widget(box), Qt::Key_5);
    EXPECT_EQ(forms::qt::widget(box).text(), QStringLiteral("5"));
    EXPECT_EQ(QApplication::cursorFlashTime(), blinking);
    EXPECT_TRUE(rest->isActive());
}

TEST_F(FormTest, ZoomScalesTheWindowButNotItsUnits)
{
    form.setClientSizeTwips(200 * 15, 100 * 15);
    PictureBox& box = form.addPictureBox(TwipsRect{10 * 15, 10 * 15, 100 * 15, 60 * 15});
    box.setScaleMode(ScalePixels);
    box.setBackColor(RGB(0, 128, 0));
    box.surface().setAutoRedraw(true);
    box.surface().setDrawWidth(2);
    box.surface().Line(10, 30, 90, 30, 0xFFFFFF);
    CommandButton& button = form.addCommandButton(TwipsRect{120 * 15, 10 * 15, 60 * 15, 30 * 15}, u"x");
    button.setLayoutFont(Font{u"ＭＳ Ｐゴシック", 12, true});
    CheckBox& tick = form.addCheckBox(TwipsRect{120 * 15, 50 * 15, 60 * 15, 30 * 15}, u"表");
    // Measured at zoom 1, since the style's answer for the same check box is expected to double
    // after the zoom.
    const int indicator
        = forms::qt::widget(tick).style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &forms::qt::widget(tick));
    double x = 0;
    box.onMouseDown = [&](int, int, double mx, double) { x = mx; };
    form.showForm();
    const QImage before = forms::qt::widget(box).snapshot();

    forms::qt::widget(form).setZoom(2);
    EXPECT_EQ(forms::qt::widget(form).size(), QSize(400, 200));
    EXPECT_EQ(forms::qt::widget(box).geometry(), QRect(20, 20, 200, 120));
    EXPECT_EQ(forms::qt::widget(button).geometry(), QRect(240, 20, 120, 60));
    EXPECT_EQ(forms::qt::widget(button).font().pixelSize(), 2 * pixelSizeForPoints(12));
    EXPECT_EQ(
        forms::qt::widget(tick).style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &forms::qt::widget(tick)),
        2 * indicator)
        << "the style draws the tick box twice as large";
    // The program still sees 200 x 100 pixels' worth of twips and a 100 x 60 surface. Only the
    // widget geometry and the surface's pixel ratio double.
    EXPECT_EQ(form.Width(), 200 * 15 + FrameWidthTwips);
    EXPECT_EQ(forms::toQSize(box.surface().clientSize()), QSize(100, 60));
    EXPECT_EQ(box.surface().devicePixelRatio(), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"Load", "Resize", "Activate"})) << "no Resize for a zoom";

    // Widget pixel 101 at zoom 2 is 101 / 2 = 50.5 in the box's own pixels, so the handler gets
    // fractions instead of a rounded position.
    QTest::mousePress(&forms::qt::widget(box), Qt::LeftButton, {}, QPoint(101, 61));
    EXPECT_DOUBLE_EQ(x, 50.5);

    const QImage after = forms::qt::widget(box).snapshot();
    ASSERT_EQ(after.size(), before.size() * 2);
    // Each pixel of the zoomed picture shows the colour of its source pixel or of one of
    // its neighbours: the same picture, twice as large, within a pixel.
    EXPECT_EQ(test_support::pixelsOffTheEnlargement(before, after, 2), 0);

    // A zoom above the maximum is brought down to it, not refused.
    forms::qt::widget(form).setZoom(7);
    EXPECT_EQ(forms::qt::widget(form).zoom(), forms::qt::FormWidget::MaxZoom);
    QApplication::setActiveWindow(&forms::qt::widget(form));
    QTest::keyClick(&forms::qt::widget(form), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(forms::qt::widget(form).zoom(), 1);
    QTest::keyClick(&forms::qt::widget(form), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(forms::qt::widget(form).zoom(), 1.25);
    // One step up from 1 gave 1.25. Two steps down must still end at 1, so the key does not take
    // the zoom below its normal size.
    QTest::keyClick(&forms::qt::widget(form), Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(&forms::qt::widget(form), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(forms::qt::widget(form).zoom(), 1);
}

// A press on the window away from its controls, on its caption labels too, takes the
// focus from the control that had it: the keys that follow reach none.
// Tab goes round the controls of which something is in sight: one beyond the client's
// edge, one inside a picture box parked beyond it, one under a picture box stacked above
// it and a disabled one are passed over; one cut by the edge takes the focus.
TEST_F(FormTest, TabPassesOverControlsOutOfSight)
{
    // The client is 3000 x 1500 twips. One button starts at x 3100 and the parked box at y 1600,
    // both wholly outside, while the button at 2700, 1200 keeps a corner of 300 x 300 in sight.
    form.setClientSizeTwips(3000, 1500);
    CommandButton& first = form.addCommandButton(TwipsRect{0, 0, 900, 300}, u"1");
    CommandButton& beyond = form.addCommandButton(TwipsRect{3100, 0, 900, 300}, u"beyond");
    PictureBox& parked = form.addPictureBox(TwipsRect{0, 1600, 3000, 900});
    CheckBox& inParked = parked.addCheckBox(TwipsRect{0, 0, 900, 300}, u"parked");
    CheckBox& covered = form.addCheckBox(TwipsRect{0, 600, 900, 300}, u"covered");
    PictureBox& cover = form.addPictureBox(TwipsRect{0, 450, 1500, 600});
    cover.raise();
    CommandButton& disabled = form.addCommandButton(TwipsRect{1800, 600, 900, 300}, u"off");
    disabled.setEnabled(false);
    CommandButton& cut = form.addCommandButton(TwipsRect{2700, 1200, 900, 600}, u"cut");
    form.showForm();
    QApplication::setActiveWindow(&forms::qt::widget(form));

    // With just two controls in reach, Tab and Shift+Tab give the same alternating list, so one
    // expectation serves both directions.
    for (const auto& [key, modifiers] :
        {std::pair{Qt::Key_Tab, Qt::NoModifier}, std::pair{Qt::Key_Backtab, Qt::ShiftModifier}}) {
        first.setFocus();
        std::vector<QWidget*> reached;
        for (int i = 0; i < 4; ++i) {
            // Each key goes to whichever widget has the focus at that moment, as real typing
            // would, so every step starts where the last one ended.
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            reached.push_back(QApplication::focusWidget());
        }
        EXPECT_EQ(reached,
            (std::vector<QWidget*>{&forms::qt::widget(cut), &forms::qt::widget(first), &forms::qt::widget(cut),
                &forms::qt::widget(first)}));
    }

    // Shown again, they are in the order once more.
    cover.setVisible(false);
    // At 4500 x 2700 the far button, ending at x 4000, and the parked box, ending at y 2500, lie
    // inside the client. The disabled button is still passed over, which leaves five stops, and
    // the sixth Tab shows the wrap back to the first of them.
    form.setClientSizeTwips(4500, 2700);
    first.setFocus();
    std::vector<QWidget*> reached;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(reached,
        (std::vector<QWidget*>{&forms::qt::widget(beyond), &forms::qt::widget(inParked), &forms::qt::widget(covered),
            &forms::qt::widget(cut), &forms::qt::widget(first), &forms::qt::widget(beyond)}));
}

TEST_F(FormTest, PressOnTheWindowTakesTheFocusFromItsControls)
{
    form.setClientSizeTwips(300 * 15, 200 * 15);
    CommandButton& button = form.addCommandButton(TwipsRect{10 * 15, 10 * 15, 80 * 15, 30 * 15}, u"出す");
    CheckBox& tick = form.addCheckBox(TwipsRect{10 * 15, 50 * 15, 80 * 15, 30 * 15}, u"表");
    TextBox& text = form.addTextBox(TwipsRect{10 * 15, 90 * 15, 80 * 15, 30 * 15}, u"0.5");
    form.addLabel(TwipsRect{150 * 15, 10 * 15, 100 * 15, 30 * 15}, u"速度");
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    int downs = 0;
    form.onMouseDown = [&](int, int, double, double) { ++downs; };
    form.showForm();
    forms::qt::widget(form).activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&forms::qt::widget(form)));

    const std::pair<const char*, QWidget*> controls[] = {{"button", &forms::qt::widget(button)},
        {"check box", &forms::qt::widget(tick)}, {"text box", &forms::qt::widget(text)}};
    // The first point lies clear of all the controls, and the second falls inside the label, which
    // covers x 150 to 250 and y 10 to 40.
    const std::pair<const char*, QPoint> places[] = {{"the window", QPoint(200, 150)}, {"a label", QPoint(160, 20)}};
    for (const auto& [control, widget] : controls)
        for (const auto& [place, at] : places) {
            SCOPED_TRACE(testing::Message() << control << ", a press on " << place);
            widget->setFocus();
            // Without this check the test could pass for a control that never had the focus to
            // lose.
            ASSERT_TRUE(widget->hasFocus());
            // The count runs on through all the combinations, so each press is compared with the
            // count just before it.
            const int downsBefore = downs;
            QTest::mouseClick(&forms::qt::widget(form), Qt::LeftButton, {}, at);
            EXPECT_EQ(downs, downsBefore + 1) << "the press still reaches the window";
            EXPECT_EQ(QApplication::focusWidget(), &forms::qt::widget(form));
            // Space would click the button or toggle the check box and 5 would be typed into the
            // text box, so a key that still reached its control would show in the checks below.
            for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_5})
                QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_EQ(clicks, 0);
            EXPECT_EQ(tick.Value(), 0);
            EXPECT_EQ(text.Text(), u"0.5");
        }
}

} // namespace

// A form at a projector: Ctrl and + stops at the largest step that fits the screen;
// projector mode fills the screen with the content centred at the zoom that fits, in
// BackColor around it, with positions in the form's scale unchanged; leaving it brings
// the window back; Ctrl+C copies the content as shown.

#include "forms.h"
#include "qt_geometry.h"
#include "qt_paint.h"
#include "qt_widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

using namespace forms;

namespace {

constexpr Colour Back = 0xC0FFC0;
// The low byte of a Colour is red, so 0x0000FF is red and not blue; tests compare through
// toQColor, which puts the bytes in Qt's order.
constexpr Colour Ink = 0x0000FF;

// Shows a 300 x 200 pixel form whose scale is in pixels, so at zoom 1 a position in the form's
// scale equals a position in its window. The numbers 300 and 200 in the tests below come from
// here.
class ProjectorTest : public testing::Test {
protected:
    ProjectorTest()
    {
        // A handler that does nothing takes the program's end while the fixture lives; the
        // destructor sets the empty one again, so it does not carry over to other tests.
        setEndHandler([](int) {});
        form.setBackColor(Back);
        form.setClientSizeTwips(300 * TwipsPerPixel, 200 * TwipsPerPixel);
        form.setScaleMode(ScalePixels);
        // Keeps the press in the form's scale, not in window pixels; this is what lets the tests
        // check how the zoom and the centring are undone.
        form.onMouseDown = [this](int, int, double x, double y) { pressedAt = QPointF(x, y); };
        form.showForm();
        QApplication::setActiveWindow(&forms::qt::widget(form));
        // A red block at (100, 50)-(120, 70) of the client.
        form.surface().setAutoRedraw(true);
        form.surface().setDrawWidth(20);
        form.surface().Line(100, 60, 120, 60, Ink);
    }
    ~ProjectorTest() override { setEndHandler({}); }

    // The area left free by task bars and the like, which bounds a zoomed window. Projector mode
    // is compared with the screen's full geometry instead.
    QSize screenSize() const { return forms::qt::widget(form).screen()->availableGeometry().size(); }

    Form form;
    // Null until a press arrives. A press at exactly (0, 0) would look the same, so tests press
    // elsewhere.
    QPointF pressedAt;
};

TEST_F(ProjectorTest, CtrlPlusStopsAtTheLargestStepThatFitsTheScreen)
{
    const QSize screen = screenSize();
    // One press takes the zoom from 1 to 1.25, so twelve would reach 4 if no limit came first.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(&forms::qt::widget(form), Qt::Key_Equal, Qt::ControlModifier);
    const qreal zoom = forms::qt::widget(form).zoom();
    EXPECT_LE(forms::qt::widget(form).width(), screen.width());
    EXPECT_LE(forms::qt::widget(form).height(), screen.height());
    // At MaxZoom no step is left to try; below it, only the screen may have stopped the zoom.
    if (zoom < forms::qt::FormWidget::MaxZoom) {
        // With steps of 0.25 on a free area of 1024 x 768, 3.25 gives 975 x 650 and fits, while
        // 3.5 would be 1050 wide and does not.
        const bool nextFits = qRound(300 * (zoom + forms::qt::FormWidget::ZoomStep)) <= screen.width()
            && qRound(200 * (zoom + forms::qt::FormWidget::ZoomStep)) <= screen.height();
        EXPECT_FALSE(nextFits) << zoom;
    }
    // A screen with no room even for 1.25 would pass the checks above without any zooming.
    EXPECT_GT(zoom, 1);
    QTest::keyClick(&forms::qt::widget(form), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(forms::qt::widget(form).zoom(), 1);
}

// A window in the screen's bottom-right corner moves in before it grows, by a zoom or by
// the program.
TEST_F(ProjectorTest, AWindowThatGrowsStaysOnItsScreen)
{
    const QRect area = forms::qt::widget(form).screen()->availableGeometry();
    // Leaves the 300 x 200 window about 10 pixels from both edges. At 1.25 it is 375 x 250, which
    // would hang over both if its position were kept.
    const auto inCorner = [&] { forms::qt::widget(form).move(area.bottomRight() - QPoint(310, 210)); };
    inCorner();
    QTest::keyClick(&forms::qt::widget(form), Qt::Key_Equal, Qt::ControlModifier);
    ASSERT_EQ(forms::qt::widget(form).zoom(), 1.25);
    EXPECT_TRUE(area.contains(forms::qt::widget(form).frameGeometry()))
        << forms::qt::widget(form).x() << ", " << forms::qt::widget(form).y();

    // The zoom has moved the window, so it is put back. It is now 375 x 250 and overhangs there
    // already, so the resize has to bring it in on both axes.
    inCorner();
    // The width set is the outer one, hence the frame on top of the 400 pixels of client; at zoom
    // 1.25 these become 500 in the window.
    form.setWidth(400 * TwipsPerPixel + FrameWidthTwips);
    EXPECT_EQ(forms::qt::widget(form).width(), 500);
    EXPECT_TRUE(area.contains(forms::qt::widget(form).frameGeometry()))
        << forms::qt::widget(form).x() << ", " << forms::qt::widget(form).y();
}

TEST_F(ProjectorTest, F11ShowsTheContentCentredAtTheZoomThatFitsAndEscBringsTheWindowBack)
{
    // Starting from a zoom other than 1 tells a zoom that is brought back from one that is merely
    // reset.
    forms::qt::widget(form).setZoom(1.25);
    const QSize before = forms::qt::widget(form).size();
    QTest::keyClick(&forms::qt::widget(form), Qt::Key_F11);
    ASSERT_TRUE(forms::qt::widget(form).isProjecting());
    // The window system may resize the window later than the key press, so the size is awaited
    // before anything is measured from it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return forms::qt::widget(form).size() == forms::qt::widget(form).screen()->geometry().size(); }, 2000));

    const QSize screen = forms::qt::widget(form).size();
    // The tighter side decides: on 1920 x 1080 the ratios are 6.4 and 5.4, so the content is 1620
    // x 1080 with 150 pixels of margin left and right.
    const double fit = std::min(screen.width() / 300.0, screen.height() / 200.0);
    EXPECT_DOUBLE_EQ(forms::qt::widget(form).zoom(), fit);
    const QRect content = forms::qt::widget(form).contentRect();
    EXPECT_EQ(content.size(), QSize(qRound(300 * fit), qRound(200 * fit)));
    EXPECT_EQ(content.center(), QRect(QPoint(0, 0), screen).center());

    // Scale and client keep their sizes; a press lands at the same place of the scale.
    EXPECT_EQ(form.surface().ScaleWidth(), 300);
    EXPECT_EQ(form.surface().ScaleHeight(), 200);
    // From scale to window: multiply by the zoom, then add the content's corner. At 5.4 with a
    // corner of (150, 0), (110, 60) becomes (744, 324). Rounding to whole pixels is why the press
    // is compared within 1.
    const QPoint onBlock = content.topLeft() + (QPointF(110, 60) * fit).toPoint();
    QTest::mousePress(&forms::qt::widget(form), Qt::LeftButton, {}, onBlock);
    EXPECT_NEAR(pressedAt.x(), 110, 1);
    EXPECT_NEAR(pressedAt.y(), 60, 1);

    // The picture is indexed with window coordinates, which match its pixels at a device pixel
    // ratio of 1.
    const QImage shown = forms::qt::widget(form).grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(onBlock)), toQColor(Ink));
    // The margin is the window's background colour.
    EXPECT_EQ(QColor(shown.pixel(0, 0)), toQColor(Back));
    EXPECT_EQ(QColor(shown.pixel(screen.width() - 1, screen.height() - 1)), toQColor(Back));

    // The zoom keys wait until projector mode is left.
    QTest::keyClick(&forms::qt::widget(form), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(forms::qt::widget(form).zoom(), fit);

    QTest::keyClick(&forms::qt::widget(form), Qt::Key_Escape);
    EXPECT_FALSE(forms::qt::widget(form).isProjecting());
    ASSERT_TRUE(QTest::qWaitFor([&] { return forms::qt::widget(form).size() == before; }, 2000));
    EXPECT_EQ(forms::qt::widget(form).zoom(), 1.25);
    EXPECT_EQ(forms::qt::widget(form).contentRect(), QRect(QPoint(0, 0), before));
    // The content starts at the window's corner again, so only the zoom is undone: 125 / 1.25 =
    // 100 and 75 / 1.25 = 60, both exact.
    QTest::mousePress(&forms::qt::widget(form), Qt::LeftButton, {}, QPoint(125, 75));
    EXPECT_EQ(pressedAt, QPointF(100, 60));
}

TEST_F(ProjectorTest, AClientResizedWhileProjectingIsFittedAnew)
{
    forms::qt::widget(form).setProjecting(true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return forms::qt::widget(form).size() == forms::qt::widget(form).screen()->geometry().size(); }, 2000));
    const QSize screen = forms::qt::widget(form).size();
    // Only the client grows, the window keeps filling the screen. On 1920 x 1080 the width now
    // decides the fit: 1920 / 600 = 3.2 against 5.4.
    form.setWidth((600 * TwipsPerPixel) + FrameWidthTwips);
    EXPECT_EQ(forms::qt::widget(form).size(), screen);
    EXPECT_EQ(forms::toQSize(form.surface().clientSize()), QSize(600, 200));
    const double fit = std::min(screen.width() / 600.0, screen.height() / 200.0);
    EXPECT_DOUBLE_EQ(forms::qt::widget(form).zoom(), fit);
    EXPECT_EQ(forms::qt::widget(form).contentRect().center(), QRect(QPoint(0, 0), screen).center());
    forms::qt::widget(form).setProjecting(false);
    // The window comes back at the client's new size, not at the 300 x 200 it had before
    // projecting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return forms::qt::widget(form).size() == QSize(600, 200); }, 2000));
}

// A tall client leaves margins left and right; a box, a line and a caption parked just right
// of the client, as a program parks a hidden panel, would show in the right one.
class ParkedBoxTest : public ProjectorTest {
protected:
    ParkedBoxTest()
    {
        form.setClientSizeTwips(100 * TwipsPerPixel, 200 * TwipsPerPixel);
        // On a 1080 high screen the zoom is 5.4, so the box starts 567 pixels from the content's
        // left edge, just past its 540, and would be plainly visible in the margin.
        PictureBox& box = form.addPictureBox({105 * TwipsPerPixel, 0, 60 * TwipsPerPixel, 60 * TwipsPerPixel});
        box.setBackColor(Parked);
        box.surface().Cls();
        // Windowless ones as well: a line and a caption.
        form.addLine(110, 100, 160, 100).setBorderWidth(5);
        form.addLabel({105 * TwipsPerPixel, 120 * TwipsPerPixel, 60 * TwipsPerPixel, 20 * TwipsPerPixel}, u"■■■■");
        form.onMouseUp = [this](int, int, double x, double y) { releasedAt = QPointF(x, y); };
        forms::qt::widget(form).setProjecting(true);
    }

    // Returns the result instead of asserting, because a fatal assertion ends only the function it
    // stands in. Each test asserts it before measuring, as the constructor does not wait.
    bool fitted()
    {
        return QTest::qWaitFor(
            [&] { return forms::qt::widget(form).size() == forms::qt::widget(form).screen()->geometry().size(); },
            2000);
    }

    static constexpr Colour Parked = 0xFF00FF;
    // Empty until a release arrives, so that none is told apart from one at (0, 0).
    std::optional<QPointF> releasedAt;
};

TEST_F(ParkedBoxTest, WhatLiesPastTheClientStaysOutOfTheMargin)
{
    ASSERT_TRUE(fitted());
    const QRect content = forms::qt::widget(form).contentRect();
    // Without a real margin the loop below would check few points or none and still pass.
    ASSERT_LT(content.right(), forms::qt::widget(form).width() - 20)
        << "no margin right of the content " << content.x() << "," << content.y() << " " << content.width() << "x"
        << content.height() << " in " << forms::qt::widget(form).width() << "x" << forms::qt::widget(form).height()
        << " zoom " << forms::qt::widget(form).zoom() << " client " << form.surface().clientSize().width << "x"
        << form.surface().clientSize().height;
    const QImage shown = forms::qt::widget(form).grab().toImage();
    // Starts one past content.right(), which is the last column inside. Steps of 7 are finer than
    // the parked box and line at this zoom, so neither can slip between the samples.
    for (int x = content.right() + 1; x < forms::qt::widget(form).width(); x += 7)
        for (int y = 0; y < forms::qt::widget(form).height(); y += 7)
            ASSERT_EQ(QColor(shown.pixel(x, y)), toQColor(Back)) << x << ", " << y;

    // Back at the normal size the box is past the window's edge as before.
    forms::qt::widget(form).setProjecting(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return forms::qt::widget(form).size() == QSize(100, 200); }, 2000));
    EXPECT_EQ(forms::qt::widget(form).grab().toImage().size(), QSize(100, 200));
}

TEST_F(ParkedBoxTest, APressBesideTheContentReachesNothingButADragMayEndThere)
{
    ASSERT_TRUE(fitted());
    const QRect content = forms::qt::widget(form).contentRect();
    const QPoint right(content.right() + 10, 20);
    const QPoint left(content.left() - 10, 20);
    // Press and release both fall in the margin, so neither handler may run. This comes before the
    // press on the content, which would fill pressedAt.
    for (const QPoint at : {right, left}) {
        QTest::mousePress(&forms::qt::widget(form), Qt::LeftButton, {}, at);
        QTest::mouseRelease(&forms::qt::widget(form), Qt::LeftButton, {}, at);
    }
    EXPECT_TRUE(pressedAt.isNull());
    EXPECT_FALSE(releasedAt.has_value());

    QTest::mousePress(&forms::qt::widget(form), Qt::LeftButton, {}, content.center());
    EXPECT_NEAR(pressedAt.x(), 50, 1);
    // The press began on the content, so its release is delivered even in the margin, with a
    // position past the client's width of 100.
    QTest::mouseRelease(&forms::qt::widget(form), Qt::LeftButton, {}, right);
    ASSERT_TRUE(releasedAt.has_value());
    EXPECT_GT(releasedAt->x(), 100);
}

TEST_F(ProjectorTest, CtrlCCopiesTheContentAsShown)
{
    forms::qt::widget(form).setZoom(2);
    // An image left from earlier must not pass for the copy.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&forms::qt::widget(form), Qt::Key_C, Qt::ControlModifier);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(600, 400));
    // At zoom 2 this is (110, 60) in the scale, the middle of the block.
    EXPECT_EQ(QColor(copied.pixel(220, 120)), toQColor(Ink));
    EXPECT_EQ(QColor(copied.pixel(10, 10)), toQColor(Back));

    forms::qt::widget(form).setProjecting(true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return forms::qt::widget(form).size() == forms::qt::widget(form).screen()->geometry().size(); }, 2000));
    QTest::keyClick(&forms::qt::widget(form), Qt::Key_C, Qt::ControlModifier);
    // The copy is the content without the margins: 1620 x 1080 of a 1920 x 1080 screen.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), forms::qt::widget(form).contentRect().size());
}

} // namespace

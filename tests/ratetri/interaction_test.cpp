/*
 * Plays presses, moves and releases on the plane and checks what they do to the two triangle
 * points, the view and the picture. A press sets DragTarget to 1 or 2 for a point or 3 for a pan
 * and raises MouseState from 1 to 2; moves act on that target until a release or a second press
 * brings MouseState back to 1. Most tests give plane coordinates to the fixture's handlers, while
 * some send Qt events to the window. The expected values rest on the start state: a = 0.5 with
 * points (2, 2) and (4, 8).
 */
#include "qt_geometry.h"
#include "qt_widgets.h"
#include "surface_pixels.h"
#include "window_fixture.h"

#include <QTest>

using namespace ratetri;

using namespace ratetri_test;

namespace {

// Half the height of the start view: 24 units across times the height-to-width ratio, halved,
// gives about 9.136, with the x-axis in the middle.
constexpr double StartYTop = 24 * 8565.0 / 11250 / 2;

class DragTest : public PlaneTest {
protected:
    // Without this tick no press can pick up a point and each one pans, so the drags below depend
    // on it.
    DragTest() { QTest::mouseClick(forms::qt::widget(window.Check2), Qt::LeftButton, {}, QPoint(10, 16)); }
};

TEST_F(DragTest, PressNearTheFirstPointPicksItUpAndTheMouseDragsIt)
{
    ASSERT_EQ(window.Check2->Value(), 1);
    // The press lies about 0.54 from (2, 2), near enough to pick the point up. Only the mouse's x
    // counts for the new place; y comes from the curve, 0.5 * 2.5 * 2.5 = 3.125, not 2.2.
    press(2.5, 2.2);
    EXPECT_EQ(window.DragTarget, 1);
    EXPECT_EQ(window.MouseState, 2);
    EXPECT_EQ(window.Pt1X, 2.5);
    EXPECT_EQ(window.Pt1Y, 3.125);
    EXPECT_EQ(colourAt(2.5, 3.125), Yellow) << "the point jumps to the mouse's x at once";
    // The change in x is 4 - 2.5 = 1.5, printed at the middle of the leg, (2.5 + 4) / 2 = 3.25, at
    // the left point's height.
    EXPECT_TRUE(showsNumber(1.5, 20, 3.25, 3.125, NearBlack));

    move(2.7, 3.7);
    EXPECT_EQ(window.Pt1X, 2.7);
    EXPECT_DOUBLE_EQ(window.Pt1Y, 0.5 * 2.7 * 2.7);
    EXPECT_EQ(colourAt(2.7, window.Pt1Y), Yellow);
    EXPECT_EQ(colourAt(2.5, 3.125), Blue) << "the old place shows the parabola again";

    release(2.7, 3.7);
    EXPECT_EQ(window.MouseState, 1);
    move(3, 4.5);
    EXPECT_EQ(window.Pt1X, 2.7) << "after the release the mouse moves nothing";
}

TEST_F(DragTest, FirstPointIsTestedFirstThenTheSecond)
{
    press(4.2, 8.5);
    EXPECT_EQ(window.DragTarget, 2);
    EXPECT_EQ(window.Pt2X, 4.2);
    EXPECT_EQ(colourAt(4.2, 0.5 * 4.2 * 4.2), Yellow);
    release(4.2, 8.5);
    // With the second point dragged next to the first, a press near both takes the first.
    dragPoint(4.2, 2.2);
    ASSERT_EQ(window.Pt2X, 2.2);
    // The points are now (2, 2) and (2.2, 2.42), about 0.22 and 0.24 from this press, so both are
    // within reach.
    press(2.1, 2.2);
    EXPECT_EQ(window.DragTarget, 1);
}

TEST_F(DragTest, PressAwayFromBothPointsPans)
{
    press(0, 5);
    EXPECT_EQ(window.DragTarget, 3);
    EXPECT_EQ(window.MouseState, 2);
    EXPECT_EQ(window.Pt1X, 2);
    EXPECT_EQ(window.Pt2X, 4);
    move(1, 6);
    // The mouse went one unit right and up, so the view's limits drop by one: -12 - 1 = -13.
    EXPECT_EQ(window.XMin, -13);
    EXPECT_DOUBLE_EQ(window.YTop, StartYTop - 1);
    EXPECT_EQ(colourAt(2, 2), Yellow) << "the triangle is drawn again in the moved view";
    EXPECT_EQ(colourAt(-3, 4.5), Blue);
}

TEST_F(DragTest, PointFreezesWhileTheMouseIsOneAndAHalfAway)
{
    press(2, 2);
    move(2.2, 2.1);
    ASSERT_EQ(window.Pt1X, 2.2);
    const QImage before = test_support::qImage(plane().composed());
    // The point is at (2.2, 2.42), so this move is level with it and 1.5 to its right: the limit
    // itself already freezes the drag. The later move to (2.4, 2.9) is about 0.5 away, measured
    // from the frozen point, and takes hold again.
    move(3.7, 2.42);
    move(-5, 9);
    EXPECT_EQ(window.Pt1X, 2.2);
    EXPECT_EQ(window.MouseState, 2);
    EXPECT_EQ(test_support::qImage(plane().composed()), before) << "a frozen point draws nothing";
    move(2.4, 2.9);
    EXPECT_EQ(window.Pt1X, 2.4) << "the drag resumes near the point";
}

TEST_F(DragTest, SecondPressEndsTheDrag)
{
    press(4, 8);
    ASSERT_EQ(window.DragTarget, 2);
    press(4.1, 8.4);
    EXPECT_EQ(window.MouseState, 1);
    EXPECT_EQ(window.Pt2X, 4) << "the second press moves nothing";
    move(4.1, 8.4);
    EXPECT_EQ(window.Pt2X, 4);
}

TEST_F(DragTest, DraggingOntoTheOtherPointsXLeavesItAThousandthLeft)
{
    press(2, 2);
    // Small steps keep the mouse within 1.5 of the point, the longest being about 1. A single jump
    // from (2, 2) to (4, 8) would cover more than 6 units and freeze the point.
    for (double x = 2.25; x < 4; x += 0.25)
        move(x, 0.5 * x * x);
    move(4, 8);
    // Equal x values would make the change in x, the divisor of the rate, zero.
    EXPECT_DOUBLE_EQ(window.Pt1X, 4 - 0.001);
    EXPECT_EQ(window.Pt2X, 4);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlaneTest, PanKeepsThePlanePointUnderThePointer)
{
    const QPointF start(600, 400);
    const QPointF grabbed = planeAt(start);
    pressAtPixel(start);
    // A pan has no distance limit: the jump from x 700 to x 10 is far more than 1.5 units and must
    // still be followed in full.
    for (const QPointF& to : {QPointF(620, 410), QPointF(700, 380), QPointF(10, 560), QPointF(500, 300)}) {
        moveToPixel(to);
        const QPointF shownAt = forms::toQPointF(plane().toPixels(grabbed.x(), grabbed.y()));
        EXPECT_NEAR(shownAt.x(), to.x(), 1e-9);
        EXPECT_NEAR(shownAt.y(), to.y(), 1e-9);
        EXPECT_NEAR(window.XMax - window.XMin, 24, 1e-12);
        EXPECT_NEAR(window.YTop - window.YBottom, 2 * StartYTop, 1e-12);
    }
    // The pointer ended 100 pixels left of and above its start, so the origin went from (375,
    // 285.5) to (275, 185.5), which lies in pixel (275, 185).
    EXPECT_EQ(pixelOf(0, 0), QPoint(275, 185));
    EXPECT_EQ(colourAt(0, 0), Red);
}

TEST_F(PlaneTest, WithoutTheTriangleEveryPressPans)
{
    for (const QPointF& at : {QPointF(2, 2), QPointF(4, 8), QPointF(0, 5), QPointF(-11, -9)}) {
        SCOPED_TRACE(testing::Message() << at.x() << ", " << at.y());
        // Read anew in each pass, because the pans add up.
        const double xMin = window.XMin;
        press(at.x(), at.y());
        EXPECT_EQ(window.DragTarget, 3);
        move(at.x() + 0.5, at.y());
        release(at.x() + 0.5, at.y());
        EXPECT_EQ(window.Pt1X, 2);
        EXPECT_EQ(window.Pt2X, 4);
        EXPECT_DOUBLE_EQ(window.XMin, xMin - 0.5);
    }
}

TEST_F(PlaneTest, TickingTheTriangleTicksTheParabolaAndUntickingClearsBoth)
{
    // Taken before any triangle is drawn, as the count that unticking must restore.
    const int startRed = countColour(Red);
    QTest::mouseClick(forms::qt::widget(window.Check2), Qt::LeftButton, {}, QPoint(10, 16));
    EXPECT_EQ(window.Check1->Value(), 1);
    EXPECT_EQ(colourAt(-3, 4.5), Blue);
    EXPECT_EQ(colourAt(2, 2), Yellow);

    QTest::mouseClick(forms::qt::widget(window.Check2), Qt::LeftButton, {}, QPoint(10, 16));
    EXPECT_EQ(window.Check1->Value(), 0);
    EXPECT_EQ(countColour(Blue), 0);
    EXPECT_EQ(countColour(Yellow), 0);
    EXPECT_EQ(countColour(Red), startRed) << "only the origin dot stays red";
    EXPECT_EQ(colourAt(0, 0), Red);
    EXPECT_EQ(ringColourAt(2, 2), White);

    // The coupling runs one way: Check2 ticks Check1, but Check1 leaves Check2 alone.
    QTest::mouseClick(forms::qt::widget(window.Check1), Qt::LeftButton, {}, QPoint(10, 16));
    EXPECT_EQ(window.Check2->Value(), 0) << "the parabola alone";
    EXPECT_EQ(colourAt(-3, 4.5), Blue);
    EXPECT_EQ(countColour(Yellow), 0);
    QTest::mouseClick(forms::qt::widget(window.Check1), Qt::LeftButton, {}, QPoint(10, 16));
    EXPECT_EQ(countColour(Blue), 0);

    QTest::mouseClick(forms::qt::widget(window.Check3), Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_EQ(window.Check3->Value(), 1);
    EXPECT_EQ(countColour(Yellow), 0) << "the auxiliary line alone draws nothing";
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlaneTest, MouseEventsOfTheWindowReachTheHandlers)
{
    const QPoint from = pixelOf(-6, -6);
    QTest::mousePress(&forms::qt::widget(window.Form1), Qt::LeftButton, {}, from);
    EXPECT_EQ(window.DragTarget, 3);
    // Built by hand so that the move reports the left button as held, though no button caused the
    // event.
    QMouseEvent moveEvent(QEvent::MouseMove, QPointF(from + QPoint(62, 0)),
        forms::qt::widget(window.Form1).mapToGlobal(QPointF(from + QPoint(62, 0))), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(&forms::qt::widget(window.Form1), &moveEvent);
    QTest::mouseRelease(&forms::qt::widget(window.Form1), Qt::LeftButton, {}, from + QPoint(62, 0));
    EXPECT_EQ(window.MouseState, 1);
    // 62 pixels at 31.25 pixels a unit are 1.984 units, so XMin is about -13.984; the tolerance
    // covers the whole-pixel distance.
    EXPECT_NEAR(window.XMin, -14, 0.02);
}

// A press on the plane takes the focus from the coefficient's box, which has it from
// start-up, so keys a pupil hits after a drag or a pan change neither the coefficient nor
// a box.
TEST_F(DragTest, AfterADragOnThePlaneStrayKeysChangeNothing)
{
    // Qt reports a focus widget only while a window of the program is active, and the key loop
    // needs one.
    forms::qt::widget(window.Form1).activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&forms::qt::widget(window.Form1)));
    window.Text1->setFocus();
    const auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(&forms::qt::widget(window.Form1), Qt::LeftButton, {}, from);
        QMouseEvent moveEvent(QEvent::MouseMove, QPointF(to), forms::qt::widget(window.Form1).mapToGlobal(QPointF(to)),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&forms::qt::widget(window.Form1), &moveEvent);
        QTest::mouseRelease(&forms::qt::widget(window.Form1), Qt::LeftButton, {}, to);
    };
    struct Drag {
        const char* name;
        QPoint from;
        QPoint to;
    };
    // Both pixel pairs are worked out before the first drag. They stay right for the pan because
    // dragging a point leaves the view where it is.
    const Drag drags[] = {
        {"the first point", pixelOf(2, 2), pixelOf(1.5, 1.125)},
        {"a pan", pixelOf(-6, -6), pixelOf(-5, -6)},
    };
    // Keys that would edit the coefficient, toggle a focused check box or finish an edit if the
    // focus were still on one of the controls.
    const Qt::Key keys[]
        = {Qt::Key_5, Qt::Key_Minus, Qt::Key_A, Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return};
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.name);
        drag(d.from, d.to);
        ASSERT_EQ(window.MouseState, 1);
        const QImage before = test_support::qImage(plane().composed());
        const double xMin = window.XMin;
        for (const Qt::Key key : keys) {
            SCOPED_TRACE(testing::Message() << "key " << key);
            // Asked again for each key, so that it goes wherever a real keystroke would go at that
            // moment.
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            QTest::keyClick(focused, key);
            EXPECT_EQ(window.Text1->Text(), u"0.5");
            EXPECT_EQ(window.Check1->Value(), 1);
            EXPECT_EQ(window.Check2->Value(), 1);
            EXPECT_EQ(window.Check3->Value(), 0);
        }
        // The focus leaving somewhere later ends no edit either.
        window.Check3->setFocus();
        EXPECT_EQ(window.XMin, xMin);
        EXPECT_EQ(test_support::qImage(plane().composed()), before);
    }
    EXPECT_TRUE(errors.empty());
}

} // namespace

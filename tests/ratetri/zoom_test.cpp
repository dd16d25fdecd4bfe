// The classroom zoom: at 200 % the same mouse gestures give the same state, and the
// figures are the 100 % ones twice as large, drawn at the finer resolution.

#include "pixels.h"
#include "qt_geometry.h"
#include "qt_widgets.h"
#include "surface_pixels.h"
#include "window_fixture.h"

#include <QScreen>
#include <QTest>

#include <functional>

using namespace ratetri;

namespace ratetri_test {
namespace {

// Tick the triangle, drag the first point from x 2 to x 1, then pan by (60, -30) pixels;
// at every zoom the gestures hit the same logical pixels, which `shown` places in the
// window.
void playLesson(RateWindowProbe& window, const std::function<QPoint(QPointF logical)>& shown)
{
    window.Check2->setValue(1);
    forms::Form& form = window.form();
    const auto at = [&](double x, double y) { return shown(forms::toQPointF(form.surface().toPixels(x, y))); };
    QTest::mousePress(&forms::qt::widget(form), Qt::LeftButton, {}, at(2, 2));
    for (int i = 1; i <= 10; ++i) {
        const double x = 2 - 0.1 * i;
        QTest::mouseMove(&forms::qt::widget(form), at(x, 0.5 * x * x));
    }
    QTest::mouseRelease(&forms::qt::widget(form), Qt::LeftButton, {}, at(1, 0.5));
    const QPointF start = forms::toQPointF(form.surface().toPixels(-6, -4));
    QTest::mousePress(&forms::qt::widget(form), Qt::LeftButton, {}, shown(start));
    for (int i = 1; i <= 6; ++i)
        QTest::mouseMove(&forms::qt::widget(form), shown(start + QPointF(10, -5) * i));
    QTest::mouseRelease(&forms::qt::widget(form), Qt::LeftButton, {}, shown(start + QPointF(60, -30)));
}

void playLesson(RateWindowProbe& window, int zoom)
{
    playLesson(window, [zoom](QPointF logical) { return logical.toPoint() * zoom; });
}

TEST(RateZoom, TheSameGesturesGiveTheSameStateAndTheFiguresTwiceAsLarge)
{
    forms::setErrorReporter([](const forms::RuntimeError& e) { ADD_FAILURE() << e.what(); });
    RateWindowProbe plain;
    plain.form().showForm();
    RateWindowProbe zoomed;
    zoomed.form().showForm();
    forms::qt::widget(zoomed.form()).setZoom(2);
    EXPECT_EQ(forms::qt::widget(zoomed.form()).size(), forms::qt::widget(plain.form()).size() * 2);
    EXPECT_EQ(zoomed.form().Width(), plain.form().Width());

    playLesson(plain, 1);
    playLesson(zoomed, 2);
    EXPECT_DOUBLE_EQ(zoomed.Pt1X, plain.Pt1X);
    EXPECT_DOUBLE_EQ(zoomed.XMin, plain.XMin);
    EXPECT_DOUBLE_EQ(zoomed.YTop, plain.YTop);
    EXPECT_NEAR(plain.XMin, -12 - 60 / 31.25, 1e-9) << "the pan moved the view";

    const QImage a = test_support::qImage(plain.form().surface().composed());
    const QImage b = test_support::qImage(zoomed.form().surface().composed());
    ASSERT_EQ(b.size(), a.size() * 2);
    // Blue (the parabola) and yellow (the points' centres) are in no text.
    EXPECT_EQ(test_support::pixelsOffTheEnlargementOf(a, b, 2, 0xFF0000FF), 0);
    EXPECT_EQ(test_support::pixelsOffTheEnlargementOf(a, b, 2, 0xFFFFFF00), 0);
    forms::setErrorReporter({});
}

TEST(RateZoom, ResizingAZoomedWindowStretchesThePlaneAsAtOneHundredPercent)
{
    RateWindowProbe window;
    window.form().showForm();
    forms::qt::widget(window.form()).setZoom(2);
    const double height = window.YTop - window.YBottom;
    forms::qt::widget(window.form()).resize(2 * 900, 2 * 571);
    EXPECT_EQ(forms::toQSize(window.form().surface().clientSize()), QSize(900, 571));
    EXPECT_EQ(window.form().Width(), 900 * 15 + forms::FrameWidthTwips);
    EXPECT_DOUBLE_EQ(window.YTop - window.YBottom, height);
    EXPECT_DOUBLE_EQ(window.XMax - window.XMin, 24);
}

// Projector mode shows the plane at a zoom of any size, centred: a pointer lands on the
// plane where it lands at 100 %, to within the part of a logical pixel that the finer
// screen pixels divide.
TEST(RateZoom, InProjectorModeTheSameGesturesGiveTheSameState)
{
    forms::setErrorReporter([](const forms::RuntimeError& e) { ADD_FAILURE() << e.what(); });
    RateWindowProbe plain;
    plain.form().showForm();
    RateWindowProbe projected;
    projected.form().showForm();
    forms::Form& form = projected.form();
    forms::qt::widget(form).setProjecting(true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return forms::qt::widget(form).size() == forms::qt::widget(form).screen()->geometry().size(); }, 2000));
    const QRect content = forms::qt::widget(form).contentRect();
    ASSERT_NE(forms::qt::widget(form).zoom(), 1);
    EXPECT_EQ(forms::toQSize(form.surface().clientSize()), forms::toQSize(plain.form().surface().clientSize()));

    playLesson(plain, 1);
    playLesson(projected, [&](QPointF logical) {
        return content.topLeft() + (QPointF(logical.toPoint()) * forms::qt::widget(form).zoom()).toPoint();
    });
    // One screen pixel, in the plane's units.
    const double pixel = (plain.XMax - plain.XMin) / plain.form().surface().clientSize().width;
    EXPECT_NEAR(projected.Pt1X, plain.Pt1X, pixel);
    EXPECT_NEAR(projected.XMin, plain.XMin, pixel);
    EXPECT_NEAR(projected.YTop, plain.YTop, pixel);
    EXPECT_DOUBLE_EQ(projected.XMax - projected.XMin, plain.XMax - plain.XMin);

    // Leaving brings the window of 100 % back, its plane as it was.
    forms::qt::widget(form).setProjecting(false);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return forms::qt::widget(form).size() == forms::qt::widget(plain.form()).size(); }, 2000));
    EXPECT_DOUBLE_EQ(projected.XMax - projected.XMin, plain.XMax - plain.XMin);
    forms::setErrorReporter({});
}

} // namespace
} // namespace ratetri_test

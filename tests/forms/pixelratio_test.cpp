#include "forms.h"
#include "qt_paint.h"
#include "qt_widgets.h"
#include "surface_pixels.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace forms;

namespace {

// A window moved to a screen of another pixel ratio redraws its surface at that ratio
// on the move itself: a read of its image before any paint finds it already there.
TEST(PixelRatio, AScreenChangeRedrawsBeforeAnyPaint)
{
    QScreen* plain = nullptr;
    QScreen* twice = nullptr;
    for (QScreen* screen : QGuiApplication::screens())
        (screen->devicePixelRatio() == 2 ? twice : plain) = screen;
    ASSERT_TRUE(plain && twice) << "the test's screens are one of ratio 1 and one of 2";
    ASSERT_EQ(plain->devicePixelRatio(), 1);

    struct Case {
        const char* name;
        QScreen* to;
        qreal ratio;
    };
    const Case cases[] = {{"to_the_double_screen", twice, 2}, {"back_to_the_plain_one", plain, 1}};
    Form form;
    form.setClientSizeTwips(200 * TwipsPerPixel, 100 * TwipsPerPixel);
    forms::qt::widget(form).setScreen(plain);
    forms::qt::widget(form).winId();
    Surface& surface = form.surface();
    surface.setScaleMode(ScalePixels);
    surface.setAutoRedraw(true);
    surface.Line(10, 40, 190, 40, RGB(255, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms::qt::widget(form).setScreen(c.to);
        EXPECT_EQ(surface.devicePixelRatio(), c.ratio);
        const QImage& image = test_support::qImage(surface.persistentImage());
        EXPECT_EQ(image.size(), QSize(200, 100) * c.ratio);
        // The line is drawn at the new ratio: its device pixels are set, not stretched.
        EXPECT_EQ(fromQColor(QColor(image.pixel(qRound(100 * c.ratio), qRound(40 * c.ratio)))), RGB(255, 0, 0));
        EXPECT_EQ(fromQColor(QColor(image.pixel(qRound(100 * c.ratio), qRound(42 * c.ratio)))), RGB(255, 255, 255));
    }
}

} // namespace

// Drawing held back after a clear is painted straight into the window; at a fractional
// zoom (a classroom projector's fit, 1.25, 1.75) and any pixel ratio of the screen, every
// device pixel of that paint is the one the same drawing gives once settled into the
// images.

#include "forms.h"
#include "pixels.h"
#include "qt_text.h"
#include "qt_widgets.h"
#include "surface_paint.h"
#include "surface_pixels.h"
#include "window_pictures.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace forms;

namespace {

constexpr Colour Green = 0x008000;
constexpr Colour Chalk = 0xFFFFFF;
constexpr Colour Blue = 0xFF0000;
constexpr Colour Red = 0x0000FF;
constexpr Colour Yellow = 0x00FFFF;
constexpr Colour Black = 0x000000;

constexpr QSize Client(240, 160);

struct Scene {
    const char* name;
    // Draws after a clear with AutoRedraw on, as a program redraws its board at a step.
    std::function<void(Surface&)> draw;
};

// A board of funcboard's kind: a grid of thin lines, bars of width 2, a curve of short
// slanted strokes of width 3 and numbers printed beside it.
void drawBoard(Surface& s)
{
    s.setDrawWidth(1);
    for (int y = 10; y < Client.height(); y += 17)
        s.Line(4, y, 236, y, Black);
    for (int x = 4; x < Client.width(); x += 23)
        s.Line(x, 10, x, 150, Black);
    s.setDrawWidth(2);
    s.Line(31, 20, 31, 150, Chalk);
    s.Line(97, 44, 97, 150, Chalk);
    s.setDrawWidth(3);
    double x = 10;
    double y = 140;
    for (int i = 1; i <= 30; ++i) {
        const double nextX = 10 + 7.3 * i;
        const double nextY = 140 - 0.14 * i * i;
        s.Line(x, y, nextX, nextY, Blue);
        x = nextX;
        y = nextY;
    }
    s.setDrawWidth(1);
    s.setForeColor(Chalk);
    for (int i = 0; i < 6; ++i) {
        s.setCurrentX(6 + 37 * i);
        s.setCurrentY(150 - 23 * i);
        s.Print(forms::fromQString(QString::number(4 * i)));
    }
    s.setCurrentX(180);
    s.setCurrentY(3);
    s.Print(u"(cm)");
}

// A plane of ratetri's kind: axes of width 3, a grid, a parabola of dots of width 8, a
// triangle's legs and secant, its points as rings with centres, and their numbers.
void drawPlane(Surface& s)
{
    s.Scale(-6, 4, 6, -4);
    s.setDrawWidth(1);
    for (int y = -4; y <= 4; ++y)
        s.Line(-6, y, 6, y, Black);
    for (int x = -6; x <= 6; ++x)
        s.Line(x, -4, x, 4, Black);
    s.setDrawWidth(3);
    s.Line(-6, 0, 6, 0, Chalk);
    s.Line(0, -4, 0, 4, Chalk);
    s.setDrawWidth(10);
    s.PSet(0, 0, Red);
    s.setDrawWidth(8);
    for (double x = -2.8; x <= 2.8; x += 0.07)
        s.PSet(x, 0.5 * x * x, Blue);
    s.setDrawWidth(4);
    s.Line(-3.3, -1.37, -1.1, 0.605, Red);
    s.setDrawWidth(8);
    s.Line(-1.1, 0.605, 1.9, 1.805, Red);
    s.setDrawWidth(6);
    s.Line(-1.1, 0.605, 1.9, 0.605, Red);
    s.Line(1.9, 1.805, 1.9, 0.605, Red);
    for (const double px : {-1.1, 1.9}) {
        s.setDrawWidth(16);
        s.PSet(px, 0.5 * px * px, Red);
        s.setDrawWidth(8);
        s.PSet(px, 0.5 * px * px, Yellow);
    }
    s.setDrawWidth(1);
    s.setForeColor(Yellow);
    s.setCurrentX(0.3);
    s.setCurrentY(0.4);
    s.Print(3.0);
    s.setCurrentX(2.05);
    s.setCurrentY(1.5);
    s.Print(0.4);
    for (int x = -5; x <= 5; x += 2) {
        s.setCurrentX(x);
        s.setCurrentY(-0.1);
        s.Print(static_cast<double>(x));
    }
}

// Strokes of every width from 1 to 9 fanned out at many slopes, each edge of each one
// crossing device pixels at its own places.
void drawFan(Surface& s)
{
    for (int i = 0; i < 24; ++i) {
        s.setDrawWidth(1 + i % 9);
        const double angle = 0.13 + i * 0.261;
        s.Line(120, 80, 120 + 75 * std::cos(angle), 80 + 75 * std::sin(angle), i % 2 ? Blue : Red);
    }
}

// The plane's figure on the transient layer over the board's grid: both layers held.
void drawFigureOverBoard(Surface& s)
{
    drawBoard(s);
    s.setAutoRedraw(false);
    s.Cls();
    s.setDrawWidth(8);
    s.Line(30, 120, 200, 40, Red);
    s.setDrawWidth(6);
    s.Line(30, 120, 200, 120, Red);
    s.Line(200, 40, 200, 120, Red);
    s.setDrawWidth(16);
    s.PSet(200, 40, Red);
    s.setDrawWidth(8);
    s.PSet(200, 40, Yellow);
    s.setForeColor(Yellow);
    s.setCurrentX(150);
    s.setCurrentY(125);
    s.Print(1.5);
}

const Scene Scenes[] = {
    {"board", drawBoard},
    {"plane", drawPlane},
    {"fan", drawFan},
    {"figure_over_board", drawFigureOverBoard},
};

// How a window shows a surface: its zoom and its screen's pixel ratio, and where the
// content lies in the window (centred in projector mode).
struct Showing {
    const char* name;
    qreal zoom;
    qreal ratio;
    QPoint origin;
};

const Showing Showings[] = {
    {"projector_1_89", 1.89, 1, QPoint(0, 0)},
    {"projector_1_89_centred", 1.89, 1, QPoint(13, 7)},
    {"projector_1_8914", 1080.0 / 571, 1, QPoint(3, 0)},
    {"projector_2_6667", 1920.0 / 720, 1, QPoint(0, 20)},
    {"projector_4_5", 4.5, 1, QPoint(0, 0)},
    {"zoom_1_25", 1.25, 1, QPoint(0, 0)},
    {"zoom_1_75", 1.75, 1, QPoint(0, 0)},
    {"zoom_1_75_ratio_1_25", 1.75, 1.25, QPoint(0, 0)},
    {"projector_1_89_ratio_1_5", 1.89, 1.5, QPoint(2, 0)},
    {"projector_1_89_ratio_2", 1.89, 2, QPoint(0, 5)},
    {"zoom_1_25_ratio_1_5", 1.25, 1.5, QPoint(0, 0)},
    {"zoom_1_25_ratio_1_25_centred", 1.25, 1.25, QPoint(3, 1)},
    // Half a device pixel off the window's pixels: the images are drawn scaled.
    {"zoom_2_53_ratio_1_5_centred", 2.53, 1.5, QPoint(3, 1)},
    {"zoom_2_62_ratio_1_5_centred", 2.62, 1.5, QPoint(2, 1)},
    {"projector_1_8914_ratio_1_5_centred", 1080.0 / 571, 1.5, QPoint(1, 3)},
};

// The window's paint of the surface within `region` (logical pixels of the client), as a
// container paints it into its backing store.
QImage paintedInWindow(const Surface& s, const Showing& showing, const QRegion& region)
{
    const QSize logical
        = (QSizeF(Client) * showing.zoom).toSize() + QSize(1, 1) + QSize(showing.origin.x(), showing.origin.y());
    QImage window((QSizeF(logical) * showing.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    window.setDevicePixelRatio(showing.ratio);
    window.fill(Qt::magenta);
    QPainter painter(&window);
    painter.translate(showing.origin);
    painter.scale(showing.zoom, showing.zoom);
    painter.setClipRect(QRect(QPoint(0, 0), Client));
    forms::paintSurface(painter, s, region);
    painter.end();
    return window.convertToFormat(QImage::Format_RGB32);
}

void drawScene(Surface& s, const Scene& scene)
{
    s.setScaleMode(ScalePixels);
    s.setBackColor(Green);
    s.setAutoRedraw(true);
    // A picture before the clear, which the held drawing replaces.
    s.setDrawWidth(5);
    s.Line(0, 0, 239, 159, Red);
    s.Cls();
    scene.draw(s);
}

// The region a window repaints: all of the client, or the many small rectangles a board
// with controls on it leaves, each cutting the held drawings into pieces.
struct Repaint {
    const char* name;
    QRegion region;
};

QRegion ragged()
{
    QRegion region;
    for (int y = 0; y < Client.height(); y += 9)
        for (int x = (y / 9) % 3; x < Client.width(); x += 13)
            region += QRect(x, y, 11, 7);
    return region;
}

const Repaint Repaints[] = {
    {"whole", QRegion(QRect(QPoint(0, 0), Client))},
    {"ragged", ragged()},
};

class HeldPaintAtZoom : public testing::TestWithParam<Scene> {};

TEST_P(HeldPaintAtZoom, PaintsTheDevicePixelsOfTheSettledImages)
{
    for (const Showing& showing : Showings) {
        SCOPED_TRACE(showing.name);
        const qreal dpr = showing.ratio * showing.zoom;
        Surface held(forms::fromQSize(Client), dpr);
        drawScene(held, GetParam());
        ASSERT_TRUE(held.holdsDrawing());
        Surface settled(forms::fromQSize(Client), dpr);
        drawScene(settled, GetParam());
        settled.settle();
        for (const Repaint& repaint : Repaints) {
            SCOPED_TRACE(repaint.name);
            const QImage shownHeld = paintedInWindow(held, showing, repaint.region);
            EXPECT_EQ(test_support::pixelsDiffering(shownHeld, paintedInWindow(settled, showing, repaint.region)), 0);
        }
        EXPECT_TRUE(held.holdsDrawing()) << "a paint settled the surface";
        // Where the content starts on a whole device pixel of the window, those are the
        // images' own pixels, up to the last one the client's edge cuts.
        const QPointF offset = QPointF(showing.origin) * showing.ratio;
        if (offset != offset.toPoint())
            continue;
        const QRect inside(
            offset.toPoint(), QSize(static_cast<int>(Client.width() * dpr), static_cast<int>(Client.height() * dpr)));
        const QImage window = paintedInWindow(held, showing, Repaints[0].region).copy(inside);
        EXPECT_EQ(test_support::pixelsDiffering(
                      window, test_support::qImage(settled.composed()).copy(QRect(QPoint(0, 0), inside.size()))),
            0);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, HeldPaintAtZoom, testing::ValuesIn(Scenes),
    [](const testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

// The same in a real window: a board on a form in projector mode, fitted to a 1920 x 1080
// screen at a zoom of about 1.89, repainted before and after its drawing is settled.
TEST(HeldPaintInProjectorMode, TheWindowShowsTheSettledPicture)
{
    setEndHandler([](int) {});
    for (const Scene& scene : Scenes) {
        SCOPED_TRACE(scene.name);
        Form form;
        form.setBackColor(0xC0C0C0);
        form.setClientSizeTwips(1016 * TwipsPerPixel, 571 * TwipsPerPixel);
        form.setScaleMode(ScalePixels);
        PictureBox& board = form.addPictureBox(TwipsRect{
            37 * TwipsPerPixel, 23 * TwipsPerPixel, Client.width() * TwipsPerPixel, Client.height() * TwipsPerPixel});
        form.showForm();
        forms::qt::widget(form).setProjecting(true);
        const QSize screen = forms::qt::widget(form).screen()->geometry().size();
        ASSERT_TRUE(QTest::qWaitFor([&] { return forms::qt::widget(form).size() == screen; }, 2000));
        ASSERT_NEAR(forms::qt::widget(form).zoom(), 1.89, 0.01);
        ASSERT_EQ(board.surface().devicePixelRatio(),
            forms::qt::widget(form).zoom() * forms::qt::widget(form).devicePixelRatioF());

        drawScene(board.surface(), scene);
        const QImage held = test_support::shownOnScreen(forms::qt::widget(form));
        ASSERT_TRUE(board.surface().holdsDrawing());
        board.surface().settle();
        forms::qt::widget(board).update();
        const QImage settled = test_support::shownOnScreen(forms::qt::widget(form));
        EXPECT_EQ(test_support::pixelsDiffering(held, settled), 0);
    }
    setEndHandler({});
}

} // namespace

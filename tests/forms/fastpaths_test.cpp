// The surface's quick ways of drawing and clearing give exactly the pixels of the plain
// ways: the painter's own stroke and text, and a surface that never drew before.

#include "qt_geometry.h"
#include "qt_paint.h"
#include "qt_text.h"
#include "surface.h"
#include "surface_paint.h"
#include "surface_pixels.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace forms;

namespace {

constexpr Colour White = 0xFFFFFF;
constexpr QSize Client(90, 70);

// A window's backing store a little larger than the client at `ratio` device pixels per
// logical one, filled with a colour no drawing uses, so that what a paint left alone shows.
constexpr QRgb Sentinel = 0xFF010203;

QImage sentinelWindow(double ratio, double screenRatio)
{
    QImage window(
        QSize(qCeil((Client.width() + 20) * ratio), qCeil((Client.height() + 20) * ratio)), QImage::Format_RGB32);
    window.setDevicePixelRatio(screenRatio);
    window.fill(Sentinel);
    return window;
}
constexpr qreal Ratios[] = {1, 1.25, 1.5, 2, 3};

QImage blankImage(qreal dpr, QImage::Format format, QColor fill)
{
    QImage image(QSize(qCeil(Client.width() * dpr), qCeil(Client.height() * dpr)), format);
    image.setDevicePixelRatio(dpr);
    image.fill(fill);
    return image;
}

Surface pixelSurface(qreal dpr)
{
    Surface s(forms::fromQSize(Client), dpr);
    s.setScaleMode(ScalePixels);
    s.setBackColor(White);
    return s;
}

// Where two images of one size first differ, or "" when they do not.
std::string firstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return "sizes differ";
    const QImage ra = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage rb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < ra.height(); ++y)
        for (int x = 0; x < ra.width(); ++x)
            if (ra.pixel(x, y) != rb.pixel(x, y))
                return "device pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

// Lines along an axis are written without the painter: the device pixels whose centres
// lie within half the width of the segment, on both layers. The reference tests every
// pixel against that rule.
QImage pixelsNearSegment(qreal dpr, QPoint from, QPoint to, int width, QImage::Format format, QColor back)
{
    QImage image = blankImage(dpr, format, back);
    const double offset = width % 2 == 1 ? 0.5 : 0.0;
    const QPointF a = (QPointF(from) + QPointF(offset, offset)) * dpr;
    const QPointF b = (QPointF(to) + QPointF(offset, offset)) * dpr;
    const double r = width * dpr / 2;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QPointF c(x + 0.5, y + 0.5);
            // The nearest point of the segment, which runs along one axis.
            const QPointF near(std::clamp(c.x(), std::min(a.x(), b.x()), std::max(a.x(), b.x())),
                std::clamp(c.y(), std::min(a.y(), b.y()), std::max(a.y(), b.y())));
            const double dx = c.x() - near.x();
            const double dy = c.y() - near.y();
            if (dx * dx + dy * dy <= r * r)
                image.setPixel(x, y, qRgb(255, 0, 0));
        }
    return image;
}

struct AxisLineCase {
    const char* name;
    QPoint from;
    QPoint to;
    int width;
};

const AxisLineCase AxisLines[] = {
    {"thin_horizontal", {10, 20}, {70, 20}, 1},
    {"thin_vertical", {30, 5}, {30, 60}, 1},
    {"even_width", {12, 33}, {80, 33}, 2},
    {"axis_width", {44, 3}, {44, 66}, 3},
    {"pen_width", {5, 50}, {85, 50}, 6},
    {"wide_vertical", {50, 10}, {50, 55}, 9},
    {"right_to_left", {70, 40}, {15, 40}, 4},
    {"upwards", {20, 60}, {20, 8}, 5},
    {"shorter_than_wide", {40, 30}, {41, 30}, 8},
    {"over_the_edge", {-20, 68}, {120, 68}, 7},
};

class AxisLineFastPath : public testing::TestWithParam<AxisLineCase> {};

TEST_P(AxisLineFastPath, CoversThePixelsWithinHalfItsWidth)
{
    const AxisLineCase& c = GetParam();
    for (const qreal dpr : Ratios) {
        for (const bool persistent : {true, false}) {
            SCOPED_TRACE(testing::Message() << "ratio " << dpr << (persistent ? " persistent" : " transient"));
            Surface s = pixelSurface(dpr);
            s.setAutoRedraw(persistent);
            s.setDrawWidth(c.width);
            s.Line(c.from.x(), c.from.y(), c.to.x(), c.to.y(), 0x0000FF);

            const QImage expected = persistent
                ? pixelsNearSegment(dpr, c.from, c.to, c.width, QImage::Format_RGB32, Qt::white)
                : pixelsNearSegment(dpr, c.from, c.to, c.width, QImage::Format_ARGB32_Premultiplied, Qt::transparent);
            const QImage& drawn
                = persistent ? test_support::qImage(s.persistentImage()) : test_support::qImage(s.transientImage());
            EXPECT_EQ(firstDifference(drawn, expected), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AxisLineFastPath, testing::ValuesIn(AxisLines),
    [](const testing::TestParamInfo<AxisLineCase>& info) { return std::string(info.param.name); });

// Dots are set from rows made once for each width and place within a device pixel: a
// dot covers exactly the device pixels whose centres lie within half its width of its
// centre, wherever it lies, on both layers.
QImage pixelsNearPoint(qreal dpr, const std::vector<QPoint>& centres, int width, QImage::Format format, QColor back)
{
    QImage image = blankImage(dpr, format, back);
    const double offset = width % 2 == 1 ? 0.5 : 0.0;
    const double r = width * dpr / 2;
    for (const QPoint& centre : centres) {
        const QPointF c = (QPointF(centre) + QPointF(offset, offset)) * dpr;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const double dx = x + 0.5 - c.x();
                const double dy = y + 0.5 - c.y();
                if (dx * dx + dy * dy <= r * r)
                    image.setPixel(x, y, qRgb(255, 0, 0));
            }
    }
    return image;
}

struct DotCase {
    const char* name;
    int width;
    std::vector<QPoint> centres;
};

const DotCase Dots[] = {
    {"single_pixel", 1, {{10, 10}, {11, 10}, {40, 33}}},
    {"even_width", 2, {{20, 20}, {21, 22}}},
    {"parabola_dot", 8, {{10, 10}, {11, 10}, {12, 11}, {13, 11}, {45, 35}}},
    {"origin_dot", 10, {{44, 33}, {0, 0}}},
    {"point_ring", 16, {{30, 30}, {31, 31}, {60, 20}}},
    {"odd_and_wide", 33, {{45, 35}}},
    {"over_the_edges", 8, {{-2, 5}, {89, 69}, {45, -3}, {91, 30}}},
};

class DotFastPath : public testing::TestWithParam<DotCase> {};

TEST_P(DotFastPath, CoversThePixelsWithinHalfItsWidth)
{
    const DotCase& c = GetParam();
    for (const qreal dpr : {1.0, 1.1, 1.25, 1.5, 2.0, 3.0}) {
        for (const bool persistent : {true, false}) {
            SCOPED_TRACE(testing::Message() << "ratio " << dpr << (persistent ? " persistent" : " transient"));
            Surface s = pixelSurface(dpr);
            s.setAutoRedraw(persistent);
            s.setDrawWidth(c.width);
            for (const QPoint& centre : c.centres)
                s.PSet(centre.x(), centre.y(), 0x0000FF);

            const QImage expected = persistent
                ? pixelsNearPoint(dpr, c.centres, c.width, QImage::Format_RGB32, Qt::white)
                : pixelsNearPoint(dpr, c.centres, c.width, QImage::Format_ARGB32_Premultiplied, Qt::transparent);
            const QImage& drawn
                = persistent ? test_support::qImage(s.persistentImage()) : test_support::qImage(s.transientImage());
            EXPECT_EQ(firstDifference(drawn, expected), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DotFastPath, testing::ValuesIn(Dots),
    [](const testing::TestParamInfo<DotCase>& info) { return std::string(info.param.name); });

// A text printed again is copied from the pixels of its first drawing; both must be the
// painter's own text at their places, whatever the ratio and the place within a pixel.
struct TextCase {
    const char* name;
    const char* text;
    Font font;
};

const TextCase Texts[] = {
    {"number", " 10 ", Font{u"ＭＳ Ｐゴシック", 20, false}},
    {"negative_number", "-5 ", Font{u"ＭＳ Ｐゴシック", 20, false}},
    {"small_label", "(cm)", Font{u"ＭＳ Ｐゴシック", 9, false}},
    {"bold_japanese", "変化の割合", Font{u"ＭＳ Ｐゴシック", 12, true}},
    {"mincho", "y=   x", Font{u"ＭＳ 明朝", 15.75, false}},
    {"large_rate", " 3 ", Font{u"ＭＳ Ｐゴシック", 25, false}},
};

QImage paintersText(qreal dpr, const Font& font, const QString& text, QPoint topLeft, bool persistent)
{
    QImage image = persistent ? blankImage(dpr, QImage::Format_RGB32, Qt::white)
                              : blankImage(dpr, QImage::Format_ARGB32_Premultiplied, Qt::transparent);
    const QFont qfont = toQFont(font);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(qfont);
    painter.setPen(QColor(0, 0, 255));
    painter.drawText(QPointF(topLeft) + QPointF(0, QFontMetricsF(qfont).ascent()), text);
    return image;
}

class TextFastPath : public testing::TestWithParam<TextCase> {};

TEST_P(TextFastPath, DrawnAgainShowsThePaintersText)
{
    const TextCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const QPoint places[] = {{3, 4}, {17, 29}, {-6, 40}, {60, -3}, {4, 4}};
    for (const qreal dpr : Ratios) {
        for (const bool persistent : {true, false}) {
            SCOPED_TRACE(testing::Message() << "ratio " << dpr << (persistent ? " persistent" : " transient"));
            Surface s = pixelSurface(dpr);
            s.setAutoRedraw(persistent);
            s.setFont(c.font);
            s.setForeColor(0xFF0000);
            for (const QPoint& at : places) {
                SCOPED_TRACE(testing::Message() << "at " << at.x() << ", " << at.y());
                s.Cls();
                s.setCurrentX(at.x());
                s.setCurrentY(at.y());
                s.Print(forms::fromQString(text));
                const QImage& drawn
                    = persistent ? test_support::qImage(s.persistentImage()) : test_support::qImage(s.transientImage());
                EXPECT_EQ(firstDifference(drawn, paintersText(dpr, c.font, text, at, persistent)), "");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFastPath, testing::ValuesIn(Texts),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// A clear touches only what was drawn since the previous one: afterwards the surface
// shows what one that never drew before shows after the same drawing.
struct ClearCase {
    const char* name;
    std::function<void(Surface&)> before;
    std::function<void(Surface&)> after;
};

void dotsAcross(Surface& s)
{
    s.setDrawWidth(8);
    for (int i = 0; i < 60; ++i)
        s.PSet(10 + i, 10 + (i * i) % 50, 0xFF0000);
    s.setDrawWidth(1);
}

void textAndLines(Surface& s)
{
    s.setDrawWidth(3);
    s.Line(5, 5, 80, 60, 0x0000FF);
    s.Line(40, 0, 40, 70, 0x000000);
    s.setDrawWidth(1);
    s.setCurrentX(20);
    s.setCurrentY(30);
    s.Print(u"-10 ");
}

void outlineAndFill(Surface& s)
{
    s.setDrawWidth(2);
    s.Line(20, 20, 60, 20, 0x000000);
    s.Line(60, 20, 60, 50, 0x000000);
    s.Line(60, 50, 20, 50, 0x000000);
    s.Line(20, 50, 20, 20, 0x000000);
    s.setFillStyle(FillSolid);
    s.setFillColor(0x00C0C0);
    s.floodFill(40, 35, 0x000000, 0);
    s.setFillStyle(FillTransparent);
}

void transientOnly(Surface& s)
{
    s.setAutoRedraw(false);
    textAndLines(s);
    dotsAcross(s);
}

void persistentThenTransient(Surface& s)
{
    s.setAutoRedraw(true);
    outlineAndFill(s);
    s.setAutoRedraw(false);
    dotsAcross(s);
}

const ClearCase Clears[] = {
    {"persistent_drawing_cleared",
        [](Surface& s) {
            s.setAutoRedraw(true);
            textAndLines(s);
            dotsAcross(s);
        },
        [](Surface& s) {
            s.setAutoRedraw(true);
            outlineAndFill(s);
        }},
    {"transient_drawing_cleared", transientOnly, persistentThenTransient},
    {"both_layers_cleared",
        [](Surface& s) {
            persistentThenTransient(s);
            transientOnly(s);
        },
        [](Surface& s) {
            s.setAutoRedraw(false);
            textAndLines(s);
        }},
    {"fill_cleared",
        [](Surface& s) {
            s.setAutoRedraw(true);
            outlineAndFill(s);
        },
        transientOnly},
};

class ClearFastPath : public testing::TestWithParam<ClearCase> {};

TEST_P(ClearFastPath, LeavesWhatAFreshSurfaceShows)
{
    const ClearCase& c = GetParam();
    for (const qreal dpr : Ratios) {
        SCOPED_TRACE(testing::Message() << "ratio " << dpr);
        Surface used = pixelSurface(dpr);
        c.before(used);
        used.setAutoRedraw(true);
        used.Cls();
        c.after(used);

        Surface fresh = pixelSurface(dpr);
        c.after(fresh);

        EXPECT_EQ(firstDifference(
                      test_support::qImage(used.persistentImage()), test_support::qImage(fresh.persistentImage())),
            "")
            << "persistent";
        EXPECT_EQ(
            firstDifference(test_support::qImage(used.transientImage()), test_support::qImage(fresh.transientImage())),
            "")
            << "transient";
    }
}

TEST_P(ClearFastPath, OfTheTransientLayerAloneKeepsThePersistentImage)
{
    const ClearCase& c = GetParam();
    for (const qreal dpr : Ratios) {
        SCOPED_TRACE(testing::Message() << "ratio " << dpr);
        Surface used = pixelSurface(dpr);
        c.before(used);
        const QImage persistent = test_support::qImage(used.persistentImage()).copy();
        used.setAutoRedraw(false);
        used.Cls();
        EXPECT_EQ(firstDifference(test_support::qImage(used.persistentImage()), persistent), "");
        EXPECT_EQ(firstDifference(test_support::qImage(used.transientImage()),
                      test_support::qImage(pixelSurface(dpr).transientImage())),
            "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClearFastPath, testing::ValuesIn(Clears),
    [](const testing::TestParamInfo<ClearCase>& info) { return std::string(info.param.name); });

// What a clear, a drawing or a repeated drawing reports as changed covers every pixel
// that changed, and a drawing that changes nothing reports nothing.
TEST(ChangeReports, CoverEveryChangedPixelAndNothingForARepeat)
{
    for (const qreal dpr : Ratios) {
        SCOPED_TRACE(testing::Message() << "ratio " << dpr);
        Surface s = pixelSurface(dpr);
        s.setAutoRedraw(true);
        QRegion reported;
        s.onChanged = [&](const core::Rect& r) { reported += forms::toQRect(r); };
        const std::function<void(Surface&)> steps[] = {textAndLines, dotsAcross, outlineAndFill,
            [](Surface& x) { x.Cls(); }, transientOnly, [](Surface& x) { x.Cls(); }};
        for (const auto& step : steps) {
            const QImage before = test_support::qImage(s.composed());
            reported = QRegion();
            step(s);
            const QImage after = test_support::qImage(s.composed());
            const qreal r = s.devicePixelRatio();
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x)
                    if (before.pixel(x, y) != after.pixel(x, y)) {
                        ASSERT_TRUE(reported.contains(QPoint(static_cast<int>(x / r), static_cast<int>(y / r))))
                            << "device pixel " << x << ", " << y;
                    }
        }
        // Lines along an axis, dots and text of one colour, as a grid and its numbers
        // are drawn again over themselves.
        const auto figure = [](Surface& x) {
            x.setAutoRedraw(true);
            x.Line(40, 0, 40, 70, 0x000000);
            x.Line(0, 12, 90, 12, 0x000000);
            x.setDrawWidth(10);
            x.PSet(40, 12, 0x000000);
            x.setDrawWidth(1);
            x.setForeColor(0x000000);
            x.setCurrentX(20);
            x.setCurrentY(30);
            x.Print(u"-10 ");
        };
        figure(s);
        reported = QRegion();
        figure(s);
        EXPECT_TRUE(reported.isEmpty()) << "the same drawing again changes nothing";
    }
}

// A surface painted into a window shows its composed pixels one to one wherever the
// window's device pixels and the surface's coincide: copied as they are at whole ratios,
// which the painter would otherwise scale, and alike for both layers.
struct PaintCase {
    const char* name;
    qreal zoom;
    qreal screenRatio;
    friend void PrintTo(const PaintCase& c, std::ostream* out) { *out << c.name; }
};

const PaintCase Paints[] = {
    {"plain", 1, 1},
    {"double", 2, 1},
    {"triple", 3, 1},
    {"zoomed_on_a_double_screen", 1.5, 2},
    {"double_screen", 1, 2},
};

class PaintOneToOne : public testing::TestWithParam<PaintCase> {};

TEST_P(PaintOneToOne, ShowsTheComposedPixelsOfTheRegion)
{
    const PaintCase& c = GetParam();
    const qreal ratio = c.zoom * c.screenRatio;
    const auto device = static_cast<int>(ratio);
    Surface s = pixelSurface(ratio);
    persistentThenTransient(s);
    const QImage composed = test_support::qImage(s.composed());
    // Rectangles of every kind: across the tiles of the transient layer, over the edge,
    // a single pixel.
    QRegion region;
    region += QRect(3, 4, 50, 9);
    region += QRect(60, 30, 40, 50);
    region += QRect(11, 61, 1, 1);
    region += QRect(-5, 40, 20, 6);

    constexpr QPoint Origin(7, 5);
    QImage window = sentinelWindow(ratio, c.screenRatio);
    {
        QPainter painter(&window);
        painter.translate(Origin);
        painter.scale(c.zoom, c.zoom);
        forms::paintSurface(painter, s, region);
        EXPECT_FALSE(painter.hasClipping()) << "the painter is given back unclipped, as it came";
        EXPECT_EQ(painter.transform(), QTransform::fromTranslate(Origin.x(), Origin.y()).scale(c.zoom, c.zoom));
    }

    const QPoint shift = Origin * c.screenRatio;
    int wrong = 0;
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x) {
            const QPoint at(x, y);
            const QPoint source = at - shift;
            const QPoint logical(
                source.x() / device - (source.x() < 0 ? 1 : 0), source.y() / device - (source.y() < 0 ? 1 : 0));
            const bool shown = composed.rect().contains(source) && region.contains(logical);
            const QRgb expected = shown ? composed.pixel(source) : Sentinel;
            if (window.pixel(at) != expected && wrong++ == 0)
                ADD_FAILURE() << "device pixel " << x << ", " << y
                              << (shown ? " shows the surface wrongly" : " is painted");
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintOneToOne, testing::ValuesIn(Paints),
    [](const testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

// At a fractional ratio the edges of logical pixels fall inside device pixels. Painted
// where its device pixels land one to one on the window's, a surface shows every device
// pixel that a logical pixel of the region touches, even in part, and no other, in its
// composed colour: two rectangles of the region that share an edge both reach the device
// pixel on it, and a change repaints all the device pixels it touches.
struct FractionalPaintCase {
    const char* name;
    qreal zoom;
    qreal screenRatio;
    friend void PrintTo(const FractionalPaintCase& c, std::ostream* out) { *out << c.name; }
};

const FractionalPaintCase FractionalPaints[] = {
    {"at_125", 1.25, 1},
    {"at_175", 1.75, 1},
    {"projector_fit", 1080.0 / 571, 1},
    {"zoomed_on_a_fractional_screen", 1.25, 1.5},
    {"fractional_screen", 1, 1.25},
};

// Rectangles that share edges at every logical row and column: thin bands of rows each cut
// in two at a place of its own, a checkerboard, one pixel, and one over the edge.
QRegion edgesEverywhere()
{
    QRegion region;
    for (int y = 0; y < 30; ++y) {
        const int cut = 20 + (y * 7) % 13;
        region += QRect(y % 3, y, cut - y % 3, 1);
        region += QRect(cut, y, 25 + y % 4, 1);
    }
    for (int y = 32; y < 60; y += 2)
        for (int x = (y / 2) % 2 * 2; x < 60; x += 4)
            region += QRect(x, y, 2, 2);
    region += QRect(70, 40, 1, 1);
    region += QRect(80, 60, 20, 20);
    return region;
}

class FractionalPaint : public testing::TestWithParam<FractionalPaintCase> {};

TEST_P(FractionalPaint, ShowsEveryDevicePixelTheRegionTouches)
{
    const FractionalPaintCase& c = GetParam();
    const qreal ratio = c.zoom * c.screenRatio;
    Surface s = pixelSurface(ratio);
    persistentThenTransient(s);
    const QImage composed = test_support::qImage(s.composed());
    const QRegion region = edgesEverywhere();

    // An origin of whole device pixels on the screen.
    constexpr QPoint Origin(8, 8);
    QImage window = sentinelWindow(ratio, c.screenRatio);
    {
        QPainter painter(&window);
        painter.translate(Origin);
        painter.scale(c.zoom, c.zoom);
        forms::paintSurface(painter, s, region);
    }

    const QPoint shift = (QPointF(Origin) * c.screenRatio).toPoint();
    // Whether a logical pixel of the region overlaps device pixel `d` along one axis.
    const auto overlaps = [ratio](int logical, int d) { return logical * ratio < d + 1 && (logical + 1) * ratio > d; };
    const auto touched = [&](QPoint source) {
        const int x0 = static_cast<int>(std::floor(source.x() / ratio));
        const int y0 = static_cast<int>(std::floor(source.y() / ratio));
        for (int y = y0 - 1; y <= y0 + 1; ++y)
            for (int x = x0 - 1; x <= x0 + 1; ++x)
                if (overlaps(x, source.x()) && overlaps(y, source.y()) && region.contains(QPoint(x, y)))
                    return true;
        return false;
    };
    int wrong = 0;
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x) {
            const QPoint source = QPoint(x, y) - shift;
            const bool shown = composed.rect().contains(source) && touched(source);
            const QRgb expected = shown ? composed.pixel(source) : Sentinel;
            if (window.pixel(x, y) != expected && wrong++ == 0)
                ADD_FAILURE() << "device pixel " << x << ", " << y
                              << (shown ? " shows the surface wrongly" : " is painted");
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FractionalPaint, testing::ValuesIn(FractionalPaints),
    [](const testing::TestParamInfo<FractionalPaintCase>& info) { return std::string(info.param.name); });

// Where the painter scales the images (a picture taken at another size), a region with
// holes and then the holes show what the rectangle they make up shows in one paint: no
// device pixel on an edge the pieces share is left out, nor blended twice.
TEST(ScaledPaint, ARegionInPiecesShowsWhatItShowsWhole)
{
    const QRect whole(0, 0, 60, 50);
    const QRect holes[] = {{13, 7, 9, 5}, {31, 22, 3, 11}, {47, 3, 6, 30}, {5, 40, 50, 1}};
    QRegion ragged(whole);
    for (const QRect& hole : holes)
        ragged -= hole;
    for (const qreal ratio : {1.0, 1.25, 1.75}) {
        for (const qreal scale : {0.8, 1.3, 2.5}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", painter scale " << scale);
            Surface s = pixelSurface(ratio);
            persistentThenTransient(s);
            const auto painted = [&](const std::vector<QRegion>& regions) {
                QImage window(QSize(qCeil(70 * scale), qCeil(60 * scale)), QImage::Format_RGB32);
                window.fill(qRgb(1, 2, 3));
                QPainter painter(&window);
                painter.scale(scale, scale);
                for (const QRegion& region : regions)
                    forms::paintSurface(painter, s, region);
                return window;
            };
            std::vector<QRegion> pieces{ragged};
            for (const QRect& hole : holes)
                pieces.emplace_back(hole);
            EXPECT_EQ(firstDifference(painted(pieces), painted({QRegion(whole)})), "");
        }
    }
}

// Painted into an image of opaque pixels at a whole-pixel offset, a surface's layers are
// copied and blended straight into it; the result is what the painter's own blits give
// on an image it cannot write into that way.
struct DirectPaintCase {
    const char* name;
    qreal dpr;
    QPoint offset;
    // The painter's clip in the target's logical pixels, none when null.
    QRect clip;
    QRegion region;
};

const DirectPaintCase DirectPaints[] = {
    {"whole_surface", 1, {0, 0}, {}, QRegion(0, 0, 90, 70)},
    {"offset_in_a_window", 1, {7, 13}, {}, QRegion(0, 0, 90, 70)},
    {"ragged_region", 1, {3, 2}, {}, QRegion(0, 0, 90, 20) + QRegion(10, 20, 30, 50) + QRegion(70, 40, 20, 30)},
    {"clipped_by_the_painter", 1, {0, 0}, {20, 10, 40, 45}, QRegion(0, 0, 90, 70)},
    {"past_the_target", 1, {40, 30}, {}, QRegion(0, 0, 90, 70)},
    {"double_ratio", 2, {4, 6}, {5, 5, 70, 50}, QRegion(0, 0, 60, 70) + QRegion(60, 30, 30, 40)},
    {"fractional_ratio", 1.5, {3, 3}, {}, QRegion(0, 0, 90, 70)},
    // Too many rectangles to test each drawing against: the images are brought up first.
    {"many_small_rectangles", 1, {2, 3}, {},
        [] {
            QRegion squares;
            for (int y = 0; y < 70; y += 4)
                for (int x = (y / 4) % 2 * 3; x < 90; x += 6)
                    squares += QRect(x, y, 3, 4);
            return squares;
        }()},
};

void bothLayers(Surface& s)
{
    s.setAutoRedraw(true);
    textAndLines(s);
    outlineAndFill(s);
    s.setAutoRedraw(false);
    dotsAcross(s);
    s.setDrawWidth(6);
    s.Line(0, 69, 89, 0, 0x00A000);
    s.setDrawWidth(1);
    s.setForeColor(0xFF00FF);
    s.setCurrentX(50);
    s.setCurrentY(55);
    s.Print(u"1.5 ");
}

QImage paintedInto(const Surface& s, const DirectPaintCase& c, QImage::Format format)
{
    QImage target(QSize(110, 90) * c.dpr, format);
    target.setDevicePixelRatio(c.dpr);
    target.fill(QColor(30, 60, 90));
    QPainter painter(&target);
    painter.translate(c.offset);
    if (!c.clip.isNull())
        painter.setClipRect(c.clip);
    forms::paintSurface(painter, s, c.region);
    painter.end();
    return target.convertToFormat(QImage::Format_RGB32);
}

class DirectPaint : public testing::TestWithParam<DirectPaintCase> {};

TEST_P(DirectPaint, ShowsWhatThePaintersBlitsShow)
{
    const DirectPaintCase& c = GetParam();
    for (const bool transientToo : {false, true}) {
        SCOPED_TRACE(transientToo ? "both layers" : "persistent layer");
        // Each paint on a surface of its own: the first paint may draw what the surface
        // holds back, and one that cannot brings the images up to date.
        const auto paintedFresh = [&](QImage::Format format) {
            Surface s = pixelSurface(c.dpr);
            if (transientToo) {
                bothLayers(s);
            } else {
                s.setAutoRedraw(true);
                textAndLines(s);
            }
            return paintedInto(s, c, format);
        };
        // The painter blits into a target of straight alpha itself.
        const QImage blitted = paintedFresh(QImage::Format_ARGB32);
        EXPECT_EQ(firstDifference(paintedFresh(QImage::Format_RGB32), blitted), "") << "opaque target";
        EXPECT_EQ(firstDifference(paintedFresh(QImage::Format_ARGB32_Premultiplied), blitted), "")
            << "premultiplied target";
    }
}

// After a clear of the persistent image, a picture of lines along the axes, dots and
// numbers is painted straight into the target, not drawn into the image first; it shows
// what the same picture drawn on a fresh surface shows, over the stale image, from one
// step to the next and past the number of drawings held that way.
void axesDotsAndNumbers(Surface& s, int shift)
{
    s.setDrawWidth(1);
    for (int x = shift % 13 - 13; x < 100; x += 13)
        s.Line(x, -5, x, 80, 0xC0C0C0);
    for (int y = shift % 11; y < 80; y += 11)
        s.Line(-5, y, 100, y, 0xC0C0C0);
    s.setDrawWidth(2);
    s.Line(0, 35 + shift, 89, 35 + shift, 0x000000);
    s.setDrawWidth(3);
    s.Line(45 - shift, 0, 45 - shift, 69, 0x000000);
    s.setDrawWidth(7);
    s.PSet(45 - shift, 35 + shift, 0xFF0000);
    s.setDrawWidth(1);
    s.setForeColor(0x000000);
    for (int i = 0; i < 4; ++i) {
        s.setCurrentX(4 + 20 * i - shift);
        s.setCurrentY(37 + shift);
        s.Print(double(i - 2));
    }
}

void manyDots(Surface& s, int shift)
{
    s.setDrawWidth(5);
    for (int i = 0; i < 300; ++i)
        s.PSet(i * 0.3 + shift, 60 - (i % 40) * 0.5, 0x0000FF);
    s.setDrawWidth(1);
}

// Lines across the whole surface in both directions and colours that show their order,
// then a line that ends within it, after which a line across comes too.
void crossingLines(Surface& s, int shift)
{
    s.setDrawWidth(3);
    s.Line(-5, 20 + shift, 100, 20 + shift, 0xFF0000);
    s.Line(30 - shift, -5, 30 - shift, 80, 0x00C000);
    s.setDrawWidth(1);
    s.Line(-5, 40, 100, 40, 0x0000FF);
    s.Line(60 + shift, -5, 60 + shift, 80, 0xFF00FF);
    s.setDrawWidth(4);
    s.Line(40, 10, 40, 60 - shift, 0x808000);
    s.Line(-5, 30, 100, 30, 0x00FFFF);
    s.Line(50, -5, 50, 80, 0x804000);
}

struct HeldCase {
    const char* name;
    void (*picture)(Surface&, int shift);
};

const HeldCase HeldPictures[] = {
    {"axes_dots_and_numbers", axesDotsAndNumbers},
    {"more_dots_than_are_held", manyDots},
    {"crossing_lines", crossingLines},
};

class HeldBackPaint : public testing::TestWithParam<DirectPaintCase> {};

TEST_P(HeldBackPaint, ShowsWhatAFreshSurfaceShows)
{
    const DirectPaintCase& c = GetParam();
    for (const HeldCase& held : HeldPictures) {
        SCOPED_TRACE(held.name);
        for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            SCOPED_TRACE(format == QImage::Format_RGB32 ? "opaque target" : "premultiplied target");
            Surface s = pixelSurface(c.dpr);
            bothLayers(s);
            for (const int shift : {0, 3}) {
                SCOPED_TRACE(testing::Message() << "step " << shift);
                s.setAutoRedraw(true);
                s.Cls();
                held.picture(s, shift);
                s.setAutoRedraw(false);
                s.setForeColor(0x000000);
                textAndLines(s);
                dotsAcross(s);
                const QImage painted = paintedInto(s, c, format);

                Surface fresh = pixelSurface(c.dpr);
                fresh.setAutoRedraw(true);
                held.picture(fresh, shift);
                fresh.setAutoRedraw(false);
                textAndLines(fresh);
                dotsAcross(fresh);
                EXPECT_EQ(firstDifference(painted, paintedInto(fresh, c, QImage::Format_ARGB32)), "");
            }
            Surface fresh = pixelSurface(c.dpr);
            fresh.setAutoRedraw(true);
            held.picture(fresh, 3);
            EXPECT_EQ(firstDifference(
                          test_support::qImage(s.persistentImage()), test_support::qImage(fresh.persistentImage())),
                "")
                << "the image brought up";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectPaint, testing::ValuesIn(DirectPaints),
    [](const testing::TestParamInfo<DirectPaintCase>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Cases, HeldBackPaint, testing::ValuesIn(DirectPaints),
    [](const testing::TestParamInfo<DirectPaintCase>& info) { return std::string(info.param.name); });

// A line or text drawn again where nothing has changed since its last drawing is not
// drawn: the surface must show what drawing everything shows. A change of the ratio
// draws every recorded drawing again one by one, so a surface that drew at another
// ratio and then takes this one shows the plain result.
struct RepeatCase {
    const char* name;
    std::function<void(Surface&)> draw;
    friend void PrintTo(const RepeatCase& c, std::ostream* out) { *out << c.name; }
};

// Axes and numbers over a pen that steps up, as a graph is drawn step by step.
void graphSteps(Surface& s, Colour pen)
{
    const auto axes = [&s] {
        s.setDrawWidth(1);
        for (int i = 0; i <= 6; ++i)
            s.Line(10, 60 - 9 * i, 85, 60 - 9 * i, 0x008000);
        for (int i = 0; i <= 7; ++i)
            s.Line(10 + 10 * i, 60, 10 + 10 * i, 4, 0x008000);
        s.setForeColor(0x000000);
        for (int i = 1; i <= 3; ++i) {
            s.setCurrentX(1);
            s.setCurrentY(55 - 18 * i);
            s.Print(forms::fromQString(QString::number(4 * i)));
        }
    };
    axes();
    QPoint at(10, 60);
    for (int step = 1; step <= 7; ++step) {
        const QPoint next(10 + 10 * step, 60 - step * step);
        s.setDrawWidth(3);
        s.Line(at.x(), at.y(), next.x(), next.y(), pen);
        at = next;
        axes();
    }
}

const RepeatCase Repeats[] = {
    {"graph_stepping_forward", [](Surface& s) { graphSteps(s, 0x0000FF); }},
    {"graph_painted_out_again",
        [](Surface& s) {
            graphSteps(s, 0x0000FF);
            graphSteps(s, 0xFFFFFF);
        }},
    {"line_again_after_a_fill_over_it",
        [](Surface& s) {
            outlineAndFill(s);
            s.Line(0, 35, 89, 35, 0x00C0C0);
            s.setFillStyle(FillSolid);
            s.setFillColor(0xFF00FF);
            s.floodFill(40, 30, 0x000000, 0);
            s.setFillStyle(FillTransparent);
            s.Line(0, 35, 89, 35, 0x00C0C0);
        }},
    {"text_again_after_a_line_through_it",
        [](Surface& s) {
            s.setForeColor(0x000000);
            s.setCurrentX(20);
            s.setCurrentY(30);
            s.Print(u"-10 ");
            s.setDrawWidth(4);
            s.Line(15, 37, 60, 37, 0xFF0000);
            s.setCurrentX(20);
            s.setCurrentY(30);
            s.Print(u"-10 ");
        }},
    {"line_again_after_a_clear",
        [](Surface& s) {
            s.Line(5, 50, 80, 50, 0x000000);
            s.Cls();
            s.Line(5, 50, 80, 50, 0x000000);
        }},
    {"line_again_after_the_surface_grew",
        [](Surface& s) {
            s.setDrawWidth(5);
            s.Line(5, 20, 200, 20, 0x000000);
            s.setClientSize({140, 70});
            s.Line(5, 20, 200, 20, 0x000000);
        }},
    {"transient_drawing_between",
        [](Surface& s) {
            s.Line(5, 20, 80, 20, 0x000000);
            s.setAutoRedraw(false);
            s.setDrawWidth(6);
            s.Line(40, 0, 40, 60, 0xFF0000);
            s.setAutoRedraw(true);
            s.setDrawWidth(1);
            s.Line(5, 20, 80, 20, 0x000000);
        }},
};

class RepeatFastPath : public testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatFastPath, ShowsWhatDrawingEverythingShows)
{
    const RepeatCase& c = GetParam();
    for (const qreal dpr : {1.0, 3.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << dpr);
        Surface direct = pixelSurface(dpr);
        direct.setAutoRedraw(true);
        c.draw(direct);

        Surface replayed = pixelSurface(dpr == 1 ? 2 : 1);
        replayed.setAutoRedraw(true);
        c.draw(replayed);
        replayed.setDevicePixelRatio(dpr);

        EXPECT_EQ(firstDifference(
                      test_support::qImage(direct.persistentImage()), test_support::qImage(replayed.persistentImage())),
            "")
            << "persistent";
        EXPECT_EQ(firstDifference(
                      test_support::qImage(direct.transientImage()), test_support::qImage(replayed.transientImage())),
            "")
            << "transient";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RepeatFastPath, testing::ValuesIn(Repeats),
    [](const testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

} // namespace

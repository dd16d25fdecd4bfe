// core's spans, axis lines, clipping and compositing against Qt's own aliased drawing,
// on the offscreen platform: the surfaces draw with core and must set the pixels the
// painter sets.

#include "raster.h"
#include "stamp.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

constexpr QRgb Ground = qRgb(0, 128, 0);
constexpr QRgb Ink = qRgb(255, 0, 0);

core::Image viewOf(QImage& image)
{
    return {reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
        static_cast<int>(image.bytesPerLine() / 4)};
}

QImage canvas(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Ground);
    return image;
}

// The pixels where two pictures differ, as text; empty when they agree.
std::string difference(const QImage& qt, const QImage& core)
{
    std::ostringstream out;
    int shown = 0;
    for (int y = 0; y < qt.height(); ++y) {
        for (int x = 0; x < qt.width(); ++x) {
            if (qt.pixel(x, y) == core.pixel(x, y))
                continue;
            if (shown++ < 12)
                out << " (" << x << ", " << y << ")" << (qt.pixel(x, y) == Ink ? " Qt only" : " core only");
        }
    }
    if (shown > 12)
        out << " and " << shown - 12 << " more";
    return out.str();
}

double centreOffset(int width)
{
    return width % 2 == 1 ? 0.5 : 0.0;
}

enum class Figure {
    // A line along an axis with round ends, a wide aliased pen's stroke.
    AxisLine,
    // A slanted round-ended line with both ends far off the image: clipped first by core
    // to a box a margin beyond the image, then stroked, it must set the pixels of the
    // whole line's stroke.
    ClippedSegment,
    // The rectangle from `from` to `to` filled span by span within a clip of the image
    // (width and height given by `width` from `from`).
    ClippedSpans,
};

struct FigureCase {
    const char* name;
    Figure figure;
    QSize size;
    QPointF from;
    QPointF to;
    int width;
    // Device pixels per logical pixel.
    int ratio = 1;
};

void PrintTo(const FigureCase& c, std::ostream* os)
{
    *os << c.name;
}

// The figure as the painter draws it in logical pixels on an image of device pixels.
QImage paintedByQt(const FigureCase& c)
{
    QImage image = canvas(c.size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.scale(c.ratio, c.ratio);
    const QPointF offset(centreOffset(c.width), centreOffset(c.width));
    switch (c.figure) {
    case Figure::AxisLine:
    case Figure::ClippedSegment:
        painter.setPen(QPen(QColor::fromRgb(Ink), c.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(c.from + offset, c.to + offset);
        break;
    case Figure::ClippedSpans:
        painter.setClipRect(QRect(c.from.toPoint(), QSize(c.width, c.width)));
        painter.fillRect(QRectF(c.from, c.to).normalized(), QColor::fromRgb(Ink));
        break;
    }
    return image;
}

QImage drawnByCore(const FigureCase& c)
{
    QImage image = canvas(c.size);
    const core::Image view = viewOf(image);
    const double offset = centreOffset(c.width);
    const auto device = [&](QPointF p) { return core::PointF{(p.x() + offset) * c.ratio, (p.y() + offset) * c.ratio}; };
    switch (c.figure) {
    case Figure::AxisLine: {
        core::SpanWriter writer(view, Ink);
        core::forEachAxisLineRun(
            device(c.from), device(c.to), c.width * c.ratio / 2.0, view.width - 1, view.height - 1,
            [&](int row, int first, int last) { writer.write(row, first, last); },
            [&](int top, int bottom, int first, int last) { writer.writeColumn(top, bottom, first, last); });
        break;
    }
    case Figure::ClippedSegment: {
        core::PointF a{c.from.x(), c.from.y()};
        core::PointF b{c.to.x(), c.to.y()};
        const double margin = 16 + c.width;
        const double w = double(c.size.width()) / c.ratio;
        const double h = double(c.size.height()) / c.ratio;
        if (!core::clipSegment(a, b, {-margin, -margin, w + 2 * margin, h + 2 * margin}))
            break;
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.scale(c.ratio, c.ratio);
        painter.setPen(QPen(QColor::fromRgb(Ink), c.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(QPointF(a.x + offset, a.y + offset), QPointF(b.x + offset, b.y + offset));
        break;
    }
    case Figure::ClippedSpans: {
        const core::Rect clip{
            int(c.from.x()) * c.ratio, int(c.from.y()) * c.ratio, c.width * c.ratio, c.width * c.ratio};
        core::SpanWriter writer(view, Ink, clip);
        const QRectF box = QRectF(c.from, c.to).normalized();
        for (int row = int(box.top()) * c.ratio; row < int(box.bottom()) * c.ratio; ++row)
            writer.write(row, int(box.left()) * c.ratio, int(box.right()) * c.ratio - 1);
        break;
    }
    }
    return image;
}

class DrawsAsQt : public testing::TestWithParam<FigureCase> {};

TEST_P(DrawsAsQt, PixelForPixel)
{
    const FigureCase& c = GetParam();
    const QImage qt = paintedByQt(c);
    ASSERT_NE(qt, canvas(c.size)) << "the figure shows on the image";
    EXPECT_EQ(difference(qt, drawnByCore(c)), "");
}

constexpr QSize Board(96, 72);
constexpr QSize Board2x(192, 144);
constexpr QSize Board3x(288, 216);

const FigureCase Figures[] = {
    {"Horizontal1", Figure::AxisLine, Board, {10, 20}, {60, 20}, 1},
    {"Horizontal2", Figure::AxisLine, Board, {10, 20}, {60, 20}, 2},
    {"Horizontal3Backwards", Figure::AxisLine, Board, {60, 20}, {10, 20}, 3},
    {"Horizontal7", Figure::AxisLine, Board, {10, 30}, {60, 30}, 7},
    {"Vertical1", Figure::AxisLine, Board, {40, 5}, {40, 60}, 1},
    {"Vertical4", Figure::AxisLine, Board, {40, 5}, {40, 60}, 4},
    {"Vertical5Backwards", Figure::AxisLine, Board, {40, 60}, {40, 5}, 5},
    {"Horizontal3At200", Figure::AxisLine, Board2x, {10, 20}, {60, 20}, 3, 2},
    {"Vertical2At200", Figure::AxisLine, Board2x, {30, 7}, {30, 50}, 2, 2},
    {"Vertical1At300", Figure::AxisLine, Board3x, {30, 7}, {30, 50}, 1, 3},
    {"Horizontal6At300", Figure::AxisLine, Board3x, {4, 9}, {80, 9}, 6, 3},
    {"LeavesOnTheRight", Figure::AxisLine, Board, {50, 40}, {400, 40}, 3},
    {"EntersFromTheLeft", Figure::AxisLine, Board, {-300, 40}, {20, 40}, 2},
    {"LeavesAtTheBottom", Figure::AxisLine, Board, {20, 50}, {20, 500}, 5},
    {"EntersFromAbove", Figure::AxisLine, Board2x, {20, -50}, {20, 10}, 3, 2},
    {"AlongTheTopEdge", Figure::AxisLine, Board, {5, 0}, {90, 0}, 3},
    {"AlongTheLeftEdge", Figure::AxisLine, Board, {0, 5}, {0, 70}, 4},
    {"WiderThanTheImage", Figure::AxisLine, Board, {10, 36}, {80, 36}, 120},
    {"OneRowLong", Figure::AxisLine, Board, {30, 30}, {31, 30}, 1},
    {"FallingFromFarOff", Figure::ClippedSegment, Board, {-4000, -3000}, {70, 50}, 1},
    {"WideAcrossFromFarOff", Figure::ClippedSegment, Board, {-9000, 50}, {9000, 20}, 5},
    {"SteepThroughAt200", Figure::ClippedSegment, Board2x, {30, -7000}, {60, 7000}, 3, 2},
    {"SpansInsideTheClip", Figure::ClippedSpans, Board, {10, 10}, {30, 20}, 40},
    {"SpansCutByTheClip", Figure::ClippedSpans, Board, {20, 20}, {90, 70}, 30},
    {"SpansCutAt200", Figure::ClippedSpans, Board2x, {5, 5}, {60, 40}, 20, 2},
};

INSTANTIATE_TEST_SUITE_P(Figures, DrawsAsQt, testing::ValuesIn(Figures),
    [](const testing::TestParamInfo<FigureCase>& info) { return std::string(info.param.name); });

// A premultiplied pixel over an opaque one, as the painter composes a transient layer
// over a persistent one.
struct BlendCase {
    const char* name;
    QRgb below;
    QRgb over;
};

void PrintTo(const BlendCase& c, std::ostream* os)
{
    *os << c.name;
}

class BlendsAsQt : public testing::TestWithParam<BlendCase> {};

TEST_P(BlendsAsQt, PixelForPixel)
{
    const BlendCase& c = GetParam();
    QImage expected(1, 1, QImage::Format_RGB32);
    expected.setPixel(0, 0, c.below);
    QImage over(1, 1, QImage::Format_ARGB32_Premultiplied);
    over.setPixel(0, 0, c.over);
    {
        QPainter painter(&expected);
        painter.drawImage(0, 0, over);
    }
    EXPECT_EQ(core::blendPremultiplied(c.below, c.over), expected.pixel(0, 0));

    // The row blend passes over blocks of transparent pixels: the pixel at the end of a
    // row of them is blended all the same.
    constexpr int Count = 19;
    std::uint32_t row[Count];
    std::uint32_t source[Count] = {};
    std::fill(std::begin(row), std::end(row), c.below);
    source[Count - 1] = c.over;
    source[3] = c.over;
    core::blendPremultipliedRow(row, source, Count);
    EXPECT_EQ(row[Count - 1], expected.pixel(0, 0));
    EXPECT_EQ(row[3], expected.pixel(0, 0));
    EXPECT_EQ(row[0], c.below | 0xFF000000u);
}

const BlendCase Blends[] = {
    {"Transparent", qRgb(10, 200, 30), 0x00000000},
    {"Opaque", qRgb(10, 200, 30), 0xFF0000FF},
    {"HalfWhiteOnBlack", qRgb(0, 0, 0), qPremultiply(qRgba(255, 255, 255, 128))},
    {"HalfBlackOnWhite", qRgb(255, 255, 255), qPremultiply(qRgba(0, 0, 0, 127))},
    {"FaintRedOnGreen", qRgb(0, 128, 0), qPremultiply(qRgba(255, 0, 0, 1))},
    {"NearlyOpaqueBlueOnYellow", qRgb(255, 255, 192), qPremultiply(qRgba(0, 0, 255, 254))},
    {"OddChannels", qRgb(17, 99, 201), qPremultiply(qRgba(203, 51, 7, 77))},
};

INSTANTIATE_TEST_SUITE_P(Pixels, BlendsAsQt, testing::ValuesIn(Blends),
    [](const testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.name); });

} // namespace

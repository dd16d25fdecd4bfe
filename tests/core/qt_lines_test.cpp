#include "raster.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

constexpr QRgb Ink = qRgb(255, 255, 255);
constexpr QRgb Blank = qRgb(0, 0, 0);
// The plane parastep draws on, and a small device where most lines leave it.
constexpr QSize Plane(640, 400);
constexpr QSize Small(64, 48);

// What differs between Qt's aliased one-pixel line and core's on a device of `size`,
// as text; empty when they agree pixel for pixel. Qt draws the line white on black, and
// every pixel core steps onto must be white and is turned black again: then nothing may
// be left white.
std::string difference(QSize size, QPoint from, QPoint to)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Blank);
    {
        QPainter painter(&image);
        painter.setPen(QColor::fromRgb(Ink));
        painter.drawLine(from, to);
    }
    std::ostringstream out;
    const core::Rect clip{0, 0, size.width(), size.height()};
    core::stepLine({from.x(), from.y()}, {to.x(), to.y()}, clip, [&](int x, int y) {
        if (image.pixel(x, y) != Ink)
            out << " core only (" << x << ", " << y << ")";
        image.setPixel(x, y, Blank);
    });
    for (int y = 0; y < size.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            if (row[x] == Ink)
                out << " Qt only (" << x << ", " << y << ")";
        }
    }
    return out.str();
}

struct LineCase {
    const char* name;
    QSize size;
    QPoint from;
    QPoint to;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class StepsAsQt : public testing::TestWithParam<LineCase> {};

TEST_P(StepsAsQt, PixelForPixel)
{
    const LineCase& c = GetParam();
    EXPECT_EQ(difference(c.size, c.from, c.to), "");
}

INSTANTIATE_TEST_SUITE_P(Lines, StepsAsQt,
    testing::Values(LineCase{"Point", Plane, {10, 10}, {10, 10}}, LineCase{"Horizontal", Plane, {3, 7}, {40, 7}},
        LineCase{"HorizontalBackwards", Plane, {40, 7}, {3, 7}}, LineCase{"Vertical", Plane, {5, 2}, {5, 30}},
        LineCase{"Diagonal", Plane, {0, 0}, {20, 20}}, LineCase{"AntiDiagonal", Plane, {20, 0}, {0, 20}},
        LineCase{"Shallow", Plane, {1, 1}, {30, 4}}, LineCase{"ShallowBackwards", Plane, {30, 4}, {1, 1}},
        LineCase{"Steep", Plane, {2, 3}, {9, 60}}, LineCase{"SteepFallingLeft", Plane, {90, 3}, {71, 66}},
        LineCase{"HalfwayCrossings", Plane, {0, 0}, {7, 2}},
        // The y-axis of the normal view ends a row below the plane.
        LineCase{"AxisToTheRowBelow", Plane, {300, 0}, {300, 400}},
        LineCase{"AlongTheLastRow", Plane, {0, 399}, {639, 399}}, LineCase{"OneRowBelow", Plane, {0, 400}, {639, 400}},
        LineCase{"OneColumnLeft", Plane, {-1, 0}, {-1, 399}}, LineCase{"LeavesOnTheRight", Plane, {600, 10}, {700, 50}},
        LineCase{"EntersFromAbove", Plane, {100, -300}, {130, 20}},
        // A segment of the enlarged view at rate 10: both ends far off the plane.
        LineCase{"CrossesFromFarOff", Plane, {-2500, -1200}, {3000, 900}},
        LineCase{"PassesACorner", Plane, {-5, 10}, {10, -5}}, LineCase{"MissesACorner", Plane, {-5, 3}, {3, -5}},
        LineCase{"WhollyOutside", Plane, {-50, -60}, {-10, -2}},
        LineCase{"ClampedEnds", Plane, {-1000000, 1000000}, {1000000, -1000000}},
        LineCase{"SteepThroughASmallDevice", Small, {10, -200}, {50, 300}},
        LineCase{"ShallowThroughASmallDevice", Small, {-100, 5}, {150, 40}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

struct RandomCase {
    const char* name;
    QSize size;
    // The ends are drawn from this many device sizes around the device.
    int reach;
    int count;
};

void PrintTo(const RandomCase& c, std::ostream* os)
{
    *os << c.name;
}

class RandomLinesStepAsQt : public testing::TestWithParam<RandomCase> {};

TEST_P(RandomLinesStepAsQt, PixelForPixel)
{
    const RandomCase& c = GetParam();
    std::mt19937 generator(20270101);
    const int w = c.size.width();
    const int h = c.size.height();
    std::uniform_int_distribution<int> xs(-w * c.reach, w * (c.reach + 1));
    std::uniform_int_distribution<int> ys(-h * c.reach, h * (c.reach + 1));
    int failures = 0;
    for (int i = 0; i < c.count && failures < 5; ++i) {
        const QPoint from(xs(generator), ys(generator));
        const QPoint to(xs(generator), ys(generator));
        const std::string diff = difference(c.size, from, to);
        if (!diff.empty()) {
            ADD_FAILURE() << "(" << from.x() << ", " << from.y() << ") to (" << to.x() << ", " << to.y()
                          << "):" << diff;
            ++failures;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, RandomLinesStepAsQt,
    testing::Values(RandomCase{"InsideThePlane", Plane, 0, 1500}, RandomCase{"AroundThePlane", Plane, 1, 1000},
        RandomCase{"FarOutsideThePlane", Plane, 50, 1000}, RandomCase{"InsideASmallDevice", Small, 0, 3000},
        RandomCase{"FarOutsideASmallDevice", Small, 1000, 3000}),
    [](const testing::TestParamInfo<RandomCase>& info) { return info.param.name; });

// Polygons with corners on eighths of a pixel, so that many edges pass exactly through
// pixel centres, filled as Qt fills them aliased with the winding rule. core evaluates an
// edge in floating point where Qt steps it in fixed point, so a few pixels along slanted
// edges may differ (here 38 of 1500 polygons, nearly all by one pixel); the fills serve
// the scaled views, which need not match pixel for pixel. A wrong rule on the edges
// through pixel centres makes most polygons differ.
TEST(RandomPolygonsFillNearlyAsQt, AtMostAFewPixelsAlongTheEdges)
{
    constexpr int Polygons = 1500;
    int differing = 0;
    std::mt19937 generator(20270102);
    std::uniform_int_distribution<int> eighths(-40, 8 * 64 + 40);
    std::uniform_int_distribution<int> corners(3, 6);
    int failures = 0;
    for (int i = 0; i < Polygons && failures < 5; ++i) {
        std::vector<core::PointF> polygon;
        QPolygonF qtPolygon;
        const int count = corners(generator);
        for (int k = 0; k < count; ++k) {
            const double x = eighths(generator) / 8.0;
            const double y = eighths(generator) / 8.0 * 48 / 64;
            polygon.push_back({x, y});
            qtPolygon << QPointF(x, y);
        }
        QImage expected(Small, QImage::Format_RGB32);
        expected.fill(Blank);
        {
            QPainter painter(&expected);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgb(Ink));
            painter.drawPolygon(qtPolygon, Qt::WindingFill);
        }
        QImage filled(Small, QImage::Format_RGB32);
        filled.fill(Blank);
        const core::Image view{
            reinterpret_cast<std::uint32_t*>(filled.bits()), filled.width(), filled.height(), filled.width()};
        core::fillPolygon(view, polygon, Ink);
        int differ = 0;
        for (int y = 0; y < Small.height(); ++y) {
            for (int x = 0; x < Small.width(); ++x)
                differ += expected.pixel(x, y) != filled.pixel(x, y);
        }
        differing += differ != 0;
        if (differ > 10) {
            std::ostringstream corners;
            for (const core::PointF& p : polygon)
                corners << " (" << p.x << ", " << p.y << ")";
            ADD_FAILURE() << differ << " pixels differ for" << corners.str();
            ++failures;
        }
    }
    EXPECT_LE(differing, Polygons / 20);
}

} // namespace

#include "raster.h"
#include "raster_pictures.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <gtest/gtest.h>

#include <iomanip>
#include <random>
#include <sstream>
#include <string>

// core's lines and figures against the pixels QPainter gives the forms layer today: each
// case is drawn by both into images of the same size, and every pixel must agree.

namespace {

constexpr QRgb Ink = qRgb(255, 255, 255);
constexpr QRgb Blank = qRgb(0, 0, 0);

// The device scales of the classroom: the zoom steps, and a projector's fit.
constexpr double Scales[] = {1, 1.25, 1.5, 1.75, 2, 2.5, 3, 1.89};

core::Image viewOf(QImage& image)
{
    return {
        reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(), int(image.bytesPerLine() / 4)};
}

QImage blankImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Blank);
    return image;
}

// Where two pictures differ, as text: how many pixels, and the first few of them.
std::string difference(const QImage& qt, const QImage& core)
{
    std::ostringstream out;
    int count = 0;
    for (int y = 0; y < qt.height(); ++y) {
        for (int x = 0; x < qt.width(); ++x) {
            const QRgb expected = qt.pixel(x, y) & 0xFFFFFF;
            if (expected == (core.pixel(x, y) & 0xFFFFFF))
                continue;
            if (++count <= 6)
                out << " (" << x << ", " << y << ") Qt " << std::hex << expected << " core "
                    << (core.pixel(x, y) & 0xFFFFFF) << std::dec;
        }
    }
    if (count == 0)
        return {};
    return std::to_string(count) + " pixels differ:" + out.str();
}

// A pen of odd width is centred on a pixel's middle, one of even width on its corner,
// as the forms layer places it.
double centreOffset(int width)
{
    return width % 2 == 1 ? 0.5 : 0.0;
}

struct Stroke {
    QSize size;
    QPointF from;
    QPointF to;
    int width;
    core::Scaling scaling;
    // In device pixels; empty for the whole image.
    QRect clip;
};

core::Rect toCore(QRect r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

core::RectF toCore(const QRectF& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

QImage qtStroke(const Stroke& s)
{
    QImage image = blankImage(s.size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!s.clip.isEmpty())
        painter.setClipRect(s.clip);
    painter.setTransform(QTransform(s.scaling.scale, 0, 0, s.scaling.scale, s.scaling.dx, s.scaling.dy));
    painter.setPen(QPen(QColor::fromRgb(Ink), s.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF offset(centreOffset(s.width), centreOffset(s.width));
    painter.drawLine(s.from + offset, s.to + offset);
    return image;
}

// As a surface strokes a segment: on an image of the device's pixel ratio, the
// painter's own transform left alone.
QImage qtStrokeOnRatioImage(const Stroke& s)
{
    QImage image = blankImage(s.size);
    image.setDevicePixelRatio(s.scaling.scale);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setPen(QPen(QColor::fromRgb(Ink), s.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF offset(centreOffset(s.width), centreOffset(s.width));
        painter.drawLine(s.from + offset, s.to + offset);
    }
    image.setDevicePixelRatio(1);
    return image;
}

QImage coreStroke(const Stroke& s)
{
    QImage image = blankImage(s.size);
    const core::Image view = viewOf(image);
    const double offset = centreOffset(s.width);
    const core::Rect clip = s.clip.isEmpty() ? core::boundsOf(view) : toCore(s.clip);
    core::strokeRoundLine(view, clip, {s.from.x() + offset, s.from.y() + offset},
        {s.to.x() + offset, s.to.y() + offset}, s.width, s.scaling, Ink);
    return image;
}

std::string strokeDifference(const Stroke& s)
{
    return difference(qtStroke(s), coreStroke(s));
}

// A line in logical pixels on a device of `size` device pixels.
struct LineCase {
    const char* name;
    QSize size;
    QPointF from;
    QPointF to;
    // The painter's shift in device pixels: a window's content centred on a projector.
    double dx = 0;
    double dy = 0;
};

constexpr QSize Board(200, 160);

const LineCase Lines[] = {
    {"Horizontal", Board, {10, 20}, {50, 20}},
    {"Vertical", Board, {30, 5}, {30, 45}},
    {"Diagonal", Board, {5, 5}, {45, 45}},
    {"AntiDiagonal", Board, {45, 5}, {5, 45}},
    {"Shallow", Board, {3, 10}, {60, 17}},
    {"ShallowBackwards", Board, {60, 17}, {3, 10}},
    {"Steep", Board, {12, 2}, {19, 50}},
    {"SteepFallingLeft", Board, {40, 3}, {31, 49}},
    {"AlmostHorizontal", Board, {2, 30}, {64, 31}},
    {"AlmostVertical", Board, {20, 2}, {21, 52}},
    {"OnePixelLong", Board, {10, 10}, {11, 10}},
    {"ShortSlant", Board, {10, 10}, {12, 11}},
    {"Long", Board, {1, 2}, {63, 51}},
    {"SubPixelEnds", Board, {10.3, 7.6}, {41.85, 28.2}},
    {"TwipEnds", Board, {4.0 / 15, 11.0 / 15}, {577.0 / 15, 341.0 / 15}},
    {"QuarterPixelSlope", Board, {2.25, 40.75}, {60.5, 12.25}},
    {"Tiny", Board, {20, 20}, {20.1, 20.05}},
    {"LeavesOnTheRight", Board, {40, 10}, {120, 40}},
    {"LeavesAtTheBottom", Board, {10, 30}, {40, 90}},
    {"EntersFromTheLeft", Board, {-30, 10}, {30, 25}},
    {"EntersFromAbove", Board, {15, -40}, {35, 30}},
    {"CrossesTheBoard", Board, {-50, -20}, {120, 80}},
    {"AlongTheTopEdge", Board, {5, 0}, {50, 0.4}},
    {"AlongTheLeftEdge", Board, {0, 3}, {0.3, 50}},
    {"WhollyOutside", Board, {-40, -30}, {-10, -2}},
    {"Shifted", Board, {3.5, 4}, {44, 27}, 17, 9},
    {"ShiftedBySubPixels", Board, {3.5, 4}, {44, 27}, 10.5, 3.25},
};

struct StrokeCase {
    LineCase line;
    int width;
    double scale;
};

std::string caseName(const StrokeCase& c)
{
    std::string scale = std::to_string(int(c.scale * 100 + 0.5));
    return std::string(c.line.name) + "_W" + std::to_string(c.width) + "_S" + scale;
}

void PrintTo(const StrokeCase& c, std::ostream* os)
{
    *os << caseName(c);
}

std::vector<StrokeCase> strokeCases()
{
    std::vector<StrokeCase> cases;
    for (const LineCase& line : Lines) {
        for (int width : {1, 2, 3}) {
            for (double scale : Scales)
                cases.push_back({line, width, scale});
        }
    }
    return cases;
}

class StrokesAsQt : public testing::TestWithParam<StrokeCase> {};

TEST_P(StrokesAsQt, PixelForPixel)
{
    const StrokeCase& c = GetParam();
    const Stroke stroke{c.line.size, c.line.from, c.line.to, c.width, {c.scale, c.line.dx, c.line.dy}, {}};
    EXPECT_EQ(strokeDifference(stroke), "");
}

INSTANTIATE_TEST_SUITE_P(Lines, StrokesAsQt, testing::ValuesIn(strokeCases()),
    [](const testing::TestParamInfo<StrokeCase>& info) { return caseName(info.param); });

// The same lines, unshifted, on an image of the scale's pixel ratio.
class StrokesOnARatioImageAsQt : public testing::TestWithParam<StrokeCase> {};

TEST_P(StrokesOnARatioImageAsQt, PixelForPixel)
{
    const StrokeCase& c = GetParam();
    const Stroke stroke{c.line.size, c.line.from, c.line.to, c.width, {c.scale, 0, 0}, {}};
    EXPECT_EQ(difference(qtStrokeOnRatioImage(stroke), coreStroke(stroke)), "");
}

INSTANTIATE_TEST_SUITE_P(Lines, StrokesOnARatioImageAsQt, testing::ValuesIn(strokeCases()),
    [](const testing::TestParamInfo<StrokeCase>& info) { return caseName(info.param); });

// The same lines inside a clip smaller than the device, as a container clips its
// windowless controls to its client area: edges that leave the clip on its left and
// right still count where they pass the clip.
constexpr QRect Clip(13, 9, 61, 37);

class ClippedStrokesAsQt : public testing::TestWithParam<StrokeCase> {};

TEST_P(ClippedStrokesAsQt, PixelForPixel)
{
    const StrokeCase& c = GetParam();
    const Stroke stroke{c.line.size, c.line.from, c.line.to, c.width, {c.scale, c.line.dx, c.line.dy}, Clip};
    EXPECT_EQ(strokeDifference(stroke), "");
}

INSTANTIATE_TEST_SUITE_P(Lines, ClippedStrokesAsQt, testing::ValuesIn(strokeCases()),
    [](const testing::TestParamInfo<StrokeCase>& info) { return caseName(info.param); });

// A label's opaque box: a rectangle of logical pixels, its corner rounded to whole ones
// as the label places it, or not.
struct BoxCase {
    const char* name;
    QRectF box;
    double dx = 0;
    double dy = 0;
};

const BoxCase Boxes[] = {
    {"Whole", {10, 6, 40, 12}},
    {"FractionalSize", {10, 6, 40.4667, 12.8}},
    {"FractionalCorner", {3.5333, 7.2, 20, 9.0667}},
    {"HalfPixels", {2.5, 3.5, 10.5, 4.5}},
    {"PastTheEdges", {-5.2, -3.1, 300, 14.4}},
    {"Thin", {4, 4, 0.4, 30}},
    {"Shifted", {4.2, 8, 31.6, 6.4}, 7.5, 3.25},
};

struct BoxScaleCase {
    BoxCase box;
    double scale;
};

std::vector<BoxScaleCase> boxCases()
{
    std::vector<BoxScaleCase> cases;
    for (const BoxCase& box : Boxes) {
        for (double scale : Scales)
            cases.push_back({box, scale});
    }
    return cases;
}

std::string boxName(const BoxScaleCase& c)
{
    return std::string(c.box.name) + "_S" + std::to_string(int(c.scale * 100 + 0.5));
}

void PrintTo(const BoxScaleCase& c, std::ostream* os)
{
    *os << boxName(c);
}

class BoxesAsQt : public testing::TestWithParam<BoxScaleCase> {};

TEST_P(BoxesAsQt, PixelForPixel)
{
    const BoxScaleCase& c = GetParam();
    QImage expected = blankImage(Board);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setTransform(QTransform(c.scale, 0, 0, c.scale, c.box.dx, c.box.dy));
        painter.fillRect(c.box.box, QColor::fromRgb(Ink));
    }
    QImage actual = blankImage(Board);
    const core::Image view = viewOf(actual);
    core::fillRectF(view, core::boundsOf(view), toCore(c.box.box), {c.scale, c.box.dx, c.box.dy}, Ink);
    EXPECT_EQ(difference(expected, actual), "");
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxesAsQt, testing::ValuesIn(boxCases()),
    [](const testing::TestParamInfo<BoxScaleCase>& info) { return boxName(info.param); });

// A shape's figure, an ellipse or a rectangle in a box of logical pixels, as Shape::draw
// paints it. The border runs
// on the figure's outermost pixels, so the ellipse of a bordered figure is half a pixel
// inside it. The fill and the border differ in colour, so that each is checked.
constexpr QRgb Fill = qRgb(128, 128, 128);

struct FigureCase {
    const char* name;
    QRectF figure;
    bool filled;
    bool bordered;
    double dx = 0;
    double dy = 0;
};

const FigureCase Figures[] = {
    // funcboard's point marker: a red dot of 8 pixels, filled and bordered alike, placed
    // on whole and on fractional pixels of the board.
    {"Marker", {1, 0, 8, 8}, true, true},
    {"MarkerOnABoardPoint", {296.5 - 4, 120.25 - 4, 8, 8}, true, true},
    {"MarkerAtTwips", {107.0 / 15 - 4, 1133.0 / 15 - 4, 8, 8}, true, true},
    {"MarkerShifted", {20, 12, 8, 8}, true, true, 6.5, 2.25},
    {"BorderOnly", {10, 8, 8, 8}, false, true},
    {"FillOnly", {10.5, 8.25, 8, 8}, true, false},
    // Boxes that map to whole device pixels, which the painter draws by the midpoint rule.
    {"FillOnlyOnWholePixels", {10, 8, 8, 8}, true, false},
    {"OvalOnWholePixels", {4, 6, 31, 12}, true, false},
    {"MarkerOnHalfPixels", {1.5, 0.5, 8, 8}, true, true},
    {"BorderOnlyOnHalfPixels", {10.5, 4.5, 11, 7}, false, true},
    {"Oval", {6, 5, 40, 22}, true, true},
    {"TallOval", {6.2, 5.6, 13, 29.4}, true, true},
    {"LargeCircle", {4, 3, 44.8, 44.8}, true, true},
    {"SmallCircle", {3.3, 4.7, 3, 3}, true, true},
    {"PastTheEdges", {-6.5, -4, 30, 20}, true, true},
};

enum class Kind { Ellipse, Rectangle };

struct FigureScaleCase {
    FigureCase figure;
    Kind kind;
    double scale;
};

std::vector<FigureScaleCase> figureCases()
{
    std::vector<FigureScaleCase> cases;
    for (Kind kind : {Kind::Ellipse, Kind::Rectangle}) {
        for (const FigureCase& figure : Figures) {
            for (double scale : Scales)
                cases.push_back({figure, kind, scale});
        }
    }
    return cases;
}

std::string figureName(const FigureScaleCase& c)
{
    return std::string(c.kind == Kind::Ellipse ? "Ellipse" : "Rectangle") + c.figure.name + "_S"
        + std::to_string(int(c.scale * 100 + 0.5));
}

void PrintTo(const FigureScaleCase& c, std::ostream* os)
{
    *os << figureName(c);
}

class FiguresAsQt : public testing::TestWithParam<FigureScaleCase> {};

TEST_P(FiguresAsQt, PixelForPixel)
{
    const FigureScaleCase& c = GetParam();
    const FigureCase& f = c.figure;
    const QRectF inner = f.bordered ? f.figure.adjusted(0.5, 0.5, -0.5, -0.5) : f.figure;
    QImage expected = blankImage(Board);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setTransform(QTransform(c.scale, 0, 0, c.scale, f.dx, f.dy));
        painter.setBrush(f.filled ? QBrush(QColor::fromRgb(Fill)) : QBrush(Qt::NoBrush));
        painter.setPen(f.bordered ? QPen(QColor::fromRgb(Ink), 1) : QPen(Qt::NoPen));
        if (c.kind == Kind::Ellipse)
            painter.drawEllipse(inner);
        else
            painter.drawRect(inner);
    }
    QImage actual = blankImage(Board);
    const core::Image view = viewOf(actual);
    const core::Scaling scaling{c.scale, f.dx, f.dy};
    const core::FigurePaint paint{f.filled, Fill, f.bordered, Ink};
    if (c.kind == Kind::Ellipse)
        core::drawEllipseF(view, core::boundsOf(view), toCore(inner), scaling, paint);
    else
        core::drawRectangleF(view, core::boundsOf(view), toCore(inner), scaling, paint);
    EXPECT_EQ(difference(expected, actual), "");
}

INSTANTIATE_TEST_SUITE_P(Figures, FiguresAsQt, testing::ValuesIn(figureCases()),
    [](const testing::TestParamInfo<FigureScaleCase>& info) { return figureName(info.param); });

// The pictures whose digests core's own tests hold core to, in the browser too: the
// painter must still give those digests, and core the painter's pixels.
using raster_pictures::Picture;

std::string hex(std::uint64_t value)
{
    std::ostringstream out;
    out << "0x" << std::hex << std::setw(16) << std::setfill('0') << value;
    return out.str();
}

QImage qtPicture(const Picture& p)
{
    QImage image(raster_pictures::Width, raster_pictures::Height, QImage::Format_RGB32);
    image.fill(raster_pictures::Background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setTransform(QTransform(p.scaling.scale, 0, 0, p.scaling.scale, p.scaling.dx, p.scaling.dy));
    if (p.kind == raster_pictures::Kind::Line) {
        const double o = raster_pictures::lineOffset(p);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setPen(
            QPen(QColor::fromRgb(raster_pictures::Ink), p.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(QPointF(p.a + o, p.b + o), QPointF(p.c + o, p.d + o));
        return image;
    }
    const double i = raster_pictures::figureInset(p);
    const QRectF box(p.a + i, p.b + i, p.c - 2 * i, p.d - 2 * i);
    painter.setBrush(p.filled ? QBrush(QColor::fromRgb(raster_pictures::Fill)) : QBrush(Qt::NoBrush));
    painter.setPen(p.bordered ? QPen(QColor::fromRgb(raster_pictures::Ink), 1) : QPen(Qt::NoPen));
    if (p.kind == raster_pictures::Kind::Ellipse)
        painter.drawEllipse(box);
    else
        painter.drawRect(box);
    return image;
}

class PicturesOfThePainter : public testing::TestWithParam<Picture> {};

TEST_P(PicturesOfThePainter, KeepTheirDigestsAndCoreMatches)
{
    const Picture& p = GetParam();
    QImage expected = qtPicture(p);
    EXPECT_EQ(hex(raster_pictures::digestOf(viewOf(expected))), hex(p.digest));
    QImage actual(expected.size(), QImage::Format_RGB32);
    actual.fill(raster_pictures::Background);
    raster_pictures::drawWithCore(viewOf(actual), p);
    EXPECT_EQ(difference(expected, actual), "");
}

INSTANTIATE_TEST_SUITE_P(Raster, PicturesOfThePainter, testing::ValuesIn(raster_pictures::Pictures),
    [](const testing::TestParamInfo<Picture>& info) { return info.param.name; });

// Many lines at random, their ends on sixteenths of a pixel, some reaching far off the
// device, at every width and scale.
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

class RandomStrokesAsQt : public testing::TestWithParam<RandomCase> {};

TEST_P(RandomStrokesAsQt, PixelForPixel)
{
    const RandomCase& c = GetParam();
    std::mt19937 generator(20270102);
    int failures = 0;
    for (double scale : Scales) {
        const double w = c.size.width() / scale;
        const double h = c.size.height() / scale;
        std::uniform_int_distribution<int> xs(int(-w * c.reach * 16), int(w * (c.reach + 1) * 16));
        std::uniform_int_distribution<int> ys(int(-h * c.reach * 16), int(h * (c.reach + 1) * 16));
        for (int width : {1, 2, 3}) {
            for (int i = 0; i < c.count && failures < 8; ++i) {
                const QPointF from(xs(generator) / 16.0, ys(generator) / 16.0);
                const QPointF to(xs(generator) / 16.0, ys(generator) / 16.0);
                const std::string diff = strokeDifference({c.size, from, to, width, {scale, 0, 0}, {}});
                if (!diff.empty()) {
                    ADD_FAILURE() << "width " << width << " at scale " << scale << " (" << from.x() << ", " << from.y()
                                  << ") to (" << to.x() << ", " << to.y() << "): " << diff;
                    ++failures;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, RandomStrokesAsQt,
    testing::Values(RandomCase{"InsideTheDevice", QSize(96, 64), 0, 150},
        RandomCase{"AroundTheDevice", QSize(96, 64), 1, 150}, RandomCase{"ShortLines", QSize(24, 16), 0, 150}),
    [](const testing::TestParamInfo<RandomCase>& info) { return info.param.name; });

} // namespace

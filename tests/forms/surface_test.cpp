#include "qt_geometry.h"
#include "qt_text.h"
#include "surface.h"
#include "surface_paint.h"

#include "convert.h"
#include "pixels.h"
#include "qt_paint.h"
#include "surface_pixels.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

using namespace forms;

namespace {

constexpr Colour White = RGB(255, 255, 255);
constexpr Colour Black = RGB(0, 0, 0);
constexpr Colour Red = RGB(255, 0, 0);

// The bounding box of the pixels of one colour, and how many there are.
struct Extent {
    QRect box;
    int count = 0;
};

Extent extentOf(Surface& surface, Colour colour)
{
    const QImage image = test_support::logicalImage(surface);
    const QRgb rgb = test_support::rgbOf(colour);
    return {test_support::extentOf(image, rgb), test_support::countColour(image, rgb)};
}

class SurfaceTest : public testing::Test {
protected:
    SurfaceTest()
    {
        surface.setScaleMode(ScalePixels);
        surface.setAutoRedraw(true);
        surface.setBackColor(White);
    }
    Surface surface{core::Size{60, 40}};
};

struct LineCase {
    const char* name;
    int width;
    QRect box; // covered pixels of a line from (20, 10) to (40, 10)
};

class LineWidths : public SurfaceTest, public testing::WithParamInterface<LineCase> {};

TEST_P(LineWidths, CoverTheirWidthWithRoundEnds)
{
    const LineCase& c = GetParam();
    surface.setDrawWidth(c.width);
    surface.Line(20, 10, 40, 10, Black);
    const Extent e = extentOf(surface, Black);
    EXPECT_EQ(e.box, c.box) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, LineWidths,
    testing::Values(LineCase{"one pixel, both ends drawn", 1, QRect(20, 10, 21, 1)},
        LineCase{"two pixels", 2, QRect(19, 9, 22, 2)}, LineCase{"three pixels", 3, QRect(19, 9, 23, 3)},
        LineCase{"five pixels", 5, QRect(18, 8, 25, 5)}));

struct DotCase {
    int diameter;
    QRect box; // covered pixels of a dot at (30, 20)
};

class DotDiameters : public SurfaceTest, public testing::WithParamInterface<DotCase> {};

TEST_P(DotDiameters, AreAsWideAndHighAsDrawWidth)
{
    surface.setDrawWidth(GetParam().diameter);
    surface.PSet(30, 20, Red);
    EXPECT_EQ(extentOf(surface, Red).box, GetParam().box);
}

INSTANTIATE_TEST_SUITE_P(Cases, DotDiameters,
    testing::Values(DotCase{1, QRect(30, 20, 1, 1)}, DotCase{3, QRect(29, 19, 3, 3)}, DotCase{8, QRect(26, 16, 8, 8)},
        DotCase{10, QRect(25, 15, 10, 10)}, DotCase{16, QRect(22, 12, 16, 16)}));

TEST_F(SurfaceTest, DotIsRoundAndSymmetric)
{
    surface.setDrawWidth(8);
    surface.PSet(30, 20, Red);
    // Corners of the 8 x 8 box stay empty; the middle row and column are full.
    for (QPoint corner : {QPoint(26, 16), QPoint(33, 16), QPoint(26, 23), QPoint(33, 23)})
        EXPECT_EQ(surface.pixel(corner.x(), corner.y()), White) << corner.x() << "," << corner.y();
    for (int i = 26; i < 34; ++i) {
        EXPECT_EQ(surface.pixel(i, 20), Red);
        EXPECT_EQ(surface.pixel(30, i - 10), Red);
    }
}

TEST_F(SurfaceTest, LineFlagsUseCurrentPositionAndOffsets)
{
    surface.setForeColor(Red);
    surface.Line(LineStartGiven, 5, 5, 15, 5);
    EXPECT_EQ(surface.CurrentX(), 15);
    surface.Line(LineNoFlags, 0, 0, 15, 25); // from the current position
    surface.Line(LineStartGiven | LineEndIsOffset | LineColourGiven, 30, 30, 10, 0, Black);
    EXPECT_EQ(surface.pixel(15, 25), Red);
    EXPECT_EQ(surface.pixel(15, 15), Red);
    EXPECT_EQ(surface.pixel(40, 30), Black);
    EXPECT_EQ(surface.pixel(41, 30), White);
    EXPECT_EQ(surface.CurrentX(), 40);
    EXPECT_EQ(surface.CurrentY(), 30);
}

TEST_F(SurfaceTest, DrawWidthIsInPixelsWhateverTheScale)
{
    surface.Scale(-12, 10, 12, -10); // 2.5 px per unit, y upwards
    surface.setDrawWidth(3);
    surface.Line(-12, 0, 12, 0, Black);
    const Extent e = extentOf(surface, Black);
    EXPECT_EQ(e.box.height(), 3);
    EXPECT_EQ(e.box.center().y(), 20);
}

TEST_F(SurfaceTest, FlippedUserScaleMapsUpwards)
{
    surface.Scale(0, 4, 6, 0); // x 0..6 left to right, y 4 at the top, 0 at the bottom
    EXPECT_EQ(surface.ScaleWidth(), 6);
    EXPECT_EQ(surface.ScaleHeight(), -4);
    surface.PSet(1, 1, Red); // 10 px right, 30 px down
    EXPECT_EQ(surface.pixel(10, 30), Red);
    const QPointF back = forms::toQPointF(surface.fromPixels(forms::fromQPointF(QPointF(30, 10))));
    EXPECT_DOUBLE_EQ(back.x(), 3);
    EXPECT_DOUBLE_EQ(back.y(), 3);
}

TEST(SurfaceScale, ClientSizeInTwipsBeforeAnyScaleAndUserScaleKeptAfterResize)
{
    Surface surface({750, 571});
    EXPECT_EQ(surface.ScaleWidth(), 11250);
    EXPECT_EQ(surface.ScaleHeight(), 8565);
    surface.setScaleMode(ScalePixels);
    EXPECT_EQ(surface.ScaleWidth(), 750);
    surface.Scale(-12, 9, 12, -9);
    surface.setClientSize({1000, 400});
    EXPECT_EQ(surface.ScaleWidth(), 24);
    EXPECT_EQ(surface.ScaleHeight(), -18);
    EXPECT_DOUBLE_EQ(surface.toPixelsX(12), 1000);
    surface.setScaleMode(ScaleTwips);
    EXPECT_EQ(surface.ScaleWidth(), 15000);
}

TEST_F(SurfaceTest, ClsOffClearsOnlyTransientClsOnClearsAll)
{
    surface.setDrawWidth(4);
    surface.PSet(10, 10, Black); // persistent
    surface.setAutoRedraw(false);
    surface.PSet(30, 10, Red); // transient
    EXPECT_EQ(surface.pixel(30, 10), Red);
    EXPECT_EQ(test_support::qImage(surface.persistentImage()).pixelColor(30, 10), QColor(Qt::white));
    surface.Cls();
    EXPECT_EQ(surface.pixel(30, 10), White);
    EXPECT_EQ(surface.pixel(10, 10), Black);
    surface.setAutoRedraw(true);
    surface.setBackColor(RGB(0, 128, 0));
    surface.PSet(20, 20, Black);
    surface.Cls();
    EXPECT_EQ(surface.pixel(10, 10), RGB(0, 128, 0));
    EXPECT_EQ(surface.pixel(20, 20), RGB(0, 128, 0));
}

TEST_F(SurfaceTest, PrintPutsTheTextTopLeftAtTheCurrentPosition)
{
    Surface big({200, 80});
    big.setScaleMode(ScalePixels);
    big.setAutoRedraw(true);
    big.setBackColor(White);
    big.setFont(Font{u"ＭＳ Ｐゴシック", 14.25, true});
    big.setForeColor(RGB(0, 0, 255));
    big.setCurrentX(60);
    big.setCurrentY(25);
    big.Print(u"0");
    const Extent e = extentOf(big, RGB(0, 0, 255));
    ASSERT_GT(e.count, 10);
    EXPECT_GE(e.box.left(), 60);
    EXPECT_LE(e.box.left(), 63);
    EXPECT_GE(e.box.top(), 25);
    EXPECT_LE(e.box.bottom(), 25 + pixelSizeForPoints(14.25) + 4);
    EXPECT_EQ(big.CurrentX(), 0);
    EXPECT_GT(big.CurrentY(), 25);
    // No antialiasing: every text pixel is exactly the colour, so printing the same text in
    // the background colour removes it.
    big.setCurrentX(60);
    big.setCurrentY(25);
    big.setForeColor(White);
    big.Print(u"0");
    EXPECT_EQ(extentOf(big, White).count, 200 * 80);
}

// Text printed at a fractional place stands at the nearest whole pixel, in whatever
// scale the place is given: the picture is the one of the same text printed there.
struct PrintPlaceCase {
    const char* name;
    double x, y; // the place in the surface's scale
    QPoint nearest; // the nearest whole pixel
    void (*setScale)(Surface&);
    friend void PrintTo(const PrintPlaceCase& c, std::ostream* out) { *out << c.name; }
};

class PrintPlaces : public SurfaceTest, public testing::WithParamInterface<PrintPlaceCase> {};

TEST_P(PrintPlaces, TextStandsAtTheNearestWholePixel)
{
    const PrintPlaceCase& c = GetParam();
    Surface atPlace({60, 40});
    Surface atPixel({60, 40});
    for (Surface* s : {&atPlace, &atPixel}) {
        s->setAutoRedraw(true);
        s->setBackColor(White);
        s->setForeColor(Black);
    }
    c.setScale(atPlace);
    atPlace.setCurrentX(c.x);
    atPlace.setCurrentY(c.y);
    atPlace.Print(u"8");
    atPixel.setScaleMode(ScalePixels);
    atPixel.setCurrentX(c.nearest.x());
    atPixel.setCurrentY(c.nearest.y());
    atPixel.Print(u"8");
    ASSERT_GT(extentOf(atPixel, Black).count, 5);
    EXPECT_EQ(extentOf(atPlace, Black).box, extentOf(atPixel, Black).box);
    EXPECT_EQ(test_support::qImage(atPlace.composed()), test_support::qImage(atPixel.composed()));
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintPlaces,
    testing::Values(PrintPlaceCase{"pixels_just_past_a_whole_one", 10.3, 20.2, {10, 20},
                        [](Surface& s) { s.setScaleMode(ScalePixels); }},
        PrintPlaceCase{
            "pixels_nearer_the_next_one", 10.7, 20.8, {11, 21}, [](Surface& s) { s.setScaleMode(ScalePixels); }},
        PrintPlaceCase{"pixels_each_way", 10.2, 20.6, {10, 21}, [](Surface& s) { s.setScaleMode(ScalePixels); }},
        // 160 twips are 10.67 pixels, 310 twips 20.67.
        PrintPlaceCase{"twips", 160, 310, {11, 21}, [](Surface& s) { s.setScaleMode(ScaleTwips); }},
        // Six units across 60 pixels, upwards: x 1.07 is pixel 10.7, y 1.93 is pixel 20.7.
        PrintPlaceCase{"flipped_user_scale", 1.07, 1.93, {11, 21}, [](Surface& s) { s.Scale(0, 4, 6, 0); }}),
    [](const testing::TestParamInfo<PrintPlaceCase>& info) { return std::string(info.param.name); });

TEST_F(SurfaceTest, NumbersPrintInTheirFormWithATrailingBlank)
{
    Surface a({120, 30});
    Surface b({120, 30});
    for (Surface* s : {&a, &b}) {
        s->setScaleMode(ScalePixels);
        s->setAutoRedraw(true);
        s->setBackColor(White);
        s->setCurrentX(5);
        s->setCurrentY(5);
    }
    a.Print(12.5);
    b.Print(u" 12.5 ");
    EXPECT_EQ(test_support::qImage(a.composed()), test_support::qImage(b.composed()));
}

// The advance is the font's own for each text and font in turn, also when a text or a
// font comes back after another.
TEST_F(SurfaceTest, TextAdvanceFollowsTheTextAndTheFont)
{
    const struct {
        double points;
        const char* text;
    } steps[] = {{12, "6"}, {12, "6"}, {12, "16.5"}, {20, "16.5"}, {12, "16.5"}, {12, "6"}};
    double smaller = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.points << " pt, " << step.text);
        surface.setFontSize(step.points);
        const QString text = QString::fromUtf8(step.text);
        const double expected = QFontMetricsF(toQFont(surface.font())).horizontalAdvance(text);
        EXPECT_EQ(surface.textAdvance(forms::fromQString(text)), expected);
        if (step.points == 12 && text == QStringLiteral("16.5"))
            smaller = expected;
    }
    surface.setFontSize(20);
    EXPECT_GT(surface.textAdvance(u"16.5"), smaller);
}

TEST_F(SurfaceTest, CoordinatesFarOutsideOrNotFiniteAreIgnored)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    surface.setDrawWidth(8);
    surface.PSet(inf, 5, Black);
    surface.PSet(nan, nan, Black);
    surface.PSet(1e300, -1e300, Black);
    surface.Line(0, 0, inf, 10, Black);
    surface.setCurrentX(1e308);
    surface.Print(u"x");
    surface.setCurrentY(-inf);
    surface.Print(inf);
    EXPECT_EQ(extentOf(surface, Black).count, 0);
    // A line from inside to very far away is still drawn where it is visible.
    surface.setDrawWidth(1);
    surface.Line(10, 20, 1e12, 20, Black);
    EXPECT_EQ(extentOf(surface, Black).box, QRect(10, 20, 50, 1));
}

TEST_F(SurfaceTest, FractionalPointsLandOnWholePixels)
{
    // A stroke to y 472.5 (scaled down here to 22.5) ends where the next one, starting
    // from the end rounded to even, begins; drawing it again in the background colour
    // removes it completely.
    surface.setDrawWidth(3);
    surface.Line(5, 30, 20, 22.5, Red);
    EXPECT_EQ(surface.pixel(20, 22), Red);
    surface.Line(20, 22, 5, 30, White);
    EXPECT_EQ(extentOf(surface, Red).count, 0);
    surface.setDrawWidth(1);
    surface.PSet(10.5, 11.5, Red);
    EXPECT_EQ(surface.pixel(10, 12), Red);
}

TEST_F(SurfaceTest, GrowingKeepsTheDrawing)
{
    surface.PSet(5, 5, Black);
    surface.setClientSize({80, 50});
    EXPECT_EQ(surface.pixel(5, 5), Black);
    EXPECT_EQ(surface.pixel(70, 45), White);
}

// A resize keeps both layers' device pixels where the old and new images overlap, at any
// ratio, and gives the new part BackColor (persistent) or nothing (transient).
struct ResizeCase {
    const char* name;
    qreal ratio;
    QSize from;
    QSize to;
    friend void PrintTo(const ResizeCase& c, std::ostream* out) { *out << c.name; }
};

class SurfaceResizeTest : public testing::TestWithParam<ResizeCase> {};

TEST_P(SurfaceResizeTest, KeepsBothLayersWhereTheyOverlap)
{
    const ResizeCase& c = GetParam();
    Surface s(forms::fromQSize(c.from), c.ratio);
    s.setScaleMode(ScalePixels);
    s.setBackColor(White);
    s.setDrawWidth(3);
    s.setAutoRedraw(true);
    s.Line(0, 0, c.from.width(), c.from.height(), Black);
    s.Line(c.from.width(), 0, 0, c.from.height(), Red);
    s.setAutoRedraw(false);
    s.Line(0, c.from.height() / 2.0, c.from.width(), c.from.height() / 3.0, RGB(0, 0, 255));
    s.PSet(c.from.width() - 2, c.from.height() - 2, RGB(0, 128, 0));
    const QImage persistentBefore = test_support::qImage(s.persistentImage()).copy();
    const QImage transientBefore = test_support::qImage(s.transientImage()).copy();

    s.setClientSize(forms::fromQSize(c.to));
    const QImage& persistent = test_support::qImage(s.persistentImage());
    const QImage& transient = test_support::qImage(s.transientImage());
    ASSERT_EQ(persistent.size(), transient.size());
    int differing = 0;
    for (int y = 0; y < persistent.height(); ++y) {
        for (int x = 0; x < persistent.width(); ++x) {
            const bool kept = x < persistentBefore.width() && y < persistentBefore.height();
            const QRgb wantPersistent = kept ? persistentBefore.pixel(x, y) : test_support::rgbOf(White);
            const QRgb wantTransient = kept ? transientBefore.pixel(x, y) : 0u;
            differing += persistent.pixel(x, y) != wantPersistent;
            differing += transient.pixel(x, y) != wantTransient;
        }
    }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SurfaceResizeTest,
    testing::Values(ResizeCase{"GrowAtOne", 1, QSize(40, 30), QSize(61, 47)},
        ResizeCase{"ShrinkAtOne", 1, QSize(40, 30), QSize(23, 17)},
        ResizeCase{"WiderButLowerAtOne", 1, QSize(40, 30), QSize(55, 12)},
        ResizeCase{"GrowAtAQuarterMore", 1.25, QSize(41, 29), QSize(67, 43)},
        ResizeCase{"ShrinkAtAQuarterMore", 1.25, QSize(41, 29), QSize(19, 13)},
        ResizeCase{"NarrowerButHigherAtOneAndAHalf", 1.5, QSize(37, 31), QSize(21, 50)},
        ResizeCase{"GrowAtTwo", 2, QSize(30, 20), QSize(45, 33)},
        ResizeCase{"GrowAtOneAndThreeQuarters", 1.75, QSize(33, 27), QSize(50, 40)}),
    [](const testing::TestParamInfo<ResizeCase>& info) { return info.param.name; });

// However large a surface is asked to be, its images hold at most MaxImageSide device
// pixels each way; the client size and the scale are what it then has.
struct BoundCase {
    const char* name;
    qreal ratio;
    QSize asked;
    QSize client;
    friend void PrintTo(const BoundCase& c, std::ostream* out) { *out << c.name; }
};

class SurfaceBoundTest : public testing::TestWithParam<BoundCase> {};

TEST_P(SurfaceBoundTest, ImagesNeverGrowPastTheBound)
{
    const BoundCase& c = GetParam();
    Surface surface({10, 10}, c.ratio);
    surface.setScaleMode(ScalePixels);
    surface.setClientSize(forms::fromQSize(c.asked));
    EXPECT_EQ(forms::toQSize(surface.clientSize()), c.client);
    EXPECT_EQ(surface.ScaleWidth(), c.client.width());
    EXPECT_EQ(surface.ScaleHeight(), c.client.height());
    Surface& shown = surface;
    for (const core::DeviceImage* image : {&shown.persistentImage(), &shown.transientImage()}) {
        EXPECT_LE(image->width(), MaxImageSide);
        EXPECT_LE(image->height(), MaxImageSide);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SurfaceBoundTest,
    testing::Values(BoundCase{"JustFits", 1, QSize(8192, 3), QSize(8192, 3)},
        BoundCase{"WideAndFlat", 1, QSize(100000, 20), QSize(8192, 20)},
        BoundCase{"LargestWindowFlat", 1, QSize(32767, 2), QSize(8192, 2)},
        BoundCase{"TwiceAsSharp", 2, QSize(32767, 600), QSize(4096, 600)},
        BoundCase{"ThreeTimesZoom", 3, QSize(800, 9000), QSize(800, 2730)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SurfaceBound, AHigherPixelRatioCutsTheClientToTheBound)
{
    Surface surface({6000, 300}, 1);
    surface.setScaleMode(ScalePixels);
    surface.setDevicePixelRatio(2);
    EXPECT_EQ(forms::toQSize(surface.clientSize()), QSize(4096, 300));
    EXPECT_EQ(surface.ScaleWidth(), 4096);
    EXPECT_EQ(test_support::qImage(surface.persistentImage()).size(), QSize(8192, 600));
}

TEST(SurfaceDevicePixels, LinesAndDotsAreDrawnAtDeviceResolution)
{
    Surface surface({40, 30}, 2);
    surface.setScaleMode(ScalePixels);
    surface.setAutoRedraw(true);
    surface.setBackColor(White);
    surface.setDrawWidth(2);
    surface.Line(10, 10, 10, 20, Black);
    const QImage& image = test_support::qImage(surface.persistentImage());
    ASSERT_EQ(image.size(), QSize(80, 60));
    int covered = 0;
    for (int x = 0; x < 80; ++x)
        covered += image.pixelColor(x, 30) == QColor(Qt::black);
    EXPECT_EQ(covered, 4);
}

TEST(SurfaceDevicePixels, ThinLinesLandOnTheirDevicePixelsAtAFractionalRatio)
{
    Surface surface({40, 30}, 1.5);
    surface.setScaleMode(ScalePixels);
    surface.setAutoRedraw(true);
    surface.setBackColor(White);
    surface.Line(0, 10, 39, 10, Black);
    surface.Line(20, 0, 20, 29, Black);
    const QImage& image = test_support::qImage(surface.persistentImage());
    ASSERT_EQ(image.size(), QSize(60, 45));
    // Away from the lines' round ends: the rows and columns each line covers.
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x) {
            const bool black = image.pixelColor(x, y) == QColor(Qt::black);
            const bool onLine = (y >= 15 && y <= 16) || (x >= 30 && x <= 31);
            ASSERT_EQ(black, onLine) << x << "," << y;
        }
}

// The same picture drawn at ratio 1 and then switched to 2 equals the picture drawn at
// 2 from the start: the change redraws at device resolution instead of enlarging.
void drawPicture(Surface& s)
{
    s.setScaleMode(ScalePixels);
    s.setAutoRedraw(true);
    s.setBackColor(RGB(0, 128, 0));
    s.setDrawWidth(2);
    s.setForeColor(White);
    s.Line(LineStartGiven, 10, 30, 30, 30);
    s.Line(LineNoFlags, 0, 0, 30, 10);
    s.Line(LineNoFlags, 0, 0, 10, 30);
    s.setFillStyle(FillSolid);
    s.setFillColor(QBColor(7));
    ExtFloodFill(s.hDC(), 25, 26, White, FloodFillBorder);
    s.setDrawWidth(1);
    s.Line(0, 5, 39, 5, Black);
    s.setDrawWidth(5);
    s.PSet(5, 20, Red);
    s.setCurrentX(2);
    s.setCurrentY(30);
    s.Print(u"y");
    s.setAutoRedraw(false);
    s.PSet(35, 35, Red);
}

TEST(SurfaceDevicePixels, ChangingTheRatioRedrawsAtTheNewResolution)
{
    Surface switched({40, 40}, 1);
    drawPicture(switched);
    switched.setDevicePixelRatio(2);
    Surface direct({40, 40}, 2);
    drawPicture(direct);
    EXPECT_EQ(test_support::qImage(switched.composed()), test_support::qImage(direct.composed()));
    // Clearing the transient layer forgets its drawing; the persistent one stays.
    switched.Cls();
    switched.setDevicePixelRatio(1);
    EXPECT_EQ(switched.pixel(35, 35), RGB(0, 128, 0));
    EXPECT_EQ(switched.pixel(25, 26), QBColor(7));
}

} // namespace

namespace {

// Painting only reads: a surface whose drawing since its last clear is still held back
// paints that drawing into any painter and stays held, and it paints what the same
// drawing shows once settled.
struct HeldPaintCase {
    const char* name;
    // How the picture is painted: into an image of the client's size at this scale,
    // through a pixmap or straight into the image, within `region`.
    qreal scale;
    bool pixmap;
    QRegion region;
};

QRegion ragged()
{
    QRegion region;
    for (int y = 0; y < 60; y += 3)
        for (int x = 0; x < 80; x += 5)
            region += QRect(x, y, 4, 2);
    return region;
}

const HeldPaintCase HeldPaintCases[] = {
    {"one_to_one", 1, false, QRegion(0, 0, 80, 60)},
    {"scaled_painter", 2, false, QRegion(0, 0, 80, 60)},
    {"pixmap", 1, true, QRegion(0, 0, 80, 60)},
    {"ragged_region", 1, false, ragged()},
};

// A picture drawn after a clear with AutoRedraw on and a transient line over it: all
// of it held back.
void drawHeldPicture(Surface& s)
{
    s.setScaleMode(ScalePixels);
    s.setAutoRedraw(true);
    s.Line(0, 0, 79, 59, Red);
    s.Cls();
    s.Line(5, 30, 75, 30, Black);
    s.Line(10, 5, 70, 50, Red);
    s.setDrawWidth(5);
    s.PSet(40, 20, Black);
    s.setDrawWidth(1);
    s.setCurrentX(8);
    s.setCurrentY(36);
    s.Print(u"12");
    s.setAutoRedraw(false);
    s.Line(20, 0, 20, 59, Red);
}

QImage paintedAs(const Surface& s, const HeldPaintCase& c)
{
    const QSize size = (QSizeF(forms::toQSize(s.clientSize())) * c.scale).toSize();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::green);
    QPixmap pixmap(size);
    pixmap.fill(Qt::green);
    {
        QPainter painter;
        if (c.pixmap)
            painter.begin(&pixmap);
        else
            painter.begin(&image);
        painter.scale(c.scale, c.scale);
        forms::paintSurface(painter, s, c.region);
    }
    return c.pixmap ? pixmap.toImage().convertToFormat(QImage::Format_RGB32) : image;
}

class HeldPaint : public testing::TestWithParam<HeldPaintCase> {};

TEST_P(HeldPaint, PaintsTheHeldDrawingAndKeepsItHeld)
{
    const HeldPaintCase& c = GetParam();
    Surface held({80, 60});
    drawHeldPicture(held);
    ASSERT_TRUE(held.holdsDrawing());
    Surface settled({80, 60});
    drawHeldPicture(settled);
    settled.settle();
    ASSERT_FALSE(settled.holdsDrawing());

    const Surface& readOnly = held;
    const QImage shown = paintedAs(readOnly, c);
    EXPECT_TRUE(held.holdsDrawing()) << "the paint settled the surface";
    EXPECT_EQ(test_support::pixelsDiffering(shown, paintedAs(settled, c)), 0);
    // The picture is there at all: the held line crosses the middle.
    EXPECT_EQ(fromQColor(QColor(shown.pixel(qRound(40 * c.scale), qRound(30 * c.scale)))), Black);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldPaint, testing::ValuesIn(HeldPaintCases),
    [](const testing::TestParamInfo<HeldPaintCase>& info) { return std::string(info.param.name); });

// What a reader of the images sees is the settled picture, and reading settles.
TEST(HeldPaint, ReadingTheImagesSettles)
{
    Surface s({80, 60});
    drawHeldPicture(s);
    const QImage before = test_support::qImage(s.composed());
    EXPECT_FALSE(s.holdsDrawing());
    EXPECT_EQ(fromQColor(QColor(before.pixel(40, 30))), Black);
}

// The guard puts back the callable however its scope is left.
TEST(MutedChanges, MutesOnChangedForItsScopeOnly)
{
    Surface s({20, 20});
    s.setScaleMode(ScalePixels);
    int reports = 0;
    s.onChanged = [&](const core::Rect&) { ++reports; };
    try {
        const Surface::MutedChanges muted(s);
        s.Line(0, 5, 19, 5, Black);
        EXPECT_FALSE(s.onChanged);
        throw 1;
    } catch (int) {}
    EXPECT_EQ(reports, 0);
    s.Line(0, 9, 19, 9, Black);
    EXPECT_EQ(reports, 1);
}

// The surface's rectangles round as Qt's did where it kept them in QRect and QRectF:
// outwards to whole pixels, joined and met as pixel sets.
TEST(CoreRects, RoundJoinAndMeetAsQtDoes)
{
    const double places[] = {-3.75, -1, -0.5, 0, 0.25, 1, 1.5, 2.75, 7};
    const double sides[] = {0.25, 0.5, 1, 1.75, 3};
    int compared = 0;
    for (const double left : places)
        for (const double top : places)
            for (const double width : sides)
                for (const double height : sides) {
                    const QRectF q(left, top, width, height);
                    EXPECT_EQ(toQRect(fromQRectF(q).alignedRect()), q.toAlignedRect()) << left << " " << top;
                    ++compared;
                }
    const QRect rects[] = {QRect(0, 0, 4, 4), QRect(3, 3, 1, 1), QRect(4, 0, 2, 4), QRect(-5, 2, 3, 9),
        QRect(10, 10, 1, 1), QRect(2, -3, 1, 20)};
    for (const QRect& a : rects)
        for (const QRect& b : rects) {
            EXPECT_EQ(toQRect(fromQRect(a).united(fromQRect(b))), a | b);
            EXPECT_EQ(fromQRect(a).intersects(fromQRect(b)), a.intersects(b));
            EXPECT_EQ(toQRect(fromQRect(a).intersected(fromQRect(b))).isEmpty(), (a & b).isEmpty());
        }
    EXPECT_EQ(compared, 9 * 9 * 5 * 5);
}

struct KeptPictureCase {
    const char* name;
    qreal from;
    qreal to;
};

void PrintTo(const KeptPictureCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeptPicture : public testing::TestWithParam<KeptPictureCase> {};

// Past the drawings a surface keeps to draw again, a new ratio scales the pixels it has:
// both layers' pictures stay where they were.
TEST_P(KeptPicture, ScalesBothLayersWhenTooMuchWasDrawnToDrawAgain)
{
    const KeptPictureCase& c = GetParam();
    Surface s({60, 40}, c.from);
    s.setScaleMode(ScalePixels);
    s.setAutoRedraw(true);
    s.setBackColor(White);
    s.setDrawWidth(10);
    s.Line(0, 5, 59, 5, Red);
    s.Line(0, 25, 29, 25, Black);
    // Far more drawings than are kept: one line drawn again and again.
    s.setDrawWidth(1);
    for (int i = 0; i < 50001; ++i)
        s.Line(40, 35, 55, 35, Red);
    s.setAutoRedraw(false);
    s.setDrawWidth(10);
    s.Line(35, 25, 55, 25, RGB(0, 0, 255));

    const QImage before = test_support::logicalImage(s);
    s.setDevicePixelRatio(c.to);
    ASSERT_EQ(s.devicePixelRatio(), c.to);
    const QImage after = test_support::logicalImage(s);
    const QRgb blue = test_support::rgbOf(RGB(0, 0, 255));
    // Away from the edges of the bands, where scaling may round either way.
    for (const QPoint at :
        {QPoint(10, 5), QPoint(50, 3), QPoint(15, 25), QPoint(45, 25), QPoint(47, 35), QPoint(20, 15), QPoint(5, 37)}) {
        EXPECT_EQ(after.pixel(at), before.pixel(at)) << at.x() << ", " << at.y();
    }
    EXPECT_EQ(before.pixel(45, 25), blue) << "the transient layer was drawn";
    EXPECT_EQ(test_support::qImage(s.persistentImage()).size(), QSize(qCeil(60 * c.to), qCeil(40 * c.to)));
}

INSTANTIATE_TEST_SUITE_P(Ratios, KeptPicture,
    testing::Values(KeptPictureCase{"Doubled", 1, 2}, KeptPictureCase{"Halved", 2, 1},
        KeptPictureCase{"ToFractional", 1, 1.5}, KeptPictureCase{"FractionalUp", 1.5, 3}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

constexpr Colour Yellow = RGB(255, 255, 0);
constexpr Colour Grey = RGB(192, 192, 192);

// A board as funcboard draws one: a black 10 px grid, a yellow square outline lying on
// its lines, the inside flood filled over the grid lines within it, and the drawing
// steps a case takes in between.
struct RedrawCase {
    const char* name;
    std::function<void(Surface&)> draw;
    // What the picture shows where a grid line crosses the filled inside, on the
    // outline's left side (on a grid line too), and inside a square of the grid.
    Colour crossing;
    Colour side;
    Colour inside;
};

void grid(Surface& s)
{
    s.setDrawWidth(1);
    for (int y = 10; y <= 30; y += 10)
        s.Line(0, y, 59, y, Black);
    for (int x = 10; x <= 50; x += 10)
        s.Line(x, 0, x, 39, Black);
    s.setDrawWidth(2);
}

void outlined(Surface& s)
{
    s.setForeColor(Yellow);
    s.Line(10, 10, 30, 10);
    s.Line(30, 10, 30, 30);
    s.Line(30, 30, 10, 30);
    s.Line(10, 30, 10, 10);
}

void filled(Surface& s, int x, int y)
{
    s.setFillStyle(FillSolid);
    s.setFillColor(Grey);
    ExtFloodFill(s.hDC(), x, y, Yellow, FloodFillBorder);
}

const RedrawCase RedrawCases[] = {
    {"GridOverTheFilledSquare",
        [](Surface& s) {
            outlined(s);
            filled(s, 15, 15);
            grid(s);
        },
        Black, Black, Grey},
    {"GridAgainOverTheFilledSquare",
        [](Surface& s) {
            grid(s);
            outlined(s);
            filled(s, 15, 15);
            grid(s);
        },
        Black, Black, Grey},
    {"GridAgainOverTwoFills",
        [](Surface& s) {
            grid(s);
            outlined(s);
            filled(s, 15, 15);
            filled(s, 25, 25);
            grid(s);
        },
        Black, Black, Grey},
    {"FilledOverTheGrid",
        [](Surface& s) {
            grid(s);
            outlined(s);
            filled(s, 15, 15);
        },
        Grey, Yellow, Grey},
    {"GridAgainWithoutAFill",
        [](Surface& s) {
            grid(s);
            outlined(s);
            grid(s);
        },
        Black, Black, White},
};

struct RedrawAtRatio {
    RedrawCase scene;
    double ratio;
};

void PrintTo(const RedrawAtRatio& c, std::ostream* os)
{
    *os << c.scene.name << " at " << c.ratio;
}

class RedrawnPicture : public testing::TestWithParam<RedrawAtRatio> {};

// Each drawing lies over those before it, also where one is drawn again; and a new
// ratio and back draws the same picture again.
TEST_P(RedrawnPicture, KeepsTheDrawingOrderAcrossARatioChange)
{
    const RedrawAtRatio& c = GetParam();
    Surface s({60, 40}, 1);
    s.setScaleMode(ScalePixels);
    s.setAutoRedraw(true);
    s.setBackColor(White);
    s.Cls();
    c.scene.draw(s);
    EXPECT_EQ(s.pixel(20, 15), c.scene.crossing);
    EXPECT_EQ(s.pixel(10, 15), c.scene.side);
    EXPECT_EQ(s.pixel(15, 15), c.scene.inside);

    const QImage before = test_support::logicalImage(s);
    s.setDevicePixelRatio(c.ratio);
    s.setDevicePixelRatio(1);
    const QImage after = test_support::logicalImage(s);
    EXPECT_EQ(test_support::pixelsDiffering(before, after), 0);
}

std::vector<RedrawAtRatio> redrawCases()
{
    std::vector<RedrawAtRatio> cases;
    for (const RedrawCase& scene : RedrawCases) {
        for (const double ratio : {1.25, 2.0})
            cases.push_back({scene, ratio});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Scenes, RedrawnPicture, testing::ValuesIn(redrawCases()),
    [](const auto& info) { return std::string(info.param.scene.name) + (info.param.ratio == 2 ? "At2" : "At125"); });

} // namespace

// The figure on the board: palette outlines, the card's fills for any bands and any P,
// the grid and the figure check boxes.

#include "qt_widgets.h"
#include "surface_pixels.h"
#include "window_fixture.h"

#include <array>

using namespace funcboard;

namespace {

using Bands = std::array<double, 5>;

// A pixel in the same board coordinates that P uses, so a probe can be worked out by hand from the
// card's position.
struct Probe {
    int x;
    int y;
};

// The colours expected at the probes are not kept here but in cardExpected, which is matched to
// this table by position alone.
struct CardCase {
    const char* name;
    // Codes 1, 2 and 3 are pieces one band wide that rise 40, 80 and 120 px from the base at y
    // 300; 4, 5 and 6 in successive bands are the three slices of one triangle, and 0 leaves a
    // band empty.
    Bands bands;
    // The left edge of band 0; band n starts at P + 40 * n.
    qint16 P;
    std::vector<Probe> probes;
};

// These three are plain functions so that cardExpected can hold their addresses; the colour itself
// is fetched only when a test calls the entry.
forms::Colour white()
{
    return outsideWhite();
}
forms::Colour grey()
{
    return insideGrey();
}
forms::Colour green()
{
    return boardGreen();
}

// The opening stands at x 300 and decides the colour. At P 290 the square covers 290 to 330, so
// 292 and 298 are white while 302 and 328 are grey. For the triangle at P 100 the slanted side
// passes y 290 at x 110, so the probe at 110, 200 lies above it and stays green. A case or probe
// added here needs its colour at the same place in cardExpected.
const CardCase cardCases[] = {
    {"square inside at the start", {1, 0, 0, 0, 0}, 300, {{305, 280}, {335, 262}, {320, 298}, {345, 280}, {320, 250}}},
    {"square straddling the opening", {1, 0, 0, 0, 0}, 290, {{292, 280}, {298, 262}, {302, 280}, {328, 298}}},
    {"square pulled out", {1, 0, 0, 0, 0}, 260, {{262, 280}, {298, 280}, {255, 280}, {305, 280}}},
    {"triangle pulled out", {4, 5, 6, 0, 0}, 100, {{105, 298}, {215, 190}, {215, 298}, {110, 200}, {225, 250}}},
    {"triangle straddling the opening", {4, 5, 6, 0, 0}, 250,
        {{255, 298}, {298, 290}, {302, 290}, {365, 190}, {260, 250}}},
};

// The colour each probe of cardCases must show, case by case.
const std::vector<std::vector<forms::Colour (*)()>> cardExpected = {
    {grey, grey, grey, green, green},
    {white, white, grey, grey},
    {white, white, green, green},
    {white, white, white, green, green},
    {white, white, grey, grey, green},
};

// Sets all five bands, zeros included, so nothing of an earlier card remains in them. The tests
// call DrawCard afterwards to paint the result.
void setBands(BoardProbe& board, const Bands& bands)
{
    for (int i = 0; i < 5; ++i)
        board.Band(i) = bands[static_cast<std::size_t>(i)];
}

} // namespace

TEST_F(BoardTest, PaletteOutlinesStandAtTheirPlaces)
{
    struct Expected {
        forms::ControlArray<forms::LineControl>* lines;
        std::vector<std::array<double, 4>> ends;
    };
    const Expected expected[] = {
        {&b().Line6, {{300, 85, 340, 85}, {340, 85, 340, 125}, {340, 125, 300, 125}, {300, 125, 300, 85}}},
        {&b().Line7, {{350, 45, 390, 45}, {390, 45, 390, 125}, {390, 125, 350, 125}, {350, 125, 350, 45}}},
        {&b().Line9, {{400, 5, 440, 5}, {440, 5, 440, 125}, {440, 125, 400, 125}, {400, 125, 400, 5}}},
        {&b().Line8, {{450, 125, 570, 125}, {570, 125, 570, 5}, {570, 5, 450, 125}}},
    };
    for (const auto& outline : expected) {
        // The count is asserted before the loop because element i is then read from the control
        // array; a wrong count ends the test here.
        ASSERT_EQ(outline.lines->count(), static_cast<int>(outline.ends.size()));
        for (std::size_t i = 0; i < outline.ends.size(); ++i) {
            const forms::LineControl& line = (*outline.lines)(static_cast<long long>(i));
            SCOPED_TRACE(testing::Message() << "element " << i);
            EXPECT_EQ(line.X1(), outline.ends[i][0]);
            EXPECT_EQ(line.Y1(), outline.ends[i][1]);
            EXPECT_EQ(line.X2(), outline.ends[i][2]);
            EXPECT_EQ(line.Y2(), outline.ends[i][3]);
        }
    }

    // An outline follows its reference point anywhere on the board.
    b().DrawTrianglePiece(-20, 250);
    // The reference point is the upper left corner of the triangle's 120 px square: the base lies
    // at 250 + 120 = 370 and the right side at -20 + 120 = 100. The negative x shows that the ends
    // are not clipped to the board.
    EXPECT_EQ(b().Line8(0).X1(), -20);
    EXPECT_EQ(b().Line8(0).Y1(), 370);
    EXPECT_EQ(b().Line8(1).X2(), 100);
    EXPECT_EQ(b().Line8(1).Y2(), 250);
    EXPECT_EQ(b().Line8(2).X2(), -20);
    EXPECT_EQ(b().Line8(2).Y2(), 370);
}

TEST_F(BoardTest, CardIsWhiteOutsideAndGreyInside)
{
    for (std::size_t c = 0; c < std::size(cardCases); ++c) {
        const CardCase& card = cardCases[c];
        SCOPED_TRACE(card.name);
        setBands(b(), card.bands);
        b().DrawCard(card.P);
        for (std::size_t i = 0; i < card.probes.size(); ++i) {
            const Probe& probe = card.probes[i];
            SCOPED_TRACE(testing::Message() << "at " << probe.x << ", " << probe.y);
            // The same pair c and i picks the probe and its colour, so both tables must keep one
            // order.
            EXPECT_EQ(boardPixel(probe.x, probe.y), cardExpected[c][i]());
        }
    }
}

// Every piece in every band at every position P can take: the inside of the piece is
// white left of the opening line and grey right of it, and no fill runs out of it.
TEST_F(BoardTest, EveryPieceFillsExactlyItsInsideAtEveryPosition)
{
    struct Piece {
        double code;
        int lastBand;
        int width;
        int probeY;
    };
    // The triangle stops at band 2 because its slices also need the next two bands, and 2 + 2 is
    // the last one. Each probeY is a row inside its piece; at 296 the triangle's slanted side is
    // only 4 px from its left corner, so nearly the whole width can be checked.
    const Piece pieces[] = {{1, 4, 40, 280}, {2, 4, 40, 240}, {3, 4, 40, 190}, {4, 2, 120, 296}};
    for (const Piece& piece : pieces) {
        for (int band = 0; band <= piece.lastBand; ++band) {
            Bands bands{};
            bands[static_cast<std::size_t>(band)] = piece.code;
            if (piece.code == 4) {
                bands[static_cast<std::size_t>(band + 1)] = 5;
                bands[static_cast<std::size_t>(band + 2)] = 6;
            }
            setBands(b(), bands);
            for (qint16 P = 100; P <= 300; P += 10) {
                SCOPED_TRACE(testing::Message() << "code " << piece.code << " band " << band << " P " << P);
                b().DrawCard(P);
                const int left = P + 40 * band;
                // At row 296 the slanted side crosses at left + 4, so starting at left + 8 keeps
                // clear of the drawn edge. The upright pieces need to skip only their left side.
                const int first = piece.code == 4 ? left + 8 : left + 1;
                for (int x = first; x <= left + piece.width - 2; ++x) {
                    // Columns 299 and 300 carry the opening line itself, which is neither of the
                    // two fill colours.
                    if (x == 299 || x == 300 || x >= 601)
                        continue;
                    const forms::Colour expected = x < 299 ? outsideWhite() : insideGrey();
                    ASSERT_EQ(boardPixel(x, piece.probeY), expected) << "x " << x;
                }
                // The left edge is a multiple of 10, so the probes 5 px outside the piece end in 5
                // and cannot fall on the opening line at 299 and 300.
                if (left - 5 >= 0) {
                    ASSERT_EQ(boardPixel(left - 5, piece.probeY), boardGreen());
                }
                if (left + piece.width + 5 < 601) {
                    ASSERT_EQ(boardPixel(left + piece.width + 5, piece.probeY), boardGreen());
                }
                // Row 170 is above the tallest piece, whose top is at 180, and above the opening
                // line; a fill that ran out upwards would colour it.
                ASSERT_EQ(boardPixel(left + 20, 170), boardGreen());
            }
        }
    }
}

TEST_F(BoardTest, EmptyBandsAndLoneSlicesLeaveOnlyTheOpeningLine)
{
    // The slices 5 and 6 draw nothing without a 4 to start the triangle, whichever bands they are
    // in.
    const Bands cards[] = {{0, 0, 0, 0, 0}, {0, 5, 6, 0, 0}, {6, 0, 0, 5, 0}};
    for (const Bands& bands : cards) {
        setBands(b(), bands);
        b().DrawCard(200);
        const QImage& image = test_support::qImage(b().kokuban->surface().persistentImage());
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (boardPixel(x, y) == boardGreen())
                    continue;
                ++drawn;
                // The whole board is scanned, so a leftover of the card drawn in the previous
                // round would fail here too.
                ASSERT_TRUE((x == 299 || x == 300) && y >= 179 && y <= 301) << x << ", " << y;
            }
        }
        // The rows allowed above make at most 123 * 2 = 246 pixels, so more than 220 proves that
        // the line is there over most of its height and the scan did not pass on an empty board.
        EXPECT_GT(drawn, 2 * 110);
    }
}

TEST_F(BoardTest, FiveDifferentPiecesPaintSideBySide)
{
    // At P 200 the bands start at 200, 240, 280, 320 and 360. The probes at 262, 222 and 182 lie 2
    // px below the tops of the three heights, and those at 250 and 210 lie 10 px above them.
    setBands(b(), {1, 2, 3, 2, 1});
    b().DrawCard(200);
    // Bands 0 and 1 are out, band 2 straddles the opening, bands 3 and 4 are inside.
    EXPECT_EQ(boardPixel(220, 262), outsideWhite());
    EXPECT_EQ(boardPixel(220, 250), boardGreen());
    EXPECT_EQ(boardPixel(260, 222), outsideWhite());
    EXPECT_EQ(boardPixel(260, 210), boardGreen());
    EXPECT_EQ(boardPixel(290, 182), outsideWhite());
    EXPECT_EQ(boardPixel(310, 182), insideGrey());
    EXPECT_EQ(boardPixel(340, 222), insideGrey());
    EXPECT_EQ(boardPixel(380, 262), insideGrey());
    EXPECT_EQ(boardPixel(380, 250), boardGreen());
}

TEST_F(BoardTest, PiecesFollowTheBoardsDrawingColour)
{
    // The colour has to be set before DrawCard, which uses it for the lines it draws.
    b().kokuban->surface().setForeColor(forms::QBColor(14));
    setBands(b(), {1, 0, 0, 0, 0});
    b().DrawCard(290);
    // The square's top is at 260, so at y 240 this pixel belongs to the opening line alone; the
    // next one is on the square's base. The two fills keep their own colours.
    EXPECT_EQ(boardPixel(300, 240), forms::QBColor(14));
    EXPECT_EQ(boardPixel(310, 300), forms::QBColor(14));
    EXPECT_EQ(boardPixel(295, 280), outsideWhite());
    EXPECT_EQ(boardPixel(305, 280), insideGrey());
}

TEST_F(BoardTest, GridIsDrawnOverTheCardAndRemovedWithIt)
{
    setBands(b(), {1, 0, 0, 0, 0});
    b().DrawCard(300);
    b().Check1->setValue(1);
    const forms::Colour black = forms::QBColor(0);
    EXPECT_EQ(boardPixel(320, 270), black); // over the grey square
    EXPECT_EQ(boardPixel(100, 250), black); // off the card
    EXPECT_EQ(boardPixel(600, 250), black); // up to the board's right edge
    EXPECT_EQ(boardPixel(30, 180), black);
    EXPECT_EQ(boardPixel(10, 250), boardGreen());
    EXPECT_EQ(boardPixel(110, 250), boardGreen());
    EXPECT_EQ(boardPixel(100, 310), boardGreen());
    // Drawing the grid must leave the board's line width at 2 for whatever is drawn next.
    EXPECT_EQ(b().kokuban->surface().DrawWidth(), 2);

    // DrawCard draws the grid first, so the fills paint over it inside the pieces.
    b().DrawCard(300);
    EXPECT_EQ(boardPixel(100, 250), black);
    EXPECT_EQ(boardPixel(320, 270), insideGrey());
    // The same grid line at x 320 is covered at y 270, inside the square, but still shows at 250,
    // above its top.
    EXPECT_EQ(boardPixel(320, 250), black);

    b().Check1->setValue(0);
    EXPECT_EQ(boardPixel(320, 270), insideGrey());
    EXPECT_EQ(boardPixel(100, 250), boardGreen());
}

TEST_F(BoardTest, ChiBarFollowsItsBox)
{
    // Unticking first makes the next line a real change of value. At P 300 the bar from the
    // opening to the card has no length, so both ends are at 300, 300.
    b().Check4->setValue(0);
    b().Check4->setValue(1);
    EXPECT_EQ(b().Line5(4).X1(), 300);
    EXPECT_EQ(b().Line5(4).Y1(), 300);
    EXPECT_EQ(b().Line5(4).X2(), 300);
    EXPECT_EQ(b().Line5(4).Y2(), 300);

    // Ten steps of 10 px bring P to 200. Unticking then moves the bar down from y 300 to 800 but
    // keeps its x ends up to date, so ticking it again shows it from 200 to 300.
    forward(10);
    b().Check4->setValue(0);
    EXPECT_EQ(b().Line5(4).X1(), 300);
    EXPECT_EQ(b().Line5(4).Y1(), 800);
    EXPECT_EQ(b().Line5(4).X2(), 200);
    EXPECT_EQ(b().Line5(4).Y2(), 800);
    b().Check4->setValue(1);
    const QImage shown = forms::qt::widget(b().kokuban)->snapshot();
    EXPECT_EQ(shownAt(shown, 250, 300), forms::RGB(255, 0, 0));
}

// The grid's lines cross the opening line; with the grid ticked the opening must still
// part the white fill from the grey one, for any drawing colour the board has.
TEST_F(BoardTest, StraddlingPiecesKeepTheirTwoColoursWithTheGrid)
{
    // Both positions must leave the piece across the opening: the triangle at 200 covers 200 to
    // 320, and at 290 it covers 290 to 410.
    struct Straddle {
        const char* name;
        Bands bands;
        qint16 positions[2];
        int top;
        int width;
    };
    const Straddle pieces[] = {
        {"square", {1, 0, 0, 0, 0}, {270, 290}, 260, 40},
        {"rectangle 2 x 4", {2, 0, 0, 0, 0}, {270, 290}, 220, 40},
        {"rectangle 2 x 6", {3, 0, 0, 0, 0}, {270, 290}, 180, 40},
        {"triangle", {4, 5, 6, 0, 0}, {200, 290}, 180, 120},
    };
    const forms::Colour drawingColours[] = {forms::QBColor(15), forms::QBColor(14)};
    b().Check1->setValue(1);
    for (const forms::Colour colour : drawingColours) {
        b().kokuban->surface().setForeColor(colour);
        for (const Straddle& piece : pieces) {
            setBands(b(), piece.bands);
            for (const qint16 P : piece.positions) {
                SCOPED_TRACE(testing::Message() << piece.name << " at P " << P << " drawn in " << colour);
                // DrawCard is called directly, so its fills cover the grid's lines and no black
                // may remain inside the piece.
                b().DrawCard(P);
                int white = 0;
                int grey = 0;
                for (int y = piece.top + 3; y <= BaseLine - 3; ++y) {
                    // The triangle's inside lies below its slanted side.
                    const int first = piece.width == 40 ? P + 3 : P + (BaseLine - y) + 4;
                    // In the triangle a row 20 px above the base starts at P + 24, 4 px right of
                    // the slanted side.
                    for (int x = first; x <= P + piece.width - 3; ++x) {
                        if (x >= OpeningX - 2 && x <= OpeningX + 1)
                            continue;
                        const forms::Colour expected = x < OpeningX ? outsideWhite() : insideGrey();
                        ASSERT_EQ(boardPixel(x, y), expected) << "at " << x << ", " << y;
                        ++(x < OpeningX ? white : grey);
                    }
                }
                // Without these counts a piece wholly on one side would pass. The margins are
                // tight: for the triangle at P 290 only the lowest row, starting at 290 + 3 + 4 =
                // 297, has a white pixel left of the skipped columns.
                EXPECT_GT(white, 0);
                EXPECT_GT(grey, 0);
            }
        }
    }
}

namespace {

// gridFirst chooses whether the grid is ticked before the three steps or after them; ratio is the
// device pixel ratio the board is changed to and back from.
struct GridOrder {
    const char* name;
    bool gridFirst;
    double ratio;
};

// Lets GoogleTest print the case by its name in failure messages instead of dumping its bytes.
void PrintTo(const GridOrder& c, std::ostream* os)
{
    *os << c.name;
}

class GridOverSteppedCard : public BoardTest, public testing::WithParamInterface<GridOrder> {};

// Every step draws the grid over the card it has painted, as ticking the grid over a
// card does; and the board drawn again at another ratio and back shows the same picture.
TEST_P(GridOverSteppedCard, IsThePictureOfTheGridTickedAfterAndSurvivesARatioChange)
{
    const GridOrder& c = GetParam();
    forms::Surface& board = b().kokuban->surface();
    if (c.gridFirst)
        b().Check1->setValue(1);
    setCard({Rect4, Empty, Empty, Empty, Empty});
    forward(3);
    if (!c.gridFirst)
        b().Check1->setValue(1);
    // Taken before the ratio is changed, as the reference for both comparisons below.
    const QImage stepped = test_support::logicalImage(board);

    // The same card with the grid ticked only after it was painted.
    BoardProbe other;
    other.form().showForm();
    // Drags the 2 x 4 rectangle from the palette, where it covers 350 to 390, into band 0, which
    // covers 300 to 340 at P 300. Command2_Click sets P to 300, so the three steps end at 270.
    other.kokuban_MouseDown(1, 0, 370, 100);
    other.kokuban_MouseMove(1, 0, 320, 250);
    other.kokuban_MouseUp(1, 0, 320, 250);
    other.Command2_Click();
    for (int i = 0; i < 3; ++i)
        other.susumu_Click();
    other.Check1->setValue(1);
    EXPECT_EQ(test_support::pixelsDiffering(stepped, test_support::logicalImage(other.kokuban->surface())), 0);

    board.setDevicePixelRatio(c.ratio);
    board.setDevicePixelRatio(1);
    EXPECT_EQ(test_support::pixelsDiffering(stepped, test_support::logicalImage(board)), 0);
}

// GoogleTest allows only letters, digits and underscores in these names, so the ratio 1.25 is
// written as 125.
INSTANTIATE_TEST_SUITE_P(Orders, GridOverSteppedCard,
    testing::Values(GridOrder{"GridFirstAt125", true, 1.25}, GridOrder{"GridFirstAt2", true, 2},
        GridOrder{"GridAfterAt125", false, 1.25}, GridOrder{"GridAfterAt2", false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

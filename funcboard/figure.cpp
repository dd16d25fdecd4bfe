#include "window.h"

// The figure on the board: the grid, the palette outlines, the card and the three
// check boxes that change the figure.

namespace {

using forms::QBColor;

constexpr qint16 TriangleWidth = 3 * BandWidth;

// The χ bar lies at this y while it is parked below the board.
constexpr double ParkedBarY = 800;

// Fills: white for the part pulled out, light grey for the part still inside.
constexpr int OutsideColour = 15;
constexpr int InsideColour = 7;

// One line of a palette outline, as offsets from the outline's reference point.
struct Segment {
    qint16 x1, y1, x2, y2;
};

constexpr Segment SquareOutline[] = {{0, 80, 40, 80}, {40, 80, 40, 120}, {40, 120, 0, 120}, {0, 120, 0, 80}};
constexpr Segment Rect4Outline[] = {{0, 40, 40, 40}, {40, 40, 40, 120}, {40, 120, 0, 120}, {0, 120, 0, 40}};
constexpr Segment Rect6Outline[] = {{0, 0, 40, 0}, {40, 0, 40, 120}, {40, 120, 0, 120}, {0, 120, 0, 0}};
constexpr Segment TriangleOutline[] = {{0, 120, 120, 120}, {120, 120, 120, 0}, {120, 0, 0, 120}};

template <std::size_t N>
void placeOutline(forms::ControlArray<forms::LineControl>& lines, const Segment (&outline)[N], qint16 x, qint16 y)
{
    for (std::size_t i = 0; i < N; ++i) {
        forms::LineControl& line = lines(static_cast<long long>(i));
        line.setX1(add16(x, outline[i].x1));
        line.setY1(add16(y, outline[i].y1));
        line.setX2(add16(x, outline[i].x2));
        line.setY2(add16(y, outline[i].y2));
    }
}

} // namespace

void Board::DrawGrid()
{
    forms::Surface& board = kokuban->surface();
    board.setDrawWidth(1);
    for (int i = 0; i <= 6; ++i)
        board.Line(20, 180 + 20 * i, 580, 180 + 20 * i, QBColor(0));
    for (int i = 0; i <= 30; ++i)
        board.Line(20 + 20 * i, 180, 20 + 20 * i, 300, QBColor(0));
    board.setDrawWidth(2);
}

void Board::DrawSquarePiece(qint16 x, qint16 y)
{
    placeOutline(Line6, SquareOutline, x, y);
}

void Board::DrawRect4Piece(qint16 x, qint16 y)
{
    placeOutline(Line7, Rect4Outline, x, y);
}

void Board::DrawRect6Piece(qint16 x, qint16 y)
{
    placeOutline(Line9, Rect6Outline, x, y);
}

void Board::DrawTrianglePiece(qint16 x, qint16 y)
{
    placeOutline(Line8, TriangleOutline, x, y);
}

void Board::DrawCard(qint16 P)
{
    forms::Surface& board = kokuban->surface();
    board.Cls();
    board.setFillStyle(forms::FillSolid);
    board.setFillColor(QBColor(6));
    if (Check1->Value() != 0)
        DrawGrid();
    // The opening on the image: the border between the white and the grey fills. It goes
    // on after the grid, whose black lines would otherwise cut gaps into it for the fills
    // to leak through; on screen it lies under the envelope's side AB.
    board.Line(OpeningX, EnvelopeTop, OpeningX, BaseLine);

    for (int i = 0; i <= 4; ++i) {
        const qint16 x = add16(P, BandWidth * i);
        const double code = Band(i);
        if (code == 1)
            PaintSquare(x);
        else if (code == 2)
            PaintRect4(x);
        else if (code == 3)
            PaintRect6(x);
        else if (code == 4)
            PaintTriangle(x);
    }
}

void Board::PaintSquare(qint16 x)
{
    paintBar(x, 260, 298);
}

void Board::PaintRect4(qint16 x)
{
    paintBar(x, 220, 268);
}

void Board::PaintRect6(qint16 x)
{
    paintBar(x, 180, 268);
}

// A piece one band wide from the base line up to `top`, outlined and filled: white left
// of the opening, grey right of it.
void Board::paintBar(qint16 x, qint16 top, qint16 seedY)
{
    forms::Surface& board = kokuban->surface();
    const qint16 right = add16(x, BandWidth);
    board.Line(x, BaseLine, right, BaseLine);
    board.Line(right, BaseLine, right, top);
    board.Line(right, top, x, top);
    board.Line(x, top, x, BaseLine);

    const qint16 leftSeed = add16(x, 5);
    const qint16 rightSeed = add16(x, 35);
    if (x <= OpeningX - BandWidth) {
        fillAt(QBColor(OutsideColour), leftSeed, seedY);
    } else if (x < OpeningX) {
        fillAt(QBColor(OutsideColour), leftSeed, seedY);
        fillAt(QBColor(InsideColour), rightSeed, seedY);
    } else {
        fillAt(QBColor(InsideColour), rightSeed, seedY);
    }
}

void Board::PaintTriangle(qint16 x)
{
    forms::Surface& board = kokuban->surface();
    const qint16 right = add16(x, TriangleWidth);
    board.Line(x, BaseLine, right, BaseLine);
    board.Line(right, BaseLine, right, EnvelopeTop);
    board.Line(right, EnvelopeTop, x, BaseLine);

    if (x <= OpeningX - TriangleWidth) {
        fillAt(QBColor(OutsideColour), add16(x, 5), 298);
    } else if (x < OpeningX) {
        fillAt(QBColor(OutsideColour), add16(x, 5), 298);
        fillAt(QBColor(InsideColour), add16(x, 115), 268);
    } else {
        fillAt(QBColor(InsideColour), add16(x, 85), 268);
    }
}

// The fill reads the board's context and drawing colour afresh: the outlines drawn
// in that colour are its border.
void Board::fillAt(forms::Colour fillColour, int x, int y)
{
    forms::Surface& board = kokuban->surface();
    board.setFillColor(fillColour);
    forms::ExtFloodFill(board.hDC(), x, y, board.ForeColor(), forms::FloodFillBorder);
}

void Board::Check1_Click()
{
    if (Check1->Value() != 0)
        DrawGrid();
    else
        DrawCard(forms::toInt16(PX));
}

void Board::Check4_Click()
{
    forms::LineControl& bar = Line5(4);
    const double y = Check4->Value() != 0 ? BY : ParkedBarY;
    bar.setX1(BX);
    bar.setY1(y);
    bar.setX2(PX);
    bar.setY2(y);
}

void Board::Check5_Click()
{
    Picture1->setVisible(Check5->Value() != 0);
}

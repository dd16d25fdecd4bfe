#include "window.h"

#include <cmath>

namespace funcboard {

// The figure on the board: the grid, the palette outlines, the card and the three
// check boxes that change the figure.

namespace {

using forms::QBColor;

// Fills: white for the part pulled out, light grey for the part still inside.
constexpr int OutsideColour = 15;
constexpr int InsideColour = 7;

// The grid of 1 cm squares over the envelope's height: its rows run from x 20 to 580,
// its 31 columns from x 20 to 620.
constexpr int GridLeft = 20;
constexpr int GridRowsEnd = 580;
constexpr int GridColumnsEnd = 620;

} // namespace

const PieceKind* Board::kindOf(double code)
{
    for (const PieceKind& kind : PieceKinds) {
        if (code >= kind.code && code < kind.code + kind.slices && code == std::floor(code))
            return &kind;
    }
    return nullptr;
}

void Board::DrawGrid()
{
    forms::Surface& board = kokuban->surface();
    board.setDrawWidth(1);
    const int square = static_cast<int>(PixelsPerCm);
    for (int y = EnvelopeTop; y <= BaseLine; y += square)
        board.Line(GridLeft, y, GridRowsEnd, y, QBColor(0));
    for (int x = GridLeft; x <= GridColumnsEnd; x += square)
        board.Line(x, EnvelopeTop, x, BaseLine, QBColor(0));
    board.setDrawWidth(2);
}

void Board::DrawSquarePiece(std::int16_t x, std::int16_t y)
{
    placeOutline(PieceKinds[0], x, y);
}

void Board::DrawRect4Piece(std::int16_t x, std::int16_t y)
{
    placeOutline(PieceKinds[1], x, y);
}

void Board::DrawRect6Piece(std::int16_t x, std::int16_t y)
{
    placeOutline(PieceKinds[2], x, y);
}

void Board::DrawTrianglePiece(std::int16_t x, std::int16_t y)
{
    placeOutline(PieceKinds[3], x, y);
}

// The outline's control lines with its reference point at (x, y).
void Board::placeOutline(const PieceKind& kind, std::int16_t x, std::int16_t y)
{
    forms::ControlArray<forms::LineControl>& lines = this->*kind.lines;
    for (std::size_t i = 0; i < kind.outline.size(); ++i) {
        const Segment& segment = kind.outline[i];
        forms::LineControl& line = lines(static_cast<long long>(i));
        line.setX1(add16(x, segment.x1));
        line.setY1(add16(y, segment.y1));
        line.setX2(add16(x, segment.x2));
        line.setY2(add16(y, segment.y2));
    }
}

void Board::DrawCard(std::int16_t P)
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

    // A piece of several slices is painted once, from the band of its first slice.
    for (int i = 0; i < BandCount; ++i) {
        const PieceKind* kind = kindOf(Band(i));
        if (kind && Band(i) == kind->code)
            paintPiece(*kind, add16(P, BandWidth * i));
    }
}

void Board::PaintSquare(std::int16_t x)
{
    paintPiece(PieceKinds[0], x);
}

void Board::PaintRect4(std::int16_t x)
{
    paintPiece(PieceKinds[1], x);
}

void Board::PaintRect6(std::int16_t x)
{
    paintPiece(PieceKinds[2], x);
}

void Board::PaintTriangle(std::int16_t x)
{
    paintPiece(PieceKinds[3], x);
}

// A piece on the card with its left edge at x, outlined and filled: white left of the
// opening, grey right of it.
void Board::paintPiece(const PieceKind& kind, std::int16_t x)
{
    forms::Surface& board = kokuban->surface();
    for (const Segment& segment : kind.outline)
        board.Line(
            add16(x, segment.x1), add16(EnvelopeTop, segment.y1), add16(x, segment.x2), add16(EnvelopeTop, segment.y2));

    const auto fill = [&](int colour, Seed seed) { fillAt(QBColor(colour), add16(x, seed.dx), seed.y); };
    if (x <= OpeningX - kind.width()) {
        fill(OutsideColour, kind.outsideSeed);
    } else if (x < OpeningX) {
        fill(OutsideColour, kind.outsideSeed);
        fill(InsideColour, kind.straddleSeed);
    } else {
        fill(InsideColour, kind.insideSeed);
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

} // namespace funcboard

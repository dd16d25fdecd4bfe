#include "window.h"

#include <algorithm>

namespace {

constexpr int TriangleSlices = TriangleLastSlice - TriangleFirstSlice + 1;

// A press anywhere above this y within a palette column takes that column's piece.
constexpr double PaletteBottom = 150;

// The card's bands are tested at their places inside the envelope whatever P's position.

// The card is repainted with its left edge at the opening after every release.
constexpr qint16 CardHomeX = 300;
constexpr int DropColour = 14;

struct PaletteColumn {
    double left;
    double right;
    int piece;
};

constexpr PaletteColumn PaletteColumns[] = {
    {300, 340, Square},
    {350, 390, Rect4},
    {400, 440, Rect6},
    {450, 570, TriangleFirstSlice},
};

// The palette figure of a held piece: the routine that places it, where it is gripped
// (the offset of its reference point from the mouse) and the first of its two captions,
// which are hidden while it is held.
struct HeldFigure {
    void (Board::*place)(qint16, qint16);
    double dx;
    double dy;
    int firstCaption;
};

constexpr HeldFigure SquareFigure{&Board::DrawSquarePiece, -20, -100, 0};
constexpr HeldFigure Rect4Figure{&Board::DrawRect4Piece, -20, -80, 2};
constexpr HeldFigure Rect6Figure{&Board::DrawRect6Piece, -20, -60, 4};
// A triangle lifted by any of its slices is shown whole, held near its centre of gravity.
constexpr HeldFigure TriangleFigure{&Board::DrawTrianglePiece, -75, -75, 6};

bool isTriangle(int piece)
{
    return piece >= TriangleFirstSlice && piece < TriangleFirstSlice + TriangleSlices;
}

const HeldFigure* heldFigure(int piece)
{
    if (isTriangle(piece))
        return &TriangleFigure;
    if (piece == Square)
        return &SquareFigure;
    if (piece == Rect4)
        return &Rect4Figure;
    if (piece == Rect6)
        return &Rect6Figure;
    return nullptr;
}

// All hit areas have exclusive bounds: a point on a boundary hits nothing.
bool inside(double value, double low, double high)
{
    return value > low && value < high;
}

int paletteAt(double x)
{
    for (const PaletteColumn& column : PaletteColumns) {
        if (inside(x, column.left, column.right))
            return column.piece;
    }
    return Empty;
}

// The band whose column holds x, or -1.
int bandAt(double x)
{
    for (int band = 0; band < BandCount; ++band) {
        const double left = OpeningX + BandWidth * band;
        if (inside(x, left, left + BandWidth))
            return band;
    }
    return -1;
}

// A figure reaches this far right of and below its reference point.
constexpr double FigureReach = 120;

// A reference point of a held figure. The pointer may leave the board while a piece
// is held; the figure's corners must still fit the 16-bit coordinates.
qint16 figureCoordinate(double value)
{
    return forms::toInt16(std::clamp(value, -32768.0, 32767.0 - FigureReach));
}

} // namespace

void Board::kokuban_MouseDown(int, int, double x, double y)
{
    if (y < PaletteBottom) {
        if (const int piece = paletteAt(x); piece != Empty) {
            DragPiece = piece;
            m_heldFromCard = false;
        }
    }
    if (inside(y, EnvelopeTop, BaseLine)) {
        // Lifting leaves the piece on the card until the release decides.
        if (const int band = bandAt(x); band >= 0 && Band(band) != Empty) {
            DragPiece = Band(band);
            DragFrom = band;
            m_heldFromCard = true;
        }
    }
}

void Board::kokuban_MouseMove(int, int, double x, double y)
{
    const HeldFigure* figure = heldFigure(static_cast<int>(DragPiece));
    if (!figure)
        return;
    (this->*figure->place)(figureCoordinate(x + figure->dx), figureCoordinate(y + figure->dy));
    Label9(figure->firstCaption).setVisible(false);
    Label9(figure->firstCaption + 1).setVisible(false);
    Line1->Refresh();
}

void Board::kokuban_MouseUp(int, int, double x, double y)
{
    if (DragPiece == Empty)
        return;
    showPalette();
    if (y < EnvelopeTop) {
        if (m_heldFromCard)
            clearPiece(static_cast<int>(DragFrom));
        restartWithCard();
    } else if (inside(y, EnvelopeTop, BaseLine)) {
        dropPiece(bandAt(x));
        restartWithCard();
    }
    DragPiece = Empty;
}

// The held piece goes onto an empty band: a square or rectangle into that band, a
// triangle (lifted by any slice) centred on it, refused on the two end bands. Parts of
// other pieces that the triangle covers take the rest of their piece with them, so
// the card holds whole pieces only.
void Board::dropPiece(int band)
{
    if (band < 0 || Band(band) != Empty)
        return;
    const int piece = static_cast<int>(DragPiece);
    if (!isTriangle(piece)) {
        Band(band) = piece;
        return;
    }
    if (band == 0 || band == BandCount - 1)
        return;
    const int first = band - 1;
    for (int slice = 0; slice < TriangleSlices; ++slice)
        clearPiece(first + slice);
    for (int slice = 0; slice < TriangleSlices; ++slice)
        Band(first + slice) = TriangleFirstSlice + slice;
}

// Takes the whole piece that covers `band` off the card.
void Board::clearPiece(int band)
{
    const int piece = static_cast<int>(Band(band));
    if (!isTriangle(piece)) {
        Band(band) = Empty;
        return;
    }
    const int first = band - (piece - TriangleFirstSlice);
    const int last = first + TriangleSlices - 1;
    for (int slice = std::max(first, 0); slice <= std::min(last, BandCount - 1); ++slice)
        Band(slice) = Empty;
}

void Board::restartWithCard()
{
    kokuban->surface().setForeColor(forms::QBColor(DropColour));
    Command2_Click();
    DrawCard(CardHomeX);
}

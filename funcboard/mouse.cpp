#include "board.h"

#include <algorithm>

namespace {

// Piece codes.
constexpr int Empty = 0;
constexpr int Square = 1;
constexpr int Rect4 = 2;
constexpr int Rect6 = 3;
constexpr int TriangleFirstSlice = 4;
constexpr int TriangleSlices = 3;

// A press anywhere above this y within a palette column takes that column's piece.
constexpr double PaletteBottom = 150;

// The card's bands, tested at their places inside the envelope whatever P's position.
constexpr double EnvelopeTop = 180;
constexpr double EnvelopeBottom = 300;
constexpr double EnvelopeLeft = 300;
constexpr double BandWidth = 40;
constexpr int BandCount = 5;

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

// Where the held figure is gripped (the offset of its reference point from the
// mouse) and which two captions it hides while held.
struct Grip {
    double dx;
    double dy;
    int firstCaption;
};

constexpr Grip SquareGrip{-20, -100, 0};
constexpr Grip Rect4Grip{-20, -80, 2};
constexpr Grip Rect6Grip{-20, -60, 4};
constexpr Grip TriangleGrip{-75, -75, 6};

bool isTriangle(int piece)
{
    return piece >= TriangleFirstSlice && piece < TriangleFirstSlice + TriangleSlices;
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
        const double left = EnvelopeLeft + BandWidth * band;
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
    if (inside(y, EnvelopeTop, EnvelopeBottom)) {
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
    if (DragPiece == Empty)
        return;
    const int piece = static_cast<int>(DragPiece);
    if (piece == Square)
        holdFigure(&Board::DrawSquarePiece, x + SquareGrip.dx, y + SquareGrip.dy, SquareGrip.firstCaption);
    else if (piece == Rect4)
        holdFigure(&Board::DrawRect4Piece, x + Rect4Grip.dx, y + Rect4Grip.dy, Rect4Grip.firstCaption);
    else if (piece == Rect6)
        holdFigure(&Board::DrawRect6Piece, x + Rect6Grip.dx, y + Rect6Grip.dy, Rect6Grip.firstCaption);
    else if (isTriangle(piece))
        holdFigure(&Board::DrawTrianglePiece, x + TriangleGrip.dx, y + TriangleGrip.dy,
                   TriangleGrip.firstCaption);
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
    } else if (inside(y, EnvelopeTop, EnvelopeBottom)) {
        dropPiece(bandAt(x));
        restartWithCard();
    }
    DragPiece = Empty;
}

// Moves a palette figure to the reference point (x, y) and hides its two captions.
void Board::holdFigure(void (Board::*draw)(qint16, qint16), double x, double y, int firstCaption)
{
    (this->*draw)(figureCoordinate(x), figureCoordinate(y));
    Label9(firstCaption).setVisible(false);
    Label9(firstCaption + 1).setVisible(false);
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

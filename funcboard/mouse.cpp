#include "window.h"

#include <algorithm>

namespace funcboard {

namespace {

// A press anywhere above this y within a palette column takes that column's piece.
constexpr double PaletteBottom = 150;

// The card's bands are tested at their places inside the envelope whatever P's position.

// The card is repainted with its left edge at the opening after every release.
constexpr std::int16_t CardHomeX = OpeningX;
constexpr int DropColour = 14;

// All hit areas have exclusive bounds: a point on a boundary hits nothing.
bool inside(double value, double low, double high)
{
    return value > low && value < high;
}

int paletteAt(double x)
{
    for (const PieceKind& kind : Board::PieceKinds) {
        if (inside(x, kind.paletteX, kind.paletteX + kind.width()))
            return kind.code;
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
constexpr double FigureReach = PieceBox;

// A reference point of a held figure. The pointer may leave the board while a piece
// is held; the figure's corners must still fit the 16-bit coordinates.
std::int16_t figureCoordinate(double value)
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
    // A piece lifted by any of its slices is shown whole.
    const PieceKind* kind = kindOf(DragPiece);
    if (!kind)
        return;
    placeOutline(*kind, figureCoordinate(x + kind->gripX), figureCoordinate(y + kind->gripY));
    Label9(kind->firstCaption).setVisible(false);
    Label9(kind->firstCaption + 1).setVisible(false);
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

// The held piece goes onto an empty band: a piece of one slice into that band, one of
// several (lifted by any slice) centred on it, refused where it would stick out of the
// card. Parts of other pieces that it covers take the rest of their piece with them, so
// the card holds whole pieces only.
void Board::dropPiece(int band)
{
    const PieceKind* kind = kindOf(DragPiece);
    if (!kind || band < 0 || Band(band) != Empty)
        return;
    const int first = band - kind->slices / 2;
    if (first < 0 || first + kind->slices > BandCount)
        return;
    for (int slice = 0; slice < kind->slices; ++slice)
        clearPiece(first + slice);
    for (int slice = 0; slice < kind->slices; ++slice)
        Band(first + slice) = kind->code + slice;
}

// Takes the whole piece that covers `band` off the card.
void Board::clearPiece(int band)
{
    const PieceKind* kind = kindOf(Band(band));
    if (!kind) {
        Band(band) = Empty;
        return;
    }
    const int first = band - (static_cast<int>(Band(band)) - kind->code);
    const int last = first + kind->slices - 1;
    for (int slice = std::max(first, 0); slice <= std::min(last, BandCount - 1); ++slice)
        Band(slice) = Empty;
}

void Board::restartWithCard()
{
    kokuban->surface().setForeColor(forms::QBColor(DropColour));
    Command2_Click();
    DrawCard(CardHomeX);
}

} // namespace funcboard

#pragma once

#include "forms.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace funcboard {

// A sum in 16-bit integer arithmetic: beyond its range it raises the overflow error.
inline std::int16_t add16(int a, int b)
{
    return forms::toInt16(static_cast<double>(a) + b);
}

// The envelope and the card in kokuban pixels (20 px to the cm): the opening AB at
// x 300 from y 180 down to the base line at 300, the side CD at x 500, and the card's
// five bands, 40 px wide, behind it while the card is fully inside.
constexpr std::int16_t OpeningX = 300;
constexpr std::int16_t EnvelopeTop = 180;
constexpr std::int16_t BaseLine = 300;
constexpr std::int16_t BandWidth = 40;
constexpr int BandCount = 5;
constexpr std::int16_t EnvelopeRight = OpeningX + BandCount * BandWidth;
constexpr double PixelsPerCm = 20;

// P, the card's left edge, from χ = 0 at the opening to χ = 10 cm, in steps of 0.5 cm.
constexpr double StartX = OpeningX;
constexpr double EndX = StartX - 10 * PixelsPerCm;
constexpr double StepPixels = PixelsPerCm / 2;

// The χ bar Line5(4) lies at this y while it is parked below the board; the reset parks
// it from x 310.
constexpr double ParkedBarY = 800;
constexpr double ParkedBarStartX = 310;

// The graph pen's origin in gamen pixels: χ = 0, y = 0.
constexpr double GraphOriginX = 35;
constexpr std::int16_t GraphOriginY = 480;

// The back colour of the table and the graph, in which a drawing is painted out again.
constexpr forms::Colour PanelYellow = forms::RGB(255, 255, 192);

// The window's outer sizes in twips: at start-up, and with the graph and the table shown.
constexpr double StartWidth = 9700;
constexpr double StartHeight = 8800;
constexpr double WidthWithGraph = 15700;
constexpr double HeightWithTable = 10800;

// Piece codes of Band and DragPiece. A triangle fills three neighbouring bands with
// its first, second and third slice.
constexpr int Empty = 0;
constexpr int Square = 1;
constexpr int Rect4 = 2;
constexpr int Rect6 = 3;
constexpr int TriangleFirstSlice = 4;

class Board;

// Every piece fits a box of the envelope's height; its outline is given from the box's
// top-left corner, so a piece on the card has its box at (x, EnvelopeTop).
constexpr std::int16_t PieceBox = BaseLine - EnvelopeTop;

// One line of a piece's outline, as offsets from the top-left corner of its box.
struct Segment {
    std::int16_t x1, y1, x2, y2;
};

// The outlines of the kinds of piece.
inline constexpr Segment SquareOutline[] = {{0, 80, 40, 80}, {40, 80, 40, 120}, {40, 120, 0, 120}, {0, 120, 0, 80}};
inline constexpr Segment Rect4Outline[] = {{0, 40, 40, 40}, {40, 40, 40, 120}, {40, 120, 0, 120}, {0, 120, 0, 40}};
inline constexpr Segment Rect6Outline[] = {{0, 0, 40, 0}, {40, 0, 40, 120}, {40, 120, 0, 120}, {0, 120, 0, 0}};
inline constexpr Segment TriangleOutline[] = {{0, 120, 120, 120}, {120, 120, 120, 0}, {120, 0, 0, 120}};

// Where a fill of a painted piece starts: x from the piece's left edge, and y.
struct Seed {
    std::int16_t dx;
    std::int16_t y;
};

// One kind of piece: everything by which the kinds differ. The card, the palette, the held
// figure, the step gain and the palette's set-out all read it from PieceKinds below.
struct PieceKind {
    // Its code in Band and DragPiece; a piece of several slices fills its bands with this
    // code and the next ones.
    int code;
    int slices;
    // The outline, as the palette and the held figure show it (with the control array of
    // lines that draws it there) and as the card paints it at (x, EnvelopeTop).
    forms::ControlArray<forms::LineControl> Board::*lines;
    std::span<const Segment> outline;
    // The palette place of the outline's reference point; a press in its column takes it.
    std::int16_t paletteX;
    // Where a held piece is gripped: the offset of its reference point from the mouse.
    double gripX;
    double gripY;
    // Its two captions, Label9(firstCaption) and the next, hidden while the piece is held,
    // and their texts and places in twips.
    int firstCaption;
    const char16_t* captions[2];
    double captionPlaces[2][2];
    // The fills of the painted piece: white from `outsideSeed` while any of it is out, grey
    // from `straddleSeed` while it lies across the opening, from `insideSeed` once inside.
    Seed outsideSeed;
    Seed straddleSeed;
    Seed insideSeed;
    // Its height in cm at the right end; a tapered piece grows from nothing at its left end.
    // Each half-centimetre step pulls out a strip of it: that strip's area is the step's gain.
    double height;
    bool tapered;

    constexpr int width() const { return slices * BandWidth; }
};

// The one window of funcboard: the blackboard with the envelope and the card, the
// palette of pieces, the stepping buttons, the value table and the graph.
//
// The class is defined across one source file per role:
//   window.cpp        the window and its controls, start-up, reset, quitting
//   figure.cpp        grid, palette outlines, card painting, the three figure boxes
//   stepping.cpp      forward and back step, restart, automatic run and its wait
//   mouse.cpp         press, move and release on the board
//   panels.cpp        value table and graph
//
// Controls and module state are private; the tests read them back through BoardProbe.
// The controls are owned by Form1 and its picture boxes and set once by the constructor.
class Board {
public:
    Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    forms::Form& form() { return Form1; }

    // The kinds of piece, in the order of the palette from left to right.
    static const std::array<PieceKind, 4> PieceKinds;
    // The kind a code of Band or DragPiece belongs to (any slice of it); null for Empty.
    static const PieceKind* kindOf(double code);

    // Start-up, reset and quitting.
    void Form_Load();
    void ResetBoard();
    void Command1_Click();
    void end_Click();
    // Presenter keys: Page Down and the right arrow step forward, Page Up and the left
    // arrow back, while the button of the step is enabled; during a run the arrows and
    // the page keys do nothing. Returns whether it used the key.
    bool Form_KeyDown(int KeyCode, int Shift);

    // The figure on the board.
    void DrawGrid();
    void DrawSquarePiece(std::int16_t x, std::int16_t y);
    void DrawRect4Piece(std::int16_t x, std::int16_t y);
    void DrawRect6Piece(std::int16_t x, std::int16_t y);
    void DrawTrianglePiece(std::int16_t x, std::int16_t y);
    void DrawCard(std::int16_t P);
    void PaintSquare(std::int16_t x);
    void PaintRect4(std::int16_t x);
    void PaintRect6(std::int16_t x);
    void PaintTriangle(std::int16_t x);
    void Check1_Click();
    void Check4_Click();
    void Check5_Click();

    // The value table and the graph.
    void PrintTableColumn(std::int16_t mode);
    void Check3_Click();
    void DrawGraphAxes(std::int16_t mode);
    void PlotGraphStep(std::int16_t mode);
    void Check2_Click();

    // Stepping and the automatic run.
    void susumu_Click();
    void modoru_Click();
    void Command2_Click();
    void jidou_Click();
    void tomeru_Click();
    void Wait(std::int32_t milliseconds);

    // Dragging on the board.
    void kokuban_MouseDown(int button, int shift, double x, double y);
    void kokuban_MouseMove(int button, int shift, double x, double y);
    void kokuban_MouseUp(int button, int shift, double x, double y);

private:
    // Stepping (stepping.cpp).
    std::int32_t speedPause() const;
    void cutPause();
    void placePoint();
    void placeChiBar();
    void placeChiLabel(double rightEnd, bool visible);
    // The automatic run: one loop, in the jidou click that started it, whatever runs are
    // started inside its pauses; set while that loop is under way.
    bool m_runUnderWay = false;
    // A stop or a new run has ended the pause under way.
    bool m_pauseCut = false;

    // Dragging (mouse.cpp).
    void dropPiece(int band);
    void clearPiece(int band);
    void restartWithCard();
    // Whether the held piece was lifted off the card rather than taken from the palette.
    bool m_heldFromCard = false;

    // The probe of the tests and benchmarks reads the controls and the state back.
    friend class BoardProbe;

    // The window.
    forms::Form Form1;

    // Controls on the window.
    // The title 関数の利用.
    forms::Label* Label6 = nullptr;
    // 初期画面: back to the initial screen, an empty card.
    forms::CommandButton* Command1 = nullptr;
    // 方眼: the 1 cm grid over the board.
    forms::CheckBox* Check1 = nullptr;
    // 終了: ends the program.
    forms::CommandButton* end = nullptr;
    // The blackboard: the envelope, the card, the palette and the distance read-out.
    forms::PictureBox* kokuban = nullptr;
    // 自動: pulls the card out step by step at the chosen speed.
    forms::CommandButton* jidou = nullptr;
    // ストップ: stops the automatic run.
    forms::CommandButton* tomeru = nullptr;
    // The caption 速度 of the speed box.
    forms::Label* Label3 = nullptr;
    // The speed of the automatic run; the pause after each step is 5 ms a unit.
    forms::ComboBox* Combo1 = nullptr;
    // 出す: one step forward, P 0.5 cm to the left.
    forms::CommandButton* susumu = nullptr;
    // 戻す: one step back.
    forms::CommandButton* modoru = nullptr;
    // 最初に: P back to the start, the card kept, the table and the graph afresh.
    forms::CommandButton* Command2 = nullptr;
    // 表: shows the value table (the window grows downwards).
    forms::CheckBox* Check3 = nullptr;
    // グラフ: shows the graph (the window grows to the right).
    forms::CheckBox* Check2 = nullptr;
    // 封筒をかくす: covers the envelope and the card.
    forms::CheckBox* Check5 = nullptr;
    // The cover over the lower board, shown while Check5 is ticked.
    forms::PictureBox* Picture1 = nullptr;
    // The value table of χ and y.
    forms::PictureBox* hyo = nullptr;
    // The graph of y against χ.
    forms::PictureBox* gamen = nullptr;
    // The credit line.
    forms::Label* Label8 = nullptr;

    // Controls inside kokuban.
    // The dark band behind the palette strip.
    forms::LineControl* Line1 = nullptr;
    // The envelope: (0) the base line, (1) to (3) the sides CD, DA and AB, (4) the red χ
    // bar from B to P, (5) to (7) the flap left of AB.
    forms::ControlArray<forms::LineControl> Line5;
    // The outline of the palette's square, which follows the mouse while it is held.
    forms::ControlArray<forms::LineControl> Line6;
    // The outline of the palette's rectangle 2 x 4.
    forms::ControlArray<forms::LineControl> Line7;
    // The outline of the palette's triangle.
    forms::ControlArray<forms::LineControl> Line8;
    // The outline of the palette's rectangle 2 x 6.
    forms::ControlArray<forms::LineControl> Line9;
    // The figure's captions: (0) to (3) the corners A, B, C, D, (4) and (5) the sides
    // 10 cm and 6 cm, (6) the χ label under the bar, (8) P's name.
    forms::ControlArray<forms::Label> Label4;
    // The palette pieces' size captions, two a piece in the order of the palette.
    forms::ControlArray<forms::Label> Label9;
    // The red dot at P.
    forms::Shape* Shape1 = nullptr;
    // The read-out's caption 点Ｐが動いた距離χ.
    forms::Label* Label1 = nullptr;
    // The read-out caption's red underline; element 1 of the control array Line4, its
    // only element.
    forms::LineControl* Line4 = nullptr;
    // Shows or parks the χ bar.
    forms::CheckBox* Check4 = nullptr;
    // The distance χ in cm, as the steps write it; the table and the graph read it back.
    forms::TextBox* Text1 = nullptr;
    // The read-out's unit, cm.
    forms::Label* Label2 = nullptr;

    // Controls inside hyo.
    // The heading χ of the top row.
    forms::Label* Label5 = nullptr;
    // The heading ｙ of the bottom row.
    forms::Label* Label7 = nullptr;
    // The vertical rule after the headings.
    forms::LineControl* Line2 = nullptr;
    // The rule between the two rows.
    forms::LineControl* Line3 = nullptr;

    // Module state, in kokuban pixels unless said otherwise.
    // The envelope's corners: A top left, B bottom left (AB is the opening; BY is also the
    // y of P, its label, the dot and the χ bar), C bottom right, D top right.
    double AX = 0;
    double AY = 0;
    double BX = 0;
    double BY = 0;
    double CX = 0;
    double CY = 0;
    double DX = 0;
    std::int16_t DY = 0;
    // P, the card's left edge: 300 at χ = 0, 100 at χ = 10 cm.
    double PX = 0;
    // The y of the base line's left end.
    double BaseY = 0;
    // The graph pen's last point, in gamen pixels.
    double GraphX = 0;
    std::int16_t GraphY = 0;
    // The code of the piece the mouse holds, 0 for none.
    double DragPiece = 0;
    // The piece code in each 2 cm band of the card, band 0 next to the opening: 0 empty,
    // 1 square, 2 and 3 rectangles 2 x 4 and 2 x 6, 4, 5, 6 the triangle's three slices.
    forms::CheckedArray<double, 0, 4> Band;
    // The band the held piece was lifted from.
    double DragFrom = 0;
    // The code of the band in which the latest forward step ended.
    std::int16_t StepKind = 0;
    // The running y total of the table, and of the graph pen.
    double TableSum = 0;
    double GraphSum = 0;
    // The area gained in each half-centimetre step, index 2 χ.
    forms::CheckedArray<float, 0, 21> StepGain;
    // 1 asks the automatic run to stop.
    std::int16_t StopFlag = 0;

    // Building the window (window.cpp).
    void createFormControls();
    void createBoardControls();
    void createTableControls();
    void connectHandlers();
    void placeFigureControls();
    void showPalette();

    // The figure (figure.cpp).
    void placeOutline(const PieceKind& kind, std::int16_t x, std::int16_t y);
    void paintPiece(const PieceKind& kind, std::int16_t x);
    void fillAt(forms::Colour fillColour, int x, int y);

    // The panels (panels.cpp).
    double shownChi() const;
    void printTableColumnAt(double chi, std::int16_t mode);
    void drawWholeGraphPath();
};

// clang-format off
inline constexpr std::array<PieceKind, 4> Board::PieceKinds = {{
    {.code = Square, .slices = 1, .lines = &Board::Line6, .outline = SquareOutline, .paletteX = 300,
        .gripX = -20, .gripY = -100, .firstCaption = 0, .captions = {u"2cm", u"2cm"},
        .captionPlaces = {{4680, 1680}, {4529, 1440}}, .outsideSeed = {5, 298}, .straddleSeed = {35, 298},
        .insideSeed = {35, 298}, .height = 2, .tapered = false},
    {.code = Rect4, .slices = 1, .lines = &Board::Line7, .outline = Rect4Outline, .paletteX = 350,
        .gripX = -20, .gripY = -80, .firstCaption = 2, .captions = {u"2cm", u"4cm"},
        .captionPlaces = {{5400, 1680}, {5293, 1080}}, .outsideSeed = {5, 268}, .straddleSeed = {35, 268},
        .insideSeed = {35, 268}, .height = 4, .tapered = false},
    {.code = Rect6, .slices = 1, .lines = &Board::Line9, .outline = Rect6Outline, .paletteX = 400,
        .gripX = -20, .gripY = -60, .firstCaption = 4, .captions = {u"2cm", u"6cm"},
        .captionPlaces = {{6120, 1680}, {6057, 720}}, .outsideSeed = {5, 268}, .straddleSeed = {35, 268},
        .insideSeed = {35, 268}, .height = 6, .tapered = false},
    // Lifted by any of its slices, the triangle is held whole, near its centre of gravity.
    {.code = TriangleFirstSlice, .slices = 3, .lines = &Board::Line8, .outline = TriangleOutline, .paletteX = 450,
        .gripX = -75, .gripY = -75, .firstCaption = 6, .captions = {u"6cm", u"6cm"},
        .captionPlaces = {{7680, 1680}, {8592, 840}}, .outsideSeed = {5, 298}, .straddleSeed = {115, 268},
        .insideSeed = {85, 268}, .height = 6, .tapered = true},
}};
// clang-format on

// Each outline spans its piece's width and height, from the bottom of its box.
constexpr bool outlineFitsItsPiece(const PieceKind& kind)
{
    int left = PieceBox, right = 0, top = PieceBox, bottom = 0;
    for (const Segment& s : kind.outline) {
        left = std::min({left, int(s.x1), int(s.x2)});
        right = std::max({right, int(s.x1), int(s.x2)});
        top = std::min({top, int(s.y1), int(s.y2)});
        bottom = std::max({bottom, int(s.y1), int(s.y2)});
    }
    return left == 0 && right == kind.width() && bottom == PieceBox && PieceBox - top == kind.height * PixelsPerCm;
}

static_assert(std::all_of(Board::PieceKinds.begin(), Board::PieceKinds.end(), outlineFitsItsPiece));

} // namespace funcboard

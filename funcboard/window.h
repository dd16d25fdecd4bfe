#pragma once

#include "forms.h"

// A sum in 16-bit integer arithmetic: beyond its range it raises the overflow error.
inline qint16 add16(int a, int b)
{
    return forms::toInt16(static_cast<double>(a) + b);
}

// The envelope and the card in kokuban pixels (20 px to the cm): the opening AB at
// x 300 from y 180 down to the base line at 300, and the card's five bands, 40 px
// wide, behind it while the card is fully inside.
constexpr qint16 OpeningX = 300;
constexpr qint16 EnvelopeTop = 180;
constexpr qint16 BaseLine = 300;
constexpr qint16 BandWidth = 40;
constexpr int BandCount = 5;

// Piece codes of Band and DragPiece. A triangle fills three neighbouring bands with
// its first, second and third slice.
constexpr int Empty = 0;
constexpr int Square = 1;
constexpr int Rect4 = 2;
constexpr int Rect6 = 3;
constexpr int TriangleFirstSlice = 4;
constexpr int TriangleLastSlice = 6;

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
// Controls and module state are public so that tests can read them back; the
// controls are owned by Form1 (Qt parent-child) and set once by the constructor.
class Board {
public:
    Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    forms::Form& form() { return Form1; }

    // Start-up, reset and quitting.
    void Form_Load();
    void ResetBoard();
    void Command1_Click();
    void end_Click();

    // The figure on the board.
    void DrawGrid();
    void DrawSquarePiece(qint16 x, qint16 y);
    void DrawRect4Piece(qint16 x, qint16 y);
    void DrawRect6Piece(qint16 x, qint16 y);
    void DrawTrianglePiece(qint16 x, qint16 y);
    void DrawCard(qint16 P);
    void PaintSquare(qint16 x);
    void PaintRect4(qint16 x);
    void PaintRect6(qint16 x);
    void PaintTriangle(qint16 x);
    void Check1_Click();
    void Check4_Click();
    void Check5_Click();

    // The value table and the graph.
    void PrintTableColumn(qint16 mode);
    void Check3_Click();
    void DrawGraphAxes(qint16 mode);
    void PlotGraphStep(qint16 mode);
    void Check2_Click();

    // Stepping and the automatic run.
    void susumu_Click();
    void modoru_Click();
    void Command2_Click();
    void jidou_Click();
    void tomeru_Click();
    void Wait(qint32 milliseconds);

    // Dragging on the board.
    void kokuban_MouseDown(int button, int shift, double x, double y);
    void kokuban_MouseMove(int button, int shift, double x, double y);
    void kokuban_MouseUp(int button, int shift, double x, double y);

private:
    // Stepping (stepping.cpp).
    qint32 speedPause() const;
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

public:
    // The window.
    forms::Form Form1;

    // Controls on the window.
    forms::Label* Label6 = nullptr;
    forms::CommandButton* Command1 = nullptr;
    forms::CheckBox* Check1 = nullptr;
    forms::CommandButton* end = nullptr;
    forms::PictureBox* kokuban = nullptr;
    forms::CommandButton* jidou = nullptr;
    forms::CommandButton* tomeru = nullptr;
    forms::Label* Label3 = nullptr;
    forms::ComboBox* Combo1 = nullptr;
    forms::CommandButton* susumu = nullptr;
    forms::CommandButton* modoru = nullptr;
    forms::CommandButton* Command2 = nullptr;
    forms::CheckBox* Check3 = nullptr;
    forms::CheckBox* Check2 = nullptr;
    forms::CheckBox* Check5 = nullptr;
    forms::PictureBox* Picture1 = nullptr;
    forms::PictureBox* hyo = nullptr;
    forms::PictureBox* gamen = nullptr;
    forms::Label* Label8 = nullptr;

    // Controls inside kokuban.
    forms::LineControl* Line1 = nullptr;
    forms::ControlArray<forms::LineControl> Line5;
    forms::ControlArray<forms::LineControl> Line6;
    forms::ControlArray<forms::LineControl> Line7;
    forms::ControlArray<forms::LineControl> Line8;
    forms::ControlArray<forms::LineControl> Line9;
    forms::ControlArray<forms::Label> Label4;
    forms::ControlArray<forms::Label> Label9;
    forms::Shape* Shape1 = nullptr;
    forms::Label* Label1 = nullptr;
    // Element 1 of the control array Line4, its only element.
    forms::LineControl* Line4 = nullptr;
    forms::CheckBox* Check4 = nullptr;
    forms::TextBox* Text1 = nullptr;
    forms::Label* Label2 = nullptr;

    // Controls inside hyo.
    forms::Label* Label5 = nullptr;
    forms::Label* Label7 = nullptr;
    forms::LineControl* Line2 = nullptr;
    forms::LineControl* Line3 = nullptr;

    // Module state. Corners of the envelope, P and the base line in kokuban pixels.
    double AX = 0;
    double AY = 0;
    double BX = 0;
    double BY = 0;
    double CX = 0;
    double CY = 0;
    double DX = 0;
    qint16 DY = 0;
    double PX = 0;
    double BaseY = 0;
    // The graph pen's last point in gamen pixels.
    double GraphX = 0;
    qint16 GraphY = 0;
    // Piece codes: 0 empty, 1 square, 2 and 3 rectangles 2 x 4 and 2 x 6, 4, 5, 6 the
    // three 2 cm slices of the triangle.
    double DragPiece = 0;
    forms::CheckedArray<double, 0, 4> Band;
    double DragFrom = 0;
    qint16 StepKind = 0;
    // Running y totals of the table and of the graph pen.
    double TableSum = 0;
    double GraphSum = 0;
    // Area gained in each half-centimetre step, index 2 * chi.
    forms::CheckedArray<float, 0, 21> StepGain;
    qint16 StopFlag = 0;

private:
    // Building the window (window.cpp).
    void createFormControls();
    void createBoardControls();
    void createTableControls();
    void connectHandlers();
    void placeFigureControls();
    void showPalette();

    // The figure (figure.cpp).
    void paintBar(qint16 x, qint16 top, qint16 seedY);
    void fillAt(forms::Colour fillColour, int x, int y);

    // The panels (panels.cpp).
    double shownChi() const;
    void printTableColumnAt(double chi, qint16 mode);
    void drawWholeGraphPath();
};

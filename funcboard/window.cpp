/*
 * Builds the board's window, wires its controls to the handlers and puts the exercise into its
 * starting state. The constructor makes the controls container by container and connects the
 * handlers last. When the form loads, Form_Load switches to pixel scales and calls ResetBoard,
 * which Command1 also uses to start over. ResetBoard sets the corner coordinates and PX before it
 * places or plots what depends on them. The presenter keys end in the same step handlers as the
 * buttons.
 */
#include "window.h"

namespace funcboard {

// The window and its controls, start-up, reset, the presenter keys and quitting.

namespace {

using forms::Font;
using forms::RGB;
using forms::TwipsRect;

const std::u16string LayoutFace = u"ＭＳ Ｐゴシック";

// Colours of the layout.
constexpr forms::Colour FormGreen = RGB(192, 255, 192);
// Label1 and Label2 are opaque in this colour and blend into kokuban only as long as both use it.
// The check boxes and Label3 take it as their text colour.
constexpr forms::Colour BoardGreen = RGB(0, 128, 0);
constexpr forms::Colour TrayGreen = RGB(0, 64, 0);
constexpr forms::Colour White = RGB(255, 255, 255);
constexpr forms::Colour Red = RGB(255, 0, 0);
constexpr forms::Colour Yellow = RGB(255, 255, 0);

// The top of the palette outlines' boxes.
constexpr std::int16_t PaletteTop = 5;

// A speed longer than any number's text is no speed a pupil means; the bound keeps a
// flood of keys from making each keystroke lay out an ever longer text.
constexpr int SpeedMaxLength = 64;

// Up and Down count too, although they make no step, because Form_KeyDown uses this test to
// swallow keys that could move the focus during a run.
bool isArrowOrPageKey(int key)
{
    switch (key) {
    case forms::KeyLeft:
    case forms::KeyRight:
    case forms::KeyUp:
    case forms::KeyDown:
    case forms::KeyPageUp:
    case forms::KeyPageDown:
        return true;
    default:
        return false;
    }
}

Font layoutFont(double points, bool bold = false)
{
    return Font{LayoutFace, points, bold};
}

// A place given in pixels of the container, as the layout's twips.
TwipsRect pixelPlace(double left, double top, double width, double height)
{
    return TwipsRect{
        core::pixelsToTwips(left), core::pixelsToTwips(top), core::pixelsToTwips(width), core::pixelsToTwips(height)};
}

// The end points are converted from pixels to twips; the width is passed on unconverted.
forms::LineControl& addPixelLine(
    forms::Container& container, double x1, double y1, double x2, double y2, forms::Colour colour, int width)
{
    auto& line = container.addLine(
        core::pixelsToTwips(x1), core::pixelsToTwips(y1), core::pixelsToTwips(x2), core::pixelsToTwips(y2));
    line.setBorderColor(colour);
    line.setBorderWidth(width);
    return line;
}

forms::Label& addOpaqueLabel(forms::Container& container, const TwipsRect& place, const std::u16string& caption,
    forms::Colour fore, forms::Colour back, const Font& font)
{
    auto& label = container.addLabel(place, caption);
    label.setForeColor(fore);
    label.setBackColor(back);
    label.setBackStyle(forms::BackOpaque);
    label.setFont(font);
    return label;
}

forms::Label& addBoardLabel(forms::Container& board, const TwipsRect& place, const std::u16string& caption,
    forms::Colour fore, const Font& font)
{
    auto& label = board.addLabel(place, caption);
    label.setForeColor(fore);
    label.setFont(font);
    return label;
}

forms::CommandButton& addButton(
    forms::Container& form, const TwipsRect& place, const std::u16string& caption, forms::Colour back)
{
    auto& button = form.addCommandButton(place, caption);
    button.setBackColor(back);
    return button;
}

// The check boxes on the window: green text on the window's colour.
forms::CheckBox& addFormCheckBox(forms::Container& form, const TwipsRect& place, const std::u16string& caption)
{
    auto& box = form.addCheckBox(place, caption);
    box.setForeColor(BoardGreen);
    box.setBackColor(FormGreen);
    box.setLayoutFont(layoutFont(18));
    return box;
}

} // namespace

// The order matters: createFormControls makes kokuban and hyo, which the next two calls fill, and
// connectHandlers needs controls of the form and of the board, Check4 among them.
Board::Board()
{
    createFormControls();
    createBoardControls();
    createTableControls();
    connectHandlers();
}

void Board::createFormControls()
{
    Form1.setCaption(u"４.関数  (by Tovaki)");
    // The panels show by their boxes only, never by a hand on the window's edge.
    Form1.setResizable(false);
    Form1.setBackColor(FormGreen);
    Form1.setWidth(StartWidth);
    Form1.setHeight(StartHeight);

    Label6 = &addOpaqueLabel(Form1, {240, 240, 2400, 495}, u"関数の利用", White, RGB(0, 0, 255), layoutFont(24));

    Command1 = &addButton(Form1, {3240, 240, 1215, 495}, u"初期画面", RGB(255, 255, 192));
    Command1->setLayoutFont(layoutFont(12, true));

    Check1 = &addFormCheckBox(Form1, {5640, 360, 1215, 390}, u"方眼");

    end = &addButton(Form1, {8040, 240, 1215, 495}, u"終了", RGB(192, 192, 255));
    end->setLayoutFont(layoutFont(12, true));

    kokuban = &Form1.addPictureBox({240, 960, 9015, 6135});
    kokuban->setBackColor(BoardGreen);
    kokuban->surface().setAutoRedraw(true);
    kokuban->surface().setForeColor(White);

    jidou = &addButton(Form1, {240, 7320, 1695, 735}, u"自    動", RGB(0, 255, 0));
    jidou->setLayoutFont(layoutFont(15.75, true));

    tomeru = &addButton(Form1, {2160, 7560, 975, 495}, u"ストップ", RGB(128, 255, 128));
    tomeru->setLayoutFont(layoutFont(12));

    Label3 = &addOpaqueLabel(Form1, {3360, 7320, 570, 285}, u"速度", BoardGreen, FormGreen, layoutFont(14.25));

    Combo1 = &Form1.addComboBox({3360, 7680, 735, 315});
    Combo1->setLayoutFont(layoutFont(9.75));
    Combo1->setMaxLength(SpeedMaxLength);
    for (const char16_t* item : {u" 0", u"10", u"20", u"50", u"100", u"200"})
        Combo1->AddItem(item);
    // speedPause multiplies this number by 5, so the starting text gives a pause of 250
    // milliseconds after each step of a run.
    Combo1->setText(u"50");

    susumu = &addButton(Form1, {4560, 7320, 975, 735}, u"出す", RGB(255, 255, 0));
    susumu->setLayoutFont(layoutFont(12, true));

    modoru = &addButton(Form1, {5640, 7320, 975, 735}, u"戻す", RGB(0, 255, 255));
    modoru->setLayoutFont(layoutFont(12, true));

    Command2 = &addButton(Form1, {6720, 7560, 855, 495}, u"最初に", RGB(255, 192, 128));

    Check3 = &addFormCheckBox(Form1, {7800, 7200, 735, 390}, u"表");
    Check2 = &addFormCheckBox(Form1, {7800, 7680, 1335, 390}, u"グラフ");
    Check5 = &addFormCheckBox(Form1, {9720, 8160, 2415, 495}, u"封筒をかくす");

    // Neither hyo nor gamen is ever hidden here: Check3_Click and Check2_Click bring them into
    // view by changing the form's height and width.
    hyo = &Form1.addPictureBox({120, 8400, 9135, 1695});
    hyo->setScaleMode(forms::ScalePixels);
    hyo->setBackColor(PanelYellow);
    hyo->surface().setAutoRedraw(false);
    hyo->setDefaultFont(layoutFont(14.25, true));

    gamen = &Form1.addPictureBox({9480, 240, 5895, 7695});
    gamen->setScaleMode(forms::ScalePixels);
    gamen->setBackColor(PanelYellow);
    gamen->surface().setAutoRedraw(true);

    Label8 = &addOpaqueLabel(
        Form1, {13680, 9960, 1695, 180}, u"Selvan 学習ソフト", RGB(0, 192, 0), FormGreen, Form1.defaultFont());

    // The cover lies above every other control, the board included.
    Picture1 = &Form1.addPictureBox({120, 3120, 9255, 3855});
    Picture1->setBackColor(FormGreen);
    Picture1->raise();
}

// Figure parts start at 0, 0 because placeFigureControls and showPalette place them later. The
// order of creation must be kept: it decides which control lies above which, and which index a
// part gets in Line5, Label4 and Label9.
void Board::createBoardControls()
{
    forms::PictureBox& board = *kokuban;

    // Bottom of the stacking order: the envelope, the read-out and the figure labels.
    for (int i = 0; i <= 7; ++i) {
        const bool bar = i == 4;
        Line5.append(&addPixelLine(board, 0, 0, 0, 0, bar ? Red : White, bar ? 5 : 3));
    }

    const Font corner = layoutFont(24);
    const Font side = layoutFont(18);
    // The handlers address these labels by number: 0 to 3 are the corner letters, 4 and 5 the side
    // lengths, 6 the χ caption moved by placeChiLabel, and 8 the letter that follows P. An
    // insertion would shift the later ones.
    Label4.append(&addBoardLabel(board, pixelPlace(0, 0, 20, 33), u"A", White, corner));
    Label4.append(&addBoardLabel(board, pixelPlace(0, 0, 20, 33), u"B", White, corner));
    Label4.append(&addBoardLabel(board, pixelPlace(0, 0, 21, 33), u"C", White, corner));
    Label4.append(&addBoardLabel(board, pixelPlace(0, 0, 24, 33), u"Ｄ", White, corner));
    Label4.append(&addBoardLabel(board, pixelPlace(0, 0, 62, 24), u"１０cm", White, side));
    Label4.append(&addBoardLabel(board, pixelPlace(0, 0, 46, 24), u"６cm", White, side));
    Label4.append(&addBoardLabel(board, pixelPlace(0, 0, 54, 24), u"χcm", RGB(255, 128, 128), side));
    // The layout has no element 7; an empty hidden label keeps the indices.
    auto& unused = board.addLabel(TwipsRect{}, {});
    unused.setVisible(false);
    Label4.append(&unused);
    Label4.append(&addBoardLabel(board, pixelPlace(0, 0, 23, 33), u"Ｐ", White, corner));

    Label1 = &addOpaqueLabel(board, pixelPlace(24, 360, 206, 24), u"点Ｐが動いた距離χ", White, BoardGreen, side);
    Line4 = &addPixelLine(board, 24, 392, 232, 392, Red, 3);
    Label2 = &addOpaqueLabel(board, pixelPlace(336, 368, 28, 21), u"cm", White, BoardGreen, layoutFont(15.75, true));

    // The palette tray and the outlines, with the χ bar between the rectangles and the dot.
    Line1 = &addPixelLine(board, 0, 64, 600, 64, TrayGreen, 150);
    // The triangle's outline lies above the dot, the others below the χ bar.
    const auto addOutline = [&](const PieceKind& kind) {
        // kind.lines points to the Board member that collects this kind's lines, so one lambda
        // serves every shape, with as many lines as its outline has entries.
        for (std::size_t i = 0; i < kind.outline.size(); ++i)
            (this->*kind.lines).append(&addPixelLine(board, 0, 0, 0, 0, Yellow, 2));
    };
    addOutline(PieceKinds[0]);
    addOutline(PieceKinds[1]);
    addOutline(PieceKinds[2]);
    // Lifts the bar above the three outlines just made. The dot is created after this and so still
    // covers the bar's end.
    Line5(4).ZOrder(0);

    Shape1 = &board.addShape(pixelPlace(0, 0, 10, 8), forms::ShapeCircle);
    Shape1->setFillColor(Red);
    Shape1->setFillStyle(forms::FillSolid);
    Shape1->setBorderColor(Red);

    addOutline(PieceKinds[3]);

    // The captions, two a piece, in the order of the pieces.
    const double captionWidth = core::pixelsToTwips(21);
    const double captionHeight = core::pixelsToTwips(12);
    // The indices must agree with firstCaption in PieceKinds: showPalette and kokuban_MouseMove
    // reach a piece's captions as firstCaption and firstCaption + 1.
    for (const PieceKind& kind : PieceKinds) {
        for (int i = 0; i < 2; ++i) {
            // captionPlaces goes in unconverted, so its numbers are twips already, unlike the
            // caption size above, which is given in pixels.
            auto& label = board.addLabel(
                {kind.captionPlaces[i][0], kind.captionPlaces[i][1], captionWidth, captionHeight}, kind.captions[i]);
            label.setForeColor(White);
            Label9.append(&label);
        }
    }

    // The read-out's windowed controls, Text1 on top.
    Check4 = &board.addCheckBox(pixelPlace(240, 368, 17, 17), u"Check4");
    Check4->setBackColor(RGB(128, 128, 0));
    // Ticked from the start, so that the χ bar follows the first steps.
    Check4->setValue(1);

    // Empty only until ResetBoard writes the first χ, which it does before anything reads the text
    // back.
    Text1 = &board.addTextBox(pixelPlace(264, 360, 65, 33), {});
    Text1->setTextAlignment(forms::AlignCenter);
    Text1->setLayoutFont(layoutFont(18));
    // The table and the graph read χ back from this text, so only the steps write it.
    Text1->setReadOnly(true);
}

// Places here are twips, although hyo is drawn on in pixels. The headings and rules are controls,
// not drawings, so they need no repainting after the Cls calls that wipe the printed numbers.
void Board::createTableControls()
{
    const Font heading = layoutFont(24, true);
    Label5 = &addOpaqueLabel(*hyo, {0, 240, 495, 495}, u"χ", 0, PanelYellow, heading);
    Label7 = &addOpaqueLabel(*hyo, {120, 960, 255, 495}, u"ｙ", 0, PanelYellow, heading);
    Line2 = &hyo->addLine(480, 120, 480, 1560);
    Line2->setBorderWidth(3);
    Line3 = &hyo->addLine(120, 840, 9000, 840);
    Line3->setBorderWidth(3);
}

// Returns true when the key is used up here and false when it should take its normal course.
bool Board::Form_KeyDown(int KeyCode, int Shift)
{
    // While a run lasts, no arrow or page key moves the focus off ストップ (a button's
    // arrow keys move it along the tab order): Space and Return then stop the run, and
    // never reach 終了 or blank the speed box.
    if (m_runUnderWay)
        return isArrowOrPageKey(KeyCode);
    if (Shift != 0)
        return false;
    // The key obeys the same enabled state as the button. At the last position susumu_Click only
    // puts PX back to EndX, and the key still counts as used.
    if ((KeyCode == forms::KeyPageDown || KeyCode == forms::KeyRight) && susumu->Enabled()) {
        susumu_Click();
        return true;
    }
    if ((KeyCode == forms::KeyPageUp || KeyCode == forms::KeyLeft) && modoru->Enabled()) {
        modoru_Click();
        return true;
    }
    return false;
}

// Each lambda holds this, so the Board must stay alive and at the same address while its controls
// can raise events.
void Board::connectHandlers()
{
    Form1.onLoad = [this] { Form_Load(); };
    Form1.onKeyDown = [this](int key, int shift) { return Form_KeyDown(key, shift); };

    Command1->onClick = [this] { Command1_Click(); };
    end->onClick = [this] { end_Click(); };
    Check1->onClick = [this] { Check1_Click(); };
    Check2->onClick = [this] { Check2_Click(); };
    Check3->onClick = [this] { Check3_Click(); };
    Check4->onClick = [this] { Check4_Click(); };
    Check5->onClick = [this] { Check5_Click(); };

    susumu->onClick = [this] { susumu_Click(); };
    modoru->onClick = [this] { modoru_Click(); };
    Command2->onClick = [this] { Command2_Click(); };
    jidou->onClick = [this] { jidou_Click(); };
    tomeru->onClick = [this] { tomeru_Click(); };

    kokuban->onMouseDown
        = [this](int button, int shift, double x, double y) { kokuban_MouseDown(button, shift, x, y); };
    kokuban->onMouseMove
        = [this](int button, int shift, double x, double y) { kokuban_MouseMove(button, shift, x, y); };
    kokuban->onMouseUp = [this](int button, int shift, double x, double y) { kokuban_MouseUp(button, shift, x, y); };
}

void Board::Form_Load()
{
    Form1.setWidth(StartWidth);
    Form1.setHeight(StartHeight);
    Check1->setValue(0);
    Check2->setValue(0);
    Check3->setValue(0);
    // The pixel scales must be in force before ResetBoard, which places and draws in plain pixel
    // numbers, whereas the controls were created in twips.
    Form1.setScaleMode(forms::ScalePixels);
    gamen->setScaleMode(forms::ScalePixels);
    kokuban->setScaleMode(forms::ScalePixels);
    kokuban->surface().setDrawWidth(2);
    ResetBoard();
}

void Board::ResetBoard()
{
    // Comes first because PrintTableColumn and PlotGraphStep below take χ from this text, not from
    // PX.
    Text1->setText(u" 0.0");
    DragPiece = 0;
    TableSum = 0;
    // StepGain needs no clearing for the steps from 1 on: susumu_Click writes a step's entry
    // before the table or graph adds it.
    GraphSum = 0;
    Band.fill(0);

    // The cover and its check box are reset together so that the tick agrees with what is seen.
    Picture1->setVisible(false);
    Check5->setValue(0);

    kokuban->surface().Cls();
    hyo->surface().Cls();
    // At χ = 0 this prints the two zeros and returns before it touches TableSum.
    PrintTableColumn(0);
    DrawGraphAxes(0);

    // A and B lie on the opening, C and D on the right edge. placeFigureControls below derives all
    // its places from these values.
    AX = OpeningX;
    AY = EnvelopeTop;
    BX = OpeningX;
    BY = BaseLine;
    CX = EnvelopeRight;
    CY = BaseLine;
    DX = EnvelopeRight;
    DY = EnvelopeTop;
    PX = StartX;
    BaseY = BaseLine;

    placeFigureControls();
    // At χ = 0 there is no distance to label, so the caption stays hidden until a forward step
    // shows it through placeChiLabel.
    Label4(6).setLeft(StartX);
    Label4(6).setTop(330);
    Label4(6).setVisible(false);

    showPalette();

    // With the pen at the origin and GraphSum at 0, the PlotGraphStep call below draws at most a
    // dot there, and only if Check2 is ticked.
    GraphX = GraphOriginX;
    GraphY = GraphOriginY;
    tomeru->setEnabled(false);
    PlotGraphStep(0);
    // Check1 keeps its tick over a reset while the Cls above wiped the board, so the grid has to
    // be drawn again.
    if (Check1->Value() != 0)
        DrawGrid();
}

void Board::placeFigureControls()
{
    Label4(0).setLeft(AX - 8);
    Label4(0).setTop(AY - 35);
    Label4(1).setLeft(BX + 4);
    Label4(1).setTop(BY);
    Label4(2).setLeft(CX - 8);
    Label4(2).setTop(CY);
    Label4(3).setLeft(DX - 8);
    Label4(3).setTop(add16(DY, -35));
    Label4(4).setLeft((BX + CX) / 2 - 20);
    Label4(4).setTop(BY + 5);
    Label4(5).setLeft(CX + 5);
    Label4(5).setTop(add16(DY, 20));
    // The 18 must equal PointLabelOffset in placePoint, or the letter would jump sideways at the
    // first step.
    Label4(8).setLeft(PX - 18);
    Label4(8).setTop(BY);
    Shape1->setLeft(BX - 4);
    Shape1->setTop(BY - 4);

    auto place = [](forms::LineControl& line, double x1, double y1, double x2, double y2) {
        line.setX1(x1);
        line.setX2(x2);
        line.setY1(y1);
        line.setY2(y2);
    };
    // The base line starts at x = 20, left of B, and runs on under the envelope to C.
    place(Line5(0), 20, BaseY, CX, CY);
    place(Line5(1), CX, CY, DX, DY);
    place(Line5(2), DX, DY, AX, AY);
    place(Line5(3), AX, AY, BX, BY);
    // The χ bar waits at its parked place until a step moves it between B and P, which placeChiBar
    // does only while Check4 is ticked.
    place(Line5(4), ParkedBarStartX, ParkedBarY, PX, ParkedBarY);
    // The last three lines draw the flap: from A 20 pixels left and 15 down, straight down to 15
    // above B's height, then back to B.
    place(Line5(5), AX, AY, AX - 20, AY + 15);
    place(Line5(6), AX - 20, AY + 15, BX - 20, BY - 15);
    place(Line5(7), BX - 20, BY - 15, BX, BY);
}

// The outlines at their palette places, all captions shown.
void Board::showPalette()
{
    // All kinds are put back, not just the held one, so kokuban_MouseUp need not know whose
    // outline was moved and whose captions were hidden.
    for (const PieceKind& kind : PieceKinds) {
        placeOutline(kind, kind.paletteX, PaletteTop);
        Label9(kind.firstCaption).setVisible(true);
        Label9(kind.firstCaption + 1).setVisible(true);
    }
}

// Unlike Command2_Click, which keeps the card, this empties it as well. jidou_Click disables
// Command1 during a run, so the reset does not cut into one.
void Board::Command1_Click()
{
    ResetBoard();
}

void Board::end_Click()
{
    forms::endProgram(0);
}

} // namespace funcboard

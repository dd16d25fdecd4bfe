#include "window.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace funcboard {

namespace {

// Offsets of P's caption and red dot from P.
constexpr double PointLabelOffset = 18;
constexpr double PointDotOffset = 4;

// The chi label stands below the base line while P is near the start, on it further out.
constexpr double ChiLabelHalfWidth = 22;
constexpr double ChiLabelLowTop = 325;
constexpr double ChiLabelHighTop = 300;
constexpr double ChiLabelLowUntil = 230;
constexpr double ForwardLabelEnd = 310;
constexpr double BackLabelEnd = 300;

// Each band of the card takes four half-centimetre steps.
constexpr int StepsPerBand = 4;

// The pause after each step of a run, per unit of the speed box.
constexpr double MillisecondsPerSpeedUnit = 5;

bool ticked(const forms::CheckBox* box)
{
    return box->Value() != 0;
}

// Text1's form of chi: a blank, then chi with exactly one decimal (" 0.5", " 10.0").
std::u16string chiText(double px)
{
    const double chi = (StartX - px) / PixelsPerCm;
    std::u16string text = forms::numberToText(chi);
    if (forms::textToNumber(text) == 0.5)
        text = u" 0" + text.substr(1);
    if (text.find(u'.') == std::u16string::npos)
        text += u".0";
    return text;
}

// The area in cm² that a band holding the piece code `code` gains in its step number
// `position` (0 to 3): the strip of the piece pulled out in that step, half a centimetre
// wide, times the piece's mean height over it. A tapered piece's height grows evenly from
// nothing at its left end to its full height at its right end.
float stepGain(std::int16_t code, int position)
{
    const PieceKind* kind = Board::kindOf(code);
    if (!kind)
        return 0;
    const double stepCm = StepPixels / PixelsPerCm;
    const double bandCm = BandWidth / PixelsPerCm;
    const double middle = (code - kind->code) * bandCm + (position + 0.5) * stepCm;
    const double height = kind->tapered ? kind->height * middle / (kind->slices * bandCm) : kind->height;
    return static_cast<float>(stepCm * height);
}

} // namespace

void Board::susumu_Click()
{
    if (PX == StartX && ticked(Check3))
        PrintTableColumn(0);
    PX = PX - StepPixels;
    if (PX < EndX) {
        PX = EndX;
        return;
    }
    placePoint();
    Text1->setText(chiText(PX));

    // The gain of this step for the piece now lying in its band, so the table and the
    // graph always see the card as it lies, also after it was rearranged.
    const double chi = forms::textToNumber(Text1->Text());
    const int band = forms::toInt32(forms::Int(chi / 2 - 0.1));
    StepKind = forms::toInt16(Band(band));
    const int step = forms::toInt32(2 * chi);
    StepGain(step) = stepGain(StepKind, step - StepsPerBand * band - 1);

    DrawCard(forms::toInt16(forms::Int(PX)));
    placeChiBar();
    placeChiLabel(ForwardLabelEnd, true);
    if (ticked(Check1))
        DrawGrid();
    PlotGraphStep(0);
    if (ticked(Check3))
        PrintTableColumn(0);
}

void Board::modoru_Click()
{
    if (PX != StartX && ticked(Check3))
        PrintTableColumn(1);
    PX = PX + StepPixels;
    if (PX > StartX) {
        PX = StartX;
        return;
    }
    placePoint();
    Text1->setText(chiText(PX));
    DrawCard(forms::toInt16(forms::Int(PX)));
    placeChiBar();
    placeChiLabel(BackLabelEnd, PX < StartX);
    if (ticked(Check1))
        DrawGrid();
    PlotGraphStep(1);
}

void Board::Command2_Click()
{
    // One step short of the start, so that the back step brings everything to chi = 0.
    PX = StartX - StepPixels;
    modoru_Click();
    hyo->surface().Cls();
    PrintTableColumn(0);
    DrawGraphAxes(0);
    GraphX = GraphOriginX;
    GraphY = GraphOriginY;
    TableSum = 0;
    GraphSum = 0;
    // A run under way carries on from the start, and its stop button stays usable.
    tomeru->setEnabled(m_runUnderWay);
    Label4(6).setVisible(false);
    PlotGraphStep(0);
    if (ticked(Check1))
        DrawGrid();
}

void Board::jidou_Click()
{
    if (PX == EndX)
        Command2_Click();
    // The focus leaves jidou for the stop button, so that Space stops the run and a
    // stray key cannot reach the speed box.
    const bool focusOnJidou = !Form1.focusWidget() || Form1.focusWidget() == jidou;
    susumu->setEnabled(false);
    modoru->setEnabled(false);
    Command1->setEnabled(false);
    jidou->setEnabled(false);
    tomeru->setEnabled(true);
    if (focusOnJidou)
        tomeru->setFocus();

    // A click inside a pause of the run under way starts a new run that takes over from
    // it: the pause ends and the loop below carries on as the new run. So however many
    // runs are started, one loop drives them and the stack does not grow.
    if (m_runUnderWay) {
        StopFlag = 0;
        cutPause();
        return;
    }

    m_runUnderWay = true;
    // Other handlers run only inside Wait, between two steps.
    while (PX != EndX && StopFlag != 1) {
        susumu_Click();
        Wait(speedPause());
    }
    m_runUnderWay = false;

    StopFlag = 0;
    const bool focusOnTomeru = !Form1.focusWidget() || Form1.focusWidget() == tomeru;
    susumu->setEnabled(true);
    modoru->setEnabled(true);
    Command1->setEnabled(true);
    tomeru->setEnabled(false);
    jidou->setEnabled(true);
    if (focusOnTomeru)
        jidou->setFocus();
}

void Board::tomeru_Click()
{
    if (!m_runUnderWay)
        return;
    StopFlag = 1;
    jidou->setEnabled(true);
    // The run ends now, not after the pause under way, however long that is.
    cutPause();
}

void Board::Wait(std::int32_t milliseconds)
{
    if (milliseconds <= 0)
        return;
    m_pauseCut = false;
    const auto pause = static_cast<std::uint32_t>(milliseconds);
    const std::uint32_t start = forms::GetTickCount();
    for (;;) {
        // The unsigned difference stays right when the counter wraps during the pause.
        const std::uint32_t elapsed = forms::GetTickCount() - start;
        forms::processPendingEvents();
        if (m_pauseCut || elapsed >= pause)
            return;
        forms::waitForEvents(static_cast<int>(pause - elapsed));
        if (m_pauseCut)
            return;
    }
}

void Board::cutPause()
{
    m_pauseCut = true;
    forms::interruptWait();
}

// The speed box's number times 5, as a pause in milliseconds. Whatever is typed, the
// pause is a 32-bit value: beyond that range it is the longest (or shortest) pause that
// fits, so no text can raise an overflow.
std::int32_t Board::speedPause() const
{
    const double pause = forms::textToNumber(Combo1->Text()) * MillisecondsPerSpeedUnit;
    if (std::isnan(pause))
        return 0;
    constexpr double Longest = std::numeric_limits<std::int32_t>::max();
    constexpr double Shortest = std::numeric_limits<std::int32_t>::min();
    return forms::toInt32(std::clamp(pause, Shortest, Longest));
}

void Board::placePoint()
{
    Label4(8).setLeft(PX - PointLabelOffset);
    Shape1->setLeft(PX - PointDotOffset);
}

void Board::placeChiBar()
{
    if (!ticked(Check4))
        return;
    forms::LineControl& bar = Line5(4);
    bar.setX1(BX);
    bar.setY1(BY);
    bar.setX2(PX);
    bar.setY2(BY);
}

// The chi label centred between P and `rightEnd`.
void Board::placeChiLabel(double rightEnd, bool visible)
{
    forms::Label& label = Label4(6);
    label.setLeft((PX + rightEnd) / 2 - ChiLabelHalfWidth);
    label.setTop(PX > ChiLabelLowUntil ? ChiLabelLowTop : ChiLabelHighTop);
    label.setVisible(visible);
}

} // namespace funcboard

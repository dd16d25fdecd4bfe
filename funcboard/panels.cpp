#include "window.h"

namespace funcboard {

// The value table (hyo) and the graph (gamen).

namespace {

using forms::QBColor;

constexpr int TableInk = 9;
constexpr int GraphInk = 9;
constexpr int GridColour = 2;

// The table's rows and columns, in hyo pixels.
constexpr double ChiRowY = 25;
constexpr double YRowY = 70;
constexpr double ZeroColumnX = 60;

// The graph's scale: 30 px a cm, 30 px for 4 cm².
constexpr double GraphPixelsPerCm = 30;
constexpr double GraphPixelsPerArea = 30.0 / 4;
constexpr int PenWidth = 3;

// The x where a table column starts: 45 px apart, shifted left for wider values.
double columnX(double chi)
{
    return 45 * chi + 50;
}

} // namespace

double Board::shownChi() const
{
    return forms::textToNumber(Text1->Text());
}

void Board::PrintTableColumn(std::int16_t mode)
{
    printTableColumnAt(shownChi(), mode);
}

void Board::printTableColumnAt(double chi, std::int16_t mode)
{
    forms::Surface& table = hyo->surface();
    table.setForeColor(mode == 0 ? QBColor(TableInk) : PanelYellow);

    if (chi == 0) {
        table.setCurrentX(ZeroColumnX);
        table.setCurrentY(ChiRowY);
        table.Print(u"0");
        table.setCurrentX(ZeroColumnX);
        table.setCurrentY(YRowY);
        table.Print(u"0");
    }
    if (chi == 0 || chi != forms::Int(chi))
        return;

    table.setCurrentY(ChiRowY);
    table.setCurrentX(columnX(chi) - (chi >= 10 ? 5 : 0));
    table.Print(chi);

    const std::int32_t step = forms::toInt32(2 * chi);
    if (mode == 0)
        TableSum = (TableSum + StepGain(step - 1)) + StepGain(step);

    table.setCurrentY(YRowY);
    double x = columnX(chi);
    if (TableSum >= 10)
        x -= 5;
    if (TableSum != forms::Int(TableSum))
        x -= 8;
    table.setCurrentX(x);
    table.Print(TableSum);

    if (mode == 1)
        TableSum = (TableSum - StepGain(step - 1)) - StepGain(step);
}

void Board::Check3_Click()
{
    if (Check3->Value() == 0) {
        Form1.setHeight(StartHeight);
        return;
    }
    Form1.setHeight(HeightWithTable);
    hyo->surface().Cls();
    // Every column up to the present whole χ, so that the table shown is the card's
    // true table also when it is switched on after P has left the start.
    TableSum = 0;
    const double lastColumn = forms::Int(shownChi());
    for (double chi = 0; chi <= lastColumn; ++chi)
        printTableColumnAt(chi, 0);
}

void Board::DrawGraphAxes(std::int16_t mode)
{
    forms::Surface& graph = gamen->surface();
    graph.setDrawWidth(1);
    if (mode == 0)
        graph.Cls();

    const auto flags = forms::LineColourGiven | forms::LineStartGiven | forms::LineEndIsOffset;
    for (int i = 0; i <= 15; ++i)
        graph.Line(flags, GraphOriginX, GraphOriginY - 30 * i, 350, 0, QBColor(GridColour));
    for (int i = 0; i <= 11; ++i)
        graph.Line(flags, GraphOriginX + 30 * i, GraphOriginY, 0, -475, QBColor(GridColour));
    graph.Line(34, 481, 384, 481, QBColor(GridColour));
    graph.Line(34, 481, 34, 6, QBColor(GridColour));

    graph.setForeColor(QBColor(0));
    for (int i = 1; i <= 10; ++i) {
        graph.setCurrentY(485);
        graph.setCurrentX(30 * i + 29 - (i == 10 ? 3 : 0));
        graph.Print(forms::numberToText(i));
    }
    graph.setCurrentX(362);
    graph.setCurrentY(485);
    graph.Print(u"(cm)");
    graph.setCurrentX(25);
    graph.setCurrentY(485);
    graph.Print(u"0");
    for (int i = 1; i <= 15; ++i) {
        graph.setCurrentY(475 - 30 * i);
        graph.setCurrentX(i <= 2 ? 20 : 15);
        graph.Print(forms::numberToText(4 * i));
    }
    graph.setCurrentX(2);
    graph.setCurrentY(8);
    graph.Print(u"(cm  )");
    graph.setCurrentX(22);
    graph.setCurrentY(5);
    graph.Print(u"2");
}

void Board::PlotGraphStep(std::int16_t mode)
{
    if (PX > StartX)
        return;
    forms::Surface& graph = gamen->surface();
    graph.setDrawWidth(PenWidth);
    graph.setForeColor(mode == 0 ? QBColor(GraphInk) : PanelYellow);

    const double chi = shownChi();
    const double newX = GraphPixelsPerCm * chi + GraphOriginX;
    const std::int32_t step = forms::toInt32(2 * chi);
    if (mode == 0)
        GraphSum = GraphSum + StepGain(step);
    else
        GraphSum = GraphSum - StepGain(step + 1);
    const double newY = GraphOriginY - GraphSum * GraphPixelsPerArea;

    // The surface lands a stroke on whole pixels, rounding halves to even as GraphY
    // does, so a back step from GraphY paints out exactly what was drawn.
    if (Check2->Value() != 0)
        graph.Line(GraphX, GraphY, newX, newY);
    GraphX = newX;
    GraphY = forms::toInt16(newY);

    graph.setDrawWidth(1);
    kokuban->surface().setFillStyle(forms::FillTransparent);
    DrawGraphAxes(1);
}

void Board::Check2_Click()
{
    if (Check2->Value() == 0) {
        Form1.setWidth(StartWidth);
        return;
    }
    Form1.setWidth(WidthWithGraph);
    drawWholeGraphPath();
}

// The pen's path from χ = 0 to the present χ, as the steps draw it, over fresh axes:
// steps made while the graph was hidden drew nothing, and it must not show a broken
// line. The pen state and GraphSum are left as they are.
void Board::drawWholeGraphPath()
{
    forms::Surface& graph = gamen->surface();
    DrawGraphAxes(0);
    graph.setDrawWidth(PenWidth);
    graph.setForeColor(QBColor(GraphInk));

    double x = GraphOriginX;
    std::int16_t y = GraphOriginY;
    double sum = 0;
    graph.Line(x, y, x, y);
    const std::int32_t steps = forms::toInt32(forms::Int(2 * shownChi()));
    for (std::int32_t step = 1; step <= steps; ++step) {
        sum += StepGain(step);
        const double nextX = GraphOriginX + GraphPixelsPerCm / 2 * step;
        const std::int16_t nextY = forms::toInt16(GraphOriginY - sum * GraphPixelsPerArea);
        graph.Line(x, y, nextX, nextY);
        x = nextX;
        y = nextY;
    }

    graph.setDrawWidth(1);
    DrawGraphAxes(1);
}

} // namespace funcboard

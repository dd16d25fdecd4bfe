#include "window.h"

#include <cmath>

namespace ratetri {

// The window and its controls, start-up, resizing and the background of the plane.

namespace {

using forms::Font;
using forms::TwipsRect;

const std::u16string Gothic = u"ＭＳ Ｐゴシック";
const std::u16string Mincho = u"ＭＳ 明朝";
const std::u16string PMincho = u"ＭＳ Ｐ明朝";

constexpr forms::Colour White = forms::RGB(255, 255, 255);
constexpr forms::Colour Black = forms::RGB(0, 0, 0);
constexpr forms::Colour Red = forms::RGB(255, 0, 0);

// The client area at start-up and its place on the screen, in twips.
constexpr double StartClientWidth = 11250;
constexpr double StartClientHeight = 8565;
constexpr double StartLeft = 675;
constexpr double StartTop = 720;

// The outer width of the window at the layout size; font sizes scale from it.
constexpr double LayoutWidth = 11490;

// The width of the view at start-up, in plane units.
constexpr double StartXMin = -12;
constexpr double StartXMax = 12;

constexpr int AxisWidth = 3;
constexpr int OriginDotWidth = 10;
constexpr double AxisNumberPoints = 20;

// A view never holds more grid lines than a screen has pixels; the bound keeps the
// loops short whatever the view.
constexpr long long MaxGridLines = 16384;

// An axis number and its place on the plane, relative to the width-dependent shift k.
struct AxisNumber {
    std::int16_t value;
    double x;
    double y;
};

// A coefficient longer than any number's text is no number a pupil means; the bound keeps
// a flood of keys from making each keystroke lay out an ever longer text.
constexpr int CoefficientMaxLength = 64;

constexpr AxisNumber AxisNumbers[] = {
    {0, -0.9, 0},
    {-10, -10.8, 0},
    {-5, -5.5, 0},
    {5, 4.4, 0},
    {10, 9.2, 0},
    {10, -1.4, 10.5},
    {5, -0.9, 5.5},
    {-5, -1, -4.5},
    {-10, -1.5, -9.5},
};

// The number of whole values from Int(from) up to `to`, as a loop `For v = Int(from) To to`
// visits them; 0 when there are none or the bounds are not numbers.
long long gridLineCount(double from, double to)
{
    if (!std::isfinite(from) || !std::isfinite(to))
        return 0;
    const double first = std::floor(from);
    if (first > to)
        return 0;
    return static_cast<long long>(std::min(static_cast<double>(MaxGridLines), std::floor(to - first) + 1));
}

} // namespace

RateWindow::RateWindow()
{
    createControls();
    connectHandlers();
}

void RateWindow::createControls()
{
    Form1.setCaption(u"変化の割合ver.Ronmel");
    Form1.setDefaultFont(Font{Gothic, 8.25, false});
    Form1.setClientSizeTwips(StartClientWidth, StartClientHeight);
    Form1.setPositionTwips(StartLeft, StartTop);
    Form1.setBackColor(White);
    Form1.surface().setAutoRedraw(true);

    Label1 = &Form1.addLabel(TwipsRect{120, 120, 1815, 1095}, u"変化の割合");
    Label1->setForeColor(White);
    Label1->setBackColor(Black);
    Label1->setBackStyle(forms::BackOpaque);
    Label1->setFont(Font{Gothic, 27.75, true});

    Label2 = &Form1.addLabel(TwipsRect{120, 1320, 3375, 975}, u"y=   x");
    Label2->setBackStyle(forms::BackTransparent);
    Label2->setFont(Font{Mincho, 48, false});

    Text1 = &Form1.addTextBox(TwipsRect{1200, 1440, 1335, 735}, u"0.5");
    Text1->setTextAlignment(forms::AlignCenter);
    Text1->setBackColor(White);
    Text1->setLayoutFont(Font{PMincho, 27.75, false});
    Text1->setMaxLength(CoefficientMaxLength);

    Label3 = &Form1.addLabel(TwipsRect{3120, 1440, 375, 375}, u"2");
    Label3->setBackStyle(forms::BackTransparent);
    Label3->setFont(Font{PMincho, 15.75, false});

    constexpr forms::Colour boxYellow = forms::RGB(255, 255, 192);
    constexpr forms::Colour boxOrange = forms::RGB(255, 224, 192);

    Check1 = &Form1.addCheckBox(TwipsRect{120, 2280, 1935, 495}, u"グラフを描く");
    Check1->setBackColor(boxYellow);
    Check1->setLayoutFont(Font{Gothic, 15.75, false});

    Check2 = &Form1.addCheckBox(TwipsRect{120, 2880, 1935, 495}, u"変化の割合");
    Check2->setBackColor(boxYellow);
    Check2->setLayoutFont(Font{Gothic, 15.75, false});

    Check3 = &Form1.addCheckBox(TwipsRect{120, 3600, 1935, 255}, u"補助線");
    Check3->setBackColor(boxOrange);
    Check3->setLayoutFont(Font{Gothic, 9.75, false});

    Text2 = &Form1.addTextBox(TwipsRect{3120, 600, 1935, 375}, u"Text2");
    Text2->setVisible(false);
    Text3 = &Form1.addTextBox(TwipsRect{5280, 600, 1935, 375}, u"Text3");
    Text3->setVisible(false);
}

void RateWindow::connectHandlers()
{
    Form1.onLoad = [this] { Form_Load(); };
    Form1.onResize = [this] { Form_Resize(); };
    Form1.onActivate = [this] { Form_Activate(); };
    Form1.onMouseDown = [this](int button, int shift, double x, double y) { Form_MouseDown(button, shift, x, y); };
    Form1.onMouseMove = [this](int button, int shift, double x, double y) { Form_MouseMove(button, shift, x, y); };
    Form1.onMouseUp = [this](int button, int shift, double x, double y) { Form_MouseUp(button, shift, x, y); };
    Check1->onClick = [this] { Check1_Click(); };
    Check2->onClick = [this] { Check2_Click(); };
    Check3->onClick = [this] { Check3_Click(); };
    Text1->onEditingFinished = [this] { Text1_EditingFinished(); };
    Text1->onChange = [this] { Text1_Change(); };
    Text1->onLostFocus = [this] { Text1_LostFocus(); };
}

void RateWindow::Form_Load()
{
    Pi = 4 * std::atan(1.0);
    MouseState = 1;
    Pt1X = 2;
    Pt2X = 4;
    XMin = StartXMin;
    XMax = StartXMax;
    XSpan = XMax - XMin;
    // The window is still in twips here, so this gives the view the window's shape.
    const forms::Surface& plane = Form1.surface();
    YSpan = std::abs(plane.ScaleHeight()) * XSpan / std::abs(plane.ScaleWidth());
    YBottom = YSpan * -0.5;
    YTop = YSpan * 0.5;
}

void RateWindow::Form_Resize()
{
    forms::Surface& plane = Form1.surface();
    Form1.Refresh();
    plane.Cls();
    // Once the plane's scale is in force it stretches with the window, so this keeps
    // the height of the view; only the first Resize sees the client area in twips.
    XSpan = XMax - XMin;
    YSpan = std::abs(plane.ScaleHeight()) * XSpan / std::abs(plane.ScaleWidth());
    YBottom = YSpan * -0.5;
    YTop = YSpan * 0.5;
    setScaleToView();
    Form1.setBackColor(White);
    Form_Activate();
    DrawParabola();
    DrawRateTriangle(Pt1X, Pt2X);
}

void RateWindow::Form_Activate()
{
    forms::Surface& plane = Form1.surface();
    // The offset of a pan step is applied once, by the drawing the step triggers. The
    // edges move by the offset, XMin - PanDX and so on, counted on the pointer's grid
    // so that no number of pans adds rounding to them.
    const core::Size client = plane.clientSize();
    m_viewX.follow(XMin, XMax, client.width);
    m_viewY.follow(YBottom, YTop, client.height);
    m_viewX.shift(PanDX, panOffsetError(m_viewX, PanStartX, PanDX));
    m_viewY.shift(PanDY, panOffsetError(m_viewY, PanStartY, PanDY));
    XMin = m_viewX.low();
    XMax = m_viewX.high();
    XSpan = XMax - XMin;
    YBottom = m_viewY.low();
    YTop = m_viewY.high();
    PanDX = 0;
    PanDY = 0;
    setScaleToView();

    // Setting BackColor clears both layers, as the Cls below does; a plane already
    // white is spared the second clearing.
    if (Form1.BackColor() != White)
        Form1.setBackColor(White);
    plane.setAutoRedraw(true);
    plane.Cls();
    m_curveCoefficient.reset();

    Form1.setTag(u"軸をかく");
    drawGrid();
    plane.setDrawWidth(AxisWidth);
    plane.Line(XMin, 0, XMax, 0);
    plane.Line(0, YBottom, 0, YTop);
    plane.setDrawWidth(OriginDotWidth);
    plane.PSet(0, 0, Red);
    plane.setDrawWidth(1);

    Form1.setTag(u"メモリをいれる");
    drawAxisNumbers();

    // The formula is shown by Label2, Text1 and Label3.
    Form1.setTag(u"式の表示");
    plane.setAutoRedraw(false);
}

// A pan step's offset is the pointer's place less the press's, each given by the
// surface's mapping with its rounding; the edges' own error is common to both.
double RateWindow::panOffsetError(const ViewAxis& axis, double start, double offset) const
{
    return axis.mappingError(start) + axis.mappingError(start + offset);
}

void RateWindow::drawGrid()
{
    forms::Surface& plane = Form1.surface();
    const double firstY = std::floor(YBottom);
    const long long rows = gridLineCount(YBottom, YTop);
    for (long long i = 0; i < rows; ++i) {
        const double y = firstY + static_cast<double>(i);
        plane.Line(XMin, y, XMax, y);
    }
    const double firstX = std::floor(XMin);
    const long long columns = gridLineCount(XMin, XMax);
    for (long long i = 0; i < columns; ++i) {
        const double x = firstX + static_cast<double>(i);
        plane.Line(x, YBottom, x, YTop);
    }
}

void RateWindow::drawAxisNumbers()
{
    forms::Surface& plane = Form1.surface();
    plane.setFontSize(layoutFontSize(AxisNumberPoints));
    const double k = Form1.Width() / LayoutWidth * 0.09;
    for (const AxisNumber& number : AxisNumbers) {
        plane.setCurrentX(k + number.x);
        plane.setCurrentY(number.y);
        plane.Print(static_cast<double>(number.value));
    }
}

void RateWindow::setScaleToView()
{
    Form1.surface().Scale(XMin, YTop, XMax, YBottom);
}

double RateWindow::layoutFontSize(double pointsAtLayoutWidth) const
{
    return forms::Int(Form1.Width() * pointsAtLayoutWidth / LayoutWidth);
}

} // namespace ratetri

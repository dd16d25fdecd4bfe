#include "window.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ratetri {

// The parabola, the rate-of-change triangle and the secant through its two points.

namespace {

constexpr forms::Colour Blue = forms::RGB(0, 0, 255);
constexpr forms::Colour Red = forms::RGB(255, 0, 0);
constexpr forms::Colour Yellow = forms::RGB(255, 255, 0);
constexpr forms::Colour Black = forms::RGB(0, 0, 0);
constexpr forms::Colour NearBlack = forms::RGB(10, 10, 10);

constexpr int ParabolaDotWidth = 8;
constexpr double ParabolaStep = 0.02;
// Absorbs the rounding of (end - start) / step, so that a range of 24 units gets its
// 1201st dot at the end.
constexpr double StepRounding = 1e-9;
// A bound far above the 1201 dots of a view 24 units wide, so that the count stays in
// range whatever the view.
constexpr double MaxDots = 1e6;

constexpr int PointRingWidth = 16;
constexpr int PointCentreWidth = 8;
// A label's ink may touch a point's ring, never cover it.
constexpr double MarkerGap = 0;
constexpr int LegWidth = 6;
constexpr int SecantWidth = 8;
constexpr int ExtensionWidth = 4;
constexpr double EqualXNudge = 0.001;
constexpr double ChangePoints = 20;
constexpr double RatePoints = 25;

// Units in the last place of a value's inputs within which a computed value counts as
// the tenth it stands for: the coefficient, the points and each product carry half a
// unit of rounding, the differences a unit more.
constexpr double FewUlps = 8;
constexpr double Epsilon = std::numeric_limits<double>::epsilon();

// Int(tenths) / 10 for the decimal value that `tenths` stands for, counted in tenths.
// `error` bounds how far binary rounding may have carried the computed value from it;
// within that of a whole tenth the value is that tenth, so that 84 computed as
// 83.999999999999986 prints 8.4.
double floorTenths(double tenths, double error)
{
    if (!std::isfinite(tenths) || !std::isfinite(error))
        return forms::Int(tenths) / 10;
    const double nearest = std::nearbyint(tenths);
    const double slack = error + FewUlps * Epsilon * std::abs(tenths);
    if (std::abs(tenths - nearest) <= slack && slack < 0.5)
        return nearest / 10;
    return forms::Int(tenths) / 10;
}

} // namespace

double CurveY(double a, double x)
{
    return x * x * a;
}

double CurveX(double a, double y)
{
    return std::sqrt(y / a);
}

DotRange parabolaDotRange(double a, double xMin, double xMax, double yBottom, double yTop)
{
    if (a > 0) {
        if (CurveY(a, xMax) < yTop)
            return {xMin, xMax, false};
        if (yTop < 0)
            return {};
        const double r = CurveX(a, yTop);
        return {-r, r, false};
    }
    // A downward curve shows only between the two points where it meets the bottom
    // edge; when it is below that edge at the right edge already, the dots run from
    // edge to edge. In a view centred on the x-axis these are the points where the
    // upward curve of -a meets the top edge.
    if (CurveY(a, xMax) < yBottom)
        return {xMin, xMax, false};
    const double r = CurveX(a, yBottom);
    return {-r, r, false};
}

TriangleNumbers triangleNumbers(double a, double x1, double x2, double xError)
{
    const double y1 = CurveY(a, x1);
    const double y2 = CurveY(a, x2);
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // The rounding of this arithmetic, and the points' own error carried through: a
    // point's y moves by 2 |a x| for each unit its x moves, and a little more.
    const double dxError = FewUlps * Epsilon * (std::abs(x1) + std::abs(x2)) + 2 * xError;
    const double dyError = FewUlps * Epsilon * (std::abs(y1) + std::abs(y2))
        + std::abs(a) * xError * (2 * (std::abs(x1) + std::abs(x2)) + 6 * xError);
    const double rateTenths = dy * 10 / dx;
    // The quotient's error: that of dy, and of dx in proportion to the quotient, over dx.
    const double rateError = (10 * dyError + std::abs(rateTenths) * dxError) / std::abs(dx);
    return {floorTenths(dx * 10, 10 * dxError), floorTenths(dy * 10, 10 * dyError), floorTenths(rateTenths, rateError)};
}

double RateWindow::coefficient() const
{
    return forms::textToNumber(Text1->Text());
}

void RateWindow::DrawParabola()
{
    if (Check1->Value() != 1)
        return;
    const double a = coefficient();
    removeStaleCurve(a);
    if (a == 0 || !std::isfinite(a))
        return;
    forms::Surface& plane = Form1.surface();
    plane.setDrawWidth(ParabolaDotWidth);
    m_curveCoefficient = a;

    const DotRange range = parabolaDotRange(a, XMin, XMax, YBottom, YTop);

    // Only the dots that can touch the view are drawn: a flat curve may leave the view
    // millions of steps beyond its edges. The dots keep their places on the steps from
    // the range's start, unless that start lies so far out that those places cannot be
    // told apart any more; then they start at the view's edge.
    const double margin = std::abs(plane.pixelsToWidth(ParabolaDotWidth));
    const double lo = std::max(range.start, XMin - margin);
    const double hi = std::min(range.end, XMax + margin);
    if (!range.empty && lo <= hi) {
        double first = range.start + std::ceil((lo - range.start) / ParabolaStep) * ParabolaStep;
        if (!(first >= lo - ParabolaStep && first <= lo + ParabolaStep))
            first = lo;
        const double steps = std::floor((hi - first) / ParabolaStep + StepRounding);
        const long long dots = steps >= 0 ? static_cast<long long>(std::min(steps, MaxDots)) + 1 : 0;
        for (long long i = 0; i < dots; ++i) {
            const double x = first + static_cast<double>(i) * ParabolaStep;
            plane.PSet(x, CurveY(a, x), Blue);
        }
    }
    plane.setDrawWidth(1);
}

// The plane shows the curve of the current coefficient only: a curve of another one,
// left in either layer by an earlier drawing, goes with a fresh background. The caller's
// layer stays chosen.
void RateWindow::removeStaleCurve(double a)
{
    if (!m_curveCoefficient || *m_curveCoefficient == a)
        return;
    forms::Surface& plane = Form1.surface();
    const bool persistent = plane.AutoRedraw();
    plane.Cls();
    Form_Activate();
    plane.setAutoRedraw(persistent);
}

void RateWindow::DrawRateTriangle(double& p1, double& p2)
{
    if (Check2->Value() != 1)
        return;
    if (p2 == p1)
        nudgeAside(p1);
    const double x1 = p1 < p2 ? p1 : p2;
    const double x2 = p1 < p2 ? p2 : p1;
    const double a = coefficient();
    const double y1 = CurveY(a, x1);
    const double y2 = CurveY(a, x2);

    forms::Surface& plane = Form1.surface();
    plane.setDrawWidth(PointRingWidth);
    plane.PSet(x1, y1, Red);
    plane.PSet(x2, y2, Red);

    DrawSecantLine(x1, y1, x2, y2);

    // The right angle lies at the height of the left point, above or below the right one.
    plane.setDrawWidth(LegWidth);
    plane.Line(x1, y1, x2, y1, Red);
    plane.Line(x2, y2, x2, y1, Red);

    plane.setDrawWidth(PointCentreWidth);
    plane.PSet(x1, y1, Yellow);
    plane.PSet(x2, y2, Yellow);

    // Changes and rate in tenths, rounded down; DrawSecantLine left the near-black pen.
    const TriangleNumbers numbers = triangleNumbers(a, x1, x2, std::max(placeErrorOf(x1), placeErrorOf(x2)));
    const double middle = (y1 + y2) / 2;
    plane.setFontSize(layoutFontSize(ChangePoints));
    plane.setCurrentX((x1 + x2) / 2);
    plane.setCurrentY(y1);
    plane.Print(numbers.changeX);
    // The change in y keeps a blank's width from the change in x, so that the two never
    // read as one sum, and stays off the points' rings.
    const double blank = std::ceil(plane.textAdvance(u" "));
    const std::vector<Obstacle> taken = {
        {printedInk(plane.toPixels((x1 + x2) / 2, y1), forms::numberToText(numbers.changeX)), blank},
        {pointMarker(x1, y1), MarkerGap},
        {pointMarker(x2, y2), MarkerGap},
    };
    const core::RectF changeYBox = printClear(x2, middle, numbers.changeY, taken);

    // The rate starts one unit right of the right point, or just right of the change in
    // y where that ends farther right (the rate's own leading blank keeps them apart).
    plane.setFontSize(layoutFontSize(RatePoints));
    plane.setForeColor(Red);
    const double unitRight = std::round(plane.toPixelsX(x2 + 1));
    const double changeYEnd = changeYBox.right();
    const bool besideChangeY = !changeYBox.isNull() && std::isfinite(changeYEnd) && unitRight < changeYEnd;
    plane.setCurrentX(besideChangeY ? plane.fromPixels({changeYEnd, 0}).x : x2 + 1);
    plane.setCurrentY(middle);
    plane.Print(numbers.rate);

    plane.setDrawWidth(1);
    plane.setForeColor(Black);
}

// The first point a thousandth left of the second, which it met; a place the pointer
// gave it keeps its error, and the subtraction's.
void RateWindow::nudgeAside(double& p1)
{
    const bool placed = p1 == m_pt1Place.x;
    p1 = p1 - EqualXNudge;
    if (placed)
        m_pt1Place = {p1, m_pt1Place.error + Epsilon * (std::abs(p1) + EqualXNudge)};
}

double RateWindow::placeErrorOf(double x) const
{
    if (x == m_pt1Place.x)
        return m_pt1Place.error;
    if (x == m_pt2Place.x)
        return m_pt2Place.error;
    return 0;
}

// The ink a text printed with its corner at `corner` (logical pixels) may set: Print
// puts the corner on the nearest pixel. Empty for a corner off any window.
core::RectF RateWindow::printedInk(core::PointF corner, const std::u16string& text) const
{
    if (!std::isfinite(corner.x) || !std::isfinite(corner.y))
        return {};
    const core::PointF pixel{std::round(corner.x), std::round(corner.y)};
    return core::RectF(Form1.surface().textInk(text)).translated(pixel);
}

// The pixels of a point's red ring: a dot of its width centred on the point's pixel corner.
core::RectF RateWindow::pointMarker(double x, double y) const
{
    const core::PointF centre = Form1.surface().toPixels(x, y);
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y))
        return {};
    const double half = PointRingWidth / 2.0;
    return {std::nearbyint(centre.x) - half, std::nearbyint(centre.y) - half, PointRingWidth, PointRingWidth};
}

// How far right an ink box must move, as little as it takes, so that it comes no nearer
// any obstacle than that obstacle's gap. Each obstacle can push it once.
double RateWindow::clearShift(core::RectF ink, const std::vector<Obstacle>& obstacles)
{
    double shift = 0;
    for (std::size_t pass = 0; pass <= obstacles.size(); ++pass) {
        const core::RectF at = ink.translated(shift, 0);
        const auto hit = std::find_if(obstacles.begin(), obstacles.end(), [&](const Obstacle& obstacle) {
            return !obstacle.pixels.isNull()
                && at.intersects(obstacle.pixels.adjusted(-obstacle.gap, 0, obstacle.gap, 0));
        });
        if (hit == obstacles.end())
            break;
        shift += std::ceil(hit->pixels.right() + hit->gap - at.left);
    }
    return shift;
}

// Prints the number with its corner at the plane point, or as little right of it as
// keeps its ink clear of the obstacles. Returns the box it then takes: from its corner,
// as wide as its text up to its last character and one line high.
core::RectF RateWindow::printClear(double x, double y, double number, const std::vector<Obstacle>& obstacles)
{
    forms::Surface& plane = Form1.surface();
    const std::u16string text = forms::numberToText(number);
    const core::PointF corner = plane.toPixels(x, y);
    const core::RectF ink = printedInk(corner, text);
    const double shift = ink.isNull() ? 0 : clearShift(ink, obstacles);
    const core::PointF left{std::round(corner.x) + shift, 0};
    plane.setCurrentX(shift == 0 ? x : plane.fromPixels(left).x);
    plane.setCurrentY(y);
    plane.Print(number);
    if (ink.isNull())
        return {};
    return {left.x, std::round(corner.y), std::ceil(plane.textAdvance(text)), ink.height};
}

void RateWindow::DrawSecantLine(double xa, double ya, double xb, double yb)
{
    forms::Surface& plane = Form1.surface();
    plane.setForeColor(NearBlack);
    const double dx = xb - xa;
    const double dy = yb - ya;
    double theta = 0;
    if (std::abs(dx) > std::pow(10.0, -10))
        theta = dx > 0 ? std::atan(dy / dx) : std::atan(dy / dx) + Pi;
    else
        theta = dy >= 0 ? Pi / 2 : -Pi / 2;

    // Both ends lie a view's diagonal away from the first point, outside the view.
    const double reach = std::sqrt((XMax - XMin) * (XMax - XMin) + (YTop - YBottom) * (YTop - YBottom));
    const double px = xa - reach * std::cos(theta);
    const double py = ya - reach * std::sin(theta);
    const double qx = xa + reach * std::cos(theta);
    const double qy = ya + reach * std::sin(theta);

    if (Check3->Value() == 1) {
        plane.setDrawStyle(0);
        plane.setDrawWidth(ExtensionWidth);
        plane.Line(px, py, xa, ya, Red);
        plane.Line(xb, yb, qx, qy, Red);
    }
    plane.setDrawStyle(0);
    plane.setDrawWidth(SecantWidth);
    plane.Line(xa, ya, xb, yb, Red);
}

} // namespace ratetri

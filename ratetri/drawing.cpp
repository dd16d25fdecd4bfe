#include "window.h"

#include <algorithm>
#include <cmath>

// The parabola, the rate-of-change triangle and the secant through its two points.

namespace {

const forms::Colour Blue = 0xFF0000;
const forms::Colour Red = 0x0000FF;
const forms::Colour Yellow = 0x00FFFF;
const forms::Colour Black = 0x000000;
const forms::Colour NearBlack = forms::RGB(10, 10, 10);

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
constexpr int LegWidth = 6;
constexpr int SecantWidth = 8;
constexpr int ExtensionWidth = 4;
constexpr double EqualXNudge = 0.001;
constexpr double ChangePoints = 20;
constexpr double RatePoints = 25;

} // namespace

DotRange parabolaDotRange(double a, double xMin, double xMax, double yTop)
{
    if (a > 0) {
        if (a * xMax * xMax < yTop)
            return {xMin, xMax, false};
        if (yTop < 0)
            return {};
        const double r = std::sqrt(yTop / a);
        return {-r, r, false};
    }
    if (-a * xMax * xMax > yTop)
        return {xMin, xMax, false};
    const double r = std::sqrt(yTop / -a);
    return {-r, r, false};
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
    if (a == 0 || !std::isfinite(a))
        return;
    forms::Surface& plane = Form1.surface();
    plane.setDrawWidth(ParabolaDotWidth);

    const DotRange range = parabolaDotRange(a, XMin, XMax, YTop);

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
            plane.PSet(x, a * x * x, Blue);
        }
    }
    plane.setDrawWidth(1);
}

void RateWindow::DrawRateTriangle(double& p1, double& p2)
{
    if (Check2->Value() != 1)
        return;
    if (p2 == p1)
        p1 = p1 - EqualXNudge;
    const double x1 = p1 < p2 ? p1 : p2;
    const double x2 = p1 < p2 ? p2 : p1;
    const double a = coefficient();
    const double y1 = x1 * x1 * a;
    const double y2 = x2 * x2 * a;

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
    plane.setFontSize(layoutFontSize(ChangePoints));
    plane.setCurrentX((x1 + x2) / 2);
    plane.setCurrentY(y1);
    plane.Print(forms::Int((x2 - x1) * 10) / 10);
    plane.setCurrentX(x2);
    plane.setCurrentY((y1 + y2) / 2);
    plane.Print(forms::Int((y2 - y1) * 10) / 10);

    plane.setFontSize(layoutFontSize(RatePoints));
    plane.setForeColor(Red);
    plane.setCurrentX(x2 + 1);
    plane.setCurrentY((y1 + y2) / 2);
    plane.Print(forms::Int((y2 - y1) * 10 / (x2 - x1)) / 10);

    plane.setDrawWidth(1);
    plane.setForeColor(Black);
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

#include "window.h"

#include <algorithm>
#include <cmath>

namespace ratetri {

// The mouse on the plane (picking and dragging a point, panning) and the option boxes.

namespace {

constexpr double MouseIdle = 1;
constexpr double MouseDragging = 2;

constexpr std::int16_t DragFirstPoint = 1;
constexpr std::int16_t DragSecondPoint = 2;
constexpr std::int16_t DragPlane = 3;

// A press this close to a point picks it up; a move this close drags it on.
constexpr double PickDistance = 1;
constexpr double DragDistance = 1.5;

// The view stays within this distance of the origin, where the plane's numbers still
// resolve far below a pixel; a pan step that would carry it farther stops at the edge.
constexpr double MaxViewReach = 1e9;

double distance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

} // namespace

void RateWindow::Form_MouseDown(int, int, double x, double y)
{
    // A second press during a drag ends it.
    if (MouseState == MouseDragging) {
        MouseState = MouseIdle;
        return;
    }
    if (Check2->Value() != 1) {
        startPan(x, y);
        return;
    }
    const double a = coefficient();
    Pt1Y = CurveY(a, Pt1X);
    Pt2Y = CurveY(a, Pt2X);
    std::int16_t target = 0;
    if (distance(x, y, Pt1X, Pt1Y) < PickDistance) {
        Pt1X = x;
        Pt1Y = CurveY(a, Pt1X);
        m_pt1Place = {x, m_viewX.placeError(x)};
        target = DragFirstPoint;
    } else if (distance(x, y, Pt2X, Pt2Y) < PickDistance) {
        Pt2X = x;
        Pt2Y = CurveY(a, Pt2X);
        m_pt2Place = {x, m_viewX.placeError(x)};
        target = DragSecondPoint;
    } else {
        startPan(x, y);
        return;
    }

    // The parabola goes into the persistent image once; each move redraws only the
    // transient triangle over it.
    forms::Surface& plane = Form1.surface();
    plane.Cls();
    plane.setAutoRedraw(true);
    DrawParabola();
    plane.setAutoRedraw(false);
    DrawRateTriangle(Pt1X, Pt2X);
    DragTarget = target;
    MouseState = MouseDragging;
}

void RateWindow::startPan(double x, double y)
{
    PanStartX = x;
    PanStartY = y;
    DragTarget = DragPlane;
    MouseState = MouseDragging;
}

void RateWindow::Form_MouseMove(int, int, double x, double y)
{
    if (MouseState == MouseIdle)
        return;
    setScaleToView();
    const double a = coefficient();
    switch (DragTarget) {
    case DragFirstPoint:
        if (!(distance(x, y, Pt1X, Pt1Y) < DragDistance))
            return;
        Pt1X = x;
        Pt1Y = CurveY(a, Pt1X);
        m_pt1Place = {x, m_viewX.placeError(x)};
        break;
    case DragSecondPoint:
        if (!(distance(x, y, Pt2X, Pt2Y) < DragDistance))
            return;
        Pt2X = x;
        Pt2Y = CurveY(a, Pt2X);
        m_pt2Place = {x, m_viewX.placeError(x)};
        break;
    case DragPlane:
        panStep(x, y);
        return;
    default:
        return;
    }
    Form1.surface().Cls();
    if (Pt2X == Pt1X)
        nudgeAside(Pt1X);
    DrawRateTriangle(Pt1X, Pt2X);
}

// The mouse position is measured in the view the previous step has shifted, so each
// step's offset is the movement since that step and the plane point under the pointer
// at the press stays under it.
void RateWindow::panStep(double x, double y)
{
    PanDX = x - PanStartX;
    PanDY = y - PanStartY;
    limitPanOffset();
    Text2->setText(forms::numberToText(forms::Int(PanDX * 100) / 100));
    Text3->setText(forms::numberToText(forms::Int(PanDY * 100) / 100));
    Form1.surface().Cls();
    Form_Activate();
    if (Check1->Value() == 1)
        DrawParabola();
    if (Check2->Value() == 1)
        DrawRateTriangle(Pt1X, Pt2X);
}

void RateWindow::limitPanOffset()
{
    if (!std::isfinite(PanDX))
        PanDX = 0;
    if (!std::isfinite(PanDY))
        PanDY = 0;
    PanDX = std::clamp(PanDX, XMax - MaxViewReach, XMin + MaxViewReach);
    PanDY = std::clamp(PanDY, YTop - MaxViewReach, YBottom + MaxViewReach);
}

// An edit of the coefficient ends: the plane shows the pictures ticked with the new a.
void RateWindow::Text1_EditingFinished()
{
    redrawPlane();
}

// A text box not being edited shows the start of its text, so a long coefficient shows
// its sign rather than its last digits.
void RateWindow::Text1_LostFocus()
{
    Text1->setCursorPosition(0);
}

void RateWindow::Text1_Change()
{
    if (!Text1->hasFocus())
        Text1->setCursorPosition(0);
}

// The background, then the parabola and the triangle as ticked. During a point drag the
// parabola belongs in the persistent image, which the moves redraw the triangle over.
void RateWindow::redrawPlane()
{
    forms::Surface& plane = Form1.surface();
    plane.Cls();
    Form_Activate();
    const bool draggingPoint
        = MouseState == MouseDragging && (DragTarget == DragFirstPoint || DragTarget == DragSecondPoint);
    plane.setAutoRedraw(draggingPoint);
    DrawParabola();
    plane.setAutoRedraw(false);
    DrawRateTriangle(Pt1X, Pt2X);
}

void RateWindow::Form_MouseUp(int, int, double, double)
{
    MouseState = MouseIdle;
}

void RateWindow::Check1_Click()
{
    if (Check1->Value() == 1) {
        DrawParabola();
        return;
    }
    Form1.surface().Cls();
    Form_Activate();
}

void RateWindow::Check2_Click()
{
    if (Check2->Value() == 1) {
        Check1->setValue(1);
        DrawParabola();
        DrawRateTriangle(Pt1X, Pt2X);
        return;
    }
    Check1->setValue(0);
    Form1.surface().Cls();
    Form_Activate();
}

void RateWindow::Check3_Click()
{
    if (Check2->Value() != 1)
        return;
    Form1.surface().Cls();
    DrawParabola();
    DrawRateTriangle(Pt1X, Pt2X);
}

} // namespace ratetri

#pragma once

#include "forms.h"
#include "view.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ratetri {

// The curve of the program, y = a x²: every point of it that is drawn, picked or
// dragged comes from CurveY. CurveX is its inverse for x >= 0, the x where the curve
// reaches the height y (y and a of one sign).
double CurveY(double a, double x);
double CurveX(double a, double y);

// The x range over which the parabola's dots are laid before they are cut to the view:
// it holds every x of the view where the curve is inside the view. Edge to edge, or
// between the points where the curve leaves the view (the top edge for a > 0, the
// bottom one for a < 0); empty when an upward curve lies wholly above the view.
struct DotRange {
    double start = 0;
    double end = 0;
    bool empty = true;
};

DotRange parabolaDotRange(double a, double xMin, double xMax, double yBottom, double yTop);

// The three numbers the triangle between the points x1 < x2 of y = a x² prints: the
// change in x, the change in y and the rate of change, each rounded down to tenths from
// the value a person computes in decimal from the typed coefficient and the points.
// `xError` bounds how far each point lies from the place it stands for (0: the point is
// that decimal number; a place the pointer gave carries the rounding of the view).
struct TriangleNumbers {
    double changeX = 0;
    double changeY = 0;
    double rate = 0;
};

TriangleNumbers triangleNumbers(double a, double x1, double x2, double xError = 0);

// The one window of ratetri: a coordinate plane over the whole client area with the
// formula y = a x² in its top-left corner, the parabola, the rate-of-change triangle
// between two of its points, and the mouse to drag the points or the plane.
//
// The class is defined across one source file per role:
//   window.cpp       the window and its controls, Load, Resize, Activate (the background)
//   drawing.cpp      the parabola, the triangle and the secant
//   interaction.cpp  press, move and release on the plane, the three check boxes
//
// Controls and module state are private; the tests read them back through
// RateWindowProbe. The controls are owned by Form1 and set once by
// the constructor.
class RateWindow {
public:
    RateWindow();
    RateWindow(const RateWindow&) = delete;
    RateWindow& operator=(const RateWindow&) = delete;

    forms::Form& form() { return Form1; }

    // The window and its background.
    void Form_Load();
    void Form_Resize();
    void Form_Activate();

    // The pictures on the plane.
    void DrawParabola();
    void DrawRateTriangle(double& p1, double& p2);
    void DrawSecantLine(double xa, double ya, double xb, double yb);

    // The mouse on the plane and the option boxes.
    void Form_MouseDown(int button, int shift, double x, double y);
    void Form_MouseMove(int button, int shift, double x, double y);
    void Form_MouseUp(int button, int shift, double x, double y);
    void Check1_Click();
    void Check2_Click();
    void Check3_Click();
    void Text1_EditingFinished();
    void Text1_LostFocus();
    void Text1_Change();

    // The coefficient a as Text1 reads now.
    double coefficient() const;

private:
    // The probe of the tests and benchmarks reads the controls and the state back.
    friend class RateWindowProbe;

    // The window: its client area is the coordinate plane.
    forms::Form Form1;

    // Controls on the window, over the plane's top-left corner.
    // The title 変化の割合, white on black.
    forms::Label* Label1 = nullptr;
    // The formula "y=   x", with the coefficient box in its gap.
    forms::Label* Label2 = nullptr;
    // The coefficient a of the formula, typed by the user.
    forms::TextBox* Text1 = nullptr;
    // The exponent 2 of the formula's x.
    forms::Label* Label3 = nullptr;
    // グラフを描く: shows the parabola.
    forms::CheckBox* Check1 = nullptr;
    // 変化の割合: shows the rate-of-change triangle between the two points.
    forms::CheckBox* Check2 = nullptr;
    // 補助線: shows the secant through the two points across the plane.
    forms::CheckBox* Check3 = nullptr;
    // Hidden boxes that receive the last pan offset in x and in y; nothing reads them.
    forms::TextBox* Text2 = nullptr;
    forms::TextBox* Text3 = nullptr;

    // Module state. The view in plane units, x to the right and y upwards: its left,
    // right, bottom and top edges, and its width and height (one unit as long on both axes).
    double XMin = 0;
    double XMax = 0;
    double YBottom = 0;
    double YTop = 0;
    double XSpan = 0;
    double YSpan = 0;
    // π, for the secant's angle.
    double Pi = 0;
    // 1 no drag in progress, 2 a drag in progress.
    double MouseState = 0;
    // What the drag moves: 1 the first point, 2 the second point, 3 the plane.
    std::int16_t DragTarget = 0;
    // The two points on the parabola that span the triangle.
    double Pt1X = 0;
    double Pt2X = 0;
    double Pt1Y = 0;
    double Pt2Y = 0;
    // Where a pan started, and the offset the next background drawing shifts the view by.
    double PanStartX = 0;
    double PanStartY = 0;
    double PanDX = 0;
    double PanDY = 0;

    // Building the window (window.cpp).
    void createControls();
    void connectHandlers();
    void drawGrid();
    void drawAxisNumbers();
    void setScaleToView();
    double layoutFontSize(double pointsAtLayoutWidth) const;

    // The drawing (drawing.cpp).
    void removeStaleCurve(double a);
    // Pixels a label's ink keeps `gap` pixels clear of, left and right.
    struct Obstacle {
        core::RectF pixels;
        double gap = 0;
    };
    core::RectF printedInk(core::PointF corner, const std::u16string& text) const;
    core::RectF pointMarker(double x, double y) const;
    static double clearShift(core::RectF ink, const std::vector<Obstacle>& obstacles);
    core::RectF printClear(double x, double y, double number, const std::vector<Obstacle>& obstacles);

    // The coefficient of the parabola drawn on the plane, in either layer, since the
    // background was last drawn; none when no parabola has been drawn since.
    std::optional<double> m_curveCoefficient;

    // The view's edges, held so that pans add no rounding (view.h).
    ViewAxis m_viewX;
    ViewAxis m_viewY;
    // A point's x as the pointer last put it, and how far it may lie from the exact place
    // of that pointer; a point set any other way stands for the number it holds.
    struct PointPlace {
        double x = 0;
        double error = 0;
    };
    PointPlace m_pt1Place;
    PointPlace m_pt2Place;
    double placeErrorOf(double x) const;
    void nudgeAside(double& p1);
    double panOffsetError(const ViewAxis& axis, double start, double offset) const;

    // The interaction (interaction.cpp).
    void redrawPlane();
    void startPan(double x, double y);
    void panStep(double x, double y);
    void limitPanOffset();
};

} // namespace ratetri

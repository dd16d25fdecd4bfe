#pragma once

#include "qt_geometry.h"
#include "qt_paint.h"
#include "qt_text.h"
#include "qt_widgets.h"
#include "rate_window_probe.h"
#include "surface_pixels.h"

#include <QApplication>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ratetri_test {

using namespace ratetri;

inline constexpr forms::Colour White = forms::RGB(255, 255, 255);
inline constexpr forms::Colour Black = forms::RGB(0, 0, 0);
inline constexpr forms::Colour Red = forms::RGB(255, 0, 0);
inline constexpr forms::Colour Blue = forms::RGB(0, 0, 255);
inline constexpr forms::Colour Yellow = forms::RGB(255, 255, 0);
inline constexpr forms::Colour NearBlack = forms::RGB(10, 10, 10);

// The start window, shown: Load, Resize and Activate have run. Run-time errors are
// collected instead of ending the test.
class PlaneTest : public testing::Test {
protected:
    PlaneTest()
    {
        forms::setEndHandler([this](int status) { ends.push_back(status); });
        forms::setErrorReporter([this](const forms::RuntimeError& error) { errors.push_back(error.number()); });
        window.form().showForm();
    }
    ~PlaneTest() override
    {
        forms::setEndHandler({});
        forms::setErrorReporter({});
    }

    forms::Surface& plane() { return window.Form1.surface(); }

    // The logical pixel that shows a plane point.
    QPoint pixelOf(double x, double y)
    {
        const QPointF p = forms::toQPointF(plane().toPixels(x, y));
        return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
    }
    forms::Colour colourAt(double x, double y)
    {
        const QPoint p = pixelOf(x, y);
        return plane().pixel(p.x(), p.y());
    }
    // A pixel of the red ring around a point of the triangle, off the grid lines.
    forms::Colour ringColourAt(double x, double y)
    {
        const QPoint c = pixelOf(x, y) + QPoint(-6, 3);
        return plane().pixel(c.x(), c.y());
    }
    // The plane point under a logical pixel, as a mouse event there reports it.
    QPointF planeAt(QPointF pixel) { return forms::toQPointF(plane().fromPixels(forms::fromQPointF(pixel))); }

    // True when some pixel of the square of `radius` around the plane point has the colour.
    // Only the square is read: a whole picture per probe makes a scan along a curve slow.
    bool colourNear(double x, double y, forms::Colour colour, int radius = 1)
    {
        const QPoint centre = pixelOf(x, y);
        const QRect square = QRect(centre - QPoint(radius, radius), centre + QPoint(radius, radius))
                                 .intersected(QRect(QPoint(0, 0), forms::toQSize(plane().clientSize())));
        for (int j = square.top(); j <= square.bottom(); ++j)
            for (int i = square.left(); i <= square.right(); ++i)
                if (plane().pixel(i, j) == colour)
                    return true;
        return false;
    }

    // How many pixels of the composed picture have the colour.
    int countColour(forms::Colour colour)
    {
        return test_support::countColour(test_support::qImage(plane().composed()), test_support::rgbOf(colour));
    }

    // The pixels a number printed at the plane point (x, y) at this size covers, drawn
    // alone on a blank surface of the window's size and scale.
    std::vector<QPoint> inkOf(double number, double points, double x, double y)
    {
        const forms::Surface& shown = plane();
        forms::Surface scratch(shown.clientSize());
        scratch.Scale(shown.ScaleLeft(), shown.ScaleTop(), shown.ScaleLeft() + shown.ScaleWidth(),
            shown.ScaleTop() + shown.ScaleHeight());
        scratch.setFont(shown.font());
        scratch.setFontSize(points);
        scratch.setAutoRedraw(true);
        scratch.setCurrentX(x);
        scratch.setCurrentY(y);
        scratch.Print(number);
        std::vector<QPoint> ink;
        const QImage& image = test_support::qImage(scratch.persistentImage());
        for (int j = 0; j < image.height(); ++j)
            for (int i = 0; i < image.width(); ++i)
                if ((image.pixel(i, j) & 0xFFFFFF) != 0xFFFFFF)
                    ink.push_back(QPoint(i, j));
        return ink;
    }

    // True when the window shows the number printed at (x, y) in the colour: every pixel
    // of its ink has that colour. `shift` moves the place right by whole pixels.
    testing::AssertionResult showsNumber(
        double number, double points, double x, double y, forms::Colour colour, int shift = 0)
    {
        const std::vector<QPoint> ink = inkOf(number, points, x, y);
        if (ink.empty())
            return testing::AssertionFailure() << "the number " << number << " has no ink in the view";
        const QSize size = forms::toQSize(plane().clientSize());
        int wrong = 0;
        for (const QPoint& p : ink)
            if (p.x() + shift >= size.width() || plane().pixel(p.x() + shift, p.y()) != colour)
                ++wrong;
        if (wrong > 0)
            return testing::AssertionFailure()
                << wrong << " of " << ink.size() << " ink pixels of " << number << " have another colour";
        return testing::AssertionSuccess();
    }

    // How many pixels right of the plane point (x, y) the window shows the number printed
    // in the colour, the first such place `from` pixels on or farther; -1 when it shows it
    // nowhere within 240 pixels. A label moved clear of another stays on its row.
    int numberShift(double number, double points, double x, double y, forms::Colour colour, int from = 0)
    {
        const int maxShift = 240;
        for (int shift = from; shift <= maxShift; ++shift)
            if (showsNumber(number, points, x, y, colour, shift))
                return shift;
        return -1;
    }

    // The box a number printed at the plane point takes on the window, in pixels: its
    // corner on the nearest pixel, as wide as its text up to its last character.
    QRect printedBox(double number, double points, double x, double y)
    {
        const QFont font = forms::toQFont(forms::Font{plane().font().name, points, false});
        const QFontMetricsF metrics(font);
        const QPointF corner = forms::toQPointF(plane().toPixels(x, y));
        return QRect(static_cast<int>(std::round(corner.x())), static_cast<int>(std::round(corner.y())),
            static_cast<int>(std::ceil(metrics.horizontalAdvance(forms::toQString(forms::numberToText(number))))),
            static_cast<int>(std::ceil(metrics.height())));
    }

    // Where the red rate starts: one unit right of the right point, or just right of
    // the change in y's box where that is wider; the change in y printed `changeYShift`
    // pixels right of its place.
    double rateX(double changeY, double x2, double middle, int changeYShift = 0)
    {
        const QRect changeBox = printedBox(changeY, 20, x2, middle).translated(changeYShift, 0);
        const int unitRight = static_cast<int>(std::round(plane().toPixelsX(x2 + 1)));
        const int left = std::max(unitRight, changeBox.left() + changeBox.width());
        return forms::toQPointF(plane().fromPixels(forms::fromQPointF(QPointF(left, 0)))).x();
    }

    void press(double x, double y) { window.Form_MouseDown(1, 0, x, y); }
    void move(double x, double y) { window.Form_MouseMove(1, 0, x, y); }
    void release(double x, double y) { window.Form_MouseUp(1, 0, x, y); }
    void pressAtPixel(QPointF pixel)
    {
        const QPointF p = planeAt(pixel);
        press(p.x(), p.y());
    }
    void moveToPixel(QPointF pixel)
    {
        const QPointF p = planeAt(pixel);
        move(p.x(), p.y());
    }

    // A drag of the point at `from` along the curve to `to`, in short moves;
    // the triangle must be shown, so that the press picks the point.
    void dragPoint(double from, double to)
    {
        const double a = window.coefficient();
        press(from, from * from * a);
        ASSERT_EQ(window.MouseState, 2);
        ASSERT_NE(window.DragTarget, 3) << "the press picks a point";
        const int moves = static_cast<int>(std::ceil(std::abs(to - from) / 0.05));
        for (int i = 1; i < moves; ++i) {
            const double x = from + (to - from) * i / moves;
            move(x, x * x * a);
        }
        move(to, to * to * a);
        release(to, to * to * a);
    }

    // A resize by the window system: the size changes and the Resize event runs.
    void resizeClient(int width, int height)
    {
        forms::qt::widget(window.Form1).resize(width, height);
        forms::processPendingEvents();
    }

    RateWindowProbe window;
    std::vector<int> errors;
    std::vector<int> ends;
};

} // namespace ratetri_test

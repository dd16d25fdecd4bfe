#pragma once

// The focus mark as a class sees it: the pixels that turn to the mark's colour when a
// control takes the focus, and whether what lies next to them sets them apart.

#include "forms.h"
#include "qt_widgets.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace test_support {

// The relative luminance of a colour, for the contrast of two colours as screens show it.
inline double luminance(QColor c)
{
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// 1 for one colour, 21 for black on white.
inline double contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The windowed controls of a window that a click or Tab can give the focus to now.
inline std::vector<QWidget*> focusableControls(QWidget& window)
{
    std::vector<QWidget*> controls;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (dynamic_cast<forms::qt::ControlWidget*>(w) && w->isVisible() && w->isEnabled()
            && w->focusPolicy() != Qt::NoFocus)
            controls.push_back(w);
    return controls;
}

// Moves the focus from `elsewhere` to `control` and compares the window round the control
// before and after: the pixels that turned to the mark's colour must form a frame at least
// 2 px wide round most of the control, and nine in ten of the pixels next to the frame
// must stand apart from it (a contrast of 3 or more).
inline testing::AssertionResult showsClearFocusMark(QWidget& window, QWidget& control, QWidget& elsewhere)
{
    const QRect around(control.mapTo(&window, QPoint(-4, -4)), control.size() + QSize(8, 8));
    elsewhere.setFocus();
    const QImage before = window.grab(around).toImage();
    control.setFocus();
    if (!control.hasFocus())
        return testing::AssertionFailure() << "the control does not take the focus";
    const QImage after = window.grab(around).toImage();

    const auto isMark = [&](int x, int y) {
        return after.rect().contains(x, y) && after.pixelColor(x, y) == forms::FocusMarkColour
            && before.pixelColor(x, y) != forms::FocusMarkColour;
    };
    int mark = 0;
    int neighbours = 0;
    int clear = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            if (isMark(x, y)) {
                ++mark;
                continue;
            }
            if (!(isMark(x - 1, y) || isMark(x + 1, y) || isMark(x, y - 1) || isMark(x, y + 1)))
                continue;
            ++neighbours;
            clear += contrast(after.pixelColor(x, y), forms::FocusMarkColour) >= 3;
        }
    if (mark < 2 * (control.width() + control.height()))
        return testing::AssertionFailure()
            << "a mark of " << mark << " pixels round a control of " << control.width() << " x " << control.height();
    if (clear < neighbours * 9 / 10)
        return testing::AssertionFailure()
            << "only " << clear << " of " << neighbours << " pixels round the mark stand apart from it";
    return testing::AssertionSuccess();
}

} // namespace test_support

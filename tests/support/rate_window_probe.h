#pragma once

// ratetri's window as the tests and the benchmarks see it: the real window with its
// handlers, and its controls and module state under their own names, to read back and
// to set where no handler brings a state about.

#include "window.h"

namespace ratetri {

class RateWindowProbe : public RateWindow {
public:
    // The window and its controls.
    using RateWindow::Check1;
    using RateWindow::Check2;
    using RateWindow::Check3;
    using RateWindow::Form1;
    using RateWindow::Label1;
    using RateWindow::Label2;
    using RateWindow::Label3;
    using RateWindow::Text1;
    using RateWindow::Text2;
    using RateWindow::Text3;
    // The plane's font sizes at the window's width.
    using RateWindow::layoutFontSize;
    // Module state.
    using RateWindow::DragTarget;
    using RateWindow::MouseState;
    using RateWindow::PanDX;
    using RateWindow::PanDY;
    using RateWindow::PanStartX;
    using RateWindow::PanStartY;
    using RateWindow::Pi;
    using RateWindow::Pt1X;
    using RateWindow::Pt1Y;
    using RateWindow::Pt2X;
    using RateWindow::Pt2Y;
    using RateWindow::XMax;
    using RateWindow::XMin;
    using RateWindow::XSpan;
    using RateWindow::YBottom;
    using RateWindow::YSpan;
    using RateWindow::YTop;
};

} // namespace ratetri

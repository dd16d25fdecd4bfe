#pragma once

#include "focusmark.h"

#include <QColor>
#include <QProxyStyle>

namespace forms {

// The mark of the control that has the keyboard focus: a frame in a colour that stands
// out on the light faces and boxes of the layouts, shown whenever the control has the
// focus (not only after keyboard use), so a class can see where Space and Return go.
inline const QColor FocusMarkColour = QColor(QRgb(core::toPixel(core::FocusMarkColour)));
// Its width in pixels at a zoom of the window (1 = 100 %).
int focusMarkWidth(qreal zoom);

// The application's style: Fusion, with the sizes it draws controls at (check marks,
// frames, margins, arrows) multiplied by the zoom of the window a control is on, so that
// a zoomed window shows its controls enlarged as a whole. A command button with a back
// colour shows it as a flat face with a border; every focusable control shows the focus
// mark.
class ZoomStyle : public QProxyStyle {
public:
    ZoomStyle();
    int pixelMetric(
        PixelMetric metric, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
        const QWidget* widget = nullptr) const override;
};

} // namespace forms

/*
 * Scales control sizes per widget: pixelMetric takes the base style's value, finds the zoom by
 * walking up the widget's parents, and multiplies only the metrics isSize lists. No zoom is stored
 * here, so each query looks it up afresh.
 */
#include "zoomstyle.h"

#include "container.h"

#include <QStyleFactory>

#include <cmath>

namespace forms {

namespace {

// The zoom of the container a widget lies in, 1 outside any.
qreal zoomOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // The search starts at the widget itself and stops at the nearest Container, so the zooms
        // of nested containers are not multiplied together.
        if (const auto* container = dynamic_cast<const Container*>(w))
            return container->zoom();
    }
    // A null widget ends here too, so queries made without one get unscaled sizes.
    return 1;
}

bool isSize(QStyle::PixelMetric metric)
{
    switch (metric) {
    case QStyle::PM_IndicatorWidth:
    case QStyle::PM_IndicatorHeight:
    case QStyle::PM_ExclusiveIndicatorWidth:
    case QStyle::PM_ExclusiveIndicatorHeight:
    case QStyle::PM_CheckBoxLabelSpacing:
    case QStyle::PM_DefaultFrameWidth:
    case QStyle::PM_ButtonMargin:
    case QStyle::PM_ButtonDefaultIndicator:
    case QStyle::PM_ComboBoxFrameWidth:
    case QStyle::PM_MenuButtonIndicator:
    case QStyle::PM_FocusFrameHMargin:
    case QStyle::PM_FocusFrameVMargin:
    case QStyle::PM_LayoutLeftMargin:
    case QStyle::PM_LayoutRightMargin:
    case QStyle::PM_LayoutTopMargin:
    case QStyle::PM_LayoutBottomMargin:
        return true;
    default:
        return false;
    }
}

} // namespace

ZoomStyle::ZoomStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{}

int ZoomStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    const qreal zoom = zoomOf(widget);
    if (zoom == 1 || !isSize(metric))
        return base;
    // Rounds to nearest, halves away from zero: 13 at zoom 1.5 is 19.5 and gives 20, where the
    // cast alone would give 19.
    return static_cast<int>(std::lround(base * zoom));
}

} // namespace forms

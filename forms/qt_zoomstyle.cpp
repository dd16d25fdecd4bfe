#include "qt_zoomstyle.h"

#include "container.h"
#include "controls.h"
#include "qt_paint.h"
#include "qt_widgets.h"
#include "units.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <cmath>
#include <optional>

namespace forms {

namespace {

// The drop-down arrow's part of a combo box and the box's frame, at 100 %.
constexpr int ComboArrowWidth = 19;
constexpr int ComboFrameWidth = 2;
// The gap between a button's border and its focus mark, at 100 %.
constexpr int ButtonMarkInset = 2;

// The flat face of a button with a back colour: its border, and the border of a
// disabled button, lighter so the state shows at a glance.
const QColor FaceBorder(64, 64, 64);
const QColor DisabledFaceBorder(160, 160, 160);

// The zoom of the container a widget lies in, 1 outside any.
qreal zoomOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto* container = dynamic_cast<const qt::ContainerWidget*>(w))
            return container->zoom();
    }
    return 1;
}

int scaled(int pixels, qreal zoom)
{
    return std::max(pixels, core::toWholePixels(pixels * zoom));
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

// A frame of `width` pixels along the inside of `rect`.
void drawFrame(QPainter& painter, const QRect& rect, int width, const QColor& colour)
{
    const int w = std::min({width, rect.width() / 2, rect.height() / 2});
    if (w <= 0)
        return;
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), w), colour);
    painter.fillRect(QRect(rect.left(), rect.bottom() - w + 1, rect.width(), w), colour);
    painter.fillRect(QRect(rect.left(), rect.top() + w, w, rect.height() - 2 * w), colour);
    painter.fillRect(QRect(rect.right() - w + 1, rect.top() + w, w, rect.height() - 2 * w), colour);
}

void drawFocusMark(QPainter& painter, const QRect& rect, qreal zoom)
{
    drawFrame(painter, rect, focusMarkWidth(zoom), FocusMarkColour);
}

int buttonBorderWidth(qreal zoom)
{
    return scaled(1, zoom);
}

// The back colour of a command button that has one.
std::optional<Colour> faceColour(const QWidget* widget)
{
    const auto* button = dynamic_cast<const qt::ButtonWidget*>(widget);
    return button ? button->button().backColor() : std::nullopt;
}

// A plain face in the button's colour with a border. Pressed, the face darkens and the
// border thickens; disabled, the border lightens (the caption greys as well).
void drawFlatFace(QPainter& painter, const QStyleOption& option, QColor face, qreal zoom)
{
    const bool pressed = option.state & (QStyle::State_Sunken | QStyle::State_On);
    const bool enabled = option.state & QStyle::State_Enabled;
    if (pressed)
        face = face.darker(125);
    painter.fillRect(option.rect, face);
    const int border = buttonBorderWidth(zoom) * (pressed ? 2 : 1);
    drawFrame(painter, option.rect, border, enabled ? FaceBorder : DisabledFaceBorder);
}

// The drop-down arrow of a combo box, as large as its part of the box.
void drawComboArrow(QPainter& painter, const QRect& area, const QColor& colour, qreal zoom)
{
    const int width = scaled(7, zoom) | 1;
    const int height = width / 2 + 1;
    const int left = area.center().x() - width / 2;
    const int top = area.center().y() - height / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Row by row, so the triangle is exact and symmetric at every size.
    for (int row = 0; row < height; ++row)
        painter.fillRect(QRect(left + row, top + row, width - 2 * row, 1), colour);
    painter.restore();
}

} // namespace

int focusMarkWidth(qreal zoom)
{
    return core::focusMarkWidth(zoom);
}

ZoomStyle::ZoomStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{}

int ZoomStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    const qreal zoom = zoomOf(widget);
    if (zoom == 1 || !isSize(metric))
        return base;
    return core::toWholePixels(base * zoom);
}

void ZoomStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element == PE_PanelButtonCommand) {
        if (const std::optional<Colour> face = faceColour(widget)) {
            drawFlatFace(*painter, *option, toQColor(*face), zoomOf(widget));
            return;
        }
    }
    if (element == PE_PanelLineEdit && dynamic_cast<const qt::TextBoxWidget*>(widget)) {
        // The box's own colour, also when it is read-only, where the style leaves the
        // background showing through.
        painter->fillRect(option->rect, option->palette.base());
        QStyleOption plain(*option);
        plain.state &= ~State_HasFocus;
        QProxyStyle::drawPrimitive(element, &plain, painter, widget);
        if (option->state & State_HasFocus)
            drawFocusMark(*painter, option->rect, zoomOf(widget));
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ZoomStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    const bool marked = button && (element == CE_PushButton || element == CE_CheckBox);
    if (!marked || !(option->state & State_HasFocus)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The style's own faint focus cues give way to the mark.
    QStyleOptionButton plain(*button);
    plain.state &= ~State_HasFocus;
    const qreal zoom = zoomOf(widget);
    QProxyStyle::drawControl(element, &plain, painter, widget);
    // A check box reacts as a whole, so the mark goes round the whole of it, over the
    // edge of the tick box where the box is small; a button's goes inside its border.
    const int inset = element == CE_CheckBox ? 0 : buttonBorderWidth(zoom) + scaled(ButtonMarkInset, zoom);
    drawFocusMark(*painter, option->rect.adjusted(inset, inset, -inset, -inset), zoom);
}

void ZoomStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control != CC_ComboBox || !combo) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The style's arrow keeps one size at every zoom; this one grows with its part.
    QStyleOptionComboBox plain(*combo);
    plain.state &= ~State_HasFocus;
    plain.subControls &= ~SC_ComboBoxArrow;
    QProxyStyle::drawComplexControl(control, &plain, painter, widget);
    const qreal zoom = zoomOf(widget);
    if (combo->subControls & SC_ComboBoxArrow) {
        const QRect arrow = subControlRect(control, option, SC_ComboBoxArrow, widget);
        const QPalette::ColorGroup group = option->state & State_Enabled ? QPalette::Active : QPalette::Disabled;
        drawComboArrow(*painter, arrow, option->palette.color(group, QPalette::ButtonText), zoom);
    }
    if (option->state & State_HasFocus)
        drawFocusMark(*painter, option->rect, zoom);
}

QRect ZoomStyle::subControlRect(
    ComplexControl control, const QStyleOptionComplex* option, SubControl subControl, const QWidget* widget) const
{
    if (control != CC_ComboBox || (subControl != SC_ComboBoxArrow && subControl != SC_ComboBoxEditField))
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const qreal zoom = zoomOf(widget);
    const QRect r = option->rect;
    const int frame = scaled(ComboFrameWidth, zoom);
    const int arrowWidth = scaled(ComboArrowWidth, zoom);
    const QRect arrow(r.right() + 1 - frame - arrowWidth, r.top(), arrowWidth, r.height());
    const QRect field(r.left() + frame, r.top() + frame, arrow.left() - r.left() - frame, r.height() - 2 * frame);
    return visualRect(option->direction, r, subControl == SC_ComboBoxArrow ? arrow : field);
}

} // namespace forms

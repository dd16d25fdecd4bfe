#include "qt_widgets.h"

#include "fit.h"
#include "qt_geometry.h"
#include "qt_paint.h"
#include "qt_windowless.h"
#include "runtime.h"
#include "surface_paint.h"

#include <QMouseEvent>
#include <QPainter>

namespace forms::qt {

namespace {

int buttonBits(Qt::MouseButtons buttons)
{
    int bits = 0;
    if (buttons & Qt::LeftButton)
        bits |= MouseLeft;
    if (buttons & Qt::RightButton)
        bits |= MouseRight;
    if (buttons & Qt::MiddleButton)
        bits |= MouseMiddle;
    return bits;
}

int shiftBits(Qt::KeyboardModifiers modifiers)
{
    int bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= ShiftKey;
    if (modifiers & Qt::ControlModifier)
        bits |= CtrlKey;
    if (modifiers & Qt::AltModifier)
        bits |= AltKey;
    return bits;
}

// A child that paints every pixel of its rectangle hides what lies beneath it.
bool hidesBeneath(const QWidget* child)
{
    if (child->isHidden() || child->isWindow())
        return false;
    if (child->testAttribute(Qt::WA_OpaquePaintEvent))
        return true;
    return child->autoFillBackground() && child->palette().brush(child->backgroundRole()).isOpaque();
}

} // namespace

ContainerWidget::ContainerWidget(Container& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_surface(container.surface())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The surface reports every drawing; the widget listens itself, as the report comes
    // thousands of times a figure.
    m_surface.onChanged = [this](const core::Rect& pixels) { updateUncovered(toWidget(toQRect(pixels))); };
    QWidget::setFont(toQFont(m_container.defaultFont()));
    if (const auto& place = m_container.place()) {
        // A press takes the focus from the button that had it, so a stray Space or Return
        // after working on the box presses nothing.
        setFocusPolicy(Qt::ClickFocus);
        setGeometry(toQRect(place->toPixels()));
    }
    syncDevicePixelRatio();
}

ContainerWidget::~ContainerWidget()
{
    m_surface.onChanged = nullptr;
}

void ContainerWidget::mirror(WidgetChange what)
{
    switch (what) {
    case WidgetChange::Visible:
        setVisible(m_container.Visible());
        break;
    case WidgetChange::Enabled:
        setEnabled(m_container.Enabled());
        break;
    case WidgetChange::Font:
        QWidget::setFont(toQFont(m_container.defaultFont(), m_zoom));
        break;
    default:
        break;
    }
}

void ContainerWidget::repaintSoon(const core::Rect& pixels)
{
    updateUncovered(toWidget(toQRect(pixels)));
}

void ContainerWidget::repaintNow()
{
    // A repaint paints the whole widget but the children that hide what lies beneath.
    QRegion region(rect());
    for (const QObject* object : children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (child && hidesBeneath(child))
            region -= child->geometry();
    }
    prepareToPaint(region);
    QWidget::repaint();
}

void ContainerWidget::applyZoom(qreal zoom, QPoint origin)
{
    m_zoom = zoom;
    m_origin = origin;
    QWidget::setFont(toQFont(m_container.defaultFont(), zoom));
    if (const auto& place = m_container.place())
        setGeometry(toQRect(place->toPixels(zoom)));
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (auto* container = dynamic_cast<ContainerWidget*>(child))
            container->applyZoom(zoom);
        else if (auto* control = dynamic_cast<ControlWidget*>(child))
            control->applyZoom(zoom);
        else
            continue;
        widget->move(widget->pos() + origin);
    }
    syncDevicePixelRatio();
    QWidget::update();
}

void ContainerWidget::placeChild(QWidget& child, bool visible)
{
    if (auto* container = dynamic_cast<ContainerWidget*>(&child))
        container->applyZoom(m_zoom);
    else if (auto* control = dynamic_cast<ControlWidget*>(&child))
        control->applyZoom(m_zoom);
    child.move(child.pos() + m_origin);
    clipChild(child);
    child.setVisible(visible);
}

void ContainerWidget::setContentClip(const QRect& content)
{
    m_clip = content;
    for (QObject* child : children()) {
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
            clipChild(*widget);
    }
}

void ContainerWidget::clipChild(QWidget& child) const
{
    const QRect geometry = child.geometry();
    if (m_clip.isNull() || m_clip.contains(geometry)) {
        child.clearMask();
        return;
    }
    const QRect visible = (m_clip & geometry).translated(-geometry.topLeft());
    // An empty mask is no mask at all; a pixel outside the child's own rectangle hides it
    // whole without hiding it, which the program would see.
    child.setMask(visible.isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(visible));
}

bool ContainerWidget::takesMouseAt(QPointF at) const
{
    return m_clip.isNull() || m_clip.contains(at.toPoint());
}

QSize ContainerWidget::logicalSize(QSize widgetPixels) const
{
    return QSize(
        core::toWholePixels(widgetPixels.width() / m_zoom), core::toWholePixels(widgetPixels.height() / m_zoom));
}

QRect ContainerWidget::toWidget(const QRect& logical) const
{
    if (m_zoom == 1)
        return logical.translated(m_origin);
    return QRectF(logical.x() * m_zoom, logical.y() * m_zoom, logical.width() * m_zoom, logical.height() * m_zoom)
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1)
        .translated(m_origin);
}

// The logical pixels that cover a region of widget pixels.
QRegion ContainerWidget::toLogical(const QRegion& widgetRegion) const
{
    if (m_zoom == 1)
        return widgetRegion.translated(-m_origin);
    QRegion logical;
    for (const QRect& widget : widgetRegion) {
        const QRect r = widget.translated(-m_origin);
        logical += QRectF(r.x() / m_zoom, r.y() / m_zoom, r.width() / m_zoom, r.height() / m_zoom).toAlignedRect();
    }
    return logical;
}

void ContainerWidget::syncDevicePixelRatio()
{
    const qreal ratio = devicePixelRatioF() * m_zoom;
    if (ratio == m_surface.devicePixelRatio())
        return;
    {
        // The redraw at the new ratio repaints the whole container afterwards anyway.
        const Surface::MutedChanges muted(m_surface);
        m_surface.setDevicePixelRatio(ratio);
    }
    QWidget::update();
}

// Every container within this one, however deep. Containers are no QObject type of
// their own, so they are told apart from other widgets by their C++ type.
template <typename Visit> void ContainerWidget::forEachChildContainer(Visit visit)
{
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (auto* container = dynamic_cast<ContainerWidget*>(widget))
            visit(*container);
    }
}

bool ContainerWidget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::UpdateRequest:
        // Sent to the window before it paints itself and its children.
        prepareToPaint(m_pendingUpdate);
        forEachChildContainer([](ContainerWidget& child) { child.prepareToPaint(child.m_pendingUpdate); });
        break;
    case QEvent::Show:
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
        syncDevicePixelRatio();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

QImage ContainerWidget::snapshot()
{
    return grab().toImage();
}

// A change beneath an opaque child does not show, and repainting it would repaint the
// child too: a drag over the whole plane would repaint every box on it. A figure of a
// thousand dots drawn over a cleared plane asks for a thousand rectangles that the
// pending repaint covers already; they are let through without a call into Qt.
void ContainerWidget::updateUncovered(const QRect& widgetRect)
{
    if (widgetRect.isEmpty() || m_largestPendingUpdate.contains(widgetRect))
        return;
    if (widgetRect.width() * widgetRect.height() > m_largestPendingUpdate.width() * m_largestPendingUpdate.height())
        m_largestPendingUpdate = widgetRect;
    QRegion region(widgetRect);
    for (const QObject* object : children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (child && child->geometry().intersects(widgetRect) && hidesBeneath(child))
            region -= child->geometry();
    }
    m_pendingUpdate += region;
    QWidget::update(region);
}

// A paint only reads; what the coming one needs settled is settled here, before it.
void ContainerWidget::prepareToPaint(QRegion region)
{
    m_pendingUpdate = QRegion();
    if (region.isEmpty())
        return;
    const QRegion logical = toLogical(region) & QRect(QPoint(0, 0), toQSize(m_surface.clientSize()));
    std::vector<core::Rect> rects;
    rects.reserve(static_cast<std::size_t>(logical.rectCount()));
    for (const QRect& r : logical)
        rects.push_back(fromQRect(r));
    m_surface.settleFor(rects);
}

void ContainerWidget::paintEvent(QPaintEvent* event)
{
    m_largestPendingUpdate = QRect();
    QPainter painter(this);
    // Where the widget is larger than its content (a form in projector mode), BackColor.
    const QSize shown = classroom::zoomedSize(toQSize(m_surface.clientSize()), m_zoom);
    const QRegion margin = (QRegion(rect()) - QRect(m_origin, shown)) & event->region();
    for (const QRect& part : margin)
        painter.fillRect(part, toQColor(m_surface.BackColor()));
    painter.translate(m_origin);
    painter.scale(m_zoom, m_zoom);
    // Windowless controls past the client's edge stay out of the margin.
    painter.setClipRect(QRect(QPoint(0, 0), toQSize(m_surface.clientSize())));
    const QRegion logical = toLogical(event->region());
    paintSurface(painter, m_surface, logical & QRect(QPoint(0, 0), toQSize(m_surface.clientSize())));
    const QRect bounds = logical.boundingRect();
    for (const auto& control : m_container.windowless()) {
        if (control->Visible() && toQRect(control->pixelBounds()).intersects(bounds))
            paintWindowless(painter, *control);
    }
}

void ContainerWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A child's client is its place in the layout, whatever rounding the zoom brought.
    const auto& place = m_container.place();
    m_surface.setClientSize(place ? fromQSize(toQRect(place->toPixels()).size()) : fromQSize(logicalSize(size())));
}

void ContainerWidget::sendMouse(const MouseHandler& handler, QMouseEvent* event, bool pressOrRelease)
{
    if (!handler)
        return;
    const QPointF at = toQPointF(m_surface.fromPixels(fromQPointF((event->position() - m_origin) / m_zoom)));
    const int button = buttonBits(pressOrRelease ? Qt::MouseButtons(event->button()) : event->buttons());
    const int shift = shiftBits(event->modifiers());
    dispatch([&] { handler(button, shift, at.x(), at.y()); });
}

void ContainerWidget::mousePressEvent(QMouseEvent* event)
{
    if (!takesMouseAt(event->position()))
        return;
    m_pressedInside |= event->button();
    sendMouse(m_container.onMouseDown, event, true);
}

void ContainerWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressedInside || takesMouseAt(event->position()))
        sendMouse(m_container.onMouseMove, event, false);
}

void ContainerWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const bool pressedInside = m_pressedInside & event->button();
    m_pressedInside &= ~event->button();
    if (!pressedInside && !takesMouseAt(event->position()))
        return;
    sendMouse(m_container.onMouseUp, event, true);
}

ContainerWidget& widget(const Container& container)
{
    return dynamic_cast<ContainerWidget&>(container.host());
}

FormWidget& widget(const Form& form)
{
    return dynamic_cast<FormWidget&>(form.host());
}

} // namespace forms::qt

namespace forms {

std::unique_ptr<ContainerHost> makeHost(PictureBox& box, Container& container)
{
    auto& parent = qt::widget(container);
    auto host = std::make_unique<qt::ContainerWidget>(box, &parent);
    parent.placeChild(*host, box.Visible());
    return host;
}

} // namespace forms

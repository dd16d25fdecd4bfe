#include "container.h"

#include "fit.h"
#include "picturebox.h"
#include "qt_geometry.h"
#include "qt_widgets.h"
#include "runtime.h"
#include "surface_paint.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace forms {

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

} // namespace

namespace {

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

Container::Container(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_surface.onChanged = [this](const QRect& rect) { updateUncovered(toWidget(rect)); };
    QWidget::setFont(toQFont(m_defaultFont));
    syncDevicePixelRatio();
}

// The window's state may be gone already while its widgets are destroyed, and the focus
// leaving a text box then must reach no handler.
Container::~Container()
{
    for (const auto& control : m_windowed) {
        if (auto* box = dynamic_cast<TextBox*>(control.get()))
            box->clearHandlers();
    }
    // The windowed children's widgets go before this one, which would destroy them too.
    m_windowed.clear();
}

void Container::setBackColor(Colour colour)
{
    m_surface.setBackColor(colour);
}

void Container::Refresh()
{
    // A repaint paints the whole widget but the children that hide what lies beneath.
    QRegion region(rect());
    for (const QObject* object : children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (child && hidesBeneath(child))
            region -= child->geometry();
    }
    prepareToPaint(region);
    repaint();
}

void Container::setDefaultFont(const Font& font)
{
    m_defaultFont = font;
    m_surface.setFont(font);
    QWidget::setFont(toQFont(font, m_zoom));
}

void Container::applyZoom(qreal zoom, QPoint origin)
{
    m_zoom = zoom;
    m_origin = origin;
    QWidget::setFont(toQFont(m_defaultFont, zoom));
    if (m_place)
        setGeometry(toQRect(m_place->toPixels(zoom)));
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (auto* container = dynamic_cast<Container*>(child))
            container->applyZoom(zoom);
        else if (auto* control = dynamic_cast<qt::ControlWidget*>(child))
            control->applyZoom(zoom);
        else
            continue;
        widget->move(widget->pos() + origin);
    }
    syncDevicePixelRatio();
    update();
}

void Container::setContentClip(const QRect& content)
{
    m_clip = content;
    for (QObject* child : children()) {
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
            clipChild(*widget);
    }
}

void Container::clipChild(QWidget& child) const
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

bool Container::takesMouseAt(QPointF at) const
{
    return m_clip.isNull() || m_clip.contains(at.toPoint());
}

QSize Container::logicalSize(QSize widgetPixels) const
{
    return QSize(
        core::toWholePixels(widgetPixels.width() / m_zoom), core::toWholePixels(widgetPixels.height() / m_zoom));
}

QRect Container::toWidget(const QRect& logical) const
{
    if (m_zoom == 1)
        return logical.translated(m_origin);
    return QRectF(logical.x() * m_zoom, logical.y() * m_zoom, logical.width() * m_zoom, logical.height() * m_zoom)
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1)
        .translated(m_origin);
}

// The logical pixels that cover a region of widget pixels.
QRegion Container::toLogical(const QRegion& widgetRegion) const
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

void Container::syncDevicePixelRatio()
{
    const qreal ratio = devicePixelRatioF() * m_zoom;
    if (ratio == m_surface.devicePixelRatio())
        return;
    {
        // The redraw at the new ratio repaints the whole container afterwards anyway.
        const Surface::MutedChanges muted(m_surface);
        m_surface.setDevicePixelRatio(ratio);
    }
    update();
}

// Every container within this one, however deep. Containers are no QObject type of
// their own, so they are told apart from other widgets by their C++ type.
template <typename Visit> void Container::forEachChildContainer(Visit visit)
{
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (auto* container = dynamic_cast<Container*>(widget))
            visit(*container);
    }
}

bool Container::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::UpdateRequest:
        // Sent to the window before it paints itself and its children.
        prepareToPaint(m_pendingUpdate);
        forEachChildContainer([](Container& child) { child.prepareToPaint(child.m_pendingUpdate); });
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

template <typename T> T& Container::adopt(std::unique_ptr<T> control)
{
    T& ref = *control;
    m_windowless.push_back(std::move(control));
    windowlessChanged(ref.pixelBounds());
    return ref;
}

Label& Container::addLabel(const TwipsRect& place, const std::u16string& caption)
{
    return adopt(std::make_unique<Label>(*this, place, caption));
}

LineControl& Container::addLine(double x1, double y1, double x2, double y2)
{
    return adopt(std::make_unique<LineControl>(*this, x1, y1, x2, y2));
}

Shape& Container::addShape(const TwipsRect& place, int kind)
{
    return adopt(std::make_unique<Shape>(*this, place, kind));
}

template <typename T> T& Container::placeChild(T* child)
{
    child->applyZoom(m_zoom);
    child->move(child->pos() + m_origin);
    clipChild(*child);
    child->show();
    return *child;
}

template <typename T> T& Container::placeWindowed(std::unique_ptr<T> control)
{
    T& ref = *control;
    m_windowed.push_back(std::move(control));
    QWidget& widget = qt::widget(ref);
    dynamic_cast<qt::ControlWidget&>(widget).applyZoom(m_zoom);
    widget.move(widget.pos() + m_origin);
    clipChild(widget);
    widget.setVisible(ref.Visible());
    return ref;
}

CommandButton& Container::addCommandButton(const TwipsRect& place, const std::u16string& caption)
{
    return placeWindowed(std::make_unique<CommandButton>(*this, place, caption));
}

CheckBox& Container::addCheckBox(const TwipsRect& place, const std::u16string& caption)
{
    return placeWindowed(std::make_unique<CheckBox>(*this, place, caption));
}

ComboBox& Container::addComboBox(const TwipsRect& place)
{
    return placeWindowed(std::make_unique<ComboBox>(*this, place));
}

TextBox& Container::addTextBox(const TwipsRect& place, const std::u16string& text)
{
    return placeWindowed(std::make_unique<TextBox>(*this, place, text));
}

PictureBox& Container::addPictureBox(const TwipsRect& place)
{
    return placeChild(new PictureBox(this, place));
}

QImage Container::snapshot()
{
    return grab().toImage();
}

void Container::windowlessChanged(const QRect& pixels)
{
    updateUncovered(toWidget(pixels));
}

// A change beneath an opaque child does not show, and repainting it would repaint the
// child too: a drag over the whole plane would repaint every box on it. A figure of a
// thousand dots drawn over a cleared plane asks for a thousand rectangles that the
// pending repaint covers already; they are let through without a call into Qt.
void Container::updateUncovered(const QRect& widgetRect)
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
    update(region);
}

// A paint only reads; what the coming one needs settled is settled here, before it.
void Container::prepareToPaint(QRegion region)
{
    m_pendingUpdate = QRegion();
    if (region.isEmpty())
        return;
    m_surface.settleFor(toLogical(region) & QRect(QPoint(0, 0), toQSize(m_surface.clientSize())));
}

void Container::raiseWindowless(WindowlessControl* control, int position)
{
    const auto it = std::find_if(
        m_windowless.begin(), m_windowless.end(), [control](const auto& item) { return item.get() == control; });
    if (it == m_windowless.end())
        return;
    std::unique_ptr<WindowlessControl> moved = std::move(*it);
    m_windowless.erase(it);
    if (position == 0)
        m_windowless.push_back(std::move(moved));
    else
        m_windowless.insert(m_windowless.begin(), std::move(moved));
    update();
}

void Container::paintEvent(QPaintEvent* event)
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
    for (const auto& control : m_windowless) {
        if (!control->Visible() || !control->pixelBounds().intersects(bounds))
            continue;
        painter.save();
        control->paint(painter);
        painter.restore();
    }
}

void Container::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A child's client is its place in the layout, whatever rounding the zoom brought.
    m_surface.setClientSize(m_place ? toQRect(m_place->toPixels()).size() : logicalSize(size()));
}

void Container::sendMouse(const MouseHandler& handler, QMouseEvent* event, bool pressOrRelease)
{
    if (!handler)
        return;
    const QPointF at = toQPointF(m_surface.fromPixels(fromQPointF((event->position() - m_origin) / m_zoom)));
    const int button = buttonBits(pressOrRelease ? Qt::MouseButtons(event->button()) : event->buttons());
    const int shift = shiftBits(event->modifiers());
    dispatch([&] { handler(button, shift, at.x(), at.y()); });
}

void Container::mousePressEvent(QMouseEvent* event)
{
    if (!takesMouseAt(event->position()))
        return;
    m_pressedInside |= event->button();
    sendMouse(onMouseDown, event, true);
}

void Container::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressedInside || takesMouseAt(event->position()))
        sendMouse(onMouseMove, event, false);
}

void Container::mouseReleaseEvent(QMouseEvent* event)
{
    const bool pressedInside = m_pressedInside & event->button();
    m_pressedInside &= ~event->button();
    if (!pressedInside && !takesMouseAt(event->position()))
        return;
    sendMouse(onMouseUp, event, true);
}

} // namespace forms

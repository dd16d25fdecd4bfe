#pragma once

// What a window of forms shows, read two ways: from the screen, as the repaints of its
// changes left it, and drawn whole, each container painted in one piece as a fresh paint
// of all of it would paint it. A repaint that misses a pixel, or paints a part of the
// window differently from a paint of the whole, makes the two differ.

#include "forms.h"
#include "qt_widgets.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>

namespace test_support {

// While it lives, a text box's caret does not blink: a caret that went off between a
// repaint of the screen and a paint of the whole window would show in one of them only.
class SteadyCaret {
public:
    SteadyCaret() { QApplication::setCursorFlashTime(0); }
    ~SteadyCaret() { QApplication::setCursorFlashTime(m_flashTime); }
    SteadyCaret(const SteadyCaret&) = delete;
    SteadyCaret& operator=(const SteadyCaret&) = delete;

private:
    int m_flashTime = QApplication::cursorFlashTime();
};

// The window as the screen shows it now: the backing store, repainted change by change.
inline QImage shownOnScreen(QWidget& window)
{
    forms::processPendingEvents();
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Paints a widget and its children into `painter` at `at`, within `clip` (the painter's
// pixels): a container alone over all of its rectangle at once, then its children in
// their stacking order, each of them within its own shape.
inline void paintWholeInto(QPainter& painter, QWidget& widget, QPoint at, const QRegion& clip)
{
    QRegion shown = clip & QRegion(QRect(at, widget.size()));
    if (!widget.mask().isEmpty())
        shown &= widget.mask().translated(at);
    if (shown.isEmpty())
        return;
    painter.save();
    painter.setClipRegion(shown);
    if (dynamic_cast<forms::qt::ContainerWidget*>(&widget) == nullptr) {
        // A windowed control as Qt paints it, over what lies beneath it.
        widget.render(&painter, at, QRegion(), QWidget::DrawChildren);
        painter.restore();
        return;
    }
    widget.render(&painter, at, QRegion(), QWidget::RenderFlags());
    painter.restore();
    for (QObject* object : widget.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && !child->isHidden())
            paintWholeInto(painter, *child, at + child->pos(), shown);
    }
}

// The window drawn whole: every container (the window and its picture boxes) painted
// alone over all of its rectangle at once, so that no repaint region of any shape takes
// part, and its windowed controls as Qt paints them over it.
inline QImage paintedWhole(QWidget& window)
{
    QImage picture(window.size(), QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    QPainter painter(&picture);
    paintWholeInto(painter, window, QPoint(0, 0), QRegion(picture.rect()));
    painter.end();
    return picture;
}

} // namespace test_support

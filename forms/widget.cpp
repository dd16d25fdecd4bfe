/*
 * Keeps the enabled and visible state in the object itself and forwards changes, focus and raising
 * to the host part while there is one.
 */
#include "widget.h"

namespace forms {

Widget::~Widget() = default;

void Widget::releaseHost()
{
    m_host.reset();
}

void Widget::mirror(WidgetChange what) const
{
    if (m_host)
        m_host->mirror(what);
}

void Widget::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    // Stored before mirroring, since the host is told only what changed, not the new value.
    m_enabled = enabled;
    mirror(WidgetChange::Enabled);
}

void Widget::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    mirror(WidgetChange::Visible);
}

bool Widget::hasFocus() const
{
    // Without a host this is false.
    return m_host && m_host->hasFocus();
}

void Widget::setFocus()
{
    if (m_host)
        m_host->setFocus();
}

void Widget::raise()
{
    if (m_host)
        m_host->raise();
}

} // namespace forms

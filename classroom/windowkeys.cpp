#include "windowkeys.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QWidget>

namespace classroom {

namespace {

void call(const std::function<void()>& action)
{
    if (action)
        action();
}

// The line edit of a widget: the widget itself, or an editable combo box's edit, which
// has the focus and the keys through its box.
QLineEdit* editOf(QObject* widget)
{
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(widget);
}

// The line edit that would take Ctrl+C.
QLineEdit* focusedEdit()
{
    return editOf(QApplication::focusWidget());
}

} // namespace

WindowKeys::WindowKeys(QWidget& window, WindowActions actions)
    : QObject(&window)
    , m_window(window)
    , m_actions(std::move(actions))
{
    const auto add = [this](const QKeySequence& keys, std::function<void()> action) {
        auto* shortcut = new QShortcut(keys, &m_window);
        connect(shortcut, &QShortcut::activated, this, [action = std::move(action)] { call(action); });
        return shortcut;
    };
    add(QKeySequence::ZoomIn, [this] { call(m_actions.zoomIn); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { call(m_actions.zoomIn); });
    add(QKeySequence::ZoomOut, [this] { call(m_actions.zoomOut); });
    add(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { call(m_actions.zoomReset); });
    add(QKeySequence(Qt::Key_F11), [this] { call(m_actions.toggleProjector); });
    add(QKeySequence(Qt::Key_F1), [this] { call(m_actions.help); });
    add(QKeySequence::Copy, [this] { copy(); });
    // Esc gets its key only while projecting: a shortcut with a key would take it always.
    m_leave = add(QKeySequence(), [this] { call(m_actions.leaveProjector); });
    if (qApp)
        qApp->installEventFilter(this);
}

WindowKeys::~WindowKeys()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void WindowKeys::setProjecting(bool projecting)
{
    m_leave->setKey(projecting ? QKeySequence(Qt::Key_Escape) : QKeySequence());
}

bool WindowKeys::inWindow(QObject* object) const
{
    const auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->window() == &m_window;
}

void WindowKeys::copy()
{
    QLineEdit* edit = focusedEdit();
    if (edit && inWindow(edit) && edit->hasSelectedText()) {
        edit->copy();
        return;
    }
    call(m_actions.copyPicture);
}

// A line edit claims Ctrl+C before any shortcut sees it, and so does an editable combo
// box for its edit; left unclaimed, the key reaches copy() above, which copies the
// selection itself.
bool WindowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride || !editOf(watched) || !inWindow(watched))
        return false;
    return static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy);
}

} // namespace classroom

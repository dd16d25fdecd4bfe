#include "qt_widgets.h"

#include "fit.h"
#include "icon.h"
#include "qt_geometry.h"
#include "qt_paint.h"
#include "qt_text.h"
#include "qt_zoomstyle.h"
#include "runtime.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleHints>

namespace forms::qt {

using classroom::largestWindowSize;

FormWidget::FormWidget(Form& form)
    : ContainerWidget(form, nullptr)
    , m_form(form)
    , m_classroom(*this, classroomContent())
{
    // A press on the window itself, away from its controls, takes the focus from the
    // control that had it, as a press on a picture box does: after a drag on the window a
    // stray key reaches no button or box.
    setFocusPolicy(Qt::ClickFocus);
    setMaximumSize(largestWindowSize());
    m_sizeCheck.setSingleShot(true);
    m_sizeCheck.setInterval(SizeCheckMs);
    QObject::connect(&m_sizeCheck, &QTimer::timeout, this, [this] { askHeldSizeAgain(); });
    if (qApp)
        qApp->installEventFilter(this);
}

FormWidget::~FormWidget()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

// At a zoom step the whole client shows, sized as the form holds its size; in projector
// mode it is fitted to the window.
classroom::ZoomedContent FormWidget::classroomContent()
{
    classroom::ZoomedContent content;
    content.clientSize = [this] { return toQSize(surface().clientSize()); };
    content.layOut = [this](double zoom) {
        applyZoom(zoom);
        setContentClip({});
    };
    content.resize = [this](QSize size) { holdSize(size); };
    content.fit = [this] { fitToWindow(); };
    content.picture = [this] { return picture(); };
    return content;
}

namespace {

bool isTextEntry(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)
        || (widget && qobject_cast<const QComboBox*>(widget->parentWidget()));
}

// The layer's code of a Qt key.
int keyCode(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space)
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return KeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return KeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return KeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyReturn;
    case Qt::Key_Escape:
        return KeyEscape;
    case Qt::Key_PageUp:
        return KeyPageUp;
    case Qt::Key_PageDown:
        return KeyPageDown;
    case Qt::Key_End:
        return KeyEnd;
    case Qt::Key_Home:
        return KeyHome;
    case Qt::Key_Left:
        return KeyLeft;
    case Qt::Key_Up:
        return KeyUp;
    case Qt::Key_Right:
        return KeyRight;
    case Qt::Key_Down:
        return KeyDown;
    case Qt::Key_Insert:
        return KeyInsert;
    case Qt::Key_Delete:
        return KeyDelete;
    default:
        return KeyNone;
    }
}

int keyShiftBits(Qt::KeyboardModifiers modifiers)
{
    return ((modifiers & Qt::ShiftModifier) ? ShiftKey : 0) | ((modifiers & Qt::ControlModifier) ? CtrlKey : 0)
        | ((modifiers & Qt::AltModifier) ? AltKey : 0);
}

} // namespace

// Key presses reach the focus widget first, which may use them (a button moves the focus
// on an arrow key); the form sees them here before it does. A key a widget leaves goes on
// to its parents, up to the form: it is looked at on its first delivery only.
bool FormWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_form.onKeyDown)
        return false;
    QWidget* focus = QApplication::focusWidget();
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || (focus && widget != focus) || isTextEntry(focus))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    bool used = false;
    dispatch([&] { used = m_form.onKeyDown(keyCode(key->key()), keyShiftBits(key->modifiers())); });
    return used;
}

// Tab and Shift+Tab, and a button's arrow keys, move the focus along Qt's focus chain to
// the next control that takes it, passing over those out of sight as Qt passes over hidden
// ones: a panel beyond the window's edge, a box under a cover, a margin in projector mode.
bool FormWidget::focusNextPrevChild(bool next)
{
    QWidget* from = QWidget::focusWidget() ? QWidget::focusWidget() : this;
    const auto step = [next](QWidget* w) { return next ? w->nextInFocusChain() : w->previousInFocusChain(); };
    for (QWidget* w = step(from); w && w != from; w = step(w)) {
        if (takesTabFocus(*w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

bool FormWidget::takesTabFocus(const QWidget& widget) const
{
    const bool allControls = QGuiApplication::styleHints()->tabFocusBehavior() == Qt::TabFocusAllControls;
    const Qt::FocusPolicy wanted = allControls ? Qt::TabFocus : Qt::StrongFocus;
    // A widget with a focus proxy, such as a combo box's edit, passes the focus on to it.
    if (widget.window() != this || (widget.focusPolicy() & wanted) != wanted || widget.focusProxy()
        || !widget.isVisibleTo(this) || !widget.isEnabled())
        return false;
    // What of it shows: within its parents, less what covers it, within the masks that
    // projector mode gives, within the content shown. A control cut by an edge still
    // takes the focus.
    const QPoint place = widget.mapTo(this, QPoint(0, 0));
    QRegion seen = widget.visibleRegion().translated(place);
    for (const QWidget* w = &widget; w && w != this; w = w->parentWidget()) {
        if (!w->mask().isEmpty())
            seen &= w->mask().translated(w->mapTo(this, QPoint(0, 0)));
    }
    seen &= contentRect();
    return !seen.isEmpty();
}

void FormWidget::resizeClient(core::Size size)
{
    const QSize logical = toQSize(size);
    // The whole window stays on its screen: a panel shown takes the zoom down with it,
    // also the zoom that projector mode comes back to.
    const bool lowered = logical != toQSize(surface().clientSize()) && m_classroom.lowerToFit(logical);
    if (isProjecting()) {
        surface().setClientSize(size);
        fitToWindow();
        clientResized();
        return;
    }
    if (lowered)
        applyZoom(m_classroom.zoom());
    m_classroom.showClient(logical);
    // The surface follows at once, so Load can draw and read the scale before the
    // window is shown.
    surface().setClientSize(size);
}

// A form that is not resizable by hand has the size as its least and largest one, which
// the window manager takes as a window it may neither resize nor maximise.
void FormWidget::holdSize(QSize size)
{
    if (m_form.isResizable()) {
        resize(size);
        return;
    }
    m_heldSize = size;
    m_sizeAsks = 0;
    setFixedSize(size);
}

// A form that keeps its size shows its client at its zoom whatever size the window is
// given, and nothing of what lies parked past the client's edge.
void FormWidget::keepHeldSize()
{
    const bool held = size() == m_heldSize;
    setContentClip(held ? QRect() : contentRect());
    if (held)
        m_sizeCheck.stop();
    else if (isVisible())
        m_sizeCheck.start();
}

// A size that is still not the held one a moment after the last change is no late answer
// to an earlier size (the answer to the latest follows it at once) but another's: the
// form asks for its size again, a few times at most, so that it never fights a window
// manager that keeps refusing it.
void FormWidget::askHeldSizeAgain()
{
    if (m_form.isResizable() || isProjecting() || !isVisible() || size() == m_heldSize || m_sizeAsks >= MaxSizeAsks)
        return;
    ++m_sizeAsks;
    resize(m_heldSize);
}

void FormWidget::showResizable()
{
    const bool resizable = m_form.isResizable();
    setWindowFlag(Qt::WindowMaximizeButtonHint, resizable);
    if (resizable) {
        setMinimumSize(0, 0);
        setMaximumSize(largestWindowSize());
    } else if (!isProjecting()) {
        holdSize(size());
    }
}

// The content at the largest zoom that fits the window, centred.
void FormWidget::fitToWindow()
{
    const QSize logical = toQSize(surface().clientSize());
    const double fit = classroom::fitZoom(logical, size());
    if (!(fit > 0))
        return;
    applyZoom(fit, classroom::centredRect(logical, fit, size()).topLeft());
    setContentClip(contentRect());
}

QRect FormWidget::contentRect() const
{
    return QRect(origin(), classroom::zoomedSize(toQSize(surface().clientSize()), zoom())) & rect();
}

QImage FormWidget::picture()
{
    return grab(contentRect()).toImage();
}

void FormWidget::showEvent(QShowEvent* event)
{
    ContainerWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_resizedTo = toQSize(surface().clientSize());
    dispatch(m_form.onResize);
    dispatch(m_form.onActivate);
}

void FormWidget::resizeEvent(QResizeEvent* event)
{
    // Something outside the program (another client, a window manager) can make the
    // window larger than any screen. It asks for the largest size instead, before its
    // surface or Qt's buffers grow or anything is painted at the size it was given.
    const QSize largest = largestWindowSize();
    if (width() > largest.width() || height() > largest.height()) {
        QWidget::resizeEvent(event);
        resize(size().boundedTo(largest));
        return;
    }
    if (isProjecting()) {
        // The client keeps its size; only the zoom that shows it follows the window.
        QWidget::resizeEvent(event);
        fitToWindow();
        return;
    }
    if (!m_form.isResizable()) {
        // The client is the program's, not the window's.
        QWidget::resizeEvent(event);
        keepHeldSize();
        return;
    }
    ContainerWidget::resizeEvent(event);
    clientResized();
}

// A change of zoom alone leaves the client size in twips as it was.
void FormWidget::clientResized()
{
    if (!m_shown || toQSize(surface().clientSize()) == m_resizedTo)
        return;
    m_resizedTo = toQSize(surface().clientSize());
    dispatch(m_form.onResize);
}

void FormWidget::closeEvent(QCloseEvent* event)
{
    event->accept();
    endProgram(0);
}

void FormWidget::mirror(WidgetChange what)
{
    switch (what) {
    case WidgetChange::Caption:
        setWindowTitle(toQString(m_form.Caption()));
        break;
    case WidgetChange::Resizable:
        showResizable();
        break;
    default:
        ContainerWidget::mirror(what);
        break;
    }
}

Widget* FormWidget::focusWidget() const
{
    return widgetOf(QWidget::focusWidget());
}

} // namespace forms::qt

namespace forms {

std::unique_ptr<ContainerHost> makeHost(Form& form)
{
    return std::make_unique<qt::FormWidget>(form);
}

namespace qt {

DesktopApplication::DesktopApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setStyle(new ZoomStyle);
    setFont(toQFont(defaultFont()));
    // Desktops match the window to the program's desktop entry, named after the program.
    setDesktopFileName(applicationName());

    m_cursorFlashTime = cursorFlashTime();
    m_caretRest.setParent(this);
    m_caretRest.setObjectName(QStringLiteral("caretRest"));
    m_caretRest.setSingleShot(true);
    m_caretRest.setInterval(Application::CaretBlinkMs);
    QObject::connect(&m_caretRest, &QTimer::timeout, this, [] { setCursorFlashTime(0); });
    m_caretRest.start();
    installEventFilter(this);
}

void DesktopApplication::setIcon(std::u16string_view programName)
{
    setWindowIcon(classroom::programIcon(toQString(programName)));
}

bool DesktopApplication::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::InputMethod:
        // Only the first input after a rest changes the flash time, which every text
        // box then follows.
        if (cursorFlashTime() != m_cursorFlashTime)
            setCursorFlashTime(m_cursorFlashTime);
        if (m_caretRest.remainingTime() < Application::CaretBlinkMs - 100)
            m_caretRest.start();
        break;
    default:
        break;
    }
    return QApplication::eventFilter(watched, event);
}

} // namespace qt

std::unique_ptr<ApplicationHost> makeApplicationHost(int& argc, char** argv)
{
    return std::make_unique<qt::DesktopApplication>(argc, argv);
}

} // namespace forms

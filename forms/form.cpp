#include "form.h"

#include "qt_geometry.h"
#include "qt_text.h"
#include "qt_widgets.h"
#include "runtime.h"
#include "zoomstyle.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

int twipsToPixels(double twips)
{
    if (!std::isfinite(twips))
        return 1;
    return std::clamp(core::twipsToWholePixels(twips), 1, 16384);
}

} // namespace

using classroom::largestWindowSize;

Form::Form()
    : Container(nullptr)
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

Form::~Form()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

std::u16string Form::Caption() const
{
    return fromQString(windowTitle());
}

void Form::setCaption(const std::u16string& caption)
{
    setWindowTitle(toQString(caption));
}

// At a zoom step the whole client shows, sized as the form holds its size; in projector
// mode it is fitted to the window.
classroom::ZoomedContent Form::classroomContent()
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

int keyShiftBits(Qt::KeyboardModifiers modifiers)
{
    return ((modifiers & Qt::ShiftModifier) ? ShiftKey : 0) | ((modifiers & Qt::ControlModifier) ? CtrlKey : 0)
        | ((modifiers & Qt::AltModifier) ? AltKey : 0);
}

} // namespace

// Key presses reach the focus widget first, which may use them (a button moves the focus
// on an arrow key); the form sees them here before it does. A key a widget leaves goes on
// to its parents, up to the form: it is looked at on its first delivery only.
bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !onKeyDown)
        return false;
    QWidget* focus = QApplication::focusWidget();
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || (focus && widget != focus) || isTextEntry(focus))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    bool used = false;
    dispatch([&] { used = onKeyDown(key->key(), keyShiftBits(key->modifiers())); });
    return used;
}

// Tab and Shift+Tab, and a button's arrow keys, move the focus along Qt's focus chain to
// the next control that takes it, passing over those out of sight as Qt passes over hidden
// ones: a panel beyond the window's edge, a box under a cover, a margin in projector mode.
bool Form::focusNextPrevChild(bool next)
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

bool Form::takesTabFocus(const QWidget& widget) const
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

double Form::Width() const
{
    return core::pixelsToTwips(surface().clientSize().width) + FrameWidthTwips;
}

void Form::setWidth(double twips)
{
    resizeClient(QSize(twipsToPixels(twips - FrameWidthTwips), surface().clientSize().height));
}

double Form::Height() const
{
    return core::pixelsToTwips(surface().clientSize().height) + FrameHeightTwips;
}

void Form::setHeight(double twips)
{
    resizeClient(QSize(surface().clientSize().width, twipsToPixels(twips - FrameHeightTwips)));
}

void Form::setClientSizeTwips(double width, double height)
{
    resizeClient(QSize(twipsToPixels(width), twipsToPixels(height)));
}

void Form::resizeClient(QSize logical)
{
    // The whole window stays on its screen: a panel shown takes the zoom down with it,
    // also the zoom that projector mode comes back to.
    const bool lowered = logical != toQSize(surface().clientSize()) && m_classroom.lowerToFit(logical);
    if (isProjecting()) {
        surface().setClientSize(logical);
        fitToWindow();
        clientResized();
        return;
    }
    if (lowered)
        applyZoom(m_classroom.zoom());
    m_classroom.showClient(logical);
    // The surface follows at once, so Load can draw and read the scale before the
    // window is shown.
    surface().setClientSize(logical);
}

// A form that is not resizable by hand has the size as its least and largest one, which
// the window manager takes as a window it may neither resize nor maximise.
void Form::holdSize(QSize size)
{
    if (m_resizable) {
        resize(size);
        return;
    }
    m_heldSize = size;
    m_sizeAsks = 0;
    setFixedSize(size);
}

// A form that keeps its size shows its client at its zoom whatever size the window is
// given, and nothing of what lies parked past the client's edge.
void Form::keepHeldSize()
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
void Form::askHeldSizeAgain()
{
    if (m_resizable || isProjecting() || !isVisible() || size() == m_heldSize || m_sizeAsks >= MaxSizeAsks)
        return;
    ++m_sizeAsks;
    resize(m_heldSize);
}

void Form::setResizable(bool resizable)
{
    m_resizable = resizable;
    setWindowFlag(Qt::WindowMaximizeButtonHint, resizable);
    if (resizable) {
        setMinimumSize(0, 0);
        setMaximumSize(largestWindowSize());
    } else if (!isProjecting()) {
        holdSize(size());
    }
}

void Form::setZoom(qreal zoom)
{
    m_classroom.setZoom(zoom);
}

qreal Form::largestFittingZoom() const
{
    return m_classroom.largestFittingZoom();
}

void Form::zoomIn()
{
    m_classroom.zoomIn();
}

void Form::zoomOut()
{
    m_classroom.zoomOut();
}

void Form::setProjecting(bool projecting)
{
    m_classroom.setProjecting(projecting);
}

// The content at the largest zoom that fits the window, centred.
void Form::fitToWindow()
{
    const QSize logical = toQSize(surface().clientSize());
    const double fit = classroom::fitZoom(logical, size());
    if (!(fit > 0))
        return;
    applyZoom(fit, classroom::centredRect(logical, fit, size()).topLeft());
    setContentClip(contentRect());
}

QRect Form::contentRect() const
{
    return QRect(origin(), classroom::zoomedSize(toQSize(surface().clientSize()), zoom())) & rect();
}

QImage Form::picture()
{
    return grab(contentRect()).toImage();
}

void Form::copyPicture()
{
    m_classroom.copyPicture();
}

void Form::showHelp()
{
    m_classroom.showHelp();
}

void Form::setPositionTwips(double left, double top)
{
    move(core::twipsToWholePixels(left), core::twipsToWholePixels(top));
}

const Widget* Form::focusWidget() const
{
    return qt::controlOf(QWidget::focusWidget());
}

void Form::showForm()
{
    if (!m_loaded) {
        m_loaded = true;
        dispatch(onLoad);
    }
    show();
}

void Form::showEvent(QShowEvent* event)
{
    Container::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_resizedTo = toQSize(surface().clientSize());
    dispatch(onResize);
    dispatch(onActivate);
}

void Form::resizeEvent(QResizeEvent* event)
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
    if (!m_resizable) {
        // The client is the program's, not the window's.
        QWidget::resizeEvent(event);
        keepHeldSize();
        return;
    }
    Container::resizeEvent(event);
    clientResized();
}

// A change of zoom alone leaves the client size in twips as it was.
void Form::clientResized()
{
    if (!m_shown || toQSize(surface().clientSize()) == m_resizedTo)
        return;
    m_resizedTo = toQSize(surface().clientSize());
    dispatch(onResize);
}

void Form::closeEvent(QCloseEvent* event)
{
    event->accept();
    endProgram(0);
}

Application::Application(int& argc, char** argv)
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
    m_caretRest.setInterval(CaretBlinkMs);
    QObject::connect(&m_caretRest, &QTimer::timeout, this, [] { setCursorFlashTime(0); });
    m_caretRest.start();
    installEventFilter(this);
}

bool Application::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::InputMethod:
        // Only the first input after a rest changes the flash time, which every text
        // box then follows.
        if (cursorFlashTime() != m_cursorFlashTime)
            setCursorFlashTime(m_cursorFlashTime);
        if (m_caretRest.remainingTime() < CaretBlinkMs - 100)
            m_caretRest.start();
        break;
    default:
        break;
    }
    return QApplication::eventFilter(watched, event);
}

int Application::run(Form& form)
{
    form.showForm();
    return exec();
}

} // namespace forms

#pragma once

// The desktop's host parts: Qt widgets that show the layer's objects and report the
// user's doings back to them. Only forms/, classroom/ and the tests include this header;
// the programs see the layer's objects alone.

#include "container.h"
#include "controls.h"
#include "form.h"
#include "hosts.h"
#include "picturebox.h"
#include "qt_zoomstyle.h"
#include "zoomcontroller.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace forms::qt {

// What the Qt widget of every windowed control does alike: it knows its control, takes its
// place at the zoom of its container, and shows the state every control has.
class ControlWidget {
public:
    ControlWidget(QWidget& widget, WindowedControl& control)
        : m_widget(widget)
        , m_control(control)
    {}
    virtual ~ControlWidget() = default;

    WindowedControl& control() const { return m_control; }
    void applyZoom(qreal zoom);

protected:
    // Shows the enabled and visible states and the font; false for a change of another kind.
    bool mirrorCommon(WidgetChange what);
    bool widgetHasFocus() const { return m_widget.hasFocus(); }

private:
    qreal zoom() const;

    QWidget& m_widget;
    WindowedControl& m_control;
};

class ButtonWidget : public QPushButton, public ControlWidget, public WidgetHost {
public:
    ButtonWidget(CommandButton& button, QWidget* parent);

    void mirror(WidgetChange what) override;
    bool hasFocus() const override { return widgetHasFocus(); }
    void setFocus() override { QWidget::setFocus(); }
    void raise() override { QWidget::raise(); }

    CommandButton& button() const { return m_button; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CommandButton& m_button;
};

class CheckBoxWidget : public QCheckBox, public ControlWidget, public WidgetHost {
public:
    CheckBoxWidget(CheckBox& box, QWidget* parent);

    void mirror(WidgetChange what) override;
    bool hasFocus() const override { return widgetHasFocus(); }
    void setFocus() override { QWidget::setFocus(); }
    void raise() override { QWidget::raise(); }

protected:
    // The whole rectangle reacts, not only the tick box and the caption's text.
    bool hitButton(const QPoint& pos) const override;

private:
    CheckBox& m_box;
};

class ComboBoxWidget : public QComboBox, public ControlWidget, public WidgetHost {
public:
    ComboBoxWidget(ComboBox& box, QWidget* parent);

    void mirror(WidgetChange what) override;
    bool hasFocus() const override { return widgetHasFocus(); }
    void setFocus() override { QWidget::setFocus(); }
    void raise() override { QWidget::raise(); }

protected:
    // The wheel changes the value only while the box has the focus, so that scrolling
    // over the window never changes it by accident.
    void wheelEvent(QWheelEvent* event) override;

private:
    void followText(const QString& text);

    ComboBox& m_box;
};

class TextBoxWidget : public QLineEdit, public ControlWidget, public TextHost {
public:
    TextBoxWidget(TextBox& box, QWidget* parent);
    ~TextBoxWidget() override;

    void mirror(WidgetChange what) override;
    bool hasFocus() const override { return widgetHasFocus(); }
    void setFocus() override { QWidget::setFocus(); }
    void raise() override { QWidget::raise(); }
    void setCursorPosition(int position) override { QLineEdit::setCursorPosition(position); }

    TextBox& box() const { return m_box; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showText();

    TextBox& m_box;
    // The text given while the box was hidden and nothing listened for changes waits to be
    // laid out until it shows: a program that keeps a value in a hidden box at every step
    // would otherwise shape text that no one sees.
    bool m_textWaiting = false;
    // The application's focus signal outlives the box; it is cut in the destructor.
    QMetaObject::Connection m_focusConnection;
};

// The widget of a form or a picture box: paints the surface, then the windowless
// controls in stacking order, and turns Qt's mouse events into the container's.
class ContainerWidget : public QWidget, public ContainerHost {
public:
    ContainerWidget(Container& container, QWidget* parent);
    ~ContainerWidget() override;

    Container& container() const { return m_container; }

    void mirror(WidgetChange what) override;
    bool hasFocus() const override { return QWidget::hasFocus(); }
    void setFocus() override { QWidget::setFocus(); }
    void raise() override { QWidget::raise(); }
    void repaintSoon(const core::Rect& pixels) override;
    void repaintNow() override;

    // The zoom of the window (1 = 100 %): the container and its children are laid out and
    // painted that much larger, while positions in twips and in the surface's scale stay.
    // The surface draws at the zoom times the screen's pixel ratio, so it stays sharp.
    qreal zoom() const { return m_zoom; }

    // What the container shows now, children included, in logical pixels.
    QImage snapshot();

    // Places a new windowed child or picture box at the container's zoom and shows it.
    void placeChild(QWidget& child, bool visible);

protected:
    // Lays the container and its children out at a zoom, its content's top-left corner at
    // `origin` in the widget (a form in projector mode centres it); a form calls it on
    // itself. Outside the content the widget shows BackColor.
    void applyZoom(qreal zoom, QPoint origin = {});
    QPoint origin() const { return m_origin; }
    // Cuts the windowed children at `content`, in widget pixels, and keeps the mouse out of
    // the rest: a form in projector mode shows its content only, not what lies parked past
    // the client's edge, and a press beside the content reaches nothing, as at 100 %. A null
    // rectangle lifts the cut.
    void setContentClip(const QRect& content);
    QSize logicalSize(QSize widgetPixels) const;
    Surface& surface() const { return m_surface; }

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void sendMouse(const MouseHandler& handler, QMouseEvent* event, bool pressOrRelease);
    void syncDevicePixelRatio();
    void prepareToPaint(QRegion region);
    template <typename Visit> void forEachChildContainer(Visit visit);
    void clipChild(QWidget& child) const;
    bool takesMouseAt(QPointF at) const;
    QRect toWidget(const QRect& logical) const;
    QRegion toLogical(const QRegion& widgetRegion) const;
    void updateUncovered(const QRect& widgetRect);

    Container& m_container;
    Surface& m_surface;
    qreal m_zoom = 1;
    QPoint m_origin;
    QRect m_clip;
    // The buttons pressed on the content and not yet released: their moves and releases
    // count wherever the pointer goes, as with any grab.
    Qt::MouseButtons m_pressedInside;
    // The largest rectangle handed to update() since the last paint.
    QRect m_largestPendingUpdate;
    // What this container has asked to repaint since it last prepared for a paint.
    QRegion m_pendingUpdate;
};

// The window of a form, with the classroom's zoom steps, projector mode and keys.
class FormWidget : public ContainerWidget, public FormHost {
public:
    explicit FormWidget(Form& form);
    ~FormWidget() override;

    Form& form() const { return m_form; }

    void mirror(WidgetChange what) override;
    void resizeClient(core::Size logical) override;
    void moveTo(int left, int top) override { move(left, top); }
    void show() override { QWidget::show(); }
    Widget* focusWidget() const override;
    void setHelp(const classroom::HelpText& help) override { m_classroom.setHelp(help); }

    // Classroom zoom of the whole window, 100 % to 300 % in steps of 25 %: Ctrl and +,
    // Ctrl and -, Ctrl and 0. Sizes in twips and the surfaces' scales do not change.
    static constexpr qreal MinZoom = classroom::MinZoom;
    static constexpr qreal MaxZoom = classroom::MaxZoom;
    static constexpr qreal ZoomStep = classroom::ZoomStep;
    // The nearest step to `zoom`; while projecting it is kept for the return.
    void setZoom(qreal zoom) { m_classroom.setZoom(zoom); }
    // One step larger, as long as the window then still fits the available area of its
    // screen.
    void zoomIn() { m_classroom.zoomIn(); }
    void zoomOut() { m_classroom.zoomOut(); }
    // The largest step at which the window fits the available area of its screen. A client
    // made larger by the program (a panel shown) lowers the zoom to it, where the zoom is
    // larger, also the zoom that projector mode comes back to.
    qreal largestFittingZoom() const { return m_classroom.largestFittingZoom(); }

    bool isResizable() const { return m_form.isResizable(); }

    // Projector mode, F11 (Esc leaves it): the window fills its screen and shows its
    // content centred at the largest zoom of any size that fits, the margin in BackColor.
    // Leaving brings back the window's zoom and place from before.
    bool isProjecting() const { return m_classroom.isProjecting(); }
    void setProjecting(bool projecting) { m_classroom.setProjecting(projecting); }
    // Where the content is shown in the widget, in widget pixels.
    QRect contentRect() const;

    // The content as shown (Ctrl+C copies it to the clipboard).
    QImage picture();
    void copyPicture() { m_classroom.copyPicture(); }
    void showHelp() { m_classroom.showHelp(); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool takesTabFocus(const QWidget& widget) const;
    classroom::ZoomedContent classroomContent();
    void fitToWindow();
    void holdSize(QSize size);
    void keepHeldSize();
    void askHeldSizeAgain();
    void clientResized();
    void showResizable();

    Form& m_form;
    bool m_shown = false;
    // The size a form that is not resizable asks for, and how often it has asked for it
    // again since. A window manager's late answers to earlier sizes come within
    // SizeCheckMs of the latest.
    static constexpr int SizeCheckMs = 200;
    static constexpr int MaxSizeAsks = 3;
    QSize m_heldSize;
    int m_sizeAsks = 0;
    QTimer m_sizeCheck;
    QSize m_resizedTo;
    // The zoom step, projector mode and the window keys.
    classroom::ZoomController m_classroom;
};

// The application, with the suite's style and font. A caret blinks while the user works
// and then rests, as on the desktops, so that a window nobody touches does not wake for
// it twice a second.
class DesktopApplication : public QApplication, public ApplicationHost {
public:
    DesktopApplication(int& argc, char** argv);

    void setIcon(std::u16string_view programName) override;
    int exec() override { return QApplication::exec(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer m_caretRest;
    int m_cursorFlashTime = 0;
};

// The Qt widget of a control, for the tests that work it as a person would.
QPushButton& widget(CommandButton& button);
QCheckBox& widget(CheckBox& box);
QComboBox& widget(ComboBox& box);
QLineEdit& widget(TextBox& box);
QWidget& widget(WindowedControl& control);
ContainerWidget& widget(const Container& container);
FormWidget& widget(const Form& form);
template <typename T> auto* widget(T* object)
{
    return object ? &widget(*object) : nullptr;
}

// The windowed control or container a Qt widget (or the widget it lies in) shows; null
// for none.
Widget* widgetOf(QWidget* widget);

} // namespace forms::qt

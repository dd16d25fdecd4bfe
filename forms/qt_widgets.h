#pragma once

// The desktop's host parts: Qt widgets that show the layer's objects and report the
// user's doings back to them. Only forms/, classroom/ and the tests include this header;
// the programs see the layer's objects alone.

#include "controls.h"
#include "hosts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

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

// The Qt widget of a control, for the tests that work it as a person would.
QPushButton& widget(CommandButton& button);
QCheckBox& widget(CheckBox& box);
QComboBox& widget(ComboBox& box);
QLineEdit& widget(TextBox& box);
QWidget& widget(WindowedControl& control);
template <typename T> auto* widget(T* object)
{
    return object ? &widget(*object) : nullptr;
}

// The windowed control a Qt widget (or the widget it lies in) shows; null for none.
WindowedControl* controlOf(QWidget* widget);

} // namespace forms::qt

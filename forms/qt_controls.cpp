#include "qt_widgets.h"

#include "font.h"
#include "qt_geometry.h"
#include "qt_paint.h"
#include "qt_text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

namespace forms::qt {

namespace {

void setPaletteColour(QWidget& widget, QPalette::ColorRole role, std::optional<Colour> colour)
{
    if (!colour)
        return;
    QPalette palette = widget.palette();
    palette.setColor(role, toQColor(*colour));
    widget.setPalette(palette);
}

} // namespace

qreal ControlWidget::zoom() const
{
    const auto* container = dynamic_cast<const ContainerWidget*>(m_widget.parentWidget());
    return container ? container->zoom() : 1;
}

void ControlWidget::applyZoom(qreal zoom)
{
    m_widget.setGeometry(toQRect(m_control.place().toPixels(zoom)));
    if (m_control.layoutFont())
        m_widget.setFont(toQFont(*m_control.layoutFont(), zoom));
}

bool ControlWidget::mirrorCommon(WidgetChange what)
{
    switch (what) {
    case WidgetChange::Enabled:
        m_widget.setEnabled(m_control.Enabled());
        return true;
    case WidgetChange::Visible:
        m_widget.setVisible(m_control.Visible());
        return true;
    case WidgetChange::Font:
        if (m_control.layoutFont())
            m_widget.setFont(toQFont(*m_control.layoutFont(), zoom()));
        return true;
    default:
        return false;
    }
}

ButtonWidget::ButtonWidget(CommandButton& button, QWidget* parent)
    : QPushButton(toQString(button.Caption()), parent)
    , ControlWidget(*this, button)
    , m_button(button)
{
    applyZoom(1);
    connect(this, &QPushButton::clicked, this, [this] { m_button.reportClick(); });
}

void ButtonWidget::mirror(WidgetChange what)
{
    if (mirrorCommon(what))
        return;
    if (what == WidgetChange::Caption) {
        setText(toQString(m_button.Caption()));
    } else if (what == WidgetChange::Colours && m_button.backColor()) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Button, toQColor(*m_button.backColor()));
        // A greyed caption that reads on every face colour.
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
        setPalette(palette);
    }
}

void ButtonWidget::keyPressEvent(QKeyEvent* event)
{
    // Qt lets Return press only a dialog's default button; here it presses the focused
    // one, as Space does. A held key clicks once.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || event->modifiers() & ~Qt::KeypadModifier) {
        QPushButton::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat())
        click();
    event->accept();
}

CheckBoxWidget::CheckBoxWidget(CheckBox& box, QWidget* parent)
    : QCheckBox(toQString(box.Caption()), parent)
    , ControlWidget(*this, box)
    , m_box(box)
{
    setChecked(box.Value() != 0);
    applyZoom(1);
    connect(this, &QCheckBox::clicked, this, [this](bool checked) { m_box.reportValue(checked ? 1 : 0); });
}

void CheckBoxWidget::mirror(WidgetChange what)
{
    if (mirrorCommon(what))
        return;
    if (what == WidgetChange::Value) {
        const QSignalBlocker blocker(this);
        setChecked(m_box.Value() != 0);
    } else if (what == WidgetChange::Colours) {
        if (m_box.backColor()) {
            // A button fills its background from the button role unless told otherwise.
            setBackgroundRole(QPalette::Window);
            setAutoFillBackground(true);
        }
        setPaletteColour(*this, QPalette::Window, m_box.backColor());
        setPaletteColour(*this, QPalette::WindowText, m_box.foreColor());
    } else if (what == WidgetChange::Caption) {
        setText(toQString(m_box.Caption()));
    }
}

bool CheckBoxWidget::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

ComboBoxWidget::ComboBoxWidget(ComboBox& box, QWidget* parent)
    : QComboBox(parent)
    , ControlWidget(*this, box)
    , m_box(box)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The text is what is typed: no item of the list completes it.
    setCompleter(nullptr);
    connect(this, &QComboBox::editTextChanged, this, [this](const QString& text) {
        followText(text);
        m_box.reportText(fromQString(currentText()));
    });
    // Not Qt's wheel focus: the wheel alone must not take the focus either.
    setFocusPolicy(Qt::StrongFocus);
    applyZoom(1);
}

void ComboBoxWidget::mirror(WidgetChange what)
{
    if (mirrorCommon(what))
        return;
    switch (what) {
    case WidgetChange::Text:
        setEditText(toQString(m_box.Text()));
        break;
    case WidgetChange::Items: {
        const QString text = currentText();
        for (int i = count(); i < int(m_box.items().size()); ++i)
            addItem(toQString(m_box.items()[i]));
        setEditText(text);
        // The text may be the new item.
        followText(text);
        break;
    }
    case WidgetChange::Editing:
        lineEdit()->setMaxLength(m_box.maxLength());
        break;
    default:
        break;
    }
}

void ComboBoxWidget::wheelEvent(QWheelEvent* event)
{
    if (!QWidget::hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

// The item the text shows is the current one, so that the arrow keys and the open list go
// on from it; with a text that is no item, none is.
void ComboBoxWidget::followText(const QString& text)
{
    const int item = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (item == currentIndex())
        return;
    if (item >= 0) {
        // The text is the item's already, so the edit keeps its cursor and selection.
        setCurrentIndex(item);
        return;
    }
    // No current item clears the edit; the text comes back as it was, cursor and all.
    QLineEdit* edit = lineEdit();
    const int cursor = edit->cursorPosition();
    const int selectionStart = edit->selectionStart();
    const int selectionLength = edit->selectionLength();
    {
        const QSignalBlocker blocker(this);
        setCurrentIndex(-1);
        edit->setText(text);
    }
    if (selectionStart < 0)
        edit->setCursorPosition(cursor);
    else if (cursor == selectionStart)
        edit->setSelection(selectionStart + selectionLength, -selectionLength);
    else
        edit->setSelection(selectionStart, selectionLength);
}

TextBoxWidget::TextBoxWidget(TextBox& box, QWidget* parent)
    : QLineEdit(toQString(box.Text()), parent)
    , ControlWidget(*this, box)
    , m_box(box)
{
    // The box paints all of its rectangle in its colour, so a change of the surface
    // beneath it need not repaint it.
    setAutoFillBackground(true);
    applyZoom(1);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { m_box.reportText(fromQString(text)); });
    connect(this, &QLineEdit::editingFinished, this, [this] { m_box.reportEditingFinished(); });
    // The application tells of a focus change after the focus-out event, in which the
    // line edit finishes the edit.
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old == this)
            m_box.reportFocusLost();
    });
}

// The widget's own destructor may still move the focus away from the box, when the box
// is gone.
TextBoxWidget::~TextBoxWidget()
{
    disconnect(m_focusConnection);
    disconnect(this, nullptr, nullptr, nullptr);
}

void TextBoxWidget::mirror(WidgetChange what)
{
    if (mirrorCommon(what))
        return;
    switch (what) {
    case WidgetChange::Text:
        if (isHidden() && !m_box.onChange) {
            m_textWaiting = true;
            return;
        }
        showText();
        break;
    case WidgetChange::Editing:
        setReadOnly(m_box.readOnly());
        setMaxLength(m_box.maxLength());
        setAlignment(horizontalAlignment(m_box.textAlignment()) | Qt::AlignVCenter);
        break;
    case WidgetChange::Colours:
        setPaletteColour(*this, QPalette::Base, m_box.backColor());
        setPaletteColour(*this, QPalette::Text, m_box.foreColor());
        break;
    default:
        break;
    }
}

void TextBoxWidget::showText()
{
    m_textWaiting = false;
    setText(toQString(m_box.Text()));
}

void TextBoxWidget::showEvent(QShowEvent* event)
{
    if (m_textWaiting)
        showText();
    QLineEdit::showEvent(event);
}

QPushButton& widget(CommandButton& button)
{
    return dynamic_cast<ButtonWidget&>(button.host());
}

QCheckBox& widget(CheckBox& box)
{
    return dynamic_cast<CheckBoxWidget&>(box.host());
}

QComboBox& widget(ComboBox& box)
{
    return dynamic_cast<ComboBoxWidget&>(box.host());
}

QLineEdit& widget(TextBox& box)
{
    return dynamic_cast<TextBoxWidget&>(box.host());
}

QWidget& widget(WindowedControl& control)
{
    return dynamic_cast<QWidget&>(control.host());
}

Widget* widgetOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* control = dynamic_cast<ControlWidget*>(w))
            return &control->control();
        if (auto* container = dynamic_cast<ContainerWidget*>(w))
            return &container->container();
    }
    return nullptr;
}

} // namespace forms::qt

namespace forms {

// The Qt host's parts of the windowed controls, children of their container's widget.
namespace {

template <typename Host, typename Control> std::unique_ptr<Host> placed(Control& control, Container& container)
{
    auto& parent = qt::widget(container);
    auto host = std::make_unique<Host>(control, &parent);
    parent.placeChild(*host, control.Visible());
    return host;
}

} // namespace

std::unique_ptr<WidgetHost> makeHost(CommandButton& button, Container& container)
{
    return placed<qt::ButtonWidget>(button, container);
}

std::unique_ptr<WidgetHost> makeHost(CheckBox& box, Container& container)
{
    return placed<qt::CheckBoxWidget>(box, container);
}

std::unique_ptr<WidgetHost> makeHost(ComboBox& box, Container& container)
{
    return placed<qt::ComboBoxWidget>(box, container);
}

std::unique_ptr<TextHost> makeHost(TextBox& box, Container& container)
{
    return placed<qt::TextBoxWidget>(box, container);
}

} // namespace forms

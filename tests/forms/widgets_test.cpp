// The layer's objects and their Qt widgets: what the program sets shows on the widget, and
// what the user does on the widget comes back as the object's state and events.

#include "forms.h"
#include "qt_widgets.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace forms;

namespace {

// Common ground for the tests below: one form with one object of each kind, built anew for each
// test. Nothing is shown until a test calls show(), so a test can set state before or after the
// widgets appear.
class WidgetsTest : public testing::Test {
public:
    WidgetsTest()
    {
        // An end of the program that a test sets off must not end the test process, so the handler
        // does nothing until the destructor puts back an empty one.
        setEndHandler([](int) {});
        form.setClientSizeTwips(6000, 4500);
    }
    ~WidgetsTest() override { setEndHandler({}); }

    // Focus and typed keys need an active window, so this waits for the activation. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    void show()
    {
        form.showForm();
        QApplication::setActiveWindow(&qt::widget(form));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&qt::widget(form)));
    }

    // The form must stay the first member: the references below are initialised in order of
    // declaration, by calls on it.
    Form form;
    CommandButton& button = form.addCommandButton({120, 120, 1215, 495}, u"出す");
    CheckBox& check = form.addCheckBox({120, 720, 1215, 390}, u"表");
    TextBox& text = form.addTextBox({120, 1200, 975, 495}, u" 0.0");
    ComboBox& combo = form.addComboBox({120, 1800, 735, 315});
    PictureBox& box = form.addPictureBox({2400, 120, 1500, 1500});
};

// One row of the table: a change made through the object, and a check that looks for it on the
// widget. Both take the fixture as an argument, so the lambdas capture nothing.
struct Mirrored {
    const char* name;
    std::function<void(WidgetsTest&)> set;
    std::function<bool(WidgetsTest&)> shown;
};

class MirroredState : public WidgetsTest {
public:
    // The trace puts the row's name into a failure message, and EXPECT lets the remaining rows run
    // after a failure.
    void expectShown(const Mirrored& c)
    {
        SCOPED_TRACE(c.name);
        c.set(*this);
        EXPECT_TRUE(c.shown(*this));
    }
};

TEST_F(MirroredState, WhatTheProgramSetsShowsOnTheWidget)
{
    // The rows run in order on one fixture, so each sees what the earlier ones left: the check box
    // is ticked while hidden, and the item count is 1 only because no earlier row adds an item.
    const Mirrored cases[] = {
        {"a caption", [](WidgetsTest& t) { t.button.setCaption(u"戻す"); },
            [](WidgetsTest& t) { return qt::widget(t.button).text() == QStringLiteral("戻す"); }},
        {"a button disabled", [](WidgetsTest& t) { t.button.setEnabled(false); },
            [](WidgetsTest& t) { return !qt::widget(t.button).isEnabled() && !t.button.Enabled(); }},
        {"a check box hidden", [](WidgetsTest& t) { t.check.setVisible(false); },
            [](WidgetsTest& t) { return qt::widget(t.check).isHidden() && !t.check.Visible(); }},
        {"a picture box hidden", [](WidgetsTest& t) { t.box.setVisible(false); },
            [](WidgetsTest& t) { return qt::widget(t.box).isHidden() && !t.box.Visible(); }},
        {"a tick", [](WidgetsTest& t) { t.check.setValue(1); },
            [](WidgetsTest& t) { return qt::widget(t.check).isChecked(); }},
        {"a text", [](WidgetsTest& t) { t.text.setText(u"1.5"); },
            [](WidgetsTest& t) { return qt::widget(t.text).text() == QStringLiteral("1.5"); }},
        {"a read-only box", [](WidgetsTest& t) { t.text.setReadOnly(true); },
            [](WidgetsTest& t) { return qt::widget(t.text).isReadOnly(); }},
        {"a combo box text", [](WidgetsTest& t) { t.combo.setText(u"20"); },
            [](WidgetsTest& t) { return qt::widget(t.combo).currentText() == QStringLiteral("20"); }},
        {"a combo box item", [](WidgetsTest& t) { t.combo.AddItem(u"10"); },
            [](WidgetsTest& t) { return qt::widget(t.combo).count() == 1; }},
        {"a text box colour", [](WidgetsTest& t) { t.text.setBackColor(RGB(255, 255, 0)); },
            [](WidgetsTest& t) { return qt::widget(t.text).palette().color(QPalette::Base) == QColor(255, 255, 0); }},
    };
    show();
    for (const Mirrored& c : cases)
        expectShown(c);
}

// A text cut to the box's length is the text the program reads back, shown or not.
TEST_F(WidgetsTest, TheTextKeptIsTheTextShownWithinTheMaximumLength)
{
    text.setMaxLength(3);
    // With a limit of 3, the five characters of "12345" are cut to "123" as they are set, before
    // any widget has been shown.
    text.setText(u"12345");
    EXPECT_EQ(text.Text(), u"123");
    combo.setMaxLength(2);
    combo.setText(u"200");
    EXPECT_EQ(combo.Text(), u"20");
    show();
    EXPECT_EQ(qt::widget(text).text(), QStringLiteral("123"));
    EXPECT_EQ(qt::widget(combo).currentText(), QStringLiteral("20"));

    text.setText(u"9");
    // A limit of 0 means no characters at all, not "no limit", and a new limit also cuts the text
    // already there: "9" becomes empty in both object and widget.
    text.setMaxLength(0);
    EXPECT_EQ(text.Text(), std::u16string());
    EXPECT_EQ(qt::widget(text).text(), QString());
}

// A hidden box lays its text out when it shows; the program reads it back at once.
TEST_F(WidgetsTest, AHiddenBoxKeepsItsTextUntilItShows)
{
    // Hidden before the form is shown, so the box has not yet been on screen when its text is set.
    text.setVisible(false);
    show();
    text.setText(u"2.5");
    EXPECT_EQ(text.Text(), u"2.5");
    text.setVisible(true);
    EXPECT_EQ(qt::widget(text).text(), QStringLiteral("2.5"));
}

TEST_F(WidgetsTest, WhatTheUserDoesComesBackToTheObject)
{
    std::vector<std::string> events;
    button.onClick = [&] { events.push_back("button"); };
    // The handler reads the value itself, so "check 1" shows that the state is already new when
    // the event arrives.
    check.onClick = [&] { events.push_back("check " + std::to_string(check.Value())); };
    text.onChange = [&] { events.push_back("text " + QString::fromStdU16String(text.Text()).toStdString()); };
    combo.AddItem(u"50");
    show();

    QTest::mouseClick(&qt::widget(button), Qt::LeftButton);
    QTest::mouseClick(&qt::widget(check), Qt::LeftButton);
    qt::widget(text).setFocus();
    // The typed 7 must replace the initial " 0.0"; without the selection it would be inserted into
    // that text.
    qt::widget(text).selectAll();
    QTest::keyClicks(&qt::widget(text), QStringLiteral("7"));
    // Comparing the whole list also rules out extra events, such as a second change for the single
    // key.
    EXPECT_EQ(events, (std::vector<std::string>{"button", "check 1", "text 7"}));
    EXPECT_EQ(check.Value(), 1);
    EXPECT_EQ(text.Text(), u"7");

    qt::widget(combo).setFocus();
    qt::widget(combo).lineEdit()->selectAll();
    QTest::keyClicks(&qt::widget(combo), QStringLiteral("12"));
    EXPECT_EQ(combo.Text(), u"12");
    qt::widget(combo).setCurrentIndex(0);
    EXPECT_EQ(combo.Text(), u"50");
}

TEST_F(WidgetsTest, TheFormNamesTheObjectWithTheFocus)
{
    show();
    check.setFocus();
    // The result is compared by address: the form must name the layer's own object, not the Qt
    // widget behind it.
    EXPECT_EQ(form.focusWidget(), &check);
    button.setFocus();
    EXPECT_TRUE(button.hasFocus());
    EXPECT_EQ(form.focusWidget(), &button);
    // The combo box's line edit has the focus for it.
    combo.setFocus();
    EXPECT_EQ(form.focusWidget(), &combo);
    // Here the focus comes from a mouse click instead of a setFocus() call, so a picture box has
    // to accept it that way.
    QTest::mouseClick(&qt::widget(box), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(form.focusWidget(), &box);
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    int code;
};

TEST_F(WidgetsTest, KeyDownGetsTheLayersKeyCodes)
{
    // Return and keypad enter share one code, and letters and digits give their character, so
    // Qt::Key_Q arrives as 'Q'.
    const KeyCase cases[] = {
        {"left", Qt::Key_Left, KeyLeft},
        {"up", Qt::Key_Up, 38},
        {"right", Qt::Key_Right, 39},
        {"down", Qt::Key_Down, KeyDown},
        {"page up", Qt::Key_PageUp, 33},
        {"page down", Qt::Key_PageDown, 34},
        {"return", Qt::Key_Return, KeyReturn},
        {"keypad enter", Qt::Key_Enter, KeyReturn},
        {"escape", Qt::Key_Escape, 27},
        {"a letter", Qt::Key_Q, 'Q'},
        {"a digit", Qt::Key_7, '7'},
        // F1 opens the help, before the window sees it.
        {"F5", Qt::Key_F5, 116},
        {"F12", Qt::Key_F12, KeyF12},
        {"a key of no code", Qt::Key_VolumeUp, KeyNone},
    };
    std::vector<int> codes;
    // The handler sits on the form while the keys go to the button, so the form has to see a key
    // meant for the object with the focus.
    form.onKeyDown = [&](int key, int) {
        codes.push_back(key);
        return true;
    };
    show();
    button.setFocus();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        codes.clear();
        QTest::keyClick(&qt::widget(button), c.key);
        // Exactly one code per click: the release adds none, and a key without a code still calls
        // the handler, with KeyNone.
        EXPECT_EQ(codes, std::vector<int>{c.code});
    }
}

} // namespace

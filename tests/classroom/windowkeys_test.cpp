// The window keys: each key calls its action; Esc is taken only while projecting;
// Ctrl+C copies a text box's selection, and otherwise the window's picture, also while
// a text box without a selection has the focus.

#include "windowkeys.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace classroom;

// A window that notes each action and the keys that reach it.
class KeyWindow : public QWidget {
public:
    // The window is shown and made active at the end because a widget gets the keyboard focus only
    // in an active window, and the tests rely on setFocus.
    KeyWindow()
    {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(QStringLiteral("0.5"), this);
        button = new QPushButton(QStringLiteral("出す"), this);
        combo = new QComboBox(this);
        combo->setEditable(true);
        combo->addItem(QStringLiteral("50"));
        // Changes only the edit's text, not the list, so the combo box holds "0.75" while its one
        // item stays "50".
        combo->setEditText(QStringLiteral("0.75"));
        layout->addWidget(edit);
        layout->addWidget(button);
        layout->addWidget(combo);
        // Makes a handler that appends a fixed name to `actions`. It keeps the bare pointer, which
        // is sound for string literals, and `this`, so a handler must not run after the window is
        // gone.
        const auto note = [this](const char* what) { return [this, what] { actions.push_back(what); }; };
        WindowActions a;
        a.zoomIn = note("zoomIn");
        a.zoomOut = note("zoomOut");
        a.zoomReset = note("zoomReset");
        a.toggleProjector = note("toggleProjector");
        a.leaveProjector = note("leaveProjector");
        a.help = note("help");
        a.copyPicture = note("copyPicture");
        keys = new WindowKeys(*this, a);
        show();
        QApplication::setActiveWindow(this);
    }

    std::vector<std::string> actions;
    std::vector<int> keysReceived;
    // The three input widgets are children of the window, which deletes them; the pointers only
    // give the tests access.
    QLineEdit* edit = nullptr;
    QPushButton* button = nullptr;
    QComboBox* combo = nullptr;
    WindowKeys* keys = nullptr;

protected:
    // Sees the keys that were not taken on the way, also those a focused child ignores, since Qt
    // passes these on to the parent. The base class is not called, so a noted key has no further
    // effect.
    void keyPressEvent(QKeyEvent* event) override { keysReceived.push_back(event->key()); }
};

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* action;
};

class WindowKey : public testing::TestWithParam<KeyCase> {};

TEST_P(WindowKey, CallsItsAction)
{
    KeyWindow window;
    window.button->setFocus();
    // The key goes to the button and not to the window, so the case also shows that the keys work
    // while a child has the focus.
    QTest::keyClick(window.button, GetParam().key, GetParam().modifiers);
    // Comparing the whole list fails as well when the action runs twice or another one runs with
    // it.
    EXPECT_EQ(window.actions, std::vector<std::string>{GetParam().action});
}

// Plus is the shifted = key on many keyboards, so Ctrl with = zooms in too. Esc is not in this
// table because its effect depends on the projecting state.
INSTANTIATE_TEST_SUITE_P(Keys, WindowKey,
    testing::Values(KeyCase{"ctrl_plus", Qt::Key_Plus, Qt::ControlModifier, "zoomIn"},
        KeyCase{"ctrl_equal", Qt::Key_Equal, Qt::ControlModifier, "zoomIn"},
        KeyCase{"ctrl_minus", Qt::Key_Minus, Qt::ControlModifier, "zoomOut"},
        KeyCase{"ctrl_0", Qt::Key_0, Qt::ControlModifier, "zoomReset"},
        KeyCase{"f11", Qt::Key_F11, Qt::NoModifier, "toggleProjector"},
        KeyCase{"f1", Qt::Key_F1, Qt::NoModifier, "help"},
        KeyCase{"ctrl_c", Qt::Key_C, Qt::ControlModifier, "copyPicture"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowKeys, EscLeavesProjectorModeAndIsAPlainKeyOtherwise)
{
    KeyWindow window;
    window.setFocus();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.actions.empty());
    EXPECT_EQ(window.keysReceived, std::vector<int>{Qt::Key_Escape});

    // The window keys do not find out the mode themselves here; the owner has to report each
    // change through setProjecting.
    window.keys->setProjecting(true);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(window.actions, std::vector<std::string>{"leaveProjector"});

    window.keys->setProjecting(false);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(window.actions.size(), 1U);
    // Two of the three presses arrived, the first and the last, which proves that the one made
    // while projecting was taken and not passed on.
    EXPECT_EQ(window.keysReceived.size(), 2U);
}

TEST(WindowKeys, CtrlCCopiesTheSelectedTextOfTheFocusedTextBox)
{
    KeyWindow window;
    // A known text beforehand keeps contents left by another test from passing as the copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    window.edit->setFocus();
    window.edit->setText(QStringLiteral("0.75"));
    // Starts at index 1 and takes 3 characters: "0.75" gives ".75". It has to follow setText,
    // which clears the selection.
    window.edit->setSelection(1, 3);
    QTest::keyClick(window.edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral(".75"));
    EXPECT_TRUE(window.actions.empty());
}

TEST(WindowKeys, CtrlCInATextBoxWithoutASelectionCopiesThePicture)
{
    KeyWindow window;
    window.edit->setFocus();
    // The outcome hangs on there being no selection, so none is left to chance.
    window.edit->deselect();
    QTest::keyClick(window.edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(window.actions, std::vector<std::string>{"copyPicture"});
}

// Ctrl+C in an editable combo box, which has the focus and the keys for its edit, as in a
// text box: the selected text, or with none the picture.
struct ComboCopyCase {
    const char* name;
    int selectionStart;
    int selectionLength;
    // Expected text afterwards. "before" means untouched, because the copyPicture handler of
    // KeyWindow only notes its name and puts nothing on the clipboard.
    const char* clipboard;
    std::vector<std::string> actions;
    // googletest finds this by argument lookup and prints the case's name in place of the raw
    // bytes of the struct.
    friend void PrintTo(const ComboCopyCase& c, std::ostream* out) { *out << c.name; }
};

class ComboCopy : public testing::TestWithParam<ComboCopyCase> {};

TEST_P(ComboCopy, CopiesTheSelectionOrThePicture)
{
    const ComboCopyCase& c = GetParam();
    KeyWindow window;
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    window.combo->setFocus();
    window.combo->lineEdit()->deselect();
    // A length of 0 stands for no selection, and the start is then unused.
    if (c.selectionLength > 0)
        window.combo->lineEdit()->setSelection(c.selectionStart, c.selectionLength);
    // Sent to the combo box and not to its line edit, as the combo box is the widget that holds
    // the focus.
    QTest::keyClick(window.combo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(c.clipboard));
    EXPECT_EQ(window.actions, c.actions);
}

// The edit holds the four characters "0.75", so start 0 with length 4 selects all of it. An empty
// action list demands that copying text does not also copy the picture.
INSTANTIATE_TEST_SUITE_P(Selections, ComboCopy,
    testing::Values(ComboCopyCase{"nothing_selected", 0, 0, "before", {"copyPicture"}},
        ComboCopyCase{"part_selected", 1, 3, ".75", {}}, ComboCopyCase{"all_selected", 0, 4, "0.75", {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

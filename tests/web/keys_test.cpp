// The page hands the program the same key texts as the desktop: each DOM key against
// QtScreen::keyText of the same key pressed in Qt.
#include "keys.h"
#include "qt_screen.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// One row of the comparison: the key as the page reports it, then the same press as Qt reports it.
// The name becomes the end of the test's name, so it has to be unique in the table and made of
// letters, digits and underscores only.
struct DesktopKeyCase {
    const char* name;
    std::u16string domKey;
    // Flags of web::, joined with |. They are kept apart from the Qt modifiers because the two
    // sides can differ for one key: AltGr is Control and Alt here but GroupSwitchModifier there.
    unsigned modifiers;
    int qtKey;
    Qt::KeyboardModifiers qtModifiers;
    // The text the Qt event carries. It is empty for arrows, paging and function keys, so for
    // those keyText has to make its one character from the key code.
    QString qtText;
};

class DesktopKeyTest : public testing::TestWithParam<DesktopKeyCase> {};

TEST_P(DesktopKeyTest, GivesTheDesktopsText)
{
    const DesktopKeyCase& c = GetParam();
    const web::KeyAction action = web::keyAction(c.domKey, c.modifiers);
    const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.qtModifiers, c.qtText);
    // An assertion, not an expectation: unless the key goes to the program, comparing its text
    // says nothing.
    ASSERT_EQ(action.use, web::KeyUse::Program);
    EXPECT_EQ(QString::fromStdU16String(action.text), parastep::QtScreen::keyText(event));
    // Guards against agreement on nothing: were both texts empty, the comparison above would still
    // pass.
    EXPECT_EQ(action.text.size(), 1U);
}

// Shift is left out of the web modifiers of "Y", since the DOM key already holds the shifted
// letter.
INSTANTIATE_TEST_SUITE_P(Keys, DesktopKeyTest,
    testing::Values(DesktopKeyCase{"Digit", u"5", 0, Qt::Key_5, Qt::NoModifier, QStringLiteral("5")},
        DesktopKeyCase{"Letter", u"y", 0, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y")},
        DesktopKeyCase{"ShiftedLetter", u"Y", 0, Qt::Key_Y, Qt::ShiftModifier, QStringLiteral("Y")},
        DesktopKeyCase{"Space", u" ", 0, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")},
        DesktopKeyCase{"FullWidthDigit", u"５", 0, Qt::Key_5, Qt::NoModifier, QStringLiteral("５")},
        DesktopKeyCase{"Enter", u"Enter", 0, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")},
        DesktopKeyCase{"Backspace", u"Backspace", 0, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")},
        DesktopKeyCase{"Escape", u"Escape", 0, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")},
        DesktopKeyCase{"Tab", u"Tab", 0, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")},
        DesktopKeyCase{"Delete", u"Delete", 0, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f")},
        DesktopKeyCase{"ArrowLeft", u"ArrowLeft", 0, Qt::Key_Left, Qt::NoModifier, QString()},
        DesktopKeyCase{"ArrowDown", u"ArrowDown", 0, Qt::Key_Down, Qt::NoModifier, QString()},
        DesktopKeyCase{"PageDown", u"PageDown", 0, Qt::Key_PageDown, Qt::NoModifier, QString()},
        DesktopKeyCase{"Home", u"Home", 0, Qt::Key_Home, Qt::NoModifier, QString()},
        DesktopKeyCase{"F5", u"F5", 0, Qt::Key_F5, Qt::NoModifier, QString()},
        DesktopKeyCase{"F12", u"F12", 0, Qt::Key_F12, Qt::NoModifier, QString()},
        // Alt with an arrow would take the browser back a page.
        DesktopKeyCase{"AltArrowLeft", u"ArrowLeft", web::Alt, Qt::Key_Left, Qt::AltModifier, QString()},
        // Windows types AltGr characters with Control and Alt held.
        DesktopKeyCase{
            "AltGrCharacter", u"@", web::Control | web::Alt, Qt::Key_At, Qt::GroupSwitchModifier, QStringLiteral("@")}),
    [](const testing::TestParamInfo<DesktopKeyCase>& info) { return info.param.name; });

// One row for a key the program does not get, with the use that keyAction has to name instead.
struct PageKeyCase {
    const char* name;
    std::u16string domKey;
    unsigned modifiers;
    web::KeyUse use;
};

class PageKeyTest : public testing::TestWithParam<PageKeyCase> {};

TEST_P(PageKeyTest, IsThePagesOrTheBrowsers)
{
    const PageKeyCase& c = GetParam();
    const web::KeyAction action = web::keyAction(c.domKey, c.modifiers);
    EXPECT_EQ(action.use, c.use);
    // Holds for Copy and Help as well as Browser: a key with no program use must not carry a text
    // that a caller could pass on by mistake.
    EXPECT_TRUE(action.text.empty());
}

// The modifier decides as much as the key: ArrowLeft with Meta is the browser's, while the table
// above gives ArrowLeft with Alt to the program. Likewise "c" with Control copies, but "r" with
// Control stays with the browser.
INSTANTIATE_TEST_SUITE_P(Keys, PageKeyTest,
    testing::Values(PageKeyCase{"F1OpensTheHelp", u"F1", 0, web::KeyUse::Help},
        PageKeyCase{"ControlCCopies", u"c", web::Control, web::KeyUse::Copy},
        PageKeyCase{"CommandCCopies", u"c", web::Meta, web::KeyUse::Copy},
        PageKeyCase{"F11IsTheBrowsersFullScreen", u"F11", 0, web::KeyUse::Browser},
        PageKeyCase{"ControlRReloads", u"r", web::Control, web::KeyUse::Browser},
        PageKeyCase{"ControlPlusZooms", u"+", web::Control, web::KeyUse::Browser},
        PageKeyCase{"CommandArrow", u"ArrowLeft", web::Meta, web::KeyUse::Browser},
        PageKeyCase{"ShiftAlone", u"Shift", 0, web::KeyUse::Browser},
        PageKeyCase{"ControlAlone", u"Control", web::Control, web::KeyUse::Browser},
        PageKeyCase{"CapsLock", u"CapsLock", 0, web::KeyUse::Browser},
        PageKeyCase{"InputMethodComposing", u"Process", 0, web::KeyUse::Browser},
        PageKeyCase{"OnScreenKeyboard", u"Unidentified", 0, web::KeyUse::Browser},
        PageKeyCase{"DeadAccent", u"Dead", 0, web::KeyUse::Browser},
        PageKeyCase{"Empty", u"", 0, web::KeyUse::Browser}),
    [](const testing::TestParamInfo<PageKeyCase>& info) { return info.param.name; });

// A character outside the BMP comes as two code units and is one key.
TEST(PageKey, SurrogatePairIsOneCharacter)
{
    // In UTF-16 this is the pair D83D DE00, so its size is 2. It cannot be a row of
    // DesktopKeyTest, which expects one code unit.
    const std::u16string emoji = u"\U0001F600";
    const web::KeyAction action = web::keyAction(emoji, 0);
    EXPECT_EQ(action.use, web::KeyUse::Program);
    EXPECT_EQ(action.text, emoji);
}

} // namespace

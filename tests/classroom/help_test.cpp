// The help page: a program's texts with the keys every window answers, the version,
// the licence and the credits; F1 opens it in one window that a second F1 raises.

#include "helpwindow.h"
#include "windowkeys.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

using namespace classroom;

HelpText sample()
{
    HelpText help;
    help.title = u"試しの窓";
    help.summary = u"一つ目の段落。\n二つ目の段落 <b>";
    help.controls = {{u"押しボタン", u"押すと進む。"}};
    help.keys = {{u"Page Down", u"進む"}};
    help.credits = u"作った人たち";
    return help;
}

TEST(HelpPage, HoldsTheProgramsTextsTheWindowKeysVersionLicenceAndCredits)
{
    QTextDocument page;
    // The page is read back through a text document, so the checks below see what a reader sees
    // and not the markup.
    page.setHtml(helpHtml(sample()));
    const QString text = page.toPlainText();
    const QString expected[] = {
        QStringLiteral("試しの窓"),
        QStringLiteral("一つ目の段落。"),
        QStringLiteral("二つ目の段落 <b>"),
        QStringLiteral("押しボタン"),
        QStringLiteral("押すと進む。"),
        QStringLiteral("Page Down"),
        QStringLiteral("F11"),
        QStringLiteral("Ctrl ＋ C"),
        QStringLiteral("F1"),
        QStringLiteral("Esc"),
        version(),
        QStringLiteral("GNU General Public License"),
        QStringLiteral("第3版、またはそれ以降"),
        QStringLiteral("作った人たち"),
    };
    for (const QString& part : expected)
        EXPECT_TRUE(text.contains(part)) << part.toStdString();
    // A string contains the empty string, so an empty version would pass the loop above unnoticed.
    EXPECT_FALSE(version().isEmpty());
    // The program's own keys come before the ones every window has.
    EXPECT_LT(text.indexOf(QStringLiteral("Page Down")), text.indexOf(QStringLiteral("F11")));
}

TEST(HelpWindow, F1OpensOneWindowWithThePage)
{
    QWidget window;
    WindowActions actions;
    // The path under test is F1, then the window keys, then this action, then the dialog. The text
    // is built anew at each call, so the second F1 must recognise the open window by something
    // other than the text object.
    actions.help = [&] { showHelp(window, sample()); };
    new WindowKeys(window, actions);
    window.show();
    QApplication::setActiveWindow(&window);

    QTest::keyClick(&window, Qt::Key_F1);
    QTest::keyClick(&window, Qt::Key_F1);
    // The search covers the window's descendants, so the dialog must have the window as its
    // ancestor to be found. The count is asserted first, because the lines below index the list.
    const auto dialogs = window.findChildren<QDialog*>();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs[0]->isVisible());
    EXPECT_EQ(dialogs[0]->windowTitle(), QStringLiteral("試しの窓 ― ヘルプ"));
    const auto* browser = dialogs[0]->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("押すと進む。")));
}

} // namespace

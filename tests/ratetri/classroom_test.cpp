// ratetri in the classroom: the help page explains every button and check box of the
// window under its caption, with the keys every window has.

#include "help.h"
#include "helpwindow.h"
#include "qt_widgets.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QRegularExpression>
#include <QTextDocument>

using namespace ratetri;

namespace {

using ratetri_test::PlaneTest;

QString withoutSpaces(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

TEST_F(PlaneTest, TheHelpExplainsEveryButtonAndTheWindowKeys)
{
    QTextDocument page;
    page.setHtml(classroom::helpHtml(ratetriHelp()));
    const QString text = withoutSpaces(page.toPlainText());
    int captions = 0;
    for (const QAbstractButton* button : forms::qt::widget(window.form()).findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty())
            continue;
        ++captions;
        EXPECT_TRUE(text.contains(withoutSpaces(button->text()))) << button->text().toStdString();
    }
    EXPECT_GE(captions, 3);
    for (const char* key : {"F11", "Esc", "Ctrl＋C", "Ctrl＋＋", "Ctrl＋0", "F1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(key))) << key;
}

} // namespace

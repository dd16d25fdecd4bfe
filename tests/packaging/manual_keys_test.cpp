// Each program's manual page names every key its window answers through the classroom
// layer, so a key added there cannot go unmentioned in the manuals.
#include "programs.h"
#include "windowkeys.h"

#include <QFile>
#include <QRegularExpression>
#include <QShortcut>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The keys of a window's shortcuts as the manual pages spell them: "Ctrl+Plus" for
// Qt's "Ctrl++", "Ctrl+Minus" for "Ctrl+-". Esc is only taken while projecting.
QStringList windowKeyNames()
{
    QWidget window;
    classroom::WindowKeys keys(window, {});
    keys.setProjecting(true);
    QStringList names;
    for (const QShortcut* shortcut : window.findChildren<QShortcut*>()) {
        for (const QKeySequence& sequence : shortcut->keys()) {
            QString name = sequence.toString(QKeySequence::PortableText);
            if (name.endsWith(u"++"))
                name.replace(name.size() - 1, 1, QStringLiteral("Plus"));
            else if (name.endsWith(u"+-"))
                name.replace(name.size() - 1, 1, QStringLiteral("Minus"));
            if (!name.isEmpty() && !names.contains(name))
                names.append(name);
        }
    }
    return names;
}

QString manualPage(const std::string& program)
{
    QFile file(QStringLiteral(MAN_DIR "/%1.1").arg(QString::fromStdString(program)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

class ManualKeys : public ::testing::TestWithParam<std::string> {};

TEST_P(ManualKeys, NameEveryWindowKey)
{
    const QString page = manualPage(GetParam());
    ASSERT_FALSE(page.isEmpty()) << "no manual page for " << GetParam();
    const QStringList names = windowKeyNames();
    ASSERT_FALSE(names.isEmpty()) << "the window has no keys of its own";
    for (const QString& name : names) {
        // A whole key: "F1" is not found inside "F11", nor "Ctrl+C" inside "Ctrl+Cx".
        const QRegularExpression whole(
            QStringLiteral("(?<![\\w+=-])%1(?![\\w+=-])").arg(QRegularExpression::escape(name)));
        EXPECT_TRUE(page.contains(whole)) << GetParam() << ".1 does not name " << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ManualKeys, ::testing::ValuesIn(suitePrograms()), [](const auto& info) { return info.param; });

} // namespace

// The three real programs under a window manager (openbox in the test's own Xvfb): what
// a teacher needs at a projector, read back from the X server.

#include "smoke.h"

#include <gtest/gtest.h>

namespace {

struct Program {
    const char* name;
    const char* executable;
    const char* title;
    const char* helpTitle;
};

const Program Programs[] = {
    {"funcboard", FUNCBOARD_EXE, "４.関数  (by Tovaki)", "関数の利用 ― ヘルプ"},
    {"ratetri", RATETRI_EXE, "変化の割合ver.Ronmel", "変化の割合 ― ヘルプ"},
    {"parastep", PARASTEP_EXE, "放物線のグラフ", "放物線のグラフ ― ヘルプ"},
};

class ClassroomSmoke : public testing::TestWithParam<Program> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.ok()) << "Xvfb or openbox did not start";
        ASSERT_TRUE(session.start(QString::fromUtf8(GetParam().executable)));
        ASSERT_TRUE(session.waitForWindow(QString::fromUtf8(GetParam().title)));
    }

    smoke::Session session{smoke::SessionOptions{{1920, 1080}, true}};
};

TEST_P(ClassroomSmoke, TheWindowHasItsIconAndF1OpensTheHelp)
{
    // Qt hands the icon to the window manager as _NET_WM_ICON pixels.
    EXPECT_TRUE(session.property(QStringLiteral("_NET_WM_ICON")).contains(QStringLiteral("Icon (")))
        << session.property(QStringLiteral("_NET_WM_ICON")).left(200).toStdString();

    const QString help = QString::fromUtf8(GetParam().helpTitle);
    EXPECT_FALSE(session.hasWindow(help, 0));
    session.key(QStringLiteral("F1"));
    EXPECT_TRUE(session.hasWindow(help));
}

INSTANTIATE_TEST_SUITE_P(Programs, ClassroomSmoke, testing::ValuesIn(Programs),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

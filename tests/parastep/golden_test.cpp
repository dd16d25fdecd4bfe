// The main states of the program as its window shows them, at 100 % and 200 %, against the
// pictures kept under tests/golden/parastep. The program runs on the real screen, and a
// scripted pupil presses the keys of a scene one answer at a time, each when the program
// waits for it (a key pressed before a prompt shows is dropped, as it should be). When
// the answers are all given, the picture is taken as the program waits for the next one.

#include "golden.h"
#include "plot.h"
#include "qt_screen.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace parastep;

namespace {

// Each pass waits for a key of its own.
const QStringList SevenPasses(7, QStringLiteral(" "));

QStringList answers(std::initializer_list<QStringList> parts)
{
    QStringList all;
    for (const QStringList& part : parts)
        all += part;
    return all;
}

struct Scene {
    const char* name;
    // What is typed at each wait for a key: one key, or a line ended by "\r".
    QStringList answers;
};

const std::vector<Scene> Scenes{
    {"menu", {}},
    {"normal", {"2"}},
    {"normal-pass-1", {"2", " "}},
    {"normal-pass-4", {"2", " ", " ", " ", " "}},
    {"normal-pass-7", answers({{"2"}, SevenPasses})},
    {"enlarged-rate-typed", {"1", "50"}},
    {"enlarged-rate-refused", {"1", "0\r"}},
    {"enlarged-50", {"1", "50\r"}},
    {"enlarged-50-pass-7", answers({{"1", "50\r"}, SevenPasses})},
    {"enlarged-100-pass-7", answers({{"1", "100\r"}, SevenPasses})},
    {"reduced-50", {"3", "50\r"}},
    {"reduced-50-pass-7", answers({{"3", "50\r"}, SevenPasses})},
    {"menu-again", answers({{"2"}, SevenPasses, {"9"}})},
};

// The screen with a pupil who types the answers and then photographs the screen and
// closes the window.
class ScriptedScreen : public QtScreen {
public:
    explicit ScriptedScreen(QStringList answers)
        : m_answers(std::move(answers))
    {
        setTickSource([this] { return m_now; });
    }

    QImage shown;

    void waitForInput() override
    {
        if (isClosed())
            return;
        if (m_answers.isEmpty()) {
            shown = picture();
            close();
            return;
        }
        m_now += 1000;
        type(m_answers.takeFirst());
    }

private:
    void type(const QString& text)
    {
        for (const QChar c : text) {
            if (c == u'\r')
                QTest::keyClick(this, Qt::Key_Return);
            else
                QTest::keyClick(this, c.toLatin1());
        }
    }

    QStringList m_answers;
    // The pupil takes a second over each answer, by the screen's clock.
    std::uint32_t m_now = 0;
};

class Golden : public testing::TestWithParam<test_support::SceneAtZoom<Scene>> {};

TEST_P(Golden, ShowsItsPicture)
{
    const auto& s = GetParam();
    ScriptedScreen screen(s.scene.answers);
    screen.setZoom(s.percent / 100.0);
    screen.show();
    EXPECT_THROW(runProgram(screen), QtScreen::Closed) << "the program ended before the scene";
    EXPECT_TRUE(test_support::matchesGolden(screen.shown, s.pictureName()));
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, Golden, testing::ValuesIn(test_support::atEveryZoom("parastep", Scenes)), test_support::SceneTestName());

} // namespace

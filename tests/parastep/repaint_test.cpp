// What the window shows at every key the program waits for, repainted only where the
// program changed it, is what a paint of the whole window shows, and Ctrl+C copies the
// picture as shown: at 125 % and 175 %, whose plane pixels end inside device pixels, and
// in projector mode on a 1920 x 1080 screen, at a factor of no step.

#include "pixels.h"
#include "plot.h"
#include "qt_screen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>

#include <deque>
#include <functional>

#include <gtest/gtest.h>

using namespace parastep;

namespace {

// A screen whose user, each time the program looks for a key and finds none, first lets
// the test look at the window and then presses the next key of the script.
class WatchedScreen : public QtScreen {
public:
    std::deque<QString> keys;
    std::function<void()> look;

    std::u16string InKey() override
    {
        std::u16string key = QtScreen::InKey();
        if (!key.empty())
            return key;
        // A script that does not end the program closes the window at its end.
        if (keys.empty()) {
            close();
            return QtScreen::InKey();
        }
        QCoreApplication::processEvents();
        if (look)
            look();
        const QString next = keys.front();
        keys.pop_front();
        const Qt::Key code = next == u"\r" ? Qt::Key_Return : next == u"\b" ? Qt::Key_Backspace : Qt::Key_unknown;
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, next));
        return QtScreen::InKey();
    }
};

struct Zoom {
    const char* name;
    qreal step;
    bool projecting = false;
};

const Zoom Zooms[] = {{"100", 1}, {"125", 1.25}, {"175", 1.75}, {"225", 2.25}, {"projector", 1, true}};

struct Run {
    const char* name;
    QStringList keys;
};

// The menu's choice (and a rate typed, mended and entered), the seven passes and the
// closing prompt's answer.
const Run Runs[] = {
    {"normal_view_to_the_end", QStringList{"2"} + QStringList(7, " ") + QStringList{"1"}},
    {"rate_typed_for_the_enlarged_view",
        QStringList{"1", "5", "0", "\b", "\b", "7", "5", "\r"} + QStringList(7, " ") + QStringList{"1"}},
    {"rate_typed_for_the_reduced_view", QStringList{"3", "4", "0", "\r", " ", " ", " "}},
    {"back_to_the_menu_and_again", QStringList{"2", " ", " ", " ", " ", " ", " ", " ", "9", "2", " ", " "}},
};

class ScreenRepaint : public testing::TestWithParam<Run> {};

TEST_P(ScreenRepaint, ShowsAndCopiesWhatAPaintOfTheWholeWindowShows)
{
    for (const Zoom& zoom : Zooms) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom.name);
        WatchedScreen screen;
        screen.setZoom(zoom.step);
        screen.show();
        if (zoom.projecting) {
            screen.setProjecting(true);
            const QSize area = screen.screen()->geometry().size();
            ASSERT_TRUE(QTest::qWaitFor([&] { return screen.size() == area; }, 2000));
        }
        QCoreApplication::processEvents();
        for (const QString& key : GetParam().keys)
            screen.keys.push_back(key);
        int looks = 0;
        int firstAmiss = 0;
        int amiss = 0;
        screen.look = [&] {
            ++looks;
            if (firstAmiss != 0)
                return;
            const QImage shown
                = screen.screen()->grabWindow(screen.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage whole = screen.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRect picture = screen.pictureRect().toAlignedRect();
            amiss = test_support::pixelsDiffering(shown, whole)
                + test_support::pixelsDiffering(
                    screen.picture().convertToFormat(QImage::Format_RGB32), shown.copy(picture));
            if (amiss > 0)
                firstAmiss = looks;
        };
        try {
            runProgram(screen);
        } catch (const QtScreen::Closed&) {}
        // Every key of the script was waited for.
        EXPECT_EQ(looks, GetParam().keys.size());
        EXPECT_EQ(amiss, 0) << "at key " << firstAmiss << " of " << looks;
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, ScreenRepaint, testing::ValuesIn(Runs),
    [](const testing::TestParamInfo<Run>& info) { return std::string(info.param.name); });

} // namespace

#include "desktop_frames.h"
#include "plot.h"
#include "qt_screen.h"
#include "web_screen.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace web_scripts {

void PrintTo(const Script& script, std::ostream* os)
{
    *os << script.name;
}

} // namespace web_scripts

namespace {

using web_scripts::Press;
using web_scripts::Script;

QImage toQImage(const core::Image& image)
{
    return QImage(reinterpret_cast<const uchar*>(image.bits), image.width, image.height, image.bytesPerLine(),
        QImage::Format_ARGB32)
        .copy();
}

struct WebRun {
    std::vector<QImage> frames;
    bool ended = false;
};

WebRun pageFrames(const Script& script, double scale = 1)
{
    WebRun run;
    WebScreen screen;
    screen.setScale(scale);
    std::size_t next = 0;
    screen.setWaiter([&] {
        run.frames.push_back(toQImage(screen.picture()));
        if (next < script.presses.size())
            screen.pressKey(web_scripts::keyText(script.presses[next++]).toStdU16String());
        else
            screen.close();
    });
    try {
        runProgram(screen);
        run.frames.push_back(toQImage(screen.picture()));
    } catch (const WebScreen::Closed&) {
    }
    run.ended = screen.ended();
    return run;
}

// Where two pictures differ, as text; empty when they agree pixel for pixel.
std::string difference(const QImage& desktop, const QImage& page)
{
    if (desktop.size() != page.size()) {
        std::ostringstream out;
        out << "sizes " << desktop.width() << "x" << desktop.height() << " and " << page.width() << "x"
            << page.height();
        return out.str();
    }
    int count = 0;
    QPoint first;
    for (int y = 0; y < desktop.height(); ++y) {
        for (int x = 0; x < desktop.width(); ++x) {
            if (desktop.pixel(x, y) != page.pixel(x, y)) {
                if (count++ == 0)
                    first = QPoint(x, y);
            }
        }
    }
    if (count == 0)
        return {};
    std::ostringstream out;
    out << count << " pixels differ, first (" << first.x() << ", " << first.y() << "): desktop " << std::hex
        << desktop.pixel(first) << ", page " << page.pixel(first);
    return out.str();
}

class PageScreen : public testing::TestWithParam<Script> {};

// After every key of the script the page's picture is the desktop's, pixel for pixel.
TEST_P(PageScreen, ShowsTheDesktopsPictureAfterEveryKey)
{
    const Script& script = GetParam();
    const std::vector<QImage> desktop = web_scripts::desktopFrames(script);
    const WebRun page = pageFrames(script);
    ASSERT_EQ(page.frames.size(), desktop.size());
    EXPECT_EQ(page.ended, script.quits);
    ASSERT_EQ(desktop.size(), script.presses.size() + 1);
    int failures = 0;
    for (std::size_t i = 0; i < desktop.size() && failures < 3; ++i) {
        const std::string diff = difference(desktop[i], page.frames[i]);
        if (!diff.empty()) {
            ADD_FAILURE() << "after key " << i << ": " << diff;
            ++failures;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, PageScreen, testing::ValuesIn(web_scripts::scripts()), [](const testing::TestParamInfo<Script>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace

#include "plot.h"
#include "qt_screen.h"
#include "web_screen.h"
#include "web_scripts.h"

#include <QCloseEvent>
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

QString keyText(const Press& press)
{
    return QtScreen::keyText(QKeyEvent(QEvent::KeyPress, press.key, Qt::NoModifier, press.text));
}

QImage toQImage(const core::Image& image)
{
    return QImage(reinterpret_cast<const uchar*>(image.bits), image.width, image.height, image.bytesPerLine(),
        QImage::Format_ARGB32)
        .copy();
}

// A desktop screen with a user at it: whenever the routine finds no key, the picture
// is taken and the script's next key pressed; at the end of the script the window is
// closed.
class ScriptedQtScreen : public QtScreen {
public:
    explicit ScriptedQtScreen(const std::vector<Press>& presses)
        : m_presses(presses)
    {
        setZoom(1);
    }

    std::u16string InKey() override
    {
        std::u16string key = QtScreen::InKey();
        if (!key.empty())
            return key;
        frames.push_back(picture().convertToFormat(QImage::Format_ARGB32));
        if (m_next < m_presses.size()) {
            const Press& press = m_presses[m_next++];
            QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, press.key, Qt::NoModifier, press.text));
        } else {
            QCoreApplication::postEvent(this, new QCloseEvent);
        }
        return QtScreen::InKey();
    }

    std::vector<QImage> frames;

private:
    const std::vector<Press>& m_presses;
    std::size_t m_next = 0;
};

std::vector<QImage> desktopFrames(const Script& script)
{
    ScriptedQtScreen screen(script.presses);
    try {
        runProgram(screen);
    } catch (const QtScreen::Closed&) {}
    screen.frames.push_back(screen.picture().convertToFormat(QImage::Format_ARGB32));
    return screen.frames;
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
            screen.pressKey(keyText(script.presses[next++]).toStdU16String());
        else
            screen.close();
    });
    try {
        runProgram(screen);
    } catch (const WebScreen::Closed&) {}
    run.frames.push_back(toQImage(screen.picture()));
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
    const std::vector<QImage> desktop = desktopFrames(script);
    const WebRun page = pageFrames(script);
    ASSERT_EQ(page.frames.size(), desktop.size());
    ASSERT_GE(desktop.size(), script.presses.size());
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

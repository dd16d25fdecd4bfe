#include "desktop_frames.h"
#include "plot.h"
#include "qt_screen.h"
#include "web_glyphs.h"
#include "web_screen.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace parastep;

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
    double now = 0;
    screen.setTicks([&] { return now; });
    screen.setWaiter([&] {
        run.frames.push_back(toQImage(screen.picture()));
        now += 1000;
        if (next < script.presses.size())
            screen.pressKey(web_scripts::keyText(script.presses[next++]).toStdU16String());
        else
            screen.close();
    });
    try {
        runProgram(screen);
        run.frames.push_back(toQImage(screen.picture()));
    } catch (const WebScreen::Closed&) {}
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

// Every character of the glyph set, in the cells and as symbols on the plane, in several
// colours: the page's pixels are the desktop's.
TEST(PageGlyphs, AreTheDesktopsForEveryCharacter)
{
    std::u16string all;
    for (int i = 0; i < web_glyphs::Cells.count; ++i)
        all.push_back(web_glyphs::Cells.entries[i].character);
    ASSERT_GT(all.size(), 400u);
    QtScreen desktop;
    desktop.setZoom(1);
    WebScreen page;
    const auto draw = [&all](Screen& screen) {
        screen.SetColor(7, 1);
        screen.ClearScreen();
        for (std::size_t i = 0; i < all.size(); i += 37) {
            screen.SetColor(int(i / 37) % 15 + 1);
            screen.PrintText(all.substr(i, 37));
        }
        for (std::size_t i = 0; i < all.size(); ++i)
            screen.DrawSymbol(float(i % 40) * 16, 240 + float(i / 40) * 14, all.substr(i, 1), 1, 1, int(i) % 16);
    };
    draw(desktop);
    draw(page);
    EXPECT_EQ(difference(desktop.picture().convertToFormat(QImage::Format_ARGB32), toQImage(page.picture())), "");
}

// The pixels that are not the background, in a band of rows.
int inkInRows(const QImage& image, int top, int bottom)
{
    int ink = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != qRgb(0, 0, 0);
    }
    return ink;
}

// At other scales the plane is drawn again at the scale as the desktop draws it, and the
// glyphs are the desktop's enlarged: the pictures are near each other, not equal. Here at
// most half a percent of the pixels differed in all; lines stroked a device pixel wide
// cost more than the bound, and glyphs left at their 100 % size leave a row of text with
// too little ink.
TEST(PageScreenAtScale, IsNearTheDesktopsPicture)
{
    const Script& script = web_scripts::scripts().front();
    for (const double zoom : {1.25, 1.5, 2.0, 3.0}) {
        const std::vector<QImage> desktop = web_scripts::desktopFrames(script, zoom);
        const WebRun page = pageFrames(script, zoom);
        ASSERT_EQ(page.frames.size(), desktop.size());
        for (std::size_t i = 0; i < desktop.size(); ++i) {
            const QImage& shown = page.frames[i];
            ASSERT_EQ(shown.size(), desktop[i].size());
            int differ = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x)
                    differ += desktop[i].pixel(x, y) != shown.pixel(x, y);
            }
            EXPECT_LT(double(differ) / (shown.width() * shown.height()), 0.01)
                << "zoom " << zoom << ", after key " << i;
            for (int row = 0; row < WebScreen::Rows; ++row) {
                const int top = int(std::lround(row * WebScreen::CellHeight * zoom));
                const int bottom = int(std::lround((row + 1) * WebScreen::CellHeight * zoom));
                const int expected = inkInRows(desktop[i], top, bottom);
                EXPECT_NEAR(inkInRows(shown, top, bottom), expected, 0.15 * expected + 16)
                    << "zoom " << zoom << ", after key " << i << ", row " << row;
            }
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

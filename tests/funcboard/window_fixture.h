#pragma once

// The funcboard window as the tests build it: the real window class, loaded and shown on
// the offscreen platform. The program's end and its error reports are caught, and the
// millisecond counter and the wait for events run on a fake clock, so that an automatic
// run takes no real time.

#include "board_probe.h"
#include "qt_geometry.h"
#include "qt_paint.h"
#include "qt_text.h"
#include "surface_pixels.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using namespace funcboard;

using Card = std::array<int, 5>;

// The exact area in cm² of the part of the card outside the envelope at distance chi,
// from the card's geometry: band i starts 2i cm behind P; a rectangle of height h shows
// h times its length outside; the triangle's height grows 1 cm per cm from its tip.
inline double cardArea(const Card& card, double chi)
{
    const auto outside = [chi](int firstBand, double length) { return std::clamp(chi - 2.0 * firstBand, 0.0, length); };
    double area = 0;
    for (int band = 0; band < 5; ++band) {
        const int code = card[static_cast<std::size_t>(band)];
        if (code >= 1 && code <= 3)
            area += 2.0 * code * outside(band, 2);
        if (code == 4) {
            const double length = outside(band, 6);
            area += length * length / 2;
        }
    }
    return area;
}

// A pause reads the millisecond counter once or twice between two waits for events.
constexpr int MaxReadsBetweenWaits = 8;

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        forms::setEndHandler([this](int status) { endStatuses.push_back(status); });
        forms::setErrorReporter([this](const forms::RuntimeError& error) { errors.push_back(error.number()); });
        forms::setTickSource([this] { return readCounter(); });
        forms::setEventWaiter([this](int milliseconds) {
            readsSinceWait = 0;
            waits.push_back(milliseconds);
            now += static_cast<quint32>(milliseconds);
            ++pauseNesting;
            deepestPauseNesting = std::max(deepestPauseNesting, pauseNesting);
            if (duringWait)
                duringWait(static_cast<int>(waits.size()));
            --pauseNesting;
        });
        board = std::make_unique<BoardProbe>();
        board->form().showForm();
    }

    void TearDown() override
    {
        board.reset();
        forms::setEventWaiter({});
        forms::setTickSource({});
        forms::setErrorReporter({});
        forms::setEndHandler({});
        // No input may reach the run-time error report; a test that provokes one on
        // purpose takes it out of `errors`.
        EXPECT_TRUE(errors.empty()) << "run-time errors reported: " << testing::PrintToString(errors);
    }

    BoardProbe& b() { return *board; }

    // A pause reads the counter at its start and around each wait for events; one that
    // reads it on and on without waiting spins, and on the fake counter it would spin
    // for ever. The counter reports that and jumps past any pause, so such a wait fails
    // the test at once instead of hanging it.
    quint32 readCounter()
    {
        ++counterReads;
        if (++readsSinceWait > MaxReadsBetweenWaits) {
            if (!spinReported)
                ADD_FAILURE() << "a pause read the counter " << readsSinceWait
                              << " times without waiting for events: it spins";
            spinReported = true;
            readsSinceWait = 0;
            now += static_cast<quint32>(std::numeric_limits<qint32>::max());
        }
        return now;
    }

    forms::Colour boardPixel(int x, int y) const { return board->kokuban->surface().pixel(x, y); }
    forms::Colour tablePixel(int x, int y) const { return board->hyo->surface().pixel(x, y); }
    forms::Colour graphPixel(int x, int y) const { return board->gamen->surface().pixel(x, y); }

    QImage boardImage() { return test_support::qImage(board->kokuban->surface().composed()); }
    QImage tableImage() { return test_support::qImage(board->hyo->surface().composed()); }
    QImage graphImage() { return test_support::qImage(board->gamen->surface().composed()); }

    Card card() const
    {
        Card c{};
        for (int i = 0; i < 5; ++i)
            c[static_cast<std::size_t>(i)] = static_cast<int>(board->Band(i));
        return c;
    }

    // Puts the card together through the mouse, as a pupil does: the pieces on the card
    // are taken off, those of `c` dropped from the palette onto their bands; then 最初に.
    void setCard(const Card& c)
    {
        const Card before = card();
        for (int band = 0; band < 5; ++band) {
            const int code = before[static_cast<std::size_t>(band)];
            if (code >= Square && code <= TriangleFirstSlice)
                drag(320 + 40 * band, 250, 320 + 40 * band, 100);
        }
        for (int band = 0; band < 5; ++band) {
            const int code = c[static_cast<std::size_t>(band)];
            if (code >= Square && code <= TriangleFirstSlice)
                dropFromPalette(code, band);
        }
        EXPECT_EQ(card(), c) << "a card the mouse cannot build";
        board->Command2_Click();
    }

    void forward(int steps)
    {
        for (int i = 0; i < steps; ++i)
            board->susumu_Click();
    }

    void back(int steps)
    {
        for (int i = 0; i < steps; ++i)
            board->modoru_Click();
    }

    // P's position as the number of forward steps from the start.
    int position() const { return static_cast<int>((300 - board->PX) / 10); }
    double chi() const { return (300 - board->PX) / 20; }

    void drag(double fromX, double fromY, double toX, double toY)
    {
        board->kokuban_MouseDown(1, 0, fromX, fromY);
        board->kokuban_MouseMove(1, 0, toX, toY);
        board->kokuban_MouseUp(1, 0, toX, toY);
    }

    // A piece taken from its palette column and released over the middle of a band of the
    // envelope: for the triangle, the first of its three bands.
    void dropFromPalette(int code, int band)
    {
        struct Column {
            int code;
            double pressX, pressY;
        };
        const Column palette[]
            = {{Square, 320, 100}, {Rect4, 370, 100}, {Rect6, 420, 60}, {TriangleFirstSlice, 500, 60}};
        for (const Column& column : palette) {
            if (column.code == code)
                drag(column.pressX, column.pressY, 320 + 40 * (band + (code == TriangleFirstSlice ? 1 : 0)), 250);
        }
    }

    std::unique_ptr<BoardProbe> board;
    // The fake counter, the pauses asked of the wait (one entry per wait for events),
    // and what a test does while the run waits (called with the number of the wait).
    quint32 now = 1000;
    std::vector<int> waits;
    std::function<void(int wait)> duringWait;
    // How many pauses wait one inside the other now, and the most there ever were: a run
    // started inside the pause of another would wait inside that pause.
    int pauseNesting = 0;
    int deepestPauseNesting = 0;
    // How often the counter was read, in all and since the last wait for events.
    int counterReads = 0;
    int readsSinceWait = 0;
    bool spinReported = false;
    std::vector<int> endStatuses;
    std::vector<int> errors;
};

// Colours the tests compare with.
constexpr forms::Colour boardGreen()
{
    return forms::RGB(0, 128, 0);
}
constexpr forms::Colour formGreen()
{
    return forms::RGB(192, 255, 192);
}
constexpr forms::Colour panelYellow()
{
    return forms::RGB(255, 255, 192);
}
inline forms::Colour outsideWhite()
{
    return forms::QBColor(15);
}
inline forms::Colour insideGrey()
{
    return forms::QBColor(7);
}

// The colour shown at a pixel of a widget's snapshot.
inline forms::Colour shownAt(const QImage& image, int x, int y)
{
    return forms::fromQColor(image.pixelColor(x, y));
}

// A text printed with its top-left corner at (x, y).
struct Text {
    const char* text;
    int x;
    int y;
};

// What the table panel shows when exactly these texts are printed in light blue.
inline QImage expectedTable(const BoardProbe& board, const std::vector<Text>& texts)
{
    forms::Surface surface(board.hyo->surface().clientSize());
    surface.setScaleMode(forms::ScalePixels);
    surface.setBackColor(panelYellow());
    surface.setFont(forms::Font{u"ＭＳ Ｐゴシック", 14.25, true});
    surface.setForeColor(forms::QBColor(9));
    for (const Text& t : texts) {
        surface.setCurrentX(t.x);
        surface.setCurrentY(t.y);
        surface.Print(forms::fromQString(QString::fromUtf8(t.text)));
    }
    return test_support::qImage(surface.composed());
}

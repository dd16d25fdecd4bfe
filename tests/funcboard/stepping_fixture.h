#pragma once

// A fresh funcboard window after start-up for the stepping, dragging and run tests.
// The program's end and its error report are caught, and the millisecond counter and
// the wait for events run on a fake clock, so a run takes no real time.

#include "window.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace funcboard_test {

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

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        forms::setEndHandler([this](int status) { endStatuses.push_back(status); });
        forms::setErrorReporter([](const forms::RuntimeError& error) { ADD_FAILURE() << error.what(); });
        forms::setTickSource([this] { return now; });
        forms::setEventWaiter([this](int milliseconds) {
            waits.push_back(milliseconds);
            now += static_cast<quint32>(milliseconds);
            if (duringWait)
                duringWait(static_cast<int>(waits.size()));
        });
        board = std::make_unique<Board>();
        board->form().showForm();
    }

    void TearDown() override
    {
        board.reset();
        forms::setEventWaiter({});
        forms::setTickSource({});
        forms::setErrorReporter({});
        forms::setEndHandler({});
    }

    Board& b() { return *board; }

    Card card() const
    {
        Card c{};
        for (int i = 0; i < 5; ++i)
            c[static_cast<std::size_t>(i)] = static_cast<int>(board->Band(i));
        return c;
    }

    void setCard(const Card& c)
    {
        for (int i = 0; i < 5; ++i)
            board->Band(i) = c[static_cast<std::size_t>(i)];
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

    QImage boardImage() { return board->kokuban->surface().composed(); }
    QImage tableImage() { return board->hyo->surface().composed(); }
    QImage graphImage() { return board->gamen->surface().composed(); }

    std::unique_ptr<Board> board;
    // The fake counter, the pauses asked of the wait (one entry per wait for events),
    // and what a test does while the run waits (called with the number of the wait).
    quint32 now = 1000;
    std::vector<int> waits;
    std::function<void(int wait)> duringWait;
    std::vector<int> endStatuses;
};

} // namespace funcboard_test

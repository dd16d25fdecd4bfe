#pragma once

// The funcboard window as the tests build it: the real window class, loaded and shown on
// the offscreen platform, with the end of the program and the error report caught.

#include "window.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <vector>

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        forms::setEndHandler([this](int status) { endStatuses.push_back(status); });
        forms::setErrorReporter([this](const forms::RuntimeError& error) { errors.push_back(error.number()); });
        board = std::make_unique<Board>();
        board->form().showForm();
    }

    void TearDown() override
    {
        board.reset();
        forms::setEndHandler({});
        forms::setErrorReporter({});
    }

    Board& b() { return *board; }

    forms::Colour boardPixel(int x, int y) const { return board->kokuban->surface().pixel(x, y); }
    forms::Colour tablePixel(int x, int y) const { return board->hyo->surface().pixel(x, y); }
    forms::Colour graphPixel(int x, int y) const { return board->gamen->surface().pixel(x, y); }

    // Puts P at a position as the steps leave it, without stepping.
    void placeP(double px, const QString& chiText)
    {
        board->PX = px;
        board->Text1->setText(chiText);
    }

    std::unique_ptr<Board> board;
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
inline QImage expectedTable(const Board& board, const std::vector<Text>& texts)
{
    forms::Surface surface(board.hyo->surface().clientSize());
    surface.setScaleMode(forms::ScalePixels);
    surface.setBackColor(panelYellow());
    surface.setFont(forms::Font{QStringLiteral("ＭＳ Ｐゴシック"), 14.25, true});
    surface.setForeColor(forms::QBColor(9));
    for (const Text& t : texts) {
        surface.setCurrentX(t.x);
        surface.setCurrentY(t.y);
        surface.Print(QString::fromUtf8(t.text));
    }
    return surface.composed();
}

// Every half-width character shows whole in its cell at every zoom, whatever face the
// cells get: where the face's glyph lies inside the cell it is shown as it is, where it
// spills but is not larger than the cell it is moved inside, and where it is larger it is
// made to fit, never cut by the cell's edge. The test runs with the system's fonts and
// again without the IPA fonts, whose stand-in draws Latin letters wider than a cell.

#include "pixels.h"
#include "qt_screen.h"
#include "shown_picture.h"

#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

using namespace parastep;

namespace {

using parastep_test::deviceRect;

// Characters stand in every other cell of every other row, so that nothing but a
// character's own ink is near its cell.
constexpr int PerRow = QtScreen::Columns / 2;

QString halfWidthCharacters()
{
    QString all;
    for (char16_t u = 0x21; u < 0x7F; ++u)
        all += QChar(u);
    // The half-width katakana and their marks.
    for (char16_t u = 0xFF61; u <= 0xFF9F; ++u)
        all += QChar(u);
    return all;
}

QRect cellOf(int index)
{
    return {index % PerRow * 2 * QtScreen::CellWidth, index / PerRow * 2 * QtScreen::CellHeight, QtScreen::CellWidth,
        QtScreen::CellHeight};
}

// The bounding box of the pixels of `area` that are not black; null when there are none.
QRect inkIn(const QImage& image, QRect area)
{
    area = area.intersected(image.rect());
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (test_support::colourAt(image, {x, y}) != 0)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// The face's own glyph in a cell at a scale, drawn as text on the cell's baseline with no
// clip, in white on black.
QImage faceGlyph(QChar c, const QRect& cell, double scale, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    if (scale != 1)
        painter.scale(scale, scale);
    const QFont font = QtScreen::cellFont();
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QFontMetrics metrics(font);
    painter.drawText(
        QPoint(cell.left(), cell.top() + (QtScreen::CellHeight - metrics.height()) / 2 + metrics.ascent()), QString(c));
    return image;
}

QRgb colourOrBlack(const QImage& image, QPoint p)
{
    return image.rect().contains(p) ? test_support::colourAt(image, p) : 0;
}

// Whether the pixels of `area` in `shown` are those of `reference` moved by `by`.
bool sameMoved(const QImage& shown, const QImage& reference, QRect area, QPoint by)
{
    area = area.intersected(shown.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (colourOrBlack(shown, {x, y}) != colourOrBlack(reference, QPoint(x, y) - by))
                return false;
        }
    }
    return true;
}

class HalfWidthCells : public testing::TestWithParam<double> {};

TEST_P(HalfWidthCells, ShowEveryCharacterWhole)
{
    const double zoom = GetParam();
    QtScreen screen;
    screen.setZoom(zoom);
    ASSERT_EQ(screen.zoom(), zoom);
    screen.SetColor(15, 0);
    const QString characters = halfWidthCharacters();
    for (int i = 0; i < characters.size(); ++i) {
        ASSERT_EQ(QtScreen::cellsOf(characters[i]), 1);
        const QRect cell = cellOf(i);
        screen.Locate(cell.left() / QtScreen::CellWidth, cell.top() / QtScreen::CellHeight);
        screen.PrintText(std::u16string(1, characters[i].unicode()));
    }
    const QImage shown = screen.picture();

    int moved = 0;
    int fitted = 0;
    for (int i = 0; i < characters.size(); ++i) {
        const QChar c = characters[i];
        SCOPED_TRACE("U+" + QString::number(c.unicode(), 16).toStdString() + " '" + QString(c).toStdString() + "'");
        const QRect cell = deviceRect(cellOf(i), zoom);
        const QRect around = cell.adjusted(-cell.width(), -cell.height(), cell.width(), cell.height());
        const QRect ink = inkIn(shown, around);
        EXPECT_TRUE(ink.isNull() || cell.contains(ink)) << "ink beyond the cell";

        const QImage face = faceGlyph(c, cellOf(i), zoom, shown.size());
        const QRect faceInk = inkIn(face, around);
        if (faceInk.isNull() || cell.contains(faceInk)) {
            EXPECT_TRUE(sameMoved(shown, face, around, {})) << "a glyph that fits is shown changed";
            continue;
        }
        // The cell's edge must not cut what the face draws beyond it.
        EXPECT_FALSE(sameMoved(shown, face, cell, {})) << "the glyph is cut by its cell";
        if (faceInk.width() <= cell.width() && faceInk.height() <= cell.height()) {
            ++moved;
            const QPoint by(std::max(cell.left() - faceInk.left(), std::min(0, cell.right() - faceInk.right())),
                std::max(cell.top() - faceInk.top(), std::min(0, cell.bottom() - faceInk.bottom())));
            EXPECT_TRUE(sameMoved(shown, face, around, by)) << "a glyph that spills is not moved inside whole";
            continue;
        }
        ++fitted;
        // Made to fit: as wide and as high as the face's glyph as far as the cell allows,
        // give or take a pixel of rounding.
        ASSERT_FALSE(ink.isNull());
        EXPECT_GE(ink.width(), std::min(faceInk.width(), cell.width()) - 1);
        EXPECT_GE(ink.height(), std::min(faceInk.height(), cell.height()) - 1);
    }
    std::cout << "zoom " << zoom << ": " << moved << " moved inside, " << fitted << " made to fit\n";
}

INSTANTIATE_TEST_SUITE_P(Zooms, HalfWidthCells, testing::Values(1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 2.75, 3.0),
    [](const testing::TestParamInfo<double>& info) { return "Percent" + std::to_string(int(info.param * 100)); });

} // namespace

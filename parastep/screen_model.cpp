/*
 * Keeps the text cells, cursor, key queue and world window in memory, and tells the host through
 * planeCleared, textChanged and cellsChanged when something has to be drawn again. Printed and
 * typed characters both go through putChar, which clears what it overwrites and moves the shared
 * cursor. Keys enter by queueKeys and leave by takeKey; InputNumber turns them into a line and
 * then a number. Drawing coordinates pass through toPlane, which relies on SetWindow never storing
 * a window of zero width or height.
 */
#include "screen_model.h"

#include "fullwidth.h"
#include "palette.h"
#include "units.h"

#include <algorithm>
#include <cstdlib>

namespace parastep {

// Text ---------------------------------------------------------------------------------

void ScreenModel::ClearScreen()
{
    planeCleared(backgroundColour());
    m_cells.fill(Cell{});
    m_column = 0;
    m_row = 0;
    textChanged();
}

void ScreenModel::SetColor(int foreground, int background)
{
    m_foreground = std::clamp(foreground, 0, 15);
    // Tested before clamping, since the marker -1 would otherwise become colour 0.
    if (background != KeepBackground)
        m_background = std::clamp(background, 0, 15);
}

void ScreenModel::Locate(int column, int row)
{
    // Cell lookups do no range check of their own, so the cursor is brought onto the grid here:
    // column 90 becomes 79.
    m_column = std::clamp(column, 0, Columns - 1);
    m_row = std::clamp(row, 0, Rows - 1);
}

void ScreenModel::PrintText(const std::u16string& text)
{
    for (const char16_t c : text)
        putChar(c);
    textChanged();
}

std::uint32_t ScreenModel::backgroundColour() const
{
    return core::paletteColour(m_background);
}

char16_t ScreenModel::cellChar(int column, int row) const
{
    const Cell& cell = cellAt(column, row);
    return cell.isTail ? 0 : cell.character;
}

std::u16string ScreenModel::rowText(int row) const
{
    std::u16string text;
    if (row < 0 || row >= Rows)
        return text;
    for (int column = 0; column < Columns; ++column) {
        const Cell& cell = cellAt(column, row);
        // Second halves are skipped, so a row with full-width characters gives fewer than 80
        // characters and an index into the text is not a column.
        if (!cell.isTail)
            text.push_back(cell.character == 0 ? u' ' : cell.character);
    }
    return text;
}

// Empties a cell; a full-width character loses both of its halves.
void ScreenModel::eraseCell(int column, int row)
{
    Cell& cell = writableCell(column, row);
    if (cell.isTail && column > 0)
        writableCell(column - 1, row) = Cell{};
    else if (!cell.isTail && core::cellsOf(cell.character) == 2 && column + 1 < Columns)
        writableCell(column + 1, row) = Cell{};
    cell = Cell{};
}

// Writes one character at the cursor and moves the cursor on, to the next row when the
// row is full; text beyond the last row is dropped.
void ScreenModel::putChar(char16_t c)
{
    const int width = core::cellsOf(c);
    // A full-width character at column 79 would need 81 columns, so it moves whole to the next
    // row. After a narrow one at column 79 the cursor rests at 80 and wraps only when another
    // character comes.
    if (m_column + width > Columns) {
        m_column = 0;
        ++m_row;
    }
    if (m_row >= Rows)
        return;
    // Erasing first clears the other half of a full-width character that is only partly
    // overwritten: with one in cells 10 and 11, writing at 11 also empties 10.
    for (int i = 0; i < width; ++i)
        eraseCell(m_column + i, m_row);
    writableCell(m_column, m_row) = Cell{c, false, m_foreground};
    if (width == 2)
        writableCell(m_column + 1, m_row) = Cell{0, true, m_foreground};
    m_column += width;
}

void ScreenModel::eraseToEndOfRow()
{
    for (int column = m_column; column < Columns; ++column)
        eraseCell(column, m_row);
}

// Keys ---------------------------------------------------------------------------------

void ScreenModel::queueKeys(std::u16string_view keys)
{
    for (const char16_t c : keys)
        m_keys.push_back(core::foldFullWidth(c));
}

std::u16string ScreenModel::takeKey()
{
    if (m_keys.empty())
        return {};
    const char16_t key = m_keys.front();
    m_keys.pop_front();
    return std::u16string(1, key);
}

// Backspace takes back the last character typed; a printable key joins the line while it
// leaves the row's last cell free; any other key is ignored.
bool ScreenModel::typeIntoLine(std::u16string& line, char16_t key)
{
    if (key == BackspaceKey) {
        if (line.empty())
            return false;
        // Stepping back by the character's own width lands on its first cell, where eraseCell
        // removes both halves.
        m_column -= core::cellsOf(line.back());
        line.pop_back();
        eraseCell(m_column, m_row);
        return true;
    }
    // At column 78 a narrow key is accepted and the cursor moves to 79; there the next is refused,
    // so typing never wraps and backspace can stay on one row.
    if (!core::isPrintable(key) || m_column + core::cellsOf(key) >= Columns)
        return false;
    line.push_back(key);
    putChar(key);
    return true;
}

float ScreenModel::InputNumber(const std::u16string& prompt)
{
    PrintText(prompt);
    eraseToEndOfRow();
    std::u16string line;
    m_inputActive = true;
    textChanged();
    dropKeys();
    for (;;) {
        char16_t key = 0;
        try {
            key = waitForKey().front();
        } catch (...) {
            // A closed screen ends the wait; no cursor is left showing.
            m_inputActive = false;
            throw;
        }
        if (key == ReturnKey)
            break;
        const int before = m_column;
        // The extra cell covers the input cursor: a full-width key typed at column 10 moves it to
        // 12, so cells 10 to 12 are reported.
        if (typeIntoLine(line, key))
            cellsChanged(std::min(before, m_column), std::abs(m_column - before) + 1);
    }
    m_inputActive = false;
    m_column = 0;
    m_row = std::min(m_row + 1, Rows - 1);
    textChanged();
    return core::leadingNumber(line);
}

// Graphics -----------------------------------------------------------------------------

void ScreenModel::SetWindow(float x1, float y1, float x2, float y2)
{
    if (x1 == x2 || y1 == y2)
        return;
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
}

core::Point ScreenModel::toPlane(double x, double y) const
{
    // The window's edges map to the first and last pixel, hence the minus one: x equal to m_x2
    // gives 639. A window with swapped corners mirrors the drawing.
    const double px = (x - m_x1) * (PlaneWidth - 1) / (m_x2 - m_x1);
    const double py = (y - m_y1) * (PlaneHeight - 1) / (m_y2 - m_y1);
    const auto toPixel = [](double value) { return core::toWholePixels(std::clamp(value, -FarOff, FarOff)); };
    return {toPixel(px), toPixel(py)};
}

} // namespace parastep

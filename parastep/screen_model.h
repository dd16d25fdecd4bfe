#pragma once

#include "raster.h"
#include "screen.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace parastep {

// What every host's screen keeps alike, in standard C++: the 80 x 25 text cells of 8 x 16
// pixels with their characters and colours, the cursor, the line typed after a prompt,
// the keys not yet read, and the world window over the 640 x 400 plane. A host adds how
// keys reach it, how it waits, and how the plane and the cells are drawn and shown.
class ScreenModel : public Screen {
public:
    static constexpr int Columns = 80;
    static constexpr int Rows = 25;
    static constexpr int CellWidth = 8;
    static constexpr int CellHeight = 16;
    static constexpr int PlaneWidth = Columns * CellWidth;
    static constexpr int PlaneHeight = Rows * CellHeight;
    // The keys that end and edit a typed line, as a host queues them.
    static constexpr char16_t ReturnKey = u'\r';
    static constexpr char16_t BackspaceKey = u'\b';

    void ClearScreen() override;
    void SetColor(int foreground, int background = KeepBackground) override;
    void Locate(int column, int row) override;
    void PrintText(const std::u16string& text) override;
    // Echoes the typed line after the prompt; the line keeps to the rest of the row.
    float InputNumber(const std::u16string& prompt) override;
    void SetWindow(float x1, float y1, float x2, float y2) override;

    // The character in a cell (0 for an empty one and the second cell of a full-width
    // one), a row's characters (a full-width one once, an empty cell as a blank), the
    // cursor, and whether a line is being typed after a prompt.
    char16_t cellChar(int column, int row) const;
    std::u16string rowText(int row) const;
    int cursorColumn() const { return m_column; }
    int cursorRow() const { return m_row; }
    bool inputActive() const { return m_inputActive; }
    // The input cursor in plane pixels: a bar over the two bottom pixel rows of the
    // cursor's cell.
    core::Rect cursorBar() const { return {m_column * CellWidth, m_row * CellHeight + CellHeight - 2, CellWidth, 2}; }
    // The plane pixel a world point falls on.
    core::Point toPlane(double x, double y) const;

protected:
    // Beyond this a world coordinate or a radius is far off the plane anyway; clamping
    // keeps the pixel arithmetic in range.
    static constexpr double FarOff = 1e6;

    // One text cell: its character, whether it is the second cell of a full-width one,
    // and its palette colour.
    struct Cell {
        char16_t character = 0;
        bool isTail = false;
        int colour = 7;
    };

    // The plane has been cleared to a colour (0xAARRGGBB): what was drawn on it is gone.
    virtual void planeCleared(std::uint32_t background) = 0;
    // The text or the input cursor may have changed anywhere.
    virtual void textChanged() = 0;
    // Only `count` cells from `column` on the cursor's row, and the input cursor, changed.
    virtual void cellsChanged(int column, int count)
    {
        (void)column;
        (void)count;
        textChanged();
    }

    // Keys as they are read: full-width forms as ASCII ones, a character at a time.
    void queueKeys(std::u16string_view keys);
    bool hasKeys() const { return !m_keys.empty(); }
    // The oldest key not yet read as a one-character text, or an empty text.
    std::u16string takeKey();
    void clearKeys() { m_keys.clear(); }

    // A cell to draw: nothing to draw for an empty one, a blank, or the second cell of a
    // full-width character.
    bool showsGlyph(const Cell& cell) const { return !cell.isTail && cell.character != 0 && cell.character != u' '; }
    const Cell& cellAt(int column, int row) const { return m_cells[std::size_t(row * Columns + column)]; }
    int foreground() const { return m_foreground; }
    // The palette colour a clear paints the plane with.
    std::uint32_t backgroundColour() const;

private:
    Cell& writableCell(int column, int row) { return m_cells[std::size_t(row * Columns + column)]; }
    void putChar(char16_t c);
    void eraseCell(int column, int row);
    void eraseToEndOfRow();
    // Applies a key typed into the line; whether it changed the line.
    bool typeIntoLine(std::u16string& line, char16_t key);

    std::array<Cell, Columns * Rows> m_cells{};
    // The text cursor: the cell the next character goes to.
    int m_column = 0;
    int m_row = 0;
    // The palette colours of the text and of the background a clear paints.
    int m_foreground = 7;
    int m_background = 0;
    // A line is being typed after a prompt: the input cursor shows.
    bool m_inputActive = false;
    // The world window's corners: (x1, y1) on the top-left pixel, (x2, y2) on the
    // bottom-right one.
    double m_x1 = 0;
    double m_y1 = 0;
    double m_x2 = PlaneWidth - 1;
    double m_y2 = PlaneHeight - 1;
    // The keys pressed and not yet read, oldest first.
    std::deque<char16_t> m_keys;
};

// What has been drawn on the plane since the last clear, in order, and the colour it was
// cleared to, so that a host can draw the plane again at another scale.
template <class Drawing> class PlaneDrawings {
public:
    explicit PlaneDrawings(std::uint32_t background)
        : m_background(background)
    {}

    void clear(std::uint32_t background)
    {
        m_background = background;
        m_drawings.clear();
    }
    void add(Drawing drawing) { m_drawings.push_back(std::move(drawing)); }

    std::uint32_t background() const { return m_background; }
    bool empty() const { return m_drawings.empty(); }
    std::size_t size() const { return m_drawings.size(); }
    const Drawing& operator[](std::size_t i) const { return m_drawings[i]; }
    auto begin() const { return m_drawings.begin(); }
    auto end() const { return m_drawings.end(); }

private:
    std::uint32_t m_background;
    std::vector<Drawing> m_drawings;
};

} // namespace parastep

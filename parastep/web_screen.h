#pragma once

#include "image.h"
#include "screen.h"
#include "stamp.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The text-and-graphics screen drawn in software, for the page: 80 x 25 text cells of
// 8 x 16 pixels over a 640 x 400 graphics plane, drawn by core into pixel buffers that
// the host shows. At a scale of 1 it gives QtScreen's pixels; at other scales the plane
// is drawn again at that scale and the glyphs are enlarged from the desktop's set.
// The host feeds keys with pressKey and gives the routine's waits its turn through the
// waiter; everything else is standard C++.
class WebScreen : public Screen {
public:
    // Thrown out of the reading of keys once the screen is closed or has no waiter.
    struct Closed {};

    static constexpr int Columns = 80;
    static constexpr int Rows = 25;
    static constexpr int CellWidth = 8;
    static constexpr int CellHeight = 16;
    static constexpr int PlaneWidth = Columns * CellWidth;
    static constexpr int PlaneHeight = Rows * CellHeight;

    WebScreen();

    void ClearScreen() override;
    void SetColor(int foreground, int background = KeepBackground) override;
    void Locate(int column, int row) override;
    void PrintText(const std::u16string& text) override;
    std::u16string InKey() override;
    void dropKeys() override;
    void waitForInput() override;
    float InputNumber(const std::u16string& prompt) override;
    void SetWindow(float x1, float y1, float x2, float y2) override;
    void DrawLine(float x1, float y1, float x2, float y2, int colour) override;
    void DrawCircle(
        float x, float y, float radius, int colour, float ratio, float startAngle, float endAngle, int fill) override;
    void DrawSymbol(
        float x, float y, const std::u16string& text, int xMagnification, int yMagnification, int colour) override;
    void EndProgram() override;

    // Host: keys as QtScreen::keyText gives them; a longer text (an input method's)
    // is read a character at a time, full-width forms as ASCII ones.
    void pressKey(const std::u16string& key);
    // What a wait for a key calls while no key is queued: it returns once an event may
    // have brought one.
    void setWaiter(std::function<void()> waiter) { m_waiter = std::move(waiter); }
    // What dropKeys calls first, to take in the keys the host holds, so that they are
    // dropped with the rest.
    void setEventPump(std::function<void()> pump) { m_pump = std::move(pump); }
    // The host's clock in milliseconds, as the screen's tick counter.
    void setTicks(std::function<double()> now)
    {
        setTickSource([now = std::move(now)] { return static_cast<std::uint32_t>(static_cast<std::int64_t>(now())); });
    }
    // Ends the routine at its next read of a key.
    void close() { m_closed = true; }
    bool isClosed() const { return m_closed; }
    bool ended() const { return m_ended; }

    // Device pixels per plane pixel, 0.25 to 8.
    void setScale(double scale);
    double scale() const { return m_scale; }
    // The shown picture at the scale: the plane, the text and the input cursor,
    // 0xAARRGGBB. Valid until the next drawing or change of scale.
    core::Image picture();
    // Changes whenever the picture may have changed.
    unsigned revision() const { return m_revision; }

    // The character in a cell (0 for an empty one and the second cell of a full-width
    // one), a row's characters (a full-width one once, an empty cell as a blank), the
    // cursor, and whether a line is being typed after a prompt.
    char16_t cellChar(int column, int row) const;
    std::u16string rowText(int row) const;
    int cursorColumn() const { return m_column; }
    int cursorRow() const { return m_row; }
    bool inputActive() const { return m_inputActive; }
    // The plane pixel a world point falls on.
    core::Point toPlane(double x, double y) const;

private:
    struct Cell {
        char16_t character = 0;
        bool isTail = false;
        int colour = 7;
    };
    // A drawing on the plane, kept since the last clear so that the plane can be drawn
    // again at another scale.
    using PlaneDrawing = std::function<void(const core::Image&, double scale)>;

    void drawOnPlane(PlaneDrawing drawing);
    void putChar(char16_t c);
    void eraseCell(int column, int row);
    void eraseToEndOfRow();
    void changed() { ++m_revision; }
    const core::Stamp& cellGlyph(char16_t c);
    core::Rect scaledRect(const core::Rect& plane) const;
    void drawText(const core::Image& image);
    Cell& cellAt(int column, int row) { return m_cells[std::size_t(row * Columns + column)]; }
    const Cell& cellAt(int column, int row) const { return m_cells[std::size_t(row * Columns + column)]; }

    std::array<Cell, Columns * Rows> m_cells{};
    int m_column = 0;
    int m_row = 0;
    int m_foreground = 7;
    int m_background = 0;
    double m_x1 = 0;
    double m_y1 = 0;
    double m_x2 = PlaneWidth - 1;
    double m_y2 = PlaneHeight - 1;
    bool m_inputActive = false;

    std::uint32_t m_planeBackground = 0;
    std::vector<PlaneDrawing> m_planeDrawings;
    // The plane at the scale, and how many of the drawings it shows.
    core::ImageBuffer m_plane;
    std::size_t m_drawn = 0;
    core::ImageBuffer m_picture;
    double m_scale = 1;
    unsigned m_revision = 0;
    // The glyphs of the cells at the scale, each as large as its cells, by character.
    std::map<char16_t, core::Stamp> m_glyphs;

    std::deque<char16_t> m_keys;
    std::function<void()> m_waiter;
    std::function<void()> m_pump;
    bool m_closed = false;
    bool m_ended = false;
};

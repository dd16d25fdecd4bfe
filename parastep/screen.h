#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace parastep {

// The text-and-graphics screen the plot runs on: a text grid of cells over a graphics
// plane, with the few operations the program needs. Colours are palette numbers 0..15.
// Texts are UTF-16, so that the screen can be drawn by any host.
class Screen {
public:
    // SetColor's background when only the foreground changes.
    static constexpr int KeepBackground = -1;

    virtual ~Screen() = default;

    // Clears the text and the graphics.
    virtual void ClearScreen() = 0;
    // Text written later takes the foreground colour; ClearScreen fills with the
    // background.
    virtual void SetColor(int foreground, int background = KeepBackground) = 0;
    // The next print or input starts at this cell (counted from 0, 0 at the top-left).
    virtual void Locate(int column, int row) = 0;
    virtual void PrintText(const std::u16string& text) = 0;
    // The key pressed since the last call as a one-character text, or an empty text.
    // Never waits for a key.
    virtual std::u16string InKey() = 0;
    // Forgets the keys pressed so far: a prompt that has just appeared is answered only
    // by keys pressed after it.
    virtual void dropKeys() = 0;
    // Writes the prompt at the cursor, reads a line typed after the prompt appeared and
    // returns its leading number (0 when the line holds none).
    virtual float InputNumber(const std::u16string& prompt) = 0;
    // World window for later drawing: (x1, y1) is the top-left of the plane, (x2, y2)
    // its bottom-right, so y grows downwards.
    virtual void SetWindow(float x1, float y1, float x2, float y2) = 0;
    virtual void DrawLine(float x1, float y1, float x2, float y2, int colour) = 0;
    // An ellipse around a world point; ratio is vertical over horizontal radius. Equal
    // start and end angles (radians) give the whole ellipse, else the arc between them.
    // A non-zero fill paints it solid.
    virtual void DrawCircle(
        float x, float y, float radius, int colour, float ratio, float startAngle, float endAngle, int fill)
        = 0;
    // Text drawn as graphics with its top-left corner at a world point.
    virtual void DrawSymbol(
        float x, float y, const std::u16string& text, int xMagnification, int yMagnification, int colour)
        = 0;
    virtual void EndProgram() = 0;

    // Sleeps until something happens that may bring a key or end the program; a
    // screen that has nothing to wait for returns at once.
    virtual void waitForInput() {}

    // The next key pressed, however long that takes: the one wait for a key, used by
    // the program's prompts and by the screens' own line input alike.
    std::u16string waitForKey()
    {
        for (;;) {
            const std::u16string key = InKey();
            if (!key.empty())
                return key;
            waitForInput();
        }
    }

    // A millisecond counter that wraps at 2^32: a steady clock unless a host or a test
    // gives the screen its own source.
    std::uint32_t tickCount() const
    {
        if (m_tickSource)
            return m_tickSource();
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    void setTickSource(std::function<std::uint32_t()> source) { m_tickSource = std::move(source); }

    // Arithmetic is the same on every screen.
    double IntPart(double value) const { return std::floor(value); }
    double Power(double base, double exponent) const { return std::pow(base, exponent); }

private:
    std::function<std::uint32_t()> m_tickSource;
};

} // namespace parastep

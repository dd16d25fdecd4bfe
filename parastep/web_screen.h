#pragma once

#include "image.h"
#include "screen_model.h"
#include "stamp.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace parastep {

// The text-and-graphics screen drawn in software, for the page: 80 x 25 text cells of
// 8 x 16 pixels over a 640 x 400 graphics plane, drawn by core into pixel buffers that
// the host shows. At a scale of 1 it gives QtScreen's pixels; at other scales the plane
// is drawn again at that scale and the glyphs are enlarged from the desktop's set.
// The host feeds keys with pressKey and gives the routine's waits its turn through the
// waiter; everything else is standard C++.
class WebScreen : public ScreenModel {
public:
    // Thrown out of the reading of keys once the screen is closed or has no waiter.
    struct Closed {};

    std::u16string InKey() override;
    void dropKeys() override;
    void waitForInput() override;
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

protected:
    void planeCleared(std::uint32_t background) override;
    void textChanged() override { changed(); }

private:
    // A drawing on the plane, kept since the last clear so that the plane can be drawn
    // again at another scale.
    using PlaneDrawing = std::function<void(const core::Image&, double scale)>;

    void drawOnPlane(PlaneDrawing drawing);
    void changed() { ++m_revision; }
    const core::Stamp& cellGlyph(char16_t c);
    core::Rect scaledRect(const core::Rect& plane) const;
    void drawText(const core::Image& image);

    PlaneDrawings<PlaneDrawing> m_planeDrawings{backgroundColour()};
    // The plane at the scale, and how many of the drawings it shows.
    core::ImageBuffer m_plane;
    std::size_t m_drawn = 0;
    core::ImageBuffer m_picture;
    double m_scale = 1;
    unsigned m_revision = 0;
    // The glyphs of the cells at the scale, each as large as its cells, by character.
    std::map<char16_t, core::Stamp> m_glyphs;

    std::function<void()> m_waiter;
    std::function<void()> m_pump;
    bool m_closed = false;
    bool m_ended = false;
};

} // namespace parastep

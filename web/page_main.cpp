// The page's host: runs parastep's routine on a WebScreen, shows its picture on the
// page's canvas and hands it the page's keys. The routine waits for a key by giving the
// browser its turn (Asyncify), so the page stays live while it waits.

#include "keys.h"
#include "page_view.h"
#include "plot.h"
#include "web_screen.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Gives the browser its turn until the page wakes the routine: a key, a tap, a restart.
EM_ASYNC_JS(void, waitForPage, (), { await Module.pageWait(); });
// RGBA bytes for the canvas, width x height, row by row.
EM_JS(void, showPixels, (const std::uint32_t* rgba, int width, int height),
    { Module.pageShow(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height); });
EM_JS(void, showEnded, (), { Module.pageEnded(); });
EM_JS(double, pageScaleNow, (), { return Module.pageScale(); });
EM_JS(double, pageNow, (), { return performance.now(); });
// Now on the clock of the DOM's event time stamps: a new event's own stamp.
EM_JS(double, eventClockNow, (), { return new Event('now').timeStamp; });

constexpr int KeyBufferSize = 256;

struct Page {
    std::unique_ptr<parastep::WebScreen> screen;
    double scale = 1;
    // The page's time (the DOM's event clock) when the routine last dropped the keys
    // pressed so far. The browser hands over the events it queued while the routine was
    // busy only once the routine waits, after that drop; their time stamps tell them.
    double dropTime = 0;
    unsigned shownRevision = 0;
    bool shownOnce = false;
    bool restart = false;
    std::array<char16_t, KeyBufferSize> keyBuffer{};
    std::vector<std::uint32_t> rgba;
};

Page& page()
{
    static Page instance;
    return instance;
}

void show(bool always)
{
    Page& p = page();
    if (!p.screen)
        return;
    if (!always && p.shownOnce && p.screen->revision() == p.shownRevision)
        return;
    const core::Image image = p.screen->picture();
    if (image.isNull())
        return;
    web::toCanvasBytes(image, core::boundsOf(image), p.rgba);
    p.shownRevision = p.screen->revision();
    p.shownOnce = true;
    showPixels(p.rgba.data(), image.width, image.height);
}

void waitForEvent()
{
    show(false);
    waitForPage();
}

bool pressedBeforeDrop(double timeStamp)
{
    return timeStamp < page().dropTime;
}

void press(const std::u16string& text, double timeStamp)
{
    Page& p = page();
    if (!p.screen || p.screen->ended() || pressedBeforeDrop(timeStamp))
        return;
    p.screen->pressKey(text);
}

void startScreen()
{
    Page& p = page();
    p.screen = std::make_unique<parastep::WebScreen>();
    p.shownOnce = false;
    p.screen->setScale(p.scale);
    p.screen->setWaiter(waitForEvent);
    p.screen->setEventPump([] { page().dropTime = eventClockNow(); });
    p.screen->setTicks(pageNow);
}

} // namespace

extern "C" {

// Where the page writes a key's or a typed text's UTF-16 code units before a call.
EMSCRIPTEN_KEEPALIVE char16_t* pageKeyBuffer()
{
    return page().keyBuffer.data();
}

// A keydown: the DOM key's `length` code units in the buffer, its modifiers and its time
// stamp. Returns what the page must do with it (web::KeyUse).
EMSCRIPTEN_KEEPALIVE int pageKeyDown(int length, unsigned modifiers, double timeStamp)
{
    const std::u16string key(page().keyBuffer.data(), std::size_t(std::clamp(length, 0, KeyBufferSize)));
    const web::KeyAction action = web::keyAction(key, modifiers);
    if (action.use == web::KeyUse::Program)
        press(action.text, timeStamp);
    return int(action.use);
}

// Text from the page's text input (an on-screen keyboard, an input method's commit).
EMSCRIPTEN_KEEPALIVE void pageText(int length, double timeStamp)
{
    press(std::u16string(page().keyBuffer.data(), std::size_t(std::clamp(length, 0, KeyBufferSize))), timeStamp);
}

// Whether the routine waits at the pass prompt.
EMSCRIPTEN_KEEPALIVE int pageAtPassPrompt()
{
    const Page& p = page();
    if (!p.screen || p.screen->ended())
        return false;
    const std::u16string& message = parastep::passMessage();
    return p.screen->rowText(0).compare(0, message.size(), message) == 0;
}

// A tap or click on the plane: at the pass prompt it draws the next pass, as a key does.
EMSCRIPTEN_KEEPALIVE void pageTap(double timeStamp)
{
    if (pageAtPassPrompt())
        press(std::u16string(1, u'\0'), timeStamp);
}

// Where the program's cursor cell is, in plane pixels (x, y, width, height by `part`
// 0 to 3): the page puts its text input there.
EMSCRIPTEN_KEEPALIVE int pageCursorCell(int part)
{
    const Page& p = page();
    const int column = p.screen ? p.screen->cursorColumn() : 0;
    const int row = p.screen ? p.screen->cursorRow() : 0;
    const std::array<int, 4> cell{column * parastep::WebScreen::CellWidth, row * parastep::WebScreen::CellHeight,
        parastep::WebScreen::CellWidth, parastep::WebScreen::CellHeight};
    return cell[std::size_t(std::clamp(part, 0, 3))];
}

// The plane's size in plane pixels (`part` 0 the width, 1 the height).
EMSCRIPTEN_KEEPALIVE int pagePlaneSize(int part)
{
    return part == 0 ? parastep::WebScreen::PlaneWidth : parastep::WebScreen::PlaneHeight;
}

// The page's zoom for an area of `width` x `height` CSS pixels (web::pageZoom).
EMSCRIPTEN_KEEPALIVE double pageFittingZoom(int width, int height)
{
    return web::pageZoom({parastep::WebScreen::PlaneWidth, parastep::WebScreen::PlaneHeight}, {width, height});
}

// Device pixels per plane pixel: the page's zoom times the screen's pixel ratio.
EMSCRIPTEN_KEEPALIVE void pageSetScale(double scale)
{
    Page& p = page();
    p.scale = scale;
    if (p.screen) {
        p.screen->setScale(scale);
        show(true);
    }
}

EMSCRIPTEN_KEEPALIVE void pageRestart()
{
    page().restart = true;
}

} // extern "C"

int main()
{
    page().scale = pageScaleNow();
    for (;;) {
        startScreen();
        parastep::runProgram(*page().screen);
        show(false);
        showEnded();
        page().restart = false;
        while (!page().restart)
            waitForPage();
    }
}

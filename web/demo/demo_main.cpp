// A small form on the web host of the forms layer, for the browser tests: a command
// button that starts an automatic run of steps with pauses, one that stops it, one that
// ends the program, a check box, an editable combo box, a text box for the pause, a
// read-only box that counts the steps once there are any, and a picture drawn by core
// that follows the mouse. Every event that reaches it is written to the
// page's formsDemo.log, and its state to formsDemo.state.

#include "form_keys.h"
#include "forms_bridge.h"
#include "fullwidth.h"
#include "page_view.h"
#include "palette.h"
#include "raster.h"
#include "zoom.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace bridge = web::bridge;

// The body is JavaScript, and the text is passed as a pointer into the program's memory with its
// length in UTF-16 units. Both recorders create formsDemo if it is absent, so either may be called
// first.
EM_JS(void, recordEvent, (const char16_t* text, int length), {
    window.formsDemo = window.formsDemo || {log : [], state : {}};
    formsDemo.log.push(Module.formsPage.text(text, length));
});
// Flags come over as numbers, and !! turns them into real booleans for the page.
EM_JS(void, recordState, (int running, int steps, int pause, int colour, int grid), {
    window.formsDemo = window.formsDemo || {log : [], state : {}};
    formsDemo.state = {running : !!running, steps, pause, colour, grid : !!grid};
});

// The scales the page's `covered` query lists (comma-separated), into `scales`: the
// browser tests' stand-in for a program's glyph sets. Returns how many.
EM_JS(int, coveredScalesOfQuery, (double* scales, int capacity), {
    const listed = new URLSearchParams(location.search).get('covered');
    const values = listed ? listed.split(',').map(Number) : [];
    let count = 0;
    for (const value of values) {
        // Also drops text that is not a number, since NaN > 0 is false: "1,x,2" stores 1 and 2 and
        // returns 2. The shift by 3 turns a byte address into an index of 8-byte doubles.
        if (value > 0 && count < capacity)
            HEAPF64[(scales >> 3) + count++] = value;
    }
    return count;
});

std::vector<double> coveredScales()
{
    // Room for 16 scales, then cut to the number written. A page without the query gives an empty
    // list.
    std::vector<double> scales(16);
    scales.resize(std::size_t(coveredScalesOfQuery(scales.data(), int(scales.size()))));
    return scales;
}

constexpr core::Size FormSize{480, 320};
// The picture above the controls, in form pixels.
constexpr int PictureHeight = 230;
// Lines start one pitch in from the edge: at x = 20 to 460 and y = 20 to 220, in form pixels.
constexpr int GridPitch = 20;
// The steps the picture shows as boxes; a run goes on until it is stopped.
constexpr int ShownSteps = 20;
constexpr int DefaultPause = 500;
// Eight digits: up to a day and more.
constexpr int PauseMaxLength = 8;

constexpr core::Colour BackColour = core::rgb(255, 255, 224);
constexpr core::Colour GridColour = core::rgb(192, 192, 192);
constexpr core::Colour TrailColour = core::rgb(0, 0, 128);
constexpr core::Colour StepColour = core::rgb(0, 128, 0);
constexpr core::Colour ControlsBackColour = core::rgb(212, 208, 200);
constexpr core::Colour StartFace = core::rgb(192, 255, 192);
constexpr core::Colour StartText = core::rgb(0, 64, 0);

struct NamedColour {
    std::u16string_view name;
    core::Colour colour;
};
// The order matters: the first entry is the colour the form starts with, and ColoursWithoutGrid
// takes entries from the front, so the one offered only with the grid has to stay last.
constexpr std::array<NamedColour, 4> DiscColours = {{
    {u"赤", core::rgb(255, 0, 0)},
    {u"青", core::rgb(0, 0, 255)},
    {u"緑", core::rgb(0, 160, 0)},
    // Offered only with the grid, on which it stands out.
    {u"黒", core::rgb(0, 0, 0)},
}};
constexpr std::size_t ColoursWithoutGrid = 3;

// Indexed by the number of the event's type in record(), so the names must stand in the order of
// bridge::EventType. A type added there needs its name here, or the index runs past the array.
constexpr std::array<std::string_view, 11> EventNames = {"Click", "ValueChanged", "TextChanged", "Return", "FocusLost",
    "FocusGained", "KeyDown", "MouseDown", "MouseMove", "MouseUp", "Rescaled"};

// Copies byte by byte, which is right for ASCII only; it is used for event names and digits.
std::u16string widen(std::string_view text)
{
    return std::u16string(text.begin(), text.end());
}

std::u16string number(long long value)
{
    return widen(std::to_string(value));
}

// A coordinate to two decimals, without the zeros at its end: "12.5", "40".
std::u16string coordinate(double value)
{
    // Works on whole hundredths to avoid floating-point digits: 12.5 becomes 1250, which splits
    // into 12 and a rest of 50.
    const long long hundredths = std::llround(value * 100);
    std::u16string text = number(hundredths / 100);
    const long long rest = std::llabs(hundredths % 100);
    // Integer division drops the sign of values between -1 and 0: -0.25 is -25 hundredths, and -25
    // / 100 is 0, so the minus is put back by hand.
    if (hundredths < 0 && hundredths / 100 == 0)
        text = u"-" + text;
    if (rest == 0)
        return text;
    // The tens digit is written even when it is 0, and the last digit only when it is not: 12.05
    // has a rest of 5 and gives ".0" and then "5", while 12.5 stops after ".5".
    text += u"." + widen(std::to_string(rest / 10));
    if (rest % 10)
        text += widen(std::to_string(rest % 10));
    return text;
}

// Writes one line per event: the type's name, the control's id, then whatever that type carries. A
// check box with id 4 whose value becomes 1 gives "ValueChanged 4 1".
void record(const bridge::Event& event)
{
    std::u16string line = widen(EventNames[std::size_t(event.type)]) + u" " + number(event.control);
    switch (event.type) {
    case bridge::EventType::ValueChanged:
        line += u" " + number(event.value);
        break;
    case bridge::EventType::TextChanged:
        line += u" " + event.text;
        break;
    case bridge::EventType::KeyDown:
        line += u" " + number(event.code) + u" " + number(event.shift);
        break;
    case bridge::EventType::MouseDown:
    case bridge::EventType::MouseMove:
    case bridge::EventType::MouseUp:
        line += u" " + number(event.code) + u" " + number(event.shift) + u" " + coordinate(event.x) + u" "
            + coordinate(event.y);
        break;
    default:
        break;
    }
    recordEvent(line.data(), int(line.size()));
}

// A pause typed in the text box: whole milliseconds in ASCII or full-width digits.
int pauseFrom(std::u16string_view text, int fallback)
{
    const std::u16string ascii = core::foldFullWidth(text);
    std::string digits;
    for (const char16_t c : ascii) {
        // A sign, a space or a ninth digit gives the fallback for the whole text, not a part of
        // it. The limit on digits also keeps stoi within an int: the largest value is 99999999.
        if (c < u'0' || c > u'9' || digits.size() >= std::size_t(PauseMaxLength))
            return fallback;
        digits += char(c);
    }
    // An emptied box keeps the pause that was in force, so clearing it to type a new number does
    // not turn the pause to zero.
    if (digits.empty())
        return fallback;
    return std::stoi(digits);
}

// The form and its whole state. Events arrive through handle() while the program waits in the
// bridge, and a run waits inside the handling of the Start click. So handle() can be entered again
// from within runSteps(), and the flags are how the inner call tells the outer loop to end.
class DemoForm {
public:
    DemoForm()
    {
        bridge::setForm(u"フォームの試験", FormSize);
        m_start = makeButton({10, 240, 90, 30}, u"スタート");
        bridge::setColours(m_start, StartFace, StartText);
        m_stop = makeButton({110, 240, 90, 30}, u"ストップ");
        bridge::setEnabled(m_stop, false);
        m_end = makeButton({210, 240, 90, 30}, u"終了");
        bridge::raise(m_end);
        m_grid = bridge::createControl(bridge::ControlKind::CheckBox, {10, 280, 100, 26});
        bridge::setCaption(m_grid, u"格子");
        bridge::setColours(m_grid, ControlsBackColour, core::rgb(0, 0, 0));
        m_colour = bridge::createControl(bridge::ControlKind::ComboBox, {120, 280, 120, 26});
        // The list is filled before the text is set to its first name, which is also the colour
        // m_discColour starts with.
        offerColours();
        bridge::setText(m_colour, DiscColours[0].name);
        m_pause = bridge::createControl(bridge::ControlKind::TextBox, {250, 280, 100, 26});
        bridge::setText(m_pause, number(DefaultPause));
        bridge::setAlignment(m_pause, 1);
        bridge::setMaxLength(m_pause, PauseMaxLength);
        m_count = bridge::createControl(bridge::ControlKind::TextBox, {360, 280, 110, 26});
        bridge::setReadOnly(m_count, true);
        bridge::setAlignment(m_count, 2);
        bridge::setVisible(m_count, false);
        for (const bridge::ControlId control : {m_grid, m_colour, m_pause, m_count})
            bridge::setFont(control, u"IPAGothic", 14, false);
        // Set only once all the controls exist, because handle() compares events with their ids.
        // The handler holds this, so the destructor has to take it away.
        bridge::setEventHandler([this](const bridge::Event& event) { handle(event); });
        bridge::setFocus(m_start);
        // Draws and publishes once without waiting for an event, so that the page has a picture
        // and a state from the start.
        redraw();
        publish();
    }

    ~DemoForm()
    {
        // The handler goes first, so that no event raised while the controls are destroyed reaches
        // a form that is being taken down.
        bridge::setEventHandler({});
        for (const bridge::ControlId control : {m_start, m_stop, m_end, m_grid, m_colour, m_pause, m_count})
            bridge::destroyControl(control);
    }

    // A copy would destroy the same controls a second time, and the handler would still point at
    // the first form.
    DemoForm(const DemoForm&) = delete;
    DemoForm& operator=(const DemoForm&) = delete;

    void run()
    {
        // The flag is looked at after each wait. If End is clicked during a run, the run has to
        // unwind back to here first, since it was started from within this wait.
        while (!m_ended)
            bridge::waitForEvent();
    }

private:
    bridge::ControlId makeButton(const core::Rect& place, std::u16string_view caption)
    {
        const bridge::ControlId button = bridge::createControl(bridge::ControlKind::Button, place);
        bridge::setCaption(button, caption);
        bridge::setFont(button, u"IPAGothic", 14, true);
        return button;
    }

    void handle(const bridge::Event& event)
    {
        // Logged before it is acted on. The click on Start does not return until its run is over,
        // so logging afterwards would put it behind all the events of that run.
        record(event);
        // Tested before the control, so that a Rescaled that names the form canvas redraws and is
        // not taken for a mouse event that moves the disc.
        if (event.type == bridge::EventType::Rescaled)
            redraw();
        else if (event.control == bridge::FormCanvas)
            handleMouse(event);
        else if (event.type == bridge::EventType::Click)
            handleClick(event.control);
        else if (event.type == bridge::EventType::ValueChanged && event.control == m_grid)
            setGrid(event.value != 0);
        else if (event.type == bridge::EventType::TextChanged && event.control == m_colour)
            setColour(event.text);
        else if (event.type == bridge::EventType::TextChanged && event.control == m_pause)
            m_pauseMs = pauseFrom(event.text, m_pauseMs);
        else if (event.type == bridge::EventType::Return && event.control == m_pause)
            bridge::setFocus(m_start);
        else if (event.type == bridge::EventType::KeyDown && event.control == m_pause && event.code == web::KeyEscape)
            resetPause();
        // For the click on Start this comes only after the run has ended, which is why runSteps()
        // publishes by itself as it goes.
        publish();
    }

    void handleClick(bridge::ControlId control)
    {
        if (control == m_start)
            runSteps();
        else if (control == m_stop)
            stop();
        else if (control == m_end)
            end();
    }

    // The automatic run: a step, a pause, until a stop.
    void runSteps()
    {
        // Events are handled during the run's own waits, so a second start could arrive here and
        // nest one loop in another.
        if (m_running)
            return;
        m_running = true;
        // Left over as true from the last run; without this the loop would not take a step. The
        // step count is not reset, so it goes on from run to run.
        m_stopped = false;
        bridge::setEnabled(m_start, false);
        bridge::setEnabled(m_stop, true);
        // Start has just been disabled, so the focus moves to the button that can be used, after
        // that one is enabled.
        bridge::setFocus(m_stop);
        publish();
        // The flag changes inside the waits below, when handle() passes on a click on Stop or End.
        // The pause is read anew at each step, so a number typed during a run counts from the next
        // wait.
        while (!m_stopped) {
            ++m_steps;
            // The count shows from the first step on.
            bridge::setText(m_count, number(m_steps));
            bridge::setVisible(m_count, true);
            redraw();
            publish();
            // With no pause the run only lets the page handle what came, as fast as it can.
            if (m_pauseMs > 0)
                bridge::waitForEvents(m_pauseMs);
            else
                bridge::processPendingEvents();
        }
        m_running = false;
        // After End the form is about to be destroyed, so its buttons are left as they are.
        if (!m_ended) {
            bridge::setEnabled(m_stop, false);
            bridge::setEnabled(m_start, true);
            bridge::setFocus(m_start);
        }
        publish();
    }

    void stop()
    {
        m_stopped = true;
        // Without it a run would notice the flag only when its pause was over, which at the
        // largest pause of 99999999 ms is more than 27 hours.
        bridge::interruptWait();
    }

    void end()
    {
        // Set before stop(), so that a run leaving its loop already sees it and run() does not
        // wait again.
        m_ended = true;
        stop();
    }

    // Escape in the pause box brings back the usual pause, the cursor at its start.
    void resetPause()
    {
        // The value is set here directly, so it does not depend on setText raising a TextChanged.
        m_pauseMs = DefaultPause;
        bridge::setText(m_pause, number(DefaultPause));
        bridge::setCursorPosition(m_pause, 0);
    }

    void offerColours()
    {
        bridge::clearItems(m_colour);
        // Three names without the grid, four with it. The list is emptied first, or each change of
        // the grid would add the names again.
        const std::size_t count = m_gridShown ? DiscColours.size() : ColoursWithoutGrid;
        for (std::size_t i = 0; i < count; ++i)
            bridge::addItem(m_colour, DiscColours[i].name);
    }

    void setGrid(bool grid)
    {
        // Changed before the two calls, since both the list of colours and the picture are made
        // from it.
        m_gridShown = grid;
        offerColours();
        redraw();
    }

    void setColour(std::u16string_view name)
    {
        // The box is editable, so this runs for text still being typed; until it equals a name in
        // full, the colour stays. All four names are tried, whether or not the list offers them
        // now.
        for (const NamedColour& c : DiscColours) {
            if (name == c.name) {
                m_discColour = c.colour;
                redraw();
            }
        }
    }

    void handleMouse(const bridge::Event& event)
    {
        // Held within the picture, so a drag that leaves it goes on along the edge: (500, 300)
        // becomes (480, 230).
        const core::PointF at{
            std::clamp(event.x, 0.0, double(FormSize.width)), std::clamp(event.y, 0.0, double(PictureHeight))};
        if (event.type == bridge::EventType::MouseDown) {
            // A press of any button starts a new trail of one point, but only the left one makes
            // later moves add to it.
            m_dragging = event.code == bridge::LeftButton;
            m_trail.assign(1, at);
        } else if (event.type == bridge::EventType::MouseMove && m_dragging) {
            m_trail.push_back(at);
        } else if (event.type == bridge::EventType::MouseUp && event.code == bridge::LeftButton) {
            m_dragging = false;
        }
        // Taken before m_disc changes. Otherwise the old disc's place would be lost and the old
        // disc would stay on the page.
        const core::Rect before = discRect();
        m_disc = at;
        if (event.type == bridge::EventType::MouseMove && !m_dragging) {
            // Only the disc moves: the old and the new place are shown again.
            draw();
            // The whole picture is drawn again in memory, but only these two boxes are handed to
            // the page. A drag cannot take this way, because its trail grows too.
            bridge::showImage(m_image.view(), before);
            bridge::showImage(m_image.view(), discRect());
            return;
        }
        redraw();
    }

    // The disc's box in device pixels.
    core::Rect discRect() const
    {
        // Two pixels of margin make up for the cut-off fractions of the centre and the radius. At
        // scale 1 the radius is 6 + 2 = 8, so a disc at (240, 115) has the box (232, 107) of 17 by
        // 17.
        const int radius = int(DiscRadius * m_scale) + 2;
        return {int(m_disc.x * m_scale) - radius, int(m_disc.y * m_scale) - radius, 2 * radius + 1, 2 * radius + 1};
    }

    core::PointF device(core::PointF point) const { return {point.x * m_scale, point.y * m_scale}; }

    // Paints from back to front: grounds, grid, steps, trail and the disc on top. It relies on
    // redraw() having set m_scale and the size of m_image.
    void draw()
    {
        const core::Image image = m_image.view();
        const auto pixel = [](core::Colour colour) { return core::toPixel(colour); };
        // Only the height is used. It is rounded once and shared by both fills, so they meet
        // without a gap or an overlap.
        const int pictureBottom = core::zoomedSize({0, double(PictureHeight)}, m_scale).height;
        core::fillRect(image, {0, 0, image.width, pictureBottom}, pixel(BackColour));
        core::fillRect(image, {0, pictureBottom, image.width, image.height - pictureBottom}, pixel(ControlsBackColour));
        if (m_gridShown) {
            for (int x = GridPitch; x < FormSize.width; x += GridPitch) {
                const int at = int(x * m_scale);
                core::drawLine(image, {at, 0}, {at, pictureBottom - 1}, pixel(GridColour));
            }
            for (int y = GridPitch; y < PictureHeight; y += GridPitch) {
                const int at = int(y * m_scale);
                core::drawLine(image, {0, at}, {image.width - 1, at}, pixel(GridColour));
            }
        }
        // At most 20 boxes, though the count goes on. They stand 12 apart, so the last starts at
        // 10 + 19 * 12 = 238 and ends at 248, well inside the form.
        for (int i = 0; i < std::min(m_steps, ShownSteps); ++i) {
            const core::Rect step{
                int((10 + i * 12) * m_scale), int(10 * m_scale), int(10 * m_scale), int(10 * m_scale)};
            core::fillRect(image, step, pixel(StepColour));
        }
        // Joins each point to the one before it, so a trail of one point, as after a plain press,
        // draws nothing.
        for (std::size_t i = 1; i < m_trail.size(); ++i)
            core::drawWideLine(image, device(m_trail[i - 1]), device(m_trail[i]), 2 * m_scale, pixel(TrailColour));
        const core::PointF centre = device(m_disc);
        core::fillEllipse(image, centre, DiscRadius * m_scale, DiscRadius * m_scale, pixel(m_discColour));
    }

    // Draws the whole picture at the page's scale and shows it.
    void redraw()
    {
        // Asked for at each redraw, so a Rescaled event needs nothing more than a redraw. It has
        // to come first, because the image size and all the drawing use it.
        m_scale = web::drawnScale(bridge::deviceScale(), m_covered);
        const core::Size size = core::zoomedSize({double(FormSize.width), double(FormSize.height)}, m_scale);
        // The buffer is kept while the size stays the same, so most redraws do not set it up
        // again.
        if (m_image.width() != size.width || m_image.height() != size.height)
            m_image.reset(size.width, size.height);
        draw();
        bridge::showImage(m_image.view());
    }

    void publish() const
    {
        // The mask keeps the lower 24 bits of the pixel, so its top byte does not show in the
        // published number.
        recordState(m_running, m_steps, m_pauseMs, int(core::toPixel(m_discColour) & 0xFFFFFFU), m_gridShown);
    }

    static constexpr double DiscRadius = 6;

    bridge::ControlId m_start = 0;
    bridge::ControlId m_stop = 0;
    bridge::ControlId m_end = 0;
    bridge::ControlId m_grid = 0;
    bridge::ControlId m_colour = 0;
    bridge::ControlId m_pause = 0;
    bridge::ControlId m_count = 0;
    core::ImageBuffer m_image;
    double m_scale = 1;
    // The scales the page may draw at, as a program's glyph sets give them.
    std::vector<double> m_covered = coveredScales();
    // m_running lasts for the length of a run, m_stopped asks that run to end, and m_ended ends
    // the form's loop as well. End therefore sets both of the latter.
    bool m_running = false;
    bool m_stopped = false;
    bool m_ended = false;
    bool m_gridShown = false;
    bool m_dragging = false;
    int m_steps = 0;
    int m_pauseMs = DefaultPause;
    core::Colour m_discColour = DiscColours[0].colour;
    core::PointF m_disc{240, 115};
    std::vector<core::PointF> m_trail;
};

} // namespace

int main()
{
    // The inner block matters: the form is destroyed at its end, so its controls and handler are
    // gone while the page waits for a restart. Each restart then begins with a new form, its step
    // count back at zero.
    for (;;) {
        {
            DemoForm form;
            form.run();
        }
        bridge::waitForRestart();
    }
}

#pragma once

#include "plot.h"
#include "qt_screen.h"
#include "web_scripts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>

#include <vector>

namespace web_scripts {

using namespace parastep;

// What QtScreen::InKey gives for the press: the text the page hands WebScreen::pressKey.
inline QString keyText(const Press& press)
{
    return QtScreen::keyText(QKeyEvent(QEvent::KeyPress, press.key, Qt::NoModifier, press.text));
}

// A desktop screen with a user at it: whenever the routine finds no key, the picture
// is taken and the script's next key pressed; at the end of the script the window is
// closed.
class ScriptedQtScreen : public QtScreen {
public:
    explicit ScriptedQtScreen(const std::vector<Press>& presses, double zoom = 1)
        : m_presses(presses)
    {
        setZoom(zoom);
        setTickSource([this] { return m_now; });
    }

    std::u16string InKey() override
    {
        std::u16string key = QtScreen::InKey();
        if (!key.empty())
            return key;
        frames.push_back(picture().convertToFormat(QImage::Format_ARGB32));
        if (m_next < m_presses.size()) {
            const Press& press = m_presses[m_next++];
            m_now += 1000;
            QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, press.key, Qt::NoModifier, press.text));
        } else {
            QCoreApplication::postEvent(this, new QCloseEvent);
        }
        return QtScreen::InKey();
    }

    std::vector<QImage> frames;

private:
    const std::vector<Press>& m_presses;
    // A key a second, by the screen's clock.
    std::uint32_t m_now = 0;
    std::size_t m_next = 0;
};

// The pictures at a zoom (on a screen at a pixel ratio of 1).
inline std::vector<QImage> desktopFrames(const Script& script, double zoom = 1)
{
    ScriptedQtScreen screen(script.presses, zoom);
    // A script that ends the program gets the picture after its last key too; one that
    // stops at a prompt has it already.
    try {
        runProgram(screen);
        screen.frames.push_back(screen.picture().convertToFormat(QImage::Format_ARGB32));
    } catch (const QtScreen::Closed&) {}
    return screen.frames;
}

} // namespace web_scripts

#pragma once

#include <QString>

#include <string>
#include <vector>

class QWidget;

namespace classroom {

// One line of a help table: a control or a key, and what it does.
struct HelpEntry {
    std::u16string name;
    std::u16string use;
};

// What a program tells about itself in its help window. The keys every program answers
// (zoom, projector mode, copy, help), the version and the licence are added to it.
struct HelpText {
    std::u16string title;
    std::u16string summary;
    std::vector<HelpEntry> controls;
    std::vector<HelpEntry> keys;
    std::u16string credits;
};

// The suite's version, as the build names it.
QString version();

// The keys every window of the suite answers.
std::vector<HelpEntry> windowKeys();

// The whole help page as rich text: the program's texts, then the window keys, the
// version, the licence and the credits.
QString helpHtml(const HelpText& text);

// Opens the help window of `window` (one per window, raised when already open).
QWidget* showHelp(QWidget& window, const HelpText& text);

} // namespace classroom

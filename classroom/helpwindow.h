#pragma once

#include "helptext.h"

#include <QString>

#include <vector>

class QWidget;

namespace classroom {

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

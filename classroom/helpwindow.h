#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace classroom {

// One line of a help table: a control or a key, and what it does.
struct HelpEntry {
    QString name;
    QString use;
};

// What a program tells about itself in its help window. The keys every program answers
// (zoom, projector mode, copy, help), the version and the licence are added to it.
struct HelpText {
    QString title;
    QString summary;
    QList<HelpEntry> controls;
    QList<HelpEntry> keys;
    QString credits;
};

// The suite's version, as the build names it.
QString version();

// The keys every window of the suite answers.
QList<HelpEntry> windowKeys();

// The whole help page as rich text: the program's texts, then the window keys, the
// version, the licence and the credits.
QString helpHtml(const HelpText& text);

// Opens the help window of `window` (one per window, raised when already open).
QWidget* showHelp(QWidget& window, const HelpText& text);

} // namespace classroom

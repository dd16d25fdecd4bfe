#pragma once

#include "font.h"
#include "qt_text.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace forms {
class Label;
}

// What a program draws as text through labels and Print, found by building its real
// window: the glyph sets hold these characters in these fonts and no others.
namespace text_glyphs {

// Every character a printed number can hold.
inline const QString NumberCharacters = QStringLiteral("0123456789-+.E ");

// A text a program draws in a font. A printed one also takes the program's other
// printed literals (its ASCII string literals); a label's caption names its label.
struct DrawnText {
    forms::Font font;
    QString text;
    bool printed = false;
    forms::Label* label = nullptr;
};

struct ProgramTexts {
    // The name of the program's set in text_glyphs.h.
    QString setName;
    std::vector<DrawnText> texts;
    // The window the labels belong to, kept while the texts are.
    std::shared_ptr<void> window;
};

// A label of a window under the name the window gives it.
struct NamedLabel {
    std::string name;
    forms::Label* label = nullptr;
};

// The texts of the program the tool is built with.
ProgramTexts programTexts();

} // namespace text_glyphs

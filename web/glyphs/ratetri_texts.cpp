#include "ratetri_labels.h"

namespace text_glyphs {

ProgramTexts programTexts()
{
    ratetri::RateWindowProbe window;
    window.form().showForm();
    ProgramTexts texts{QStringLiteral("Ratetri"), {}};
    for (const NamedLabel& l : labelsOf(window))
        texts.texts.push_back({l.label->font(), forms::toQString(l.label->Caption()), false});
    for (const double points : planePrintSizes(window)) {
        forms::Font font = window.Form1.surface().font();
        font.size = points;
        texts.texts.push_back({font, NumberCharacters, true});
    }
    return texts;
}

} // namespace text_glyphs

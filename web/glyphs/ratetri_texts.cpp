/*
 * Shows the window, then gathers its captions and its plane's number characters, keeping the
 * window alive for the label pointers.
 */
#include "ratetri_labels.h"

namespace text_glyphs {

ProgramTexts programTexts()
{
    auto kept = std::make_shared<ratetri::RateWindowProbe>();
    ratetri::RateWindowProbe& window = *kept;
    window.form().showForm();
    ProgramTexts texts{QStringLiteral("Ratetri"), {}, kept};
    for (const NamedLabel& l : labelsOf(window))
        texts.texts.push_back({l.label->font(), forms::toQString(l.label->Caption()), false, l.label});
    // The plane prints numbers only, none of the program's other literals.
    for (const double points : planePrintSizes(window)) {
        // These entries name no label, so the maker has no caption stamps to fall back on if a
        // glyph fails.
        forms::Font font = window.Form1.surface().font();
        font.size = points;
        texts.texts.push_back({font, NumberCharacters, false});
    }
    return texts;
}

} // namespace text_glyphs

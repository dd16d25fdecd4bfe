#include "funcboard_labels.h"

namespace text_glyphs {

ProgramTexts programTexts()
{
    auto window = std::make_shared<funcboard::BoardProbe>();
    funcboard::BoardProbe& board = *window;
    board.form().showForm();
    ProgramTexts texts{QStringLiteral("Funcboard"), {}, window};
    for (const NamedLabel& l : labelsOf(board))
        texts.texts.push_back({l.label->font(), forms::toQString(l.label->Caption()), false, l.label});
    // The table prints χ and the sums, the graph its scale.
    texts.texts.push_back({board.hyo->surface().font(), NumberCharacters, true});
    texts.texts.push_back({board.gamen->surface().font(), NumberCharacters, true});
    return texts;
}

} // namespace text_glyphs

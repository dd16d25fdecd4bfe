/*
 * Lists the window's labels by name: the single ones unconditionally, then the array elements that
 * have a caption. The entries point into the board, so they hold only while it lives.
 */
#pragma once

#include "board_probe.h"
#include "program_texts.h"

namespace text_glyphs {

// Every label of funcboard's window that shows a caption.
inline std::vector<NamedLabel> labelsOf(funcboard::BoardProbe& board)
{
    std::vector<NamedLabel> labels = {
        {"Label1", board.Label1},
        {"Label2", board.Label2},
        {"Label3", board.Label3},
        {"Label5", board.Label5},
        {"Label6", board.Label6},
        {"Label7", board.Label7},
        {"Label8", board.Label8},
    };
    const auto addArray = [&labels](const std::string& name, forms::ControlArray<forms::Label>& array) {
        for (int i = 0; i < array.count(); ++i) {
            // Skipped elements leave gaps: with captions at 0 and 2 only, the names end in (0) and
            // (2).
            if (!array(i).Caption().empty())
                labels.push_back({name + "(" + std::to_string(i) + ")", &array(i)});
        }
    };
    addArray("Label4", board.Label4);
    addArray("Label9", board.Label9);
    return labels;
}

} // namespace text_glyphs

#pragma once

// The texts of a program's help window, as the program gives them to its form.

#include <string>
#include <vector>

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

} // namespace classroom

#pragma once

#include "program_texts.h"
#include "rate_window_probe.h"

namespace text_glyphs {

// Every label of ratetri's window.
inline std::vector<NamedLabel> labelsOf(ratetri::RateWindowProbe& window)
{
    return {{"Label1", window.Label1}, {"Label2", window.Label2}, {"Label3", window.Label3}};
}

} // namespace text_glyphs

#pragma once

#include <string>

namespace parastep {

class Screen;

// The prompt before each pass; any key draws the pass.
const std::u16string& passMessage();

// The parabola being plotted, in the world coordinates of the view (y downwards).
float CurveY(const Screen& screen, float x);

// The whole program: the menu, the view, the seven passes and the closing prompt,
// until the user quits.
void runProgram(Screen& screen);

} // namespace parastep

#pragma once

#include "container.h"

namespace forms {

// A picture box: a child widget with a surface and windowless children.
class PictureBox : public Container {
public:
    PictureBox(Container& container, const TwipsRect& place);
};

} // namespace forms

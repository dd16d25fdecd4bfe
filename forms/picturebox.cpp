#include "picturebox.h"

#include "hosts.h"

namespace forms {

PictureBox::PictureBox(Container& container, const TwipsRect& place)
    : Container(true, place)
{
    // The surface takes its size now, so a program can draw before the box is shown.
    const core::Rect pixels = place.toPixels();
    surface().setClientSize({pixels.width, pixels.height});
    setHost(makeHost(*this, container));
}

} // namespace forms

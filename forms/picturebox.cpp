#include "picturebox.h"

#include "qt_geometry.h"

namespace forms {

PictureBox::PictureBox(QWidget* parent, const TwipsRect& place)
    : Container(parent)
{
    setPlace(place);
    // A press takes the focus from the button that had it, so a stray Space or Return
    // after working on the box presses nothing.
    setFocusPolicy(Qt::ClickFocus);
    const QRect pixels = toQRect(place.toPixels());
    setGeometry(pixels);
    // The surface takes its size now, so a program can draw before the box is shown.
    surface().setClientSize(pixels.size());
}

} // namespace forms

#pragma once

// A form's picture as the page composes it (web::FormCompositor, the surfaces drawing as
// the page does), held against a golden picture everywhere but where the page shows a
// windowed control as an element of its own.

#include "form_compositor.h"
#include "golden.h"

#include <QDir>
#include <QImage>

#include <vector>

namespace test_support {

// A windowed control and the container it lies on.
struct PlacedControl {
    const forms::Container* container;
    const forms::WindowedControl* control;
};

// The composed picture, a copy the test may keep.
inline QImage composedPicture(web::FormCompositor& compositor)
{
    compositor.changedAll();
    compositor.compose();
    const core::Image image = compositor.image();
    QImage picture(reinterpret_cast<const uchar*>(image.bits), image.width, image.height, image.bytesPerLine(),
        QImage::Format_RGB32);
    return picture.copy();
}

// `picture` with the rectangles of the controls that show (at `scale` device pixels per
// form pixel) filled in one colour; where a control is covered by a box above it, the
// page hides its element and the picture keeps the box's pixels.
inline QImage withoutControls(
    QImage picture, const web::FormCompositor& compositor, const std::vector<PlacedControl>& controls, double scale)
{
    for (const PlacedControl& c : controls) {
        if (!c.control->Visible() || !compositor.shows(*c.container))
            continue;
        const core::Rect on = compositor.placeOf(*c.container);
        const core::Rect own = c.control->place().toPixels();
        const core::Rect place{on.left + own.left, on.top + own.top, own.width, own.height};
        if (compositor.covered(*c.container, place))
            continue;
        const core::Rect device = c.control->place().toPixels(scale);
        const core::Rect container = compositor.placeOf(*c.container);
        const QRect r(int(container.left * scale) + device.left, int(container.top * scale) + device.top, device.width,
            device.height);
        for (int y = std::max(0, r.top()); y <= std::min(picture.height() - 1, r.bottom()); ++y) {
            for (int x = std::max(0, r.left()); x <= std::min(picture.width() - 1, r.right()); ++x)
                picture.setPixel(x, y, 0xFFFF00FFu);
        }
    }
    return picture;
}

// Compares the page's picture with the golden one, both without the controls. A picture
// that differs is written to page-actual/ in the test's folder, for a person to look at.
inline testing::AssertionResult matchesGoldenOutsideControls(
    web::FormCompositor& compositor, const std::vector<PlacedControl>& controls, const QString& name, double scale = 1)
{
    const QImage golden(goldenPath(name));
    if (golden.isNull())
        return testing::AssertionFailure() << "no golden picture " << name.toStdString();
    const QImage expected = withoutControls(golden.convertToFormat(QImage::Format_RGB32), compositor, controls, scale);
    const QImage actual = withoutControls(composedPicture(compositor), compositor, controls, scale);
    const PictureDifference difference = differenceOf(expected, actual);
    if (difference.pixels == 0)
        return testing::AssertionSuccess();
    QDir().mkpath(QStringLiteral("page-actual"));
    writePicture(actual, QStringLiteral("page-actual/") + QString(name).replace(u'/', u'-') + QStringLiteral(".png"));
    return testing::AssertionFailure() << name.toStdString() << ": " << difference.pixels << " pixels differ within ("
                                       << difference.box.x() << ", " << difference.box.y() << ") "
                                       << difference.box.width() << " x " << difference.box.height()
                                       << (difference.sizesDiffer ? " (the sizes differ)" : "");
}

} // namespace test_support

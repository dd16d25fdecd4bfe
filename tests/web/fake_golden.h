#pragma once

// The fake bridge's canvas held against a golden picture, for the native tests of the
// forms layer's web host.

#include "fake_bridge.h"
#include "golden.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>

namespace web::fake {

// The canvas with every control that shows blanked out, against a golden picture so.
inline testing::AssertionResult matchesGoldenOutsideControls(const QString& name)
{
    core::ImageBuffer& canvas = fake::canvas();
    QImage actual(canvas.width(), canvas.height(), QImage::Format_RGB32);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x)
            actual.setPixel(x, y, canvas.view().pixel(x, y) | 0xFF000000u);
    }
    QImage expected = QImage(test_support::goldenPath(name)).convertToFormat(QImage::Format_RGB32);
    for (const auto& [id, c] : fake::controls()) {
        if (!c.visible)
            continue;
        for (QImage* picture : {&actual, &expected}) {
            for (int y = std::max(0, c.place.top); y < std::min(picture->height(), c.place.top + c.place.height); ++y) {
                for (int x = std::max(0, c.place.left); x < std::min(picture->width(), c.place.left + c.place.width);
                     ++x)
                    picture->setPixel(x, y, 0xFFFF00FFu);
            }
        }
    }
    const test_support::PictureDifference difference = test_support::differenceOf(expected, actual);
    if (difference.pixels == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << name.toStdString() << ": " << difference.pixels << " pixels differ"
                                       << (difference.sizesDiffer ? " (the sizes differ)" : "");
}

} // namespace web::fake

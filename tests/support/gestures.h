#pragma once

// Gestures on real widgets, as a person makes them, at any zoom of the window.

#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace test_support {

// A click on the box of a check box (not on its caption, which a zoom moves and which
// may lie past the widget's middle).
inline void clickCheckBox(QCheckBox& box)
{
    QStyleOptionButton option;
    option.initFrom(&box);
    const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
    QTest::mouseClick(&box, Qt::LeftButton, {}, indicator.center());
}

} // namespace test_support

#pragma once

#include <QColor>
#include <QRect>

// The layout of the smoke helper's test window, shared by the window and its test.
namespace testwindow {

// Non-ASCII and pattern characters on purpose: titles are matched literally.
inline constexpr char kTitle[] = "スモーク試験窓 (1+1)";
inline constexpr int kWidth = 240;
inline constexpr int kHeight = 120;
inline const QRect kLeftHalf(0, 0, kWidth / 2, kHeight);
inline const QRect kRightHalf(kWidth / 2, 0, kWidth / 2, kHeight);
inline const QRect kTarget(20, 40, 40, 40);
inline const QRect kTypedStrip(0, 100, kWidth / 2, 20);
inline const QColor kRed(255, 0, 0);
inline const QColor kBlue(0, 0, 255);
inline const QColor kGreen(0, 255, 0);
inline const QColor kYellow(255, 255, 0);
inline const QColor kCyan(0, 255, 255);
inline const QColor kWhite(255, 255, 255);
inline const QColor kBlack(0, 0, 0);

} // namespace testwindow

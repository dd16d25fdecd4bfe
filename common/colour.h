#pragma once

#include <QColor>
#include <QRgb>
#include <QString>
#include <QtGlobal>

#include <algorithm>

namespace forms {

// A colour as the layout writes it: &H00BBGGRR (red in the low byte).
using Colour = quint32;

// Entry n (0..15) of the standard 16-colour palette; raises error 5 outside it.
Colour QBColor(int n);

// Each component is clamped to 0..255.
constexpr Colour RGB(int red, int green, int blue)
{
    const auto byte = [](int v) { return static_cast<Colour>(std::clamp(v, 0, 255)); };
    return byte(red) | byte(green) << 8 | byte(blue) << 16;
}

// The colour as an opaque pixel of a QImage.
constexpr QRgb toQRgb(Colour colour)
{
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// A colour text such as "&H00C0FFFF", read by textToNumber.
Colour colourFromText(const QString& text);

QColor toQColor(Colour colour);
Colour fromQColor(const QColor& colour);

} // namespace forms

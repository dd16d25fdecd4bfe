#include "font.h"

#include "units.h"

#include <QHash>

#include <cmath>

namespace forms {

Font defaultFont()
{
    return Font{QStringLiteral("ＭＳ Ｐゴシック"), 9, false};
}

QString substituteFace(const QString& name)
{
    static const QHash<QString, QString> faces = {
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")},
        {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")},
        {QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho")},
    };
    return faces.value(name, name);
}

int pixelSizeForPoints(double points)
{
    if (!(points > 0))
        return 1;
    return std::max(1, core::toWholePixels(core::pointsToPixels(std::min(points, 2000.0))));
}

QFont toQFont(const Font& font, qreal zoom)
{
    QFont f(substituteFace(font.name));
    f.setPixelSize(std::max(1, core::toWholePixels(pixelSizeForPoints(font.size) * zoom)));
    f.setBold(font.bold);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

} // namespace forms

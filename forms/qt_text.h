#pragma once

// The one crossing between the layer's strings and Qt's: the API speaks std::u16string,
// Qt's widgets and painters QString, both UTF-16, so each way is a plain copy.

#include <QString>

#include <string>
#include <string_view>

namespace forms {

inline QString toQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline std::u16string fromQString(const QString& text)
{
    return text.toStdU16String();
}

} // namespace forms

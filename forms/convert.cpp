#include "convert.h"

#include "runtime.h"

// The same name as this layer's own header, hence the path.
#include "../core/convert.h"

namespace forms {

namespace {

template <typename T> T orOverflow(const std::optional<T>& value)
{
    if (!value)
        raiseError(Overflow);
    return *value;
}

} // namespace

double textToNumber(const QString& text)
{
    return core::textToNumber(text.toStdU16String());
}

QString numberToText(double value)
{
    return QString::fromStdU16String(core::numberToText(value));
}

QString printedNumber(double value)
{
    return QString::fromStdU16String(core::printedNumber(value));
}

double Int(double value)
{
    return core::floorOf(value);
}

qint16 toInt16(double value)
{
    return orOverflow(core::toInt16(value));
}

qint32 toInt32(double value)
{
    return orOverflow(core::toInt32(value));
}

float toSingle(double value)
{
    return orOverflow(core::toSingle(value));
}

} // namespace forms

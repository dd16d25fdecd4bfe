/*
 * Passes the layer's number conversions on to core, and turns the empty result core gives for a
 * value that does not fit into the run-time Overflow error.
 */
#include "convert.h"

#include "runtime.h"

// The same name as this layer's own header, hence the path.
#include "../core/convert.h"

namespace forms {

namespace {

template <typename T> T orOverflow(const std::optional<T>& value)
{
    // raiseError must not return here, since reading an empty optional below would be undefined.
    if (!value)
        raiseError(Overflow);
    return *value;
}

} // namespace

double textToNumber(const std::u16string& text)
{
    return core::textToNumber(text);
}

std::u16string numberToText(double value)
{
    return core::numberToText(value);
}

std::u16string printedNumber(double value)
{
    return core::printedNumber(value);
}

double Int(double value)
{
    return core::floorOf(value);
}

std::int16_t toInt16(double value)
{
    return orOverflow(core::toInt16(value));
}

std::int32_t toInt32(double value)
{
    return orOverflow(core::toInt32(value));
}

float toSingle(double value)
{
    return orOverflow(core::toSingle(value));
}

} // namespace forms

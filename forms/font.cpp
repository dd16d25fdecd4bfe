/*
 * Supplies the default font, maps four Japanese face names to IPA faces and turns point sizes into
 * whole pixels, at least 1.
 */
#include "font.h"

#include "units.h"

#include <algorithm>
#include <map>

namespace forms {

Font defaultFont()
{
    return Font{u"ＭＳ Ｐゴシック", 9, false};
}

std::u16string substituteFace(const std::u16string& name)
{
    static const std::map<std::u16string, std::u16string> faces = {
        {u"ＭＳ Ｐゴシック", u"IPAPGothic"},
        {u"ＭＳ ゴシック", u"IPAGothic"},
        {u"ＭＳ Ｐ明朝", u"IPAPMincho"},
        {u"ＭＳ 明朝", u"IPAMincho"},
    };
    const auto found = faces.find(name);
    return found != faces.end() ? found->second : name;
}

int pixelSizeForPoints(double points)
{
    // Negated so that NaN, which fails every comparison, gives 1 too.
    if (!(points > 0))
        return 1;
    return std::max(1, core::toWholePixels(core::pointsToPixels(std::min(points, 2000.0))));
}

} // namespace forms

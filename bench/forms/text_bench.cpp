// Print's numbers on the desktop's surface and from the page's glyph sets, at the sizes
// ratetri prints its rate in, at 100 % and 200 %.

#include "forms.h"
#include "text.h"
#include "text_glyphs.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

using namespace forms;

namespace {

const Font RateFont{u"ＭＳ Ｐゴシック", 20, false};
const char16_t* const Numbers[] = {u" 1.5 ", u"-.25 ", u" 12.8 ", u"-3.7 "};

// The numbers printed in turn at places a whole pixel apart, as a drag moves them.
void BM_SurfacePrint(benchmark::State& state)
{
    const double scale = double(state.range(0)) / 100;
    Surface plane({400, 300}, scale);
    plane.setScaleMode(ScalePixels);
    plane.setAutoRedraw(true);
    plane.setFont(RateFont);
    int i = 0;
    for (auto _ : state) {
        plane.setCurrentX(10 + i % 300);
        plane.setCurrentY(10 + i % 200);
        plane.Print(Numbers[i % 4]);
        ++i;
    }
}
BENCHMARK(BM_SurfacePrint)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_CoreDrawText(benchmark::State& state)
{
    const double scale = double(state.range(0)) / 100;
    const core::GlyphFont* font = text_glyphs::Ratetri.find(RateFont.name, RateFont.size, false, scale);
    if (!font) {
        state.SkipWithError("no glyph set for the font at this scale");
        return;
    }
    core::ImageBuffer plane(int(std::ceil(400 * scale)), int(std::ceil(300 * scale)), 0xFFFFFFFF);
    const core::Rect all = core::boundsOf(plane.view());
    int i = 0;
    for (auto _ : state) {
        const double baseline = 10 + i % 200 + font->ascent / 64.0;
        benchmark::DoNotOptimize(
            core::drawText(plane.view(), *font, Numbers[i % 4], 10 + i % 300, baseline, 0xFF000000, all));
        ++i;
    }
}
BENCHMARK(BM_CoreDrawText)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

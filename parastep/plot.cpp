#include "plot.h"

#include "screen.h"

#include <cstdint>
#include <string>

namespace parastep {

namespace {

// Palette colours.
constexpr int TextColour = 7;
constexpr int PromptColour = 6;
constexpr int White = 15;
constexpr int LightMagenta = 13;
constexpr int BackgroundColour = 0;

constexpr float CurveStartX = 0;
constexpr float CurveEndX = 600;
constexpr float FirstSpacing = 600;
// PassCount reaches this after seven passes (spacing 300 down to 4.6875).
constexpr int LastPassCount = 9;

constexpr float DiscRadius = 4;
constexpr float DiscRatio = 0.899F;

constexpr float MaxRate = 100;

const std::u16string PassMessageBlank(44, u' ');

bool isMenuKey(const std::u16string& key)
{
    return key == u"1" || key == u"2" || key == u"3";
}

bool isEndKey(const std::u16string& key)
{
    return key == u"1" || key == u"9";
}

bool isAnyKey(const std::u16string&)
{
    return true;
}

// The closing prompt ends the program on a single key, so a key reaches it only once it
// has been on screen this long: presses that a pupil meant for the passes, up to a
// quarter of a second apart, all fall within it.
constexpr std::uint32_t EndPromptSettleMs = 600;

// The answer to the prompt just shown: the first key pressed after it appeared, and
// `settleMs` or more after that, that `accepts` takes. Keys pressed before, during a
// pass say, are dropped, so that nobody answers a prompt they have not seen.
std::u16string answerPrompt(Screen& screen, bool (*accepts)(const std::u16string&), std::uint32_t settleMs = 0)
{
    screen.dropKeys();
    const std::uint32_t shownAt = screen.tickCount();
    for (;;) {
        const std::u16string key = screen.waitForKey();
        // Unsigned, so that the difference holds when the counter wraps.
        if (screen.tickCount() - shownAt < settleMs)
            continue;
        if (accepts(key))
            return key;
    }
}

void drawAxes(Screen& screen)
{
    screen.DrawLine(300, 0, 300, 400, White);
    screen.DrawLine(0, 380, 600, 380, White);
}

} // namespace

const std::u16string& passMessage()
{
    static const std::u16string text = u"グラフの作成をします。キ－を押して下さい。";
    return text;
}

// The vertex (300, 380) lies where the axes cross. Both ends give the same height: x = 0 and x =
// 600 yield 380 - 20² = -20.
float CurveY(const Screen& screen, float x)
{
    return static_cast<float>(380 - screen.Power((x - 300) / 15, 2));
}

void runProgram(Screen& screen)
{
    std::u16string MenuKey;
    float RateInput = 0;
    float ZoomRatio = 0;
    float Spacing = 0;
    int PassCount = 0;
    float SampleX = 0;
    float SampleY = 0;
    float PrevY = 0;
    std::u16string EndKey;

    screen.SetColor(TextColour, BackgroundColour);
    for (;;) {
        screen.ClearScreen();
        screen.Locate(28, 5);
        screen.PrintText(u"倍率の選択をして下さい。");
        screen.SetColor(TextColour);
        screen.Locate(30, 8);
        screen.PrintText(u"１．  拡    大");
        screen.Locate(30, 10);
        screen.PrintText(u"２．  通    常");
        screen.Locate(30, 12);
        screen.PrintText(u"３．  縮    小");

        MenuKey = answerPrompt(screen, isMenuKey);
        screen.SetColor(PromptColour);

        if (MenuKey != u"2") {
            screen.Locate(25, 14);
            screen.PrintText(MenuKey == u"1" ? u"拡大" : u"縮小");
            do {
                screen.Locate(29, 14);
                RateInput = screen.InputNumber(u"率を入力して下さい。（１０～１００）");
            } while (!(RateInput > 0 && RateInput <= MaxRate));
            ZoomRatio = RateInput / 100;
        }

        // The corners are computed in double precision from the stored single-precision
        // ratio, so a rate of 10 gives 579 and not 580 for the right edge.
        const double r = ZoomRatio;
        if (MenuKey == u"1") {
            screen.SetWindow(screen.IntPart(200 * r), screen.IntPart(280 * r), screen.IntPart(600 - 200 * r), 390);
        } else if (MenuKey == u"2") {
            screen.SetWindow(-5, -50, 639, 399);
        } else {
            screen.SetWindow(screen.IntPart(-300 * r), screen.IntPart(-300 * r), screen.IntPart(300 * r + 539), 399);
        }

        screen.ClearScreen();
        screen.SetColor(TextColour);
        if (MenuKey == u"2") {
            screen.DrawSymbol(280, 0, u"Ｙ", 1, 1, White);
            screen.DrawSymbol(280, 380, u"Ｏ", 1, 1, White);
            screen.DrawSymbol(580, 380, u"Ｘ", 1, 1, White);
        }

        Spacing = FirstSpacing;
        PassCount = 1;
        for (;;) {
            Spacing = Spacing / 2;
            PassCount = PassCount + 1;
            drawAxes(screen);
            if (PassCount == LastPassCount)
                break;

            screen.Locate(0, 0);
            screen.PrintText(passMessage());
            answerPrompt(screen, isAnyKey);
            screen.Locate(0, 0);
            screen.PrintText(PassMessageBlank);

            for (SampleX = CurveStartX; SampleX <= CurveEndX; SampleX += Spacing) {
                SampleY = CurveY(screen, SampleX);
                screen.DrawCircle(SampleX, SampleY, DiscRadius, LightMagenta, DiscRatio, 0, 0, 1);
            }
            PrevY = SampleY;

            for (SampleX = CurveStartX; SampleX <= CurveEndX; SampleX += Spacing) {
                if (MenuKey == u"3" && SampleX == CurveStartX)
                    continue;
                SampleY = CurveY(screen, SampleX);
                screen.DrawLine(SampleX - Spacing, PrevY, SampleX, SampleY, White);
                PrevY = SampleY;
            }
        }

        screen.Locate(0, 0);
        screen.PrintText(u"終了しますか。（Ｙ＝１，メニュー＝９）");
        EndKey = answerPrompt(screen, isEndKey, EndPromptSettleMs);
        if (EndKey == u"1") {
            screen.EndProgram();
            return;
        }
    }
}

} // namespace parastep

/*
 * Plots a parabola as a polyline that gets finer with each pass. runProgram loops over a menu, a
 * choice of view, the passes and a closing prompt; it leaves by returning, or by an exception the
 * screen throws while waiting for a key. World coordinates go to the screen, which maps them
 * through the window set last, so the view must be set before anything is drawn. Passes are drawn
 * over one another, as the screen is cleared only between views.
 */
#include "plot.h"

#include "screen.h"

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

const QString PassMessage = QStringLiteral("グラフの作成をします。キ－を押して下さい。");
// The message has 21 full-width characters of two cells each, 42 cells, so 44 blanks cover it.
const QString PassMessageBlank = QString(44, QLatin1Char(' '));

bool isMenuKey(const QString& key)
{
    return key == u"1" || key == u"2" || key == u"3";
}

bool isEndKey(const QString& key)
{
    return key == u"1" || key == u"9";
}

bool isAnyKey(const QString&)
{
    return true;
}

// The answer to the prompt just shown: the first key pressed after it appeared that
// `accepts` takes. Keys pressed before, during a pass say, are dropped, so that nobody
// answers a prompt they have not seen.
QString answerPrompt(Screen& screen, bool (*accepts)(const QString&))
{
    screen.dropKeys();
    for (;;) {
        const QString key = screen.waitForKey();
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

// The vertex (300, 380) lies where the axes cross. Both ends give the same height: x = 0 and x =
// 600 yield 380 - 20² = -20.
float CurveY(const Screen& screen, float x)
{
    return static_cast<float>(380 - screen.Power((x - 300) / 15, 2));
}

void runProgram(Screen& screen)
{
    QString MenuKey;
    float RateInput = 0;
    float ZoomRatio = 0;
    float Spacing = 0;
    int PassCount = 0;
    float SampleX = 0;
    float SampleY = 0;
    float PrevY = 0;
    QString EndKey;

    screen.SetColor(TextColour, BackgroundColour);
    for (;;) {
        screen.ClearScreen();
        screen.Locate(28, 5);
        screen.PrintText(QStringLiteral("倍率の選択をして下さい。"));
        screen.SetColor(TextColour);
        screen.Locate(30, 8);
        screen.PrintText(QStringLiteral("１．  拡    大"));
        screen.Locate(30, 10);
        screen.PrintText(QStringLiteral("２．  通    常"));
        screen.Locate(30, 12);
        screen.PrintText(QStringLiteral("３．  縮    小"));

        MenuKey = answerPrompt(screen, isMenuKey);
        screen.SetColor(PromptColour);

        if (MenuKey != u"2") {
            screen.Locate(25, 14);
            screen.PrintText(MenuKey == u"1" ? QStringLiteral("拡大") : QStringLiteral("縮小"));
            // InputNumber returns 0 for a line without a leading number, so that asks again too.
            // The cursor is set inside the loop because each input moves it to the next row.
            do {
                screen.Locate(29, 14);
                RateInput = screen.InputNumber(QStringLiteral("率を入力して下さい。（１０～１００）"));
            } while (!(RateInput > 0 && RateInput <= MaxRate));
            ZoomRatio = RateInput / 100;
        }

        // The corners are computed in double precision from the stored single-precision
        // ratio, so a rate of 10 gives 579 and not 580 for the right edge.
        const double r = ZoomRatio;
        // With a rate of 50, enlarging shows x 100 to 500 and y 140 to 390, while reducing shows x
        // -150 to 689 and y -150 to 399.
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
            screen.DrawSymbol(280, 0, QStringLiteral("Ｙ"), 1, 1, White);
            screen.DrawSymbol(280, 380, QStringLiteral("Ｏ"), 1, 1, White);
            screen.DrawSymbol(580, 380, QStringLiteral("Ｘ"), 1, 1, White);
        }

        Spacing = FirstSpacing;
        PassCount = 1;
        for (;;) {
            Spacing = Spacing / 2;
            PassCount = PassCount + 1;
            drawAxes(screen);
            // Tested after the axes are drawn, so an eighth round only restores them over the last
            // pass's discs and lines.
            if (PassCount == LastPassCount)
                break;

            screen.Locate(0, 0);
            screen.PrintText(PassMessage);
            answerPrompt(screen, isAnyKey);
            screen.Locate(0, 0);
            screen.PrintText(PassMessageBlank);

            // Halving 600 seven times stays exact in binary, so the steps land on 600 itself and
            // the right end is included: 3 samples at first, 129 at last.
            for (SampleX = CurveStartX; SampleX <= CurveEndX; SampleX += Spacing) {
                SampleY = CurveY(screen, SampleX);
                screen.DrawCircle(SampleX, SampleY, DiscRadius, LightMagenta, DiscRatio, 0, 0, 1);
            }
            PrevY = SampleY;

            for (SampleX = CurveStartX; SampleX <= CurveEndX; SampleX += Spacing) {
                // The segment ending at x = 0 would start left of the curve, where the reduced
                // view could show it. PrevY still holds the height at x = 600, which equals that
                // at x = 0, so the next segment starts correctly.
                if (MenuKey == u"3" && SampleX == CurveStartX)
                    continue;
                SampleY = CurveY(screen, SampleX);
                screen.DrawLine(SampleX - Spacing, PrevY, SampleX, SampleY, White);
                PrevY = SampleY;
            }
        }

        screen.Locate(0, 0);
        screen.PrintText(QStringLiteral("終了しますか。（Ｙ＝１，メニュー＝９）"));
        EndKey = answerPrompt(screen, isEndKey);
        if (EndKey == u"1") {
            screen.EndProgram();
            return;
        }
    }
}

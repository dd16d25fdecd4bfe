#include "help.h"

namespace ratetri {

// Every text of the help window, in one place.
classroom::HelpText ratetriHelp()
{
    classroom::HelpText help;
    help.title = QStringLiteral("変化の割合");
    help.summary = QStringLiteral(
        "ウィンドウ全体が 1 目盛りの方眼の座標平面（x＝−12〜12）です。左上の式 y＝ax² の a は書きかえられます"
        "（始めは 0.5）。\n"
        "放物線上の2点の間に直角三角形をかき、x の増加量、y の増加量と、赤で変化の割合を示します。");
    help.controls = {
        {QStringLiteral("a の欄"), QStringLiteral("式 y＝ax² の a を入力する。")},
        {QStringLiteral("グラフを描く"), QStringLiteral("放物線 y＝ax² をかく。")},
        {QStringLiteral("変化の割合"),
            QStringLiteral("放物線上の2点（始めは x＝2 と x＝4）の間に直角三角形をかき、x の増加量、y の増加量と"
                           "変化の割合を示す（グラフを描くにも自動でチェックが入ります）。")},
        {QStringLiteral("補助線"), QStringLiteral("2点を通る直線を延ばしてかく。")},
        {QStringLiteral("点のドラッグ"),
            QStringLiteral("点の近くを押してドラッグすると、その点が放物線に沿って動き、三角形と数も変わる。")},
        {QStringLiteral("平面のドラッグ"), QStringLiteral("ほかの場所をドラッグすると、平面全体が動く。")},
        {QStringLiteral("ウィンドウの大きさ"), QStringLiteral("ウィンドウの端をドラッグすると、平面がのび縮みする。")},
    };
    help.credits = QStringLiteral("もとのプログラム：ver.Ronmel\n"
                                  "文字：IPAフォント（情報処理推進機構）\n"
                                  "部品：Qt 6（The Qt Company、GNU LGPL 第3版）");
    return help;
}

} // namespace ratetri

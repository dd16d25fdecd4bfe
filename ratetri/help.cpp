/*
 * Fills a help record with fixed Japanese strings and returns it by value; nothing here reads the
 * window's state.
 */
#include "help.h"

namespace ratetri {

// Every text of the help window, in one place.
classroom::HelpText ratetriHelp()
{
    classroom::HelpText help;
    help.title = u"変化の割合";
    // The range −12 to 12 and the 0.5 restate StartXMin, StartXMax and Text1's first text.
    help.summary
        = u"ウィンドウ全体が 1 目盛りの方眼の座標平面（x＝−12〜12）です。左上の式 y＝ax² の a は書きかえられます"
          u"（始めは 0.5）。\n"
          u"放物線上の2点の間に直角三角形をかき、x の増加量、y の増加量と、赤で変化の割合を示します。";
    // Check box names repeat the captions in createControls; x＝2 and x＝4 are Form_Load's start
    // points.
    help.controls = {
        {u"a の欄", u"式 y＝ax² の a を入力する。"},
        {u"グラフを描く", u"放物線 y＝ax² をかく。"},
        {u"変化の割合",
            u"放物線上の2点（始めは x＝2 と x＝4）の間に直角三角形をかき、x の増加量、y の増加量と"
            u"変化の割合を示す（グラフを描くにも自動でチェックが入ります）。"},
        {u"補助線", u"2点を通る直線を延ばしてかく。"},
        {u"点のドラッグ", u"点の近くを押してドラッグすると、その点が放物線に沿って動き、三角形と数も変わる。"},
        {u"平面のドラッグ", u"ほかの場所をドラッグすると、平面全体が動く。"},
        {u"ウィンドウの大きさ", u"ウィンドウの端をドラッグすると、平面がのび縮みする。"},
    };
    help.credits = u"もとのプログラム：ver.Ronmel\n"
                   u"文字：IPAフォント（情報処理推進機構）\n"
                   u"部品：Qt 6（The Qt Company、GNU LGPL 第3版）";
    return help;
}

} // namespace ratetri

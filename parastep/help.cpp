/*
 * Builds the help window's content as one value of fixed Japanese texts; nothing is computed from
 * the program, so keys, ranges and counts quoted here must be kept in step by hand.
 */
#include "help.h"

namespace parastep {

// Every text of the help window, in one place.
classroom::HelpText parastepHelp()
{
    // The summary's figures depend on each other: seven passes halve the spacing six times, 300 /
    // 64 = 4.6875.
    classroom::HelpText help;
    help.title = u"放物線のグラフ";
    help.summary
        = u"放物線を7回に分けてかきます。1回ごとに点の間隔が半分になり（300 から 4.6875 まで）、点（赤紫の小さな丸）を"
          u"白い線分で結ぶので、折れ線がだんだん曲線に近づいていきます。";
    help.controls = {
        {u"倍率の選択", u"キー 1（拡大）、2（通常）、3（縮小）を押す。"},
        {u"率の入力", u"1 と 3 では率（10～100）を入力して Enter キーを押す。Backspace で1文字消せます。"},
        {u"グラフの作成", u"どれかのキーを押すたびに1回分をかく。"},
        {u"終了しますか", u"1 で終了、9 でメニューに戻る。"},
    };
    // Names the presenter's keys only as examples, since the text says any key draws the next
    // pass.
    help.keys = {
        {u"Page Down ／ 矢印など", u"グラフの作成で、次の1回をかく（発表用。どのキーでもかけます）"},
    };
    help.credits = u"文字：IPAフォント（情報処理推進機構）\n"
                   u"部品：Qt 6（The Qt Company、GNU LGPL 第3版）";
    return help;
}

} // namespace parastep

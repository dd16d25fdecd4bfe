#include "help.h"

namespace parastep {

// Every text of the help window, in one place.
classroom::HelpText parastepHelp()
{
    classroom::HelpText help;
    help.title = QStringLiteral("放物線のグラフ");
    help.summary = QStringLiteral(
        "放物線を7回に分けてかきます。1回ごとに点の間隔が半分になり（300 から 4.6875 まで）、点（赤紫の小さな丸）を"
        "白い線分で結ぶので、折れ線がだんだん曲線に近づいていきます。");
    help.controls = {
        {QStringLiteral("倍率の選択"), QStringLiteral("キー 1（拡大）、2（通常）、3（縮小）を押す。")},
        {QStringLiteral("率の入力"),
            QStringLiteral("1 と 3 では率（10～100）を入力して Enter キーを押す。Backspace で1文字消せます。")},
        {QStringLiteral("グラフの作成"), QStringLiteral("どれかのキーを押すたびに1回分をかく。")},
        {QStringLiteral("終了しますか"), QStringLiteral("1 で終了、9 でメニューに戻る。")},
    };
    help.keys = {
        {QStringLiteral("Page Down ／ 矢印など"),
            QStringLiteral("グラフの作成で、次の1回をかく（発表用。どのキーでもかけます）")},
    };
    help.credits = QStringLiteral("文字：IPAフォント（情報処理推進機構）\n"
                                  "部品：Qt 6（The Qt Company、GNU LGPL 第3版）");
    return help;
}

} // namespace parastep

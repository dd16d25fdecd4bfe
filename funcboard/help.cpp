/*
 * Builds the texts of the help window as one value: title, summary, explanations of the controls
 * and keys, and credits. Nothing here is read from the board, so a change to a caption, a step
 * size or a key has to be repeated in these strings by hand.
 */
#include "help.h"

namespace funcboard {

// Every text of the help window, in one place.
classroom::HelpText funcboardHelp()
{
    classroom::HelpText help;
    help.title = QStringLiteral("関数の利用");
    help.summary = QStringLiteral(
        "緑の黒板に、辺ＡＢが口になった封筒ＡＢＣＤ（10cm×6cm）があります。上の帯にある部品（2cm×2cm の正方形、"
        "2cm×4cm と 2cm×6cm の長方形、直角をはさむ2辺が 6cm の直角三角形）を封筒の中へドラッグしてカードを作り、"
        "そのカードを左へ 0.5cm ずつ引き出します。\n"
        "点Ｐはカードの左端、χはＰが動いた距離（cm）、ｙは封筒の外に出た部分の面積（cm²）です。"
        "χとｙの表と、ｙのグラフがいっしょに変わります。");
    // The first string of a pair repeats what the window shows, such as 出す or 方眼, so the pupil can
    // find the control by its caption.
    help.controls = {
        {QStringLiteral("部品"),
            QStringLiteral("上の帯からマウスで封筒の中へドラッグすると、カードに入ります。カードの部品は上へドラッグす"
                           "ると外せます。")},
        {QStringLiteral("出す ／ 戻す"), QStringLiteral("カードを 0.5cm 引き出す ／ 0.5cm 戻す。")},
        {QStringLiteral("自動"), QStringLiteral("最後（χ＝10cm）まで自動で引き出す。")},
        {QStringLiteral("ストップ"), QStringLiteral("自動で引き出すのを止める。")},
        {QStringLiteral("速度"), QStringLiteral("自動のときの待ち時間。数が小さいほど速く、0 なら待ちません。")},
        {QStringLiteral("最初に"), QStringLiteral("カードはそのままで、χ＝0 に戻す。")},
        {QStringLiteral("初期画面"), QStringLiteral("カードを空にして、始めの画面に戻す。")},
        {QStringLiteral("方眼"), QStringLiteral("黒板に 1cm の方眼をかく。")},
        {QStringLiteral("表 ／ グラフ"), QStringLiteral("ウィンドウを広げて、χとｙの表 ／ ｙのグラフを出す。")},
        {QStringLiteral("封筒をかくす"),
            QStringLiteral("封筒とカードを隠して、表とグラフだけで考えさせる（表とグラフを出すと右下に見えます）。")},
        {QStringLiteral("距離χの横の小さな箱"), QStringLiteral("ＢからＰまでの赤い線を出す ／ 消す。")},
        {QStringLiteral("終了"), QStringLiteral("プログラムを終わる。")},
    };
    // The bracketed conditions follow Form_KeyDown, which steps only while susumu or modoru is
    // enabled.
    help.keys = {
        {QStringLiteral("Page Down ／ →"), QStringLiteral("出す（発表用。入力欄の外で、出すが押せるとき）")},
        {QStringLiteral("Page Up ／ ←"), QStringLiteral("戻す（発表用。入力欄の外で、戻すが押せるとき）")},
    };
    help.credits = QStringLiteral("もとのプログラム：Tovaki（Selvan 学習ソフト）\n"
                                  "文字：IPAフォント（情報処理推進機構）\n"
                                  "部品：Qt 6（The Qt Company、GNU LGPL 第3版）");
    return help;
}

} // namespace funcboard

/*
 * Builds a program's help page as HTML and shows it in a dialog owned by the program's window. The
 * page joins the program's own texts with the shared keys, version and licence; the program's
 * texts are escaped on the way in, so they show as written. The dialog is found again by its
 * object name among the window's children, so no pointer to it has to be kept.
 */
#include "helpwindow.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace classroom {

namespace {

const QString HelpWindowName = QStringLiteral("classroomHelp");

QString escaped(const std::u16string& text)
{
    return QString::fromStdU16String(text).toHtmlEscaped();
}

QString table(const std::vector<HelpEntry>& entries)
{
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"4\">");
    // Both values go into one arg call, which fills the places in a single pass, so a %2 inside a
    // name stays plain text.
    for (const HelpEntry& entry : entries)
        html += QStringLiteral("<tr><td valign=\"top\"><b>%1</b></td><td>%2</td></tr>")
                    .arg(escaped(entry.name), escaped(entry.use));
    return html + QStringLiteral("</table>");
}

// Each line becomes a paragraph and blank lines vanish; an empty text gives an empty string.
QString paragraphs(const std::u16string& text)
{
    QString html;
    for (const QString& paragraph : QString::fromStdU16String(text).split(u'\n', Qt::SkipEmptyParts))
        html += QStringLiteral("<p>%1</p>").arg(paragraph.toHtmlEscaped());
    return html;
}

} // namespace

QString version()
{
    return QStringLiteral(SUITE_VERSION);
}

std::vector<HelpEntry> windowKeys()
{
    // Text for the page only: the keys are bound in WindowKeys, and a change there needs one here.
    return {
        {u"Ctrl ＋ ＋", u"拡大する（25% ずつ 300% まで、画面に収まる大きさまで）"},
        {u"Ctrl ＋ －", u"縮小する"},
        {u"Ctrl ＋ 0", u"元の大きさ（100%）に戻す"},
        {u"F11", u"プロジェクター表示：画面いっぱいに、収まるいちばん大きな倍率で映す。もう一度押すと元に戻る"},
        {u"Esc", u"プロジェクター表示をやめる"},
        {u"Ctrl ＋ C",
            u"ウィンドウの絵を画像としてコピーする（ワークシートに貼れます）。"
            u"入力欄の文字を選んでいるときは、その文字をコピーする"},
        {u"F1", u"このヘルプを開く"},
    };
}

QString helpHtml(const HelpText& text)
{
    QString html = QStringLiteral("<h2>%1</h2>").arg(escaped(text.title));
    html += paragraphs(text.summary);
    if (!text.controls.empty())
        html += QStringLiteral("<h3>使い方</h3>") + table(text.controls);
    // A copy, since the caller's text is const; the program's own keys stay ahead of the shared
    // ones.
    std::vector<HelpEntry> keys = text.keys;
    const std::vector<HelpEntry> common = windowKeys();
    keys.insert(keys.end(), common.begin(), common.end());
    html += QStringLiteral("<h3>キー</h3>") + table(keys);
    html += QStringLiteral("<h3>バージョン</h3><p>%1</p>").arg(version().toHtmlEscaped());
    html += QStringLiteral("<h3>ライセンス</h3>")
        + paragraphs(u"このプログラムはフリーソフトウェアです。GNU 一般公衆利用許諾書（GNU General Public "
                     u"License）第3版、またはそれ以降の版の条件のもとで、再配布や改変ができます。\n"
                     u"このプログラムは役に立つことを願って配布しますが、無保証です。"
                     u"くわしくはライセンスの全文（LICENSE）をご覧ください。");
    html += QStringLiteral("<h3>クレジット</h3>") + paragraphs(text.credits);
    return html;
}

QWidget* showHelp(QWidget& window, const HelpText& text)
{
    // Closing only hides the dialog, so a closed one is found here too and shown again with the
    // page it was built with; a text changed since then does not reach it.
    if (auto* open = window.findChild<QDialog*>(HelpWindowName, Qt::FindDirectChildrenOnly)) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* dialog = new QDialog(&window);
    dialog->setObjectName(HelpWindowName);
    dialog->setWindowTitle(QString::fromStdU16String(text.title) + QStringLiteral(" ― ヘルプ"));
    dialog->setWindowIcon(window.windowIcon());
    auto* browser = new QTextBrowser(dialog);
    browser->setHtml(helpHtml(text));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
    // The Close button has the reject role, so its click arrives as rejected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(browser);
    layout->addWidget(buttons);
    dialog->resize(560, 600);
    dialog->show();
    return dialog;
}

} // namespace classroom

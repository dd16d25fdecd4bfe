#include "helpwindow.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace classroom {

namespace {

const QString HelpWindowName = QStringLiteral("classroomHelp");

QString table(const QList<HelpEntry>& entries)
{
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"4\">");
    for (const HelpEntry& entry : entries)
        html += QStringLiteral("<tr><td valign=\"top\"><b>%1</b></td><td>%2</td></tr>")
                    .arg(entry.name.toHtmlEscaped(), entry.use.toHtmlEscaped());
    return html + QStringLiteral("</table>");
}

QString paragraphs(const QString& text)
{
    QString html;
    for (const QString& paragraph : text.split(u'\n', Qt::SkipEmptyParts))
        html += QStringLiteral("<p>%1</p>").arg(paragraph.toHtmlEscaped());
    return html;
}

} // namespace

QString version()
{
    return QStringLiteral(SUITE_VERSION);
}

QList<HelpEntry> windowKeys()
{
    return {
        {QStringLiteral("Ctrl ＋ ＋"), QStringLiteral("拡大する（25% ずつ 300% まで、画面に収まる大きさまで）")},
        {QStringLiteral("Ctrl ＋ －"), QStringLiteral("縮小する")},
        {QStringLiteral("Ctrl ＋ 0"), QStringLiteral("元の大きさ（100%）に戻す")},
        {QStringLiteral("F11"),
            QStringLiteral(
                "プロジェクター表示：画面いっぱいに、収まるいちばん大きな倍率で映す。もう一度押すと元に戻る")},
        {QStringLiteral("Esc"), QStringLiteral("プロジェクター表示をやめる")},
        {QStringLiteral("Ctrl ＋ C"),
            QStringLiteral("ウィンドウの絵を画像としてコピーする（ワークシートに貼れます）。"
                           "入力欄の文字を選んでいるときは、その文字をコピーする")},
        {QStringLiteral("F1"), QStringLiteral("このヘルプを開く")},
    };
}

QString helpHtml(const HelpText& text)
{
    QString html = QStringLiteral("<h2>%1</h2>").arg(text.title.toHtmlEscaped());
    html += paragraphs(text.summary);
    if (!text.controls.isEmpty())
        html += QStringLiteral("<h3>使い方</h3>") + table(text.controls);
    html += QStringLiteral("<h3>キー</h3>") + table(text.keys + windowKeys());
    html += QStringLiteral("<h3>バージョン</h3><p>%1</p>").arg(version().toHtmlEscaped());
    html += QStringLiteral("<h3>ライセンス</h3>")
        + paragraphs(
            QStringLiteral("このプログラムはフリーソフトウェアです。GNU 一般公衆利用許諾書（GNU General Public "
                           "License）第3版、またはそれ以降の版の条件のもとで、再配布や改変ができます。\n"
                           "このプログラムは役に立つことを願って配布しますが、無保証です。"
                           "くわしくはライセンスの全文（LICENSE）をご覧ください。"));
    html += QStringLiteral("<h3>クレジット</h3>") + paragraphs(text.credits);
    return html;
}

QWidget* showHelp(QWidget& window, const HelpText& text)
{
    if (auto* open = window.findChild<QDialog*>(HelpWindowName, Qt::FindDirectChildrenOnly)) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* dialog = new QDialog(&window);
    dialog->setObjectName(HelpWindowName);
    dialog->setWindowTitle(text.title + QStringLiteral(" ― ヘルプ"));
    dialog->setWindowIcon(window.windowIcon());
    auto* browser = new QTextBrowser(dialog);
    browser->setHtml(helpHtml(text));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(browser);
    layout->addWidget(buttons);
    dialog->resize(560, 600);
    dialog->show();
    return dialog;
}

} // namespace classroom

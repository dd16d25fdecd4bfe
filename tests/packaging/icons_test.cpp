// The hand-written program icons: well-formed SVG, square, and made only of elements
// that every icon renderer of a desktop draws. Qt's renderer (KDE) implements SVG Tiny
// 1.2, which has no clip paths, masks, filters or patterns: an icon using them would
// show broken in one desktop and fine in another.
#include "programs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QString>
#include <QXmlStreamReader>

namespace {

const QSet<QString> TinyElements = {
    QStringLiteral("svg"),
    QStringLiteral("title"),
    QStringLiteral("desc"),
    QStringLiteral("defs"),
    QStringLiteral("linearGradient"),
    QStringLiteral("radialGradient"),
    QStringLiteral("stop"),
    QStringLiteral("g"),
    QStringLiteral("rect"),
    QStringLiteral("circle"),
    QStringLiteral("ellipse"),
    QStringLiteral("line"),
    QStringLiteral("polyline"),
    QStringLiteral("polygon"),
    QStringLiteral("path"),
    QStringLiteral("text"),
};

class IconTest : public ::testing::TestWithParam<std::string> {};

TEST_P(IconTest, IsSquareTinySvg)
{
    const QString path = QStringLiteral(ICON_DIR "/%1.svg").arg(QString::fromStdString(GetParam()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();

    QXmlStreamReader xml(&file);
    bool seenRoot = false;
    bool seenTitle = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        EXPECT_TRUE(TinyElements.contains(name)) << "element <" << name.toStdString() << ">";
        EXPECT_EQ(xml.namespaceUri().toString(), QStringLiteral("http://www.w3.org/2000/svg"));
        if (name == QStringLiteral("title"))
            seenTitle = true;
        if (seenRoot)
            continue;
        seenRoot = true;
        ASSERT_EQ(name, QStringLiteral("svg"));
        const QStringList box = xml.attributes().value(QStringLiteral("viewBox")).toString().split(u' ');
        ASSERT_EQ(box.size(), 4) << "viewBox";
        EXPECT_EQ(box[2], box[3]) << "the icon is not square";
        EXPECT_EQ(xml.attributes().value(QStringLiteral("width")), xml.attributes().value(QStringLiteral("height")));
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
    EXPECT_TRUE(seenRoot);
    EXPECT_TRUE(seenTitle) << "no <title> naming the picture";
}

INSTANTIATE_TEST_SUITE_P(
    Programs, IconTest, ::testing::ValuesIn(suitePrograms()), [](const auto& info) { return info.param; });

} // namespace

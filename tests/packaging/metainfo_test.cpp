// The AppStream metainfo a software centre shows for each program: it must name the
// program as its desktop entry does, in English and Japanese, launch that entry, show
// the screenshot the repository keeps and carry the build's version.
#include "programs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QXmlStreamReader>

namespace {

// The keys of a desktop entry's [Desktop Entry] group, localised ones as "Name[ja]".
QMap<QString, QString> desktopEntry(const QString& path)
{
    // An unreadable file and a file without the wanted group both give an empty map, which a
    // caller can test with isEmpty.
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    // Holds the latest header line, so keys of later groups, such as an action's own Name, do not
    // overwrite those of the main group. A localised key like "Name[ja]=..." starts with its name,
    // so it is not taken for a header.
    QString group;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            group = line;
            continue;
        }
        // Splitting at the first equals sign keeps further ones in the value. The test for equals
        // > 0 drops lines without a sign (-1) and lines with an empty key (0).
        const qsizetype equals = line.indexOf(u'=');
        if (group == QStringLiteral("[Desktop Entry]") && equals > 0)
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

// What the tests read from a metainfo file: element texts keyed by their path below
// <component>, a language suffix as in "name[ja]", and a few attributes.
struct Metainfo {
    QString rootType;
    // A repeated key keeps the text read last.
    QMap<QString, QString> texts;
    QString launchableType;
    QString contentRatingType;
    QString releaseVersion;
    // Empty when the file was opened and parsed to its end; otherwise the other fields may be
    // incomplete.
    QString error;
};

Metainfo readMetainfo(const QString& path)
{
    Metainfo info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        info.error = QStringLiteral("cannot open ") + path;
        return info;
    }
    QXmlStreamReader xml(&file);
    // The stack of open element names, root first. A start tag pushes and an end tag pops, so the
    // stack is empty only at the root's start tag, where the root's type is read.
    QStringList open;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            open.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (open.isEmpty())
            info.rootType = attributes.value(QStringLiteral("type")).toString();
        if (name == QStringLiteral("launchable"))
            info.launchableType = attributes.value(QStringLiteral("type")).toString();
        if (name == QStringLiteral("content_rating"))
            info.contentRatingType = attributes.value(QStringLiteral("type")).toString();
        if (name == QStringLiteral("release"))
            info.releaseVersion = attributes.value(QStringLiteral("version")).toString();
        open.append(name);

        // Dropping the root turns component, provides, binary into "provides/binary". The full
        // path also keeps a nested name, as in "developer/name", apart from the program's own.
        QString key = open.mid(1).join(u'/');
        const QString lang = attributes.value(QStringLiteral("xml:lang")).toString();
        if (!lang.isEmpty())
            key += u'[' + lang + u']';
        // Elements with children have no text of their own; readElementText would
        // consume them.
        static const QStringList Leaves = {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("summary"),
            QStringLiteral("launchable"), QStringLiteral("binary"), QStringLiteral("image"),
            QStringLiteral("project_license"), QStringLiteral("metadata_license")};
        // readElementText stops on the element's end tag, and the next readNext moves past it, so
        // the loop's own pop does not run for a leaf. Without the pop here the element after <id>
        // would be keyed "id/name". A child element inside a leaf is a parse error and ends up in
        // info.error.
        if (Leaves.contains(name)) {
            info.texts.insert(key, xml.readElementText().trimmed());
            open.removeLast();
        }
    }
    if (xml.hasError())
        info.error = xml.errorString() + QStringLiteral(" at line ") + QString::number(xml.lineNumber());
    return info;
}

class MetainfoTest : public ::testing::TestWithParam<std::string> {
protected:
    QString program() const { return QString::fromStdString(GetParam()); }
    // The same string names the metainfo file and is expected in its <id>, so the two cannot drift
    // apart.
    QString id() const { return QStringLiteral(APPSTREAM_PREFIX ".") + program(); }
    Metainfo metainfo() const { return readMetainfo(QStringLiteral(METAINFO_DIR "/%1.metainfo.xml").arg(id())); }
    QMap<QString, QString> entry() const
    {
        return desktopEntry(QStringLiteral(DESKTOP_DIR "/%1.desktop").arg(program()));
    }
};

TEST_P(MetainfoTest, DescribesTheProgramOfItsId)
{
    const Metainfo info = metainfo();
    // Checked first because a failed read leaves empty fields, and the comparisons below would
    // then only hide the cause.
    ASSERT_TRUE(info.error.isEmpty()) << info.error.toStdString();
    EXPECT_EQ(info.rootType, QStringLiteral("desktop-application"));
    EXPECT_EQ(info.texts.value(QStringLiteral("id")), id());
    EXPECT_EQ(info.texts.value(QStringLiteral("provides/binary")), program());
    EXPECT_EQ(info.texts.value(QStringLiteral("project_license")), QStringLiteral("GPL-3.0-or-later"));
    EXPECT_EQ(info.contentRatingType, QStringLiteral("oars-1.1"));
    EXPECT_EQ(info.releaseVersion, QStringLiteral(PROJECT_VERSION));
}

TEST_P(MetainfoTest, NamesTheProgramAsItsDesktopEntryInBothLanguages)
{
    const Metainfo info = metainfo();
    const QMap<QString, QString> keys = entry();
    ASSERT_FALSE(keys.isEmpty()) << "no desktop entry for " << GetParam();
    for (const QString& key : {QStringLiteral("name"), QStringLiteral("name[ja]")}) {
        // Turns "name[ja]" into "Name[ja]", the desktop entry's spelling. The emptiness check that
        // follows matters because two missing names would compare equal.
        const QString entryKey = key.at(0).toUpper() + key.mid(1);
        EXPECT_FALSE(keys.value(entryKey).isEmpty()) << entryKey.toStdString();
        EXPECT_EQ(info.texts.value(key), keys.value(entryKey)) << key.toStdString();
    }
    for (const QString& key : {QStringLiteral("summary"), QStringLiteral("summary[ja]")})
        EXPECT_FALSE(info.texts.value(key).isEmpty()) << "no " << key.toStdString();
}

TEST_P(MetainfoTest, LaunchesTheProgramsDesktopEntry)
{
    const Metainfo info = metainfo();
    EXPECT_EQ(info.launchableType, QStringLiteral("desktop-id"));
    const QString launchable = info.texts.value(QStringLiteral("launchable"));
    EXPECT_EQ(launchable, program() + QStringLiteral(".desktop"));
    // The match is exact, so an Exec line with arguments or field codes fails.
    EXPECT_EQ(entry().value(QStringLiteral("Exec")), program());
}

TEST_P(MetainfoTest, ShowsTheScreenshotKeptInDocs)
{
    const QString image = metainfo().texts.value(QStringLiteral("screenshots/screenshot/image"));
    EXPECT_TRUE(image.startsWith(QStringLiteral("https://"))) << image.toStdString();
    // One suffix serves both the address and the path below SOURCE_DIR. Only the local file is
    // looked up; nothing is fetched.
    const QString file = QStringLiteral("/docs/") + program() + QStringLiteral(".png");
    EXPECT_TRUE(image.endsWith(file)) << image.toStdString();
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(SOURCE_DIR) + file)) << file.toStdString();
}

// The program name becomes the test's suffix, so it must be unique and hold only characters that
// gtest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(
    Programs, MetainfoTest, ::testing::ValuesIn(suitePrograms()), [](const auto& info) { return info.param; });

} // namespace

/*
 * Compares a picture with the PNG kept for it, pixel by pixel, and reports the outcome as a test
 * result. matchesGolden turns a name into two paths, the kept file and the place for the actual
 * picture, and hands over to matchesPicture, which either rewrites the kept file or reads it and
 * asks differenceOf for a count and a box. On a mismatch the actual picture is written, with a map
 * of the differences if the sizes agree. Comparing, mapping and writing all go through the same
 * opaque form, so transparency plays no part.
 */
#include "golden.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <cctype>

namespace test_support {

namespace {

QImage opaque(const QImage& picture)
{
    // RGB32 keeps 0xFF in the alpha byte, which lets differenceOf compare pixels as whole 32-bit
    // values.
    return picture.convertToFormat(QImage::Format_RGB32);
}

// "a/b.png" gives "a/b-diff.png".
QString differenceMapPath(const QString& actualFile)
{
    QString path = actualFile;
    if (path.endsWith(QStringLiteral(".png")))
        path.chop(4);
    return path + QStringLiteral("-diff.png");
}

QString describe(const QRect& box)
{
    return QStringLiteral("%1 x %2 at (%3, %4)").arg(box.width()).arg(box.height()).arg(box.left()).arg(box.top());
}

} // namespace

PictureDifference differenceOf(const QImage& expected, const QImage& actual)
{
    PictureDifference difference;
    if (expected.size() != actual.size()) {
        // Returns before the scan below, which uses the bounds of one picture for both. For 100 x
        // 50 against 80 x 60 the box is 100 x 60 and the count 6000.
        difference.sizesDiffer = true;
        difference.box = expected.rect().united(actual.rect());
        difference.pixels = qint64(difference.box.width()) * difference.box.height();
        return difference;
    }
    const QImage a = opaque(expected);
    const QImage b = opaque(actual);
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (rowA[x] == rowB[x])
                continue;
            ++difference.pixels;
            // The box starts null, and uniting a null rectangle with another gives the other, so
            // the first differing pixel becomes the box by itself.
            difference.box = difference.box.united(QRect(x, y, 1, 1));
        }
    }
    return difference;
}

QImage differenceMap(const QImage& expected, const QImage& actual)
{
    QImage map = opaque(expected);
    const QImage shown = opaque(actual);
    for (int y = 0; y < map.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(map.scanLine(y));
        for (int x = 0; x < map.width(); ++x) {
            // The bounds test comes first because pixel() must not be asked for a point outside
            // the picture; such points count as different.
            const bool differs = !shown.rect().contains(x, y) || shown.pixel(x, y) != row[x];
            // Lies between 192 for black and 255 for white, so the faded picture stays readable
            // and cannot be taken for the red.
            const int grey = 192 + qGray(row[x]) / 4;
            row[x] = differs ? qRgb(255, 0, 0) : qRgb(grey, grey, grey);
        }
    }
    return map;
}

QString goldenPath(const QString& name)
{
    return QStringLiteral(GOLDEN_DIR "/") + name + QStringLiteral(".png");
}

// A picture of at most 256 colours is kept with a palette, which makes the files a few
// times smaller; one of more colours as it is. Either way the file holds exactly its
// pixels: the palette is checked before it is used.
bool writePicture(const QImage& picture, const QString& path)
{
    const QImage full = opaque(picture);
    QImage kept = full.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    if (kept.isNull() || differenceOf(full, kept).pixels != 0)
        kept = full;
    // QImageWriter does not create folders; mkpath also succeeds when the folder exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QImageWriter writer(path, "png");
    // Quality 0 is zlib's strongest compression: the pixels are the same at any quality.
    writer.setQuality(0);
    return writer.write(kept);
}

bool updatingGoldens()
{
    // An unset variable, or one that is not a number, reads as 0 and leaves the comparison on.
    return qEnvironmentVariableIntValue("GOLDEN_UPDATE") == 1;
}

testing::AssertionResult matchesPicture(const QImage& actual, const QString& goldenFile, const QString& actualFile)
{
    // Stands before the update branch, so that an empty picture never replaces a golden one.
    if (actual.isNull())
        return testing::AssertionFailure() << "no picture to compare with " << goldenFile.toStdString();
    if (updatingGoldens()) {
        if (!writePicture(actual, goldenFile))
            return testing::AssertionFailure() << "could not write " << goldenFile.toStdString();
        return testing::AssertionSuccess() << "wrote " << goldenFile.toStdString();
    }

    const QString mapFile = differenceMapPath(actualFile);
    const QImage expected = QImageReader(goldenFile).read();
    // Null for a file that cannot be decoded as well as for one that is absent.
    if (expected.isNull()) {
        writePicture(actual, actualFile);
        return testing::AssertionFailure()
            << "no golden picture " << goldenFile.toStdString()
            << " (GOLDEN_UPDATE=1 writes it); the picture shown: " << actualFile.toStdString();
    }
    const PictureDifference difference = differenceOf(expected, actual);
    // What an earlier run left of a mismatch goes, so that the folder shows only the
    // pictures that differ now.
    QFile::remove(actualFile);
    QFile::remove(mapFile);
    if (difference.pixels == 0)
        return testing::AssertionSuccess();

    writePicture(actual, actualFile);
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << goldenFile.toStdString() << ": ";
    if (difference.sizesDiffer) {
        failure << "the picture is " << actual.width() << " x " << actual.height() << ", the golden one "
                << expected.width() << " x " << expected.height();
    } else {
        writePicture(differenceMap(expected, actual), mapFile);
        failure << difference.pixels << " pixels differ, within " << describe(difference.box).toStdString()
                << "; the differences in red: " << mapFile.toStdString();
    }
    return failure << "; the picture shown: " << actualFile.toStdString();
}

testing::AssertionResult matchesGolden(const QImage& actual, const QString& name)
{
    return matchesPicture(
        actual, goldenPath(name), QStringLiteral(GOLDEN_ACTUAL_DIR "/") + name + QStringLiteral(".png"));
}

QString pictureName(const char* program, const char* scene, int percent)
{
    // The first arg call fills %1 and %2 together, leaving %3 for the number: "funcboard", "start"
    // and 100 give "funcboard/start@100".
    return QStringLiteral("%1/%2@%3").arg(QLatin1String(program), QLatin1String(scene)).arg(percent);
}

std::string testNameOf(const QString& pictureName)
{
    // Drops the folder, so "funcboard/steps-3@200" becomes "steps_3_200"; names that differ only
    // in their folder or in punctuation come out the same.
    std::string name = pictureName.section(u'/', -1).toStdString();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

void steadyCarets()
{
    // A flash time of 0 turns blinking off for the whole application, not for one widget.
    QApplication::setCursorFlashTime(0);
}

} // namespace test_support

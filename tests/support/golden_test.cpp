// The comparison of golden pictures: what it counts and bounds, the files it keeps
// exact, and what it leaves for a person to look at.

#include "golden.h"

#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using test_support::differenceOf;

QImage filled(QSize size, QRgb colour)
{
    // A new QImage of a given size holds undefined pixels until it is filled.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The picture is taken by value and setPixel detaches it, so a shared one such as Plain keeps its
// own pixels.
QImage withPixels(QImage image, std::initializer_list<QPoint> points, QRgb colour)
{
    for (const QPoint& p : points)
        image.setPixel(p, colour);
    return image;
}

// A picture to hold against Plain, with the count of differing pixels and the smallest box around
// them that must come out.
struct DifferenceCase {
    const char* name;
    QImage actual;
    qint64 pixels;
    QRect box;
};

const QImage Plain = filled({20, 10}, qRgb(0, 128, 0));

TEST(PictureDifference, CountsAndBoundsTheDifferingPixels)
{
    // The column differs at y 2, 3 and 8 only, so 3 pixels are counted while the box is 8 - 2 + 1
    // = 7 tall. The last row has the same colours in another format, which must not count as a
    // difference.
    const DifferenceCase cases[] = {
        {"the same", Plain, 0, {}},
        {"one pixel", withPixels(Plain, {{3, 4}}, qRgb(0, 128, 1)), 1, {3, 4, 1, 1}},
        {"two corners", withPixels(Plain, {{0, 0}, {19, 9}}, qRgb(255, 255, 255)), 2, {0, 0, 20, 10}},
        {"a column", withPixels(Plain, {{7, 2}, {7, 3}, {7, 8}}, qRgb(0, 0, 0)), 3, {7, 2, 1, 7}},
        {"the same in another format", Plain.convertToFormat(QImage::Format_ARGB32), 0, {}},
    };
    for (const DifferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const test_support::PictureDifference d = differenceOf(Plain, c.actual);
        EXPECT_FALSE(d.sizesDiffer);
        EXPECT_EQ(d.pixels, c.pixels);
        // QRect compares its coordinates, so for equal pictures the box must be the default empty
        // one, not an empty one somewhere else.
        EXPECT_EQ(d.box, c.box);
    }
}

TEST(PictureDifference, PicturesOfAnotherSizeDifferEverywhere)
{
    const test_support::PictureDifference d = differenceOf(Plain, filled({20, 12}, qRgb(0, 128, 0)));
    EXPECT_TRUE(d.sizesDiffer);
    // The 20 x 10 pixels both pictures have are of one colour, yet all 240 of the larger picture
    // count.
    EXPECT_EQ(d.pixels, 20 * 12);
    EXPECT_EQ(d.box, QRect(0, 0, 20, 12));
}

// A ramp of `count` colours, each in its own pixel.
QImage ramp(int count)
{
    // The rows are rounded up: 256 colours fill 4 rows exactly, 257 need a fifth.
    QImage image(64, (count + 63) / 64, QImage::Format_RGB32);
    // The pixels left over in the last row stay black, which is no colour of the ramp, as its blue
    // never falls below 56. At 256 none are left over, so the picture has exactly 256 colours.
    image.fill(qRgb(0, 0, 0));
    for (int i = 0; i < count; ++i)
        image.setPixel(i % 64, i / 64, qRgb(i % 256, (i / 256) * 37 % 256, 255 - i % 200));
    return image;
}

// A picture to write, and whether its file must come back with a palette.
struct FileCase {
    const char* name;
    QImage picture;
    bool palette;
};

// The files hold exactly the pixels, with a palette when it holds all the colours and
// without one when it would not: a palette made smaller would change colours.
TEST(PictureFile, KeepsEveryPixel)
{
    // The two ramps in the middle stand on either side of the limit: a palette with 8-bit indices
    // has room for 256 colours.
    const FileCase cases[] = {
        {"one colour", Plain, true},
        {"256 colours", ramp(256), true},
        {"257 colours", ramp(257), false},
        {"thousands of colours", ramp(5000), false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder named after the case does not exist yet, so writing the picture has to make
        // it too.
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral("/picture.png"));
        ASSERT_TRUE(test_support::writePicture(c.picture, path));
        const QImage read = QImageReader(path).read();
        // Qt reads a PNG with an 8-bit palette as Format_Indexed8, so the format tells how the
        // file was stored.
        EXPECT_EQ(read.format() == QImage::Format_Indexed8, c.palette) << "format " << read.format();
        EXPECT_EQ(differenceOf(c.picture, read).pixels, 0);
    }
}

// Each test gets a temporary folder of its own, with Plain as the golden picture and nothing yet
// at the other two paths.
class Comparison : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A fatal failure in SetUp keeps the test's body from running.
        ASSERT_FALSE(test_support::updatingGoldens()) << "the comparison is tested, not the update";
        ASSERT_TRUE(test_support::writePicture(Plain, golden));
    }

    // Declared before the paths, which are made from it: members are initialised in the order of
    // their declaration.
    QTemporaryDir dir;
    const QString golden = dir.filePath(QStringLiteral("golden/scene@100.png"));
    const QString actual = dir.filePath(QStringLiteral("actual/scene@100.png"));
    // This path is never passed to matchesPicture, which derives it from `actual` by putting -diff
    // before the extension.
    const QString map = dir.filePath(QStringLiteral("actual/scene@100-diff.png"));
};

TEST_F(Comparison, AMismatchSaysWhereAndLeavesThePictureAndItsDifferences)
{
    // Two pixels that touch at a corner: the box is 2 x 2 at (5, 1), though only two of its four
    // pixels differ.
    const QImage shown = withPixels(Plain, {{5, 1}, {6, 2}}, qRgb(255, 0, 0));
    const testing::AssertionResult result = test_support::matchesPicture(shown, golden, actual);
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("2 pixels differ"), std::string::npos) << message;
    EXPECT_NE(message.find("2 x 2 at (5, 1)"), std::string::npos) << message;
    EXPECT_NE(message.find(actual.toStdString()), std::string::npos) << message;
    EXPECT_EQ(differenceOf(shown, QImageReader(actual).read()).pixels, 0);

    const QImage differences = QImageReader(map).read();
    ASSERT_EQ(differences.size(), Plain.size());
    EXPECT_EQ(differences.pixel(5, 1), qRgb(255, 0, 0));
    EXPECT_EQ(differences.pixel(6, 2), qRgb(255, 0, 0));
    EXPECT_NE(differences.pixel(0, 0), qRgb(255, 0, 0));
}

TEST_F(Comparison, AMatchPassesAndClearsWhatAnEarlierMismatchLeft)
{
    ASSERT_FALSE(test_support::matchesPicture(filled(Plain.size(), qRgb(1, 2, 3)), golden, actual));
    // Makes sure that there is a file to clear; otherwise its absence below would prove nothing.
    ASSERT_TRUE(QFile::exists(actual));
    EXPECT_TRUE(test_support::matchesPicture(Plain, golden, actual));
    EXPECT_FALSE(QFile::exists(actual));
    EXPECT_FALSE(QFile::exists(map));
}

TEST_F(Comparison, APictureOfAnotherSizeFailsWithBothSizes)
{
    const testing::AssertionResult result
        = test_support::matchesPicture(filled({40, 20}, qRgb(0, 128, 0)), golden, actual);
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("40 x 20, the golden one 20 x 10"), std::string::npos)
        << result.message();
    EXPECT_TRUE(QFile::exists(actual));
}

TEST_F(Comparison, AMissingGoldenPictureFailsAndTheShownOneIsKept)
{
    const QString missing = dir.filePath(QStringLiteral("golden/other@100.png"));
    const testing::AssertionResult result = test_support::matchesPicture(Plain, missing, actual);
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("GOLDEN_UPDATE=1"), std::string::npos) << result.message();
    // A failed comparison must not create the golden picture by itself; the message names the
    // variable instead.
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(differenceOf(Plain, QImageReader(actual).read()).pixels, 0);
}

TEST_F(Comparison, NoPictureIsNoMatch)
{
    EXPECT_FALSE(test_support::matchesPicture(QImage(), golden, actual));
}

TEST(PictureNames, SayTheProgramTheSceneAndTheZoom)
{
    const QString name = test_support::pictureName("funcboard", "steps-3-grid", 200);
    EXPECT_EQ(name, QStringLiteral("funcboard/steps-3-grid@200"));
    // The program's part is dropped, and - and @ become underscores, since Google Test takes only
    // letters, digits and underscores in the names of parameterised tests.
    EXPECT_EQ(test_support::testNameOf(name), "steps_3_grid_200");
}

} // namespace

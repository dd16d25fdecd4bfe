#pragma once

// Golden pictures: a picture a program shows in a known state, kept as a PNG file under
// tests/golden/, and compared with what the program shows now pixel for pixel.
//
// GOLDEN_UPDATE=1 in the environment writes the pictures instead of comparing them, to
// take in a change of the pictures made on purpose (tests/golden/README.md).

#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace test_support {

// Where two pictures differ: how many pixels, and the box round them. Pictures of
// different sizes differ in every pixel of either.
struct PictureDifference {
    qint64 pixels = 0;
    QRect box;
    bool sizesDiffer = false;
};

PictureDifference differenceOf(const QImage& expected, const QImage& actual);

// A picture of the pixels where the two differ, in red, over the expected one faded; the
// expected picture's size, for a person to look at beside the actual one.
QImage differenceMap(const QImage& expected, const QImage& actual);

// The PNG file of a golden picture, `name` a path under tests/golden without ".png"
// (such as "funcboard/start@100").
QString goldenPath(const QString& name);

// The picture as the PNG file keeps it: opaque, its colours unchanged.
bool writePicture(const QImage& picture, const QString& path);

// Whether writing instead of comparing was asked for.
bool updatingGoldens();

// Compares `actual` with the picture in `goldenFile`. On a mismatch, or when there is
// no such file, the actual picture is written to `actualFile` and, for pictures of one
// size, a map of the differences beside it ("-diff.png"); the failure says where. While
// updating, `goldenFile` is written instead and the comparison passes.
testing::AssertionResult matchesPicture(const QImage& actual, const QString& goldenFile, const QString& actualFile);

// Compares `actual` with the golden picture `name`, the actual picture written under
// the build's golden-actual/ folder by the same name.
testing::AssertionResult matchesGolden(const QImage& actual, const QString& name);

// The zooms, in per cent, at which every scene is kept.
inline constexpr int GoldenZooms[] = {100, 200};

// The name of a scene's picture at a zoom, under its program's folder:
// "funcboard/steps-3@200".
QString pictureName(const char* program, const char* scene, int percent);

// A picture's name as a test's name: letters, digits and underscores.
std::string testNameOf(const QString& pictureName);

// A scene of a program at one of the zooms; `Scene` has a `name`.
template <typename Scene> struct SceneAtZoom {
    const char* program;
    Scene scene;
    int percent;

    QString pictureName() const { return test_support::pictureName(program, scene.name, percent); }
};

// Every scene at every zoom of GoldenZooms, as the rows of a parameterised test.
template <typename Scene>
std::vector<SceneAtZoom<Scene>> atEveryZoom(const char* program, const std::vector<Scene>& scenes)
{
    std::vector<SceneAtZoom<Scene>> all;
    for (const Scene& scene : scenes)
        for (int percent : GoldenZooms)
            all.push_back({program, scene, percent});
    return all;
}

template <typename Scene> void PrintTo(const SceneAtZoom<Scene>& s, std::ostream* out)
{
    *out << s.pictureName().toStdString();
}

// The names of the rows: "steps_3_grid_200".
struct SceneTestName {
    template <typename Row> std::string operator()(const testing::TestParamInfo<Row>& info) const
    {
        return testNameOf(info.param.pictureName());
    }
};

// Carets that blink would be in a picture or not by chance: they stop blinking and
// show, until the next key or click.
void steadyCarets();

} // namespace test_support

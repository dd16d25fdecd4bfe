// What a form shows after each change, repainted only where the change reached, is what
// a paint of the whole form shows, at every zoom: at a fractional one the logical
// pixels' edges fall inside device pixels, and a device pixel shared by two repainted
// rectangles, or partly covered by a change, must still be painted.

#include "forms.h"
#include "pixels.h"
#include "qt_text.h"
#include "qt_widgets.h"
#include "window_pictures.h"

#include <QTest>

#include <functional>
#include <string>

#include <gtest/gtest.h>

using namespace forms;

namespace {

constexpr Colour FormBack = 0xC0C0C0;
constexpr Colour BoardBack = 0x008000;
constexpr Colour Chalk = 0xFFFFFF;
constexpr Colour Ink = 0x0000FF;

// A form with a board on it, both with windowed controls over parts of them (so that
// their repaint regions are ragged) and labels among their own drawing.
struct Scene {
    Scene()
    {
        form.setBackColor(FormBack);
        form.setClientSizeTwips(300 * TwipsPerPixel, 200 * TwipsPerPixel);
        form.setScaleMode(ScalePixels);
        form.addCommandButton(
            TwipsRect{235 * TwipsPerPixel, 7 * TwipsPerPixel, 60 * TwipsPerPixel, 23 * TwipsPerPixel}, u"Go");
        button = &form.addCommandButton(
            TwipsRect{235 * TwipsPerPixel, 61 * TwipsPerPixel, 60 * TwipsPerPixel, 23 * TwipsPerPixel}, u"Back");
        formLabel = &form.addLabel(
            TwipsRect{10 * TwipsPerPixel, 177 * TwipsPerPixel, 90 * TwipsPerPixel, 17 * TwipsPerPixel}, u"x = 1");
        board = &form.addPictureBox(
            TwipsRect{11 * TwipsPerPixel, 13 * TwipsPerPixel, 211 * TwipsPerPixel, 157 * TwipsPerPixel});
        board->setBackColor(BoardBack);
        board->setScaleMode(ScalePixels);
        board->addCheckBox(
            TwipsRect{141 * TwipsPerPixel, 117 * TwipsPerPixel, 63 * TwipsPerPixel, 19 * TwipsPerPixel}, u"Grid");
        boardLabel = &board->addLabel(
            TwipsRect{20 * TwipsPerPixel, 33 * TwipsPerPixel, 37 * TwipsPerPixel, 17 * TwipsPerPixel}, u"P");
        boardLabel->setForeColor(Chalk);
        form.showForm();
    }

    Surface& plane() { return board->surface(); }

    Form form;
    PictureBox* board = nullptr;
    CommandButton* button = nullptr;
    Label* formLabel = nullptr;
    Label* boardLabel = nullptr;
};

struct Zoom {
    const char* name;
    qreal step;
    // In projector mode: the content fitted to the screen (the test's screen is 1920 x
    // 1080, as a classroom projector's), at a zoom of no step.
    bool projecting = false;
};

const Zoom Zooms[] = {
    {"100", 1},
    {"125", 1.25},
    {"150", 1.5},
    {"175", 1.75},
    {"225", 2.25},
    {"projector", 1, true},
};

void showAt(Scene& scene, const Zoom& zoom)
{
    forms::qt::widget(scene.form).setZoom(zoom.step);
    if (zoom.projecting) {
        forms::qt::widget(scene.form).setProjecting(true);
        const QSize screen = forms::qt::widget(scene.form).screen()->geometry().size();
        ASSERT_TRUE(QTest::qWaitFor([&] { return forms::qt::widget(scene.form).size() == screen; }, 2000));
    }
    processPendingEvents();
}

// A grid over the cleared board, held in its image.
void drawGrid(Surface& plane, int shift)
{
    plane.setAutoRedraw(true);
    plane.Cls();
    plane.setDrawWidth(1);
    for (int x = 7 + shift; x < 211; x += 13)
        plane.Line(x, 0, x, 157, Chalk);
    for (int y = 5 + shift; y < 157; y += 11)
        plane.Line(0, y, 211, y, Chalk);
}

struct Change {
    const char* name;
    // Makes the change in steps, calling `step` after each.
    std::function<void(Scene&, const std::function<void()>& step)> play;
};

const Change Changes[] = {
    {"lines_drawn_one_by_one",
        [](Scene& s, const auto& step) {
            s.plane().setAutoRedraw(true);
            for (int i = 0; i < 9; ++i) {
                s.plane().setDrawWidth(1 + i % 3);
                s.plane().Line(3 + 17 * i, 2 + 7 * i, 200 - 9 * i, 150 - 13 * i, Ink);
                step();
                s.plane().Line(0, 9 + 16 * i, 211, 9 + 16 * i, Chalk);
                step();
            }
        }},
    {"grid_cleared_and_drawn_again",
        [](Scene& s, const auto& step) {
            for (int shift = 0; shift < 5; ++shift) {
                drawGrid(s.plane(), shift);
                step();
            }
        }},
    {"dots_stepped_on_the_transient_layer",
        [](Scene& s, const auto& step) {
            drawGrid(s.plane(), 0);
            step();
            s.plane().setAutoRedraw(false);
            s.plane().setDrawWidth(5);
            for (int i = 0; i < 12; ++i) {
                s.plane().Cls();
                s.plane().PSet(10 + 15 * i, 140 - 11 * i, Ink);
                s.plane().Line(10 + 15 * i, 140 - 11 * i, 10 + 15 * i, 150, Ink);
                step();
            }
        }},
    {"labels_moved_across",
        [](Scene& s, const auto& step) {
            for (int i = 1; i <= 10; ++i) {
                s.boardLabel->setLeft(20 + 13 * i);
                s.boardLabel->setTop(33 + 7 * i);
                s.formLabel->setCaption(forms::fromQString(QStringLiteral("x = %1").arg(i)));
                s.formLabel->setLeft(10 + 11 * i);
                step();
            }
        }},
    {"label_hidden_and_shown_over_the_grid",
        [](Scene& s, const auto& step) {
            drawGrid(s.plane(), 2);
            step();
            for (int i = 0; i < 4; ++i) {
                s.boardLabel->setVisible(false);
                step();
                s.boardLabel->setLeft(27 + 19 * i);
                s.boardLabel->setVisible(true);
                step();
            }
        }},
    {"button_hidden_and_drawn_under",
        [](Scene& s, const auto& step) {
            forms::qt::widget(s.button)->hide();
            step();
            s.form.surface().setAutoRedraw(true);
            s.form.surface().Line(230, 50, 299, 95, Ink);
            step();
        }},
};

class RepaintAtZoom : public testing::TestWithParam<Change> {};

// The pixels that differ between the screen and a paint of the whole form; where the
// environment names a folder (REPAINT_PICTURES), the two pictures of the first
// difference are kept there.
int pixelsAmiss(Form& form, const std::string& name)
{
    const QImage screen = test_support::shownOnScreen(forms::qt::widget(form));
    const QImage whole = test_support::paintedWhole(forms::qt::widget(form));
    const int amiss = test_support::pixelsDiffering(screen, whole);
    const QString folder = qEnvironmentVariable("REPAINT_PICTURES");
    if (amiss > 0 && !folder.isEmpty()) {
        screen.save(folder + QStringLiteral("/%1_screen.png").arg(QString::fromStdString(name)));
        whole.save(folder + QStringLiteral("/%1_whole.png").arg(QString::fromStdString(name)));
    }
    return amiss;
}

TEST_P(RepaintAtZoom, ShowsWhatAPaintOfTheWholeFormShows)
{
    setEndHandler([](int) {});
    for (const Zoom& zoom : Zooms) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom.name);
        const std::string name = std::string(GetParam().name) + "_" + zoom.name;
        Scene scene;
        showAt(scene, zoom);
        SCOPED_TRACE(testing::Message() << "shown at " << forms::qt::widget(scene.form).zoom());
        EXPECT_EQ(pixelsAmiss(scene.form, name), 0) << "as first shown";
        int step = 0;
        int firstAmiss = 0;
        int amiss = 0;
        GetParam().play(scene, [&] {
            ++step;
            if (firstAmiss == 0 && (amiss = pixelsAmiss(scene.form, name)) > 0)
                firstAmiss = step;
        });
        EXPECT_EQ(amiss, 0) << "after step " << firstAmiss << " of " << step;
    }
    setEndHandler({});
}

INSTANTIATE_TEST_SUITE_P(Changes, RepaintAtZoom, testing::ValuesIn(Changes),
    [](const testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

} // namespace

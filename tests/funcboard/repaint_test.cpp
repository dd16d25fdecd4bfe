// What the window shows after each step of a lesson, repainted only where the step
// changed it, is what a paint of the whole window shows, and Ctrl+C copies just that: at
// 100 %, at zooms whose logical pixels end inside device pixels (125 %, 175 %), and in
// projector mode on a 1920 x 1080 screen, where the content's zoom is no step at all.

#include "pixels.h"
#include "qt_widgets.h"
#include "window_fixture.h"
#include "window_pictures.h"

#include <QScreen>
#include <QTest>

#include <functional>
#include <string>

using namespace funcboard;

namespace {

struct Zoom {
    const char* name;
    qreal step;
    bool projecting = false;
};

const Zoom Zooms[] = {{"100", 1}, {"125", 1.25}, {"175", 1.75}, {"projector", 1, true}};

struct Lesson;

class BoardRepaint : public BoardTest, public testing::WithParamInterface<Lesson> {
public:
    void dropPiece(int code, int band) { dropFromPalette(code, band); }

protected:
    void showAt(const Zoom& zoom)
    {
        board = std::make_unique<BoardProbe>();
        forms::Form& form = board->form();
        form.showForm();
        forms::qt::widget(form).setZoom(zoom.step);
        if (zoom.projecting) {
            forms::qt::widget(form).setProjecting(true);
            const QSize screen = forms::qt::widget(form).screen()->geometry().size();
            ASSERT_TRUE(QTest::qWaitFor([&] { return forms::qt::widget(form).size() == screen; }, 2000));
        }
        forms::processPendingEvents();
    }

    // The pixels amiss: on screen against a paint of the whole window, and in the
    // picture Ctrl+C copies against the content on screen.
    int pixelsAmiss()
    {
        forms::Form& form = board->form();
        const QImage screen = test_support::shownOnScreen(forms::qt::widget(form));
        const int unlikeWhole
            = test_support::pixelsDiffering(screen, test_support::paintedWhole(forms::qt::widget(form)));
        const QImage copied = forms::qt::widget(form).picture().convertToFormat(QImage::Format_RGB32);
        return unlikeWhole + test_support::pixelsDiffering(copied, screen.copy(forms::qt::widget(form).contentRect()));
    }
};

struct Lesson {
    const char* name;
    // Plays the lesson on the board, calling `step` after each event of it.
    std::function<void(BoardRepaint&, BoardProbe&, const std::function<void()>& step)> play;
};

void forwardEach(BoardProbe& b, int steps, const std::function<void()>& step)
{
    for (int i = 0; i < steps; ++i) {
        b.susumu_Click();
        step();
    }
}

const Lesson Lessons[] = {
    {"steps_forward_and_back",
        [](BoardRepaint&, BoardProbe& b, const auto& step) {
            forwardEach(b, 7, step);
            b.modoru_Click();
            step();
            b.modoru_Click();
            step();
        }},
    {"graph_ticked_between_steps",
        [](BoardRepaint&, BoardProbe& b, const auto& step) {
            forwardEach(b, 3, step);
            b.Check2->setValue(1);
            step();
            forwardEach(b, 3, step);
            b.Check2->setValue(0);
            step();
        }},
    {"table_and_grid_ticked",
        [](BoardRepaint&, BoardProbe& b, const auto& step) {
            b.Check3->setValue(1);
            step();
            b.Check1->setValue(1);
            step();
            forwardEach(b, 4, step);
            b.Check1->setValue(0);
            step();
        }},
    {"piece_dropped_then_steps",
        [](BoardRepaint& t, BoardProbe& b, const auto& step) {
            t.dropPiece(Rect4, 1);
            step();
            b.Command2_Click();
            step();
            forwardEach(b, 4, step);
        }},
    {"envelope_covered_and_shown",
        [](BoardRepaint&, BoardProbe& b, const auto& step) {
            forwardEach(b, 2, step);
            b.Check5->setValue(1);
            step();
            forwardEach(b, 2, step);
            b.Check5->setValue(0);
            step();
        }},
};

TEST_P(BoardRepaint, ShowsAndCopiesWhatAPaintOfTheWholeWindowShows)
{
    const test_support::SteadyCaret steadyCaret;
    for (const Zoom& zoom : Zooms) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom.name);
        showAt(zoom);
        if (HasFatalFailure())
            return;
        SCOPED_TRACE(testing::Message() << "shown at " << forms::qt::widget(board->form()).zoom());
        EXPECT_EQ(pixelsAmiss(), 0) << "as first shown";
        int step = 0;
        int firstAmiss = 0;
        int amiss = 0;
        GetParam().play(*this, *board, [&] {
            ++step;
            if (firstAmiss == 0 && (amiss = pixelsAmiss()) > 0)
                firstAmiss = step;
        });
        EXPECT_EQ(amiss, 0) << "after step " << firstAmiss << " of " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Lessons, BoardRepaint, testing::ValuesIn(Lessons),
    [](const testing::TestParamInfo<Lesson>& info) { return std::string(info.param.name); });

} // namespace

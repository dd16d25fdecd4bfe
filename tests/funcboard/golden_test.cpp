// The main states of the blackboard as the window shows them, at 100 % and 200 %, against
// the pictures kept under tests/golden/funcboard. Each scene is played through the
// window's real buttons and check boxes, and the mouse on the board through its handlers
// in board pixels, so that the same gestures give the same state at either zoom.

#include "gestures.h"
#include "golden.h"
#include "qt_widgets.h"
#include "window_fixture.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <string>

using namespace funcboard;

namespace {

using test_support::clickCheckBox;

// A square, a rectangle 2 x 4 and the three slices of the triangle.
const Card MixedCard{Square, Rect4, TriangleFirstSlice, TriangleFirstSlice + 1, TriangleFirstSlice + 2};
// A rectangle 2 x 6 on either side of an empty band.
const Card TallCard{Rect6, Square, Empty, Rect4, Rect6};

// Declared ahead because Scene's function takes a GoldenBoard by reference, while
// GoldenBoard::scenes() in turn returns Scene objects.
class GoldenBoard;

struct Scene {
    const char* name;
    // Receives the running fixture as an argument, since the list of scenes is built before any
    // fixture exists.
    std::function<void(GoldenBoard&)> play;
};

class GoldenBoard : public BoardTest {
public:
    // Static, so that the suite can be instantiated from it without a fixture. Being a member, it
    // also lets its lambdas call the protected helpers.
    static std::vector<Scene> scenes();

protected:
    void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void forwardByButton(int steps)
    {
        for (int i = 0; i < steps; ++i)
            click(forms::qt::widget(b().susumu));
    }
    void backByButton(int steps)
    {
        for (int i = 0; i < steps; ++i)
            click(forms::qt::widget(b().modoru));
    }
    // Check3 opens the value table and Check2 the graph.
    void showPanels()
    {
        clickCheckBox(*forms::qt::widget(b().Check3));
        clickCheckBox(*forms::qt::widget(b().Check2));
    }
};

std::vector<Scene> GoldenBoard::scenes()
{
    return {
        {"start", [](GoldenBoard&) {}},
        {"card-mixed", [](GoldenBoard& t) { t.setCard(MixedCard); }},
        {"card-tall", [](GoldenBoard& t) { t.setCard(TallCard); }},
        {"steps-3",
            [](GoldenBoard& t) {
                t.setCard(MixedCard);
                t.forwardByButton(3);
            }},
        {"steps-12-back-4",
            [](GoldenBoard& t) {
                t.setCard(MixedCard);
                // Twelve steps forward and four back leave the board at step 8, so the picture
                // also shows what stepping back has to paint out.
                t.forwardByButton(12);
                t.backByButton(4);
            }},
        {"steps-3-grid",
            [](GoldenBoard& t) {
                t.setCard(MixedCard);
                t.forwardByButton(3);
                clickCheckBox(*forms::qt::widget(t.b().Check1));
            }},
        {"panels-steps-20",
            [](GoldenBoard& t) {
                t.setCard(MixedCard);
                t.showPanels();
                t.forwardByButton(20);
            }},
        {"panels-tall-steps-9",
            [](GoldenBoard& t) {
                t.setCard(TallCard);
                // The steps come before the panels here, so the table and the graph must fill in
                // what happened while they were hidden. In the scene above, the panels are open
                // first and grow with each step.
                t.forwardByButton(9);
                t.showPanels();
            }},
        {"cover",
            [](GoldenBoard& t) {
                t.setCard(MixedCard);
                t.showPanels();
                t.forwardByButton(6);
                clickCheckBox(*forms::qt::widget(t.b().Check5));
            }},
        {"chi-bar-off",
            [](GoldenBoard& t) {
                t.setCard(MixedCard);
                t.forwardByButton(5);
                clickCheckBox(*forms::qt::widget(t.b().Check4));
            }},
        {"run-stopped-at-7",
            [](GoldenBoard& t) {
                t.setCard(TallCard);
                t.showPanels();
                t.b().Combo1->setText(u"10");
                // The stop button is pressed from inside the seventh wait, while the click on
                // jidou below is still being handled. The position can therefore be checked as
                // soon as that click returns.
                t.duringWait = [&t](int wait) {
                    if (wait == 7)
                        t.click(forms::qt::widget(t.b().tomeru));
                };
                t.click(forms::qt::widget(t.b().jidou));
                // The hook is dropped once the run is over, so that no later wait presses the stop
                // button again.
                t.duringWait = {};
                EXPECT_EQ(t.position(), 7) << "the run stops after the step it is pausing after";
            }},
    };
}

class Golden : public GoldenBoard, public testing::WithParamInterface<test_support::SceneAtZoom<Scene>> {};

TEST_P(Golden, ShowsItsPicture)
{
    const auto& s = GetParam();
    forms::Form& window = b().form();
    // The zoom is set before the scene is played, so that everything the scene paints is painted
    // at that scale; 200 % gives a factor of 2.0.
    forms::qt::widget(window).setZoom(s.percent / 100.0);
    QApplication::setActiveWindow(&forms::qt::widget(window));
    // Focus marks and carets depend on the window being active, so the test ends here rather than
    // compare a picture of an inactive window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&forms::qt::widget(window)));
    s.scene.play(*this);
    // Done after the scene, just before the picture is taken: a blinking caret would make the
    // result depend on the moment.
    test_support::steadyCarets();
    EXPECT_TRUE(test_support::matchesGolden(forms::qt::widget(window).picture(), s.pictureName()));
}

INSTANTIATE_TEST_SUITE_P(Scenes, Golden,
    testing::ValuesIn(test_support::atEveryZoom("funcboard", GoldenBoard::scenes())), test_support::SceneTestName());

} // namespace

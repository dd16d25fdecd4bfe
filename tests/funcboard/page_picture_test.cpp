// The board as the page composes it: the form's surface, its labels, and the picture
// boxes at their places with theirs, against the golden pictures at 100 % and 200 % outside the
// windowed controls, which the page shows as elements of its own.

#include "gestures.h"
#include "page_drawing.h"
#include "page_picture.h"
#include "qt_widgets.h"
#include "window_fixture.h"

#include <QTest>

#include <functional>

namespace {

const test_support::PageDrawing pageDrawing(text_glyphs::Funcboard);

const Card MixedCard{Square, Rect4, TriangleFirstSlice, TriangleFirstSlice + 1, TriangleFirstSlice + 2};
const Card TallCard{Rect6, Square, Empty, Rect4, Rect6};

class PagePicture;

struct Scene {
    const char* name;
    std::function<void(PagePicture&)> play;
};

class PagePicture : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        compositor = std::make_unique<web::FormCompositor>(b().Form1, text_glyphs::Funcboard);
        // The boxes in the order the window makes them; the cover raised above all.
        for (forms::PictureBox* box : {b().kokuban, b().hyo, b().gamen, b().Picture1})
            compositor->addBox(*box, b().Form1);
        compositor->setScale(1, 1);
    }

    std::vector<test_support::PlacedControl> controls()
    {
        std::vector<test_support::PlacedControl> all;
        for (forms::WindowedControl* c :
            std::initializer_list<forms::WindowedControl*>{b().Command1, b().Check1, b().end, b().jidou, b().tomeru,
                b().Combo1, b().susumu, b().modoru, b().Command2, b().Check3, b().Check2, b().Check5})
            all.push_back({&b().Form1, c});
        all.push_back({b().kokuban, b().Check4});
        all.push_back({b().kokuban, b().Text1});
        return all;
    }

    void showPanels()
    {
        test_support::clickCheckBox(*forms::qt::widget(b().Check3));
        test_support::clickCheckBox(*forms::qt::widget(b().Check2));
    }

    std::unique_ptr<web::FormCompositor> compositor;

public:
    static std::vector<Scene> scenes();
};

class Scenes : public PagePicture, public testing::WithParamInterface<test_support::SceneAtZoom<Scene>> {};

TEST_P(Scenes, MatchTheDesktopOutsideTheControls)
{
    const auto& s = GetParam();
    const double zoom = s.percent / 100.0;
    // The desktop's widgets set their surfaces' scale as they show: at the same zoom.
    forms::qt::widget(b().Form1).setZoom(zoom);
    compositor->setScale(zoom, 1);
    s.scene.play(*this);
    EXPECT_TRUE(test_support::matchesGoldenOutsideControls(*compositor, controls(), s.pictureName(), zoom));
}

// The scenes of the golden pictures, played through the window's handlers.
std::vector<Scene> PagePicture::scenes()
{
    return {
        {"start", [](PagePicture&) {}},
        {"card-mixed", [](PagePicture& t) { t.setCard(MixedCard); }},
        {"steps-3",
            [](PagePicture& t) {
                t.setCard(MixedCard);
                t.forward(3);
            }},
        {"steps-12-back-4",
            [](PagePicture& t) {
                t.setCard(MixedCard);
                t.forward(12);
                t.back(4);
            }},
        {"panels-steps-20",
            [](PagePicture& t) {
                t.setCard(MixedCard);
                t.showPanels();
                t.forward(20);
            }},
        {"cover",
            [](PagePicture& t) {
                t.setCard(MixedCard);
                t.showPanels();
                t.forward(6);
                test_support::clickCheckBox(*forms::qt::widget(t.b().Check5));
            }},
    };
}

INSTANTIATE_TEST_SUITE_P(Golden, Scenes,
    testing::ValuesIn(test_support::atEveryZoom("funcboard", PagePicture::scenes())), test_support::SceneTestName());

} // namespace

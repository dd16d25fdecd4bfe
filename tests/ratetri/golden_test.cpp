// The main states of the plane as the window shows them, at 100 % and 200 %, against the
// pictures kept under tests/golden/ratetri. Each scene is played as a person plays it:
// clicks on the check boxes, keys in the coefficient's box, and presses, moves and
// releases of the mouse on the window at the window pixels that show the plane points,
// so that the same gestures give the same state at either zoom.

#include "gestures.h"
#include "golden.h"
#include "qt_geometry.h"
#include "qt_widgets.h"
#include "window_fixture.h"

#include <QTest>

#include <functional>
#include <string>

using namespace ratetri;

namespace ratetri_test {
namespace {

using test_support::clickCheckBox;

class GoldenPlane;

struct Scene {
    const char* name;
    std::function<void(GoldenPlane&)> play;
};

class GoldenPlane : public PlaneTest {
public:
    static std::vector<Scene> scenes();

protected:
    int zoom = 1;

    // The window pixel that shows a plane point.
    QPoint at(double x, double y)
    {
        const QPointF logical = forms::toQPointF(plane().toPixels(x, y));
        return QPoint(int(std::floor(logical.x())), int(std::floor(logical.y()))) * zoom;
    }

    // A press at one plane point, the mouse moved in `moves` even steps to the other, and
    // a release there.
    void dragOnPlane(QPointF from, QPointF to, int moves)
    {
        QTest::mousePress(&forms::qt::widget(window.Form1), Qt::LeftButton, {}, at(from.x(), from.y()));
        for (int i = 1; i <= moves; ++i) {
            const QPointF p = from + (to - from) * i / moves;
            QTest::mouseMove(&forms::qt::widget(window.Form1), at(p.x(), p.y()));
        }
        QTest::mouseRelease(&forms::qt::widget(window.Form1), Qt::LeftButton, {}, at(to.x(), to.y()));
    }

    // A point of the triangle dragged along the curve from x `from` to x `to`.
    void dragPointAlongCurve(double from, double to)
    {
        const double a = window.coefficient();
        const int moves = 12;
        QTest::mousePress(&forms::qt::widget(window.Form1), Qt::LeftButton, {}, at(from, a * from * from));
        for (int i = 1; i <= moves; ++i) {
            const double x = from + (to - from) * i / moves;
            QTest::mouseMove(&forms::qt::widget(window.Form1), at(x, a * x * x));
        }
        QTest::mouseRelease(&forms::qt::widget(window.Form1), Qt::LeftButton, {}, at(to, a * to * to));
    }

    void typeCoefficient(const QString& text)
    {
        QTest::mouseDClick(forms::qt::widget(window.Text1), Qt::LeftButton);
        forms::qt::widget(window.Text1)->selectAll();
        QTest::keyClicks(forms::qt::widget(window.Text1), text);
        QTest::keyClick(forms::qt::widget(window.Text1), Qt::Key_Return);
    }

    // The window resized by the window system to a client of this many logical pixels.
    void resizeTo(QSize logical)
    {
        forms::qt::widget(window.Form1).resize(logical * zoom);
        forms::processPendingEvents();
    }
};

std::vector<Scene> GoldenPlane::scenes()
{
    return {
        {"start", [](GoldenPlane&) {}},
        {"parabola", [](GoldenPlane& t) { clickCheckBox(*forms::qt::widget(t.window.Check1)); }},
        {"triangle", [](GoldenPlane& t) { clickCheckBox(*forms::qt::widget(t.window.Check2)); }},
        {"secant",
            [](GoldenPlane& t) {
                clickCheckBox(*forms::qt::widget(t.window.Check2));
                clickCheckBox(*forms::qt::widget(t.window.Check3));
            }},
        {"drags-and-pans",
            [](GoldenPlane& t) {
                clickCheckBox(*forms::qt::widget(t.window.Check2));
                clickCheckBox(*forms::qt::widget(t.window.Check3));
                t.dragPointAlongCurve(2, -1.5);
                t.dragPointAlongCurve(4, 3);
                t.dragOnPlane({-6, -6}, {-4, -7}, 6);
                t.dragOnPlane({6, -3}, {5, -2.5}, 4);
                EXPECT_EQ(t.window.MouseState, 1) << "every drag ended";
            }},
        {"resized",
            [](GoldenPlane& t) {
                clickCheckBox(*forms::qt::widget(t.window.Check2));
                t.resizeTo({560, 640});
            }},
        {"negative-a",
            [](GoldenPlane& t) {
                clickCheckBox(*forms::qt::widget(t.window.Check2));
                clickCheckBox(*forms::qt::widget(t.window.Check3));
                t.typeCoefficient(QStringLiteral("-0.25"));
                EXPECT_EQ(t.window.coefficient(), -0.25);
            }},
    };
}

class Golden : public GoldenPlane, public testing::WithParamInterface<test_support::SceneAtZoom<Scene>> {};

TEST_P(Golden, ShowsItsPicture)
{
    const auto& s = GetParam();
    zoom = s.percent / 100;
    forms::Form& form = window.form();
    forms::qt::widget(form).setZoom(zoom);
    QApplication::setActiveWindow(&forms::qt::widget(form));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&forms::qt::widget(form)));
    s.scene.play(*this);
    test_support::steadyCarets();
    EXPECT_TRUE(test_support::matchesGolden(forms::qt::widget(form).picture(), s.pictureName()));
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Scenes, Golden, testing::ValuesIn(test_support::atEveryZoom("ratetri", GoldenPlane::scenes())),
    test_support::SceneTestName());

} // namespace
} // namespace ratetri_test

// The panels at a zoom, on a 1600 x 1200 screen: showing the table or the graph lowers the
// zoom to the largest step at which the whole window still fits the screen, also the zoom
// that projector mode comes back to; what fits keeps its zoom.

#include "qt_geometry.h"
#include "qt_widgets.h"
#include "window_fixture.h"

#include <QScreen>
#include <QTest>

namespace {

struct PanelFit {
    const char* name;
    double zoom;
    int table;
    int graph;
    double fitted;
    QSize window;
    friend void PrintTo(const PanelFit& c, std::ostream* out) { *out << c.name; }
};

class PanelsAtAZoom : public BoardTest, public testing::WithParamInterface<PanelFit> {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        ASSERT_EQ(area().size(), QSize(1600, 1200));
    }

    QRect area() const { return forms::qt::widget(board->form()).screen()->availableGeometry(); }

    void showPanels(const PanelFit& c)
    {
        board->Check3->setValue(c.table);
        board->Check2->setValue(c.graph);
    }

    void expectFitted(const PanelFit& c)
    {
        forms::Form& form = board->form();
        EXPECT_EQ(forms::qt::widget(form).zoom(), c.fitted);
        EXPECT_EQ(forms::qt::widget(form).size(), c.window)
            << forms::qt::widget(form).width() << " x " << forms::qt::widget(form).height();
        EXPECT_TRUE(area().contains(forms::qt::widget(form).frameGeometry()));
        // The client stays the one the boxes ticked give.
        EXPECT_EQ(forms::toQSize(form.surface().clientSize()), QSize(c.graph ? 1031 : 631, c.table ? 693 : 560));
    }
};

TEST_P(PanelsAtAZoom, ShowingThemLowersTheZoomToTheLargestStepThatFits)
{
    const PanelFit& c = GetParam();
    forms::qt::widget(board->form()).setZoom(c.zoom);
    ASSERT_EQ(forms::qt::widget(board->form()).zoom(), c.zoom);
    showPanels(c);
    expectFitted(c);
}

TEST_P(PanelsAtAZoom, ProjectorModeComesBackAtTheZoomThatFits)
{
    const PanelFit& c = GetParam();
    forms::Form& form = board->form();
    forms::qt::widget(form).setZoom(c.zoom);
    forms::qt::widget(form).setProjecting(true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return forms::qt::widget(form).size() == forms::qt::widget(form).screen()->geometry().size(); }, 2000));
    showPanels(c);
    forms::qt::widget(form).setProjecting(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return forms::qt::widget(form).size() == c.window; }, 2000));
    expectFitted(c);

    // Shown before, they come back from projector mode as they went in.
    forms::qt::widget(form).setProjecting(true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return forms::qt::widget(form).size() == forms::qt::widget(form).screen()->geometry().size(); }, 2000));
    forms::qt::widget(form).setProjecting(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return forms::qt::widget(form).size() == c.window; }, 2000));
    expectFitted(c);
}

// The window's client is 631 x 560 px, 1031 wide with the graph, 693 high with the table.
INSTANTIATE_TEST_SUITE_P(Steps, PanelsAtAZoom,
    testing::Values(PanelFit{"both_at_200", 2, 1, 1, 1.5, {1547, 1040}},
        PanelFit{"graph_at_200", 2, 0, 1, 1.5, {1547, 840}}, PanelFit{"table_at_200", 2, 1, 0, 1.5, {947, 1040}},
        PanelFit{"table_at_300", 3, 1, 0, 1.5, {947, 1040}}, PanelFit{"graph_at_175", 1.75, 0, 1, 1.5, {1547, 840}},
        PanelFit{"both_at_125_fit", 1.25, 1, 1, 1.25, {1289, 866}},
        PanelFit{"table_at_150_fits", 1.5, 1, 0, 1.5, {947, 1040}}, PanelFit{"none_at_200", 2, 0, 0, 2, {1262, 1120}}),
    [](const auto& info) { return std::string(info.param.name); });

// Hiding a panel again keeps the zoom it lowered; the keys take it up again as far as it fits.
TEST_F(BoardTest, HidingAPanelKeepsTheLoweredZoom)
{
    forms::Form& form = board->form();
    forms::qt::widget(form).setZoom(2);
    board->Check2->setValue(1);
    ASSERT_EQ(forms::qt::widget(form).zoom(), 1.5);
    board->Check2->setValue(0);
    EXPECT_EQ(forms::qt::widget(form).zoom(), 1.5);
    EXPECT_EQ(forms::qt::widget(form).size(), QSize(947, 840));
    forms::qt::widget(form).zoomIn();
    forms::qt::widget(form).zoomIn();
    EXPECT_EQ(forms::qt::widget(form).zoom(), 2);
    EXPECT_EQ(forms::qt::widget(form).size(), QSize(1262, 1120));
}

} // namespace

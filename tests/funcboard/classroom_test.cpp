// funcboard in the classroom: the presenter keys step the card wherever the focus is but
// in a text or combo box; the window keeps the size its boxes give it; projector mode
// shows the board centred at the size that fits, and clicks land where they did.

#include "help.h"
#include "helpwindow.h"
#include "qt_geometry.h"
#include "qt_paint.h"
#include "qt_widgets.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QWindow>

#include <functional>
#include <set>
#include <tuple>

using namespace funcboard;

namespace {

struct PresenterKey {
    const char* name;
    Qt::Key key;
    double pxAfter;
};

class PresenterKeys : public BoardTest, public testing::WithParamInterface<PresenterKey> {};

// P stands one step out (290), so that both directions can move it.
TEST_P(PresenterKeys, StepTheCardFromAButtonABoxOrTheBoard)
{
    board->susumu_Click();
    ASSERT_EQ(board->PX, 290);
    QApplication::setActiveWindow(&forms::qt::widget(board->form()));
    QWidget* focusPlaces[] = {forms::qt::widget(board->susumu), forms::qt::widget(board->Command2),
        forms::qt::widget(board->Check1), forms::qt::widget(board->kokuban)};
    for (QWidget* place : focusPlaces) {
        SCOPED_TRACE(place->metaObject()->className());
        board->Command2_Click();
        board->susumu_Click();
        place->setFocus();
        QTest::keyClick(place, GetParam().key);
        EXPECT_EQ(board->PX, GetParam().pxAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, PresenterKeys,
    testing::Values(PresenterKey{"page_down", Qt::Key_PageDown, 280}, PresenterKey{"right", Qt::Key_Right, 280},
        PresenterKey{"page_up", Qt::Key_PageUp, 300}, PresenterKey{"left", Qt::Key_Left, 300}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, PresenterKeysLeaveTheTextAndComboBoxesTheirKeys)
{
    QApplication::setActiveWindow(&forms::qt::widget(board->form()));
    board->Combo1->setFocus();
    QTest::keyClick(forms::qt::widget(board->Combo1), Qt::Key_PageDown);
    EXPECT_EQ(board->PX, 300);
    QTest::keyClick(forms::qt::widget(board->Combo1)->lineEdit(), Qt::Key_Right);
    EXPECT_EQ(board->PX, 300);
    board->Text1->setFocus();
    QTest::keyClick(forms::qt::widget(board->Text1), Qt::Key_PageDown);
    EXPECT_EQ(board->PX, 300);
    QTest::keyClick(forms::qt::widget(board->Text1), Qt::Key_Right);
    EXPECT_EQ(board->PX, 300);
}

TEST_F(BoardTest, PresenterKeysDoNothingWhileTheirButtonIsDisabled)
{
    QApplication::setActiveWindow(&forms::qt::widget(board->form()));
    board->jidou->setFocus();
    board->susumu->setEnabled(false);
    QTest::keyClick(forms::qt::widget(board->jidou), Qt::Key_PageDown);
    EXPECT_EQ(board->PX, 300);
    board->susumu->setEnabled(true);
    QTest::keyClick(forms::qt::widget(board->jidou), Qt::Key_PageDown);
    EXPECT_EQ(board->PX, 290);
    // A shifted or held key is no presenter key.
    QTest::keyClick(forms::qt::widget(board->jidou), Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(board->PX, 290);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BoardTest, TheWindowHasTheSizeOfItsBoxesOnlyAndNoMaximiseButton)
{
    forms::Form& form = board->form();
    EXPECT_FALSE(form.isResizable());
    EXPECT_FALSE(forms::qt::widget(form).windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(forms::qt::widget(form).minimumSize(), QSize(631, 560));
    EXPECT_EQ(forms::qt::widget(form).maximumSize(), QSize(631, 560));
    board->Check2->setValue(1);
    board->Check3->setValue(1);
    EXPECT_EQ(forms::qt::widget(form).minimumSize(), QSize(1031, 693));
    EXPECT_EQ(forms::qt::widget(form).maximumSize(), QSize(1031, 693));
    forms::qt::widget(form).setZoom(1.5);
    EXPECT_EQ(forms::qt::widget(form).maximumSize(), QSize(1547, 1040));
    EXPECT_EQ(forms::qt::widget(form).size(), QSize(1547, 1040));
}

// A size the program did not ask for, given to the window from outside (another client,
// the window manager's late answer to an earlier zoom's size): the client and the zoom
// stay, the window asks for its own size again, and the zoom keys grow and shrink it
// from the layout's size, not from the size it was given.
struct OutsideSize {
    const char* name;
    double zoom;
    QSize given;
    friend void PrintTo(const OutsideSize& c, std::ostream* out) { *out << c.name; }
};

class SizeGivenFromOutside : public BoardTest, public testing::WithParamInterface<OutsideSize> {};

TEST_P(SizeGivenFromOutside, ChangesNeitherTheClientNorTheZoom)
{
    const OutsideSize& c = GetParam();
    forms::Form& form = board->form();
    forms::qt::widget(form).setZoom(c.zoom);
    const QSize start(631, 560);
    const QSize zoomed = (QSizeF(start) * c.zoom).toSize();
    ASSERT_EQ(forms::qt::widget(form).size(), zoomed);

    forms::qt::widget(form).windowHandle()->resize(c.given);
    ASSERT_TRUE(QTest::qWaitFor([&] { return forms::qt::widget(form).size() == c.given; }, 2000));
    EXPECT_EQ(forms::toQSize(form.surface().clientSize()), start);
    EXPECT_EQ(forms::qt::widget(form).zoom(), c.zoom);
    // Nothing parked past the client's edge shows meanwhile.
    EXPECT_EQ(forms::qt::widget(form).contentRect(), QRect(QPoint(0, 0), zoomed) & forms::qt::widget(form).rect());
    const QWidget& graph = forms::qt::widget(*board->gamen);
    const QRegion graphShown = graph.mask().isEmpty() ? QRegion(graph.rect()) : graph.mask() & graph.rect();
    EXPECT_TRUE((graphShown.translated(graph.pos()) & forms::qt::widget(form).rect()).isEmpty())
        << "the hidden graph shows";
    EXPECT_TRUE(QTest::qWaitFor([&] { return forms::qt::widget(form).size() == zoomed; }, 2000))
        << forms::qt::widget(form).width() << " x " << forms::qt::widget(form).height();
    EXPECT_EQ(forms::toQSize(form.surface().clientSize()), start);

    forms::qt::widget(form).setZoom(1.25);
    EXPECT_EQ(forms::qt::widget(form).size(), QSize(789, 700));
    forms::qt::widget(form).setZoom(1);
    EXPECT_EQ(forms::qt::widget(form).size(), start);
    EXPECT_EQ(forms::toQSize(form.surface().clientSize()), start);
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizeGivenFromOutside,
    testing::Values(OutsideSize{"smaller", 1, {200, 150}}, OutsideSize{"larger", 1, {900, 800}},
        OutsideSize{"of_a_larger_zoom", 1.25, {1104, 980}}, OutsideSize{"of_a_smaller_zoom", 1.25, {631, 560}}),
    [](const auto& info) { return std::string(info.param.name); });

// Projector mode with the panels shown and hidden: the client the boxes give the window,
// which the content then fills as far as the screen lets it.
struct PanelCase {
    const char* name;
    int table;
    int graph;
    QSize client;
};

class ProjectedPanels : public BoardTest, public testing::WithParamInterface<PanelCase> {};

TEST_P(ProjectedPanels, AreFittedAnewAndNothingHiddenShowsBesideThem)
{
    const PanelCase& c = GetParam();
    forms::Form& form = board->form();
    forms::qt::widget(form).setProjecting(true);
    const QSize screen = forms::qt::widget(form).screen()->geometry().size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return forms::qt::widget(form).size() == screen; }, 2000));
    board->Check3->setValue(c.table);
    board->Check2->setValue(c.graph);

    EXPECT_EQ(forms::qt::widget(form).size(), screen);
    EXPECT_EQ(forms::toQSize(form.surface().clientSize()), c.client);
    const QRect content = forms::qt::widget(form).contentRect();
    EXPECT_EQ(content.size(), (QSizeF(c.client) * forms::qt::widget(form).zoom()).toSize());
    EXPECT_TRUE(content.width() == screen.width() || content.height() == screen.height())
        << content.width() << " x " << content.height();
    EXPECT_LE(std::abs(content.center().x() - screen.width() / 2), 1);
    EXPECT_LE(std::abs(content.center().y() - screen.height() / 2), 1);

    // The margin is the form's green, whatever panel is parked past the client's edge.
    const QImage shown = forms::qt::widget(form).grab().toImage();
    const QRegion margin = QRegion(QRect(QPoint(0, 0), screen)) - content.adjusted(-1, -1, 1, 1);
    int others = 0;
    for (const QRect& part : margin)
        for (int y = part.top(); y <= part.bottom(); y += 3)
            for (int x = part.left(); x <= part.right(); x += 3)
                others += QColor(shown.pixel(x, y)) != forms::toQColor(formGreen());
    EXPECT_EQ(others, 0);

    // Leaving shows the window at 100 % with the panels chosen meanwhile.
    forms::qt::widget(form).setProjecting(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return forms::qt::widget(form).size() == c.client; }, 2000))
        << forms::qt::widget(form).width() << " x " << forms::qt::widget(form).height();
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Panels, ProjectedPanels,
    testing::Values(PanelCase{"none", 0, 0, {631, 560}}, PanelCase{"table", 1, 0, {631, 693}},
        PanelCase{"graph", 0, 1, {1031, 560}}, PanelCase{"both", 1, 1, {1031, 693}}),
    [](const auto& info) { return std::string(info.param.name); });

// Tab and Shift+Tab go round the controls in sight only: a control of a panel beyond the
// window's edge or under the cover would take the focus where no one sees it, and Space
// would then work it blindly. One cut by the window's edge still takes it.
struct TabCase {
    const char* name;
    std::function<void(BoardProbe&)> arrange;
    // Whether 封筒をかくす and the box beside χ are in the tab order.
    bool check5;
    bool check4;
    friend void PrintTo(const TabCase& c, std::ostream* out) { *out << c.name; }
};

class TabOrder : public BoardTest, public testing::WithParamInterface<std::tuple<TabCase, bool>> {};

TEST_P(TabOrder, ReachesOnlyControlsInSight)
{
    const auto& [c, forward] = GetParam();
    forms::Form& form = board->form();
    QApplication::setActiveWindow(&forms::qt::widget(form));
    c.arrange(*board);
    QApplication::processEvents();
    // Some of it shows: within the content, and not under the cover.
    const auto inSight = [&](QWidget* w) {
        QRegion shown = QRect(w->mapTo(&forms::qt::widget(form), QPoint(0, 0)), w->size())
            & forms::qt::widget(form).contentRect();
        if (forms::qt::widget(board->Picture1)->isVisible())
            shown -= forms::qt::widget(board->Picture1)->geometry();
        return !shown.isEmpty();
    };
    board->Command1->setFocus();
    std::set<QWidget*> reached;
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
            forward ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(inSight(focus)) << "Tab " << i + 1 << " went to " << focus->metaObject()->className() << " at "
                                    << focus->mapTo(&forms::qt::widget(form), QPoint(0, 0)).x() << ", "
                                    << focus->mapTo(&forms::qt::widget(form), QPoint(0, 0)).y();
        reached.insert(focus);
    }
    EXPECT_EQ(reached.count(forms::qt::widget(board->Check5)), c.check5 ? 1U : 0U);
    EXPECT_EQ(reached.count(forms::qt::widget(board->Check4)), c.check4 ? 1U : 0U);
    // The order still goes round the buttons and boxes of the window.
    for (QWidget* w : std::initializer_list<QWidget*>{forms::qt::widget(board->Command1), forms::qt::widget(board->end),
             forms::qt::widget(board->jidou), forms::qt::widget(board->Combo1), forms::qt::widget(board->susumu),
             forms::qt::widget(board->modoru), forms::qt::widget(board->Command2), forms::qt::widget(board->Check1),
             forms::qt::widget(board->Check2), forms::qt::widget(board->Check3)})
        EXPECT_EQ(reached.count(w), 1U) << w->metaObject()->className();
}

const TabCase TabCases[] = {
    {"at_start", [](BoardProbe&) {}, false, true},
    {"graph_shown", [](BoardProbe& b) { b.Check2->setValue(1); }, true, true},
    {"graph_shown_and_hidden",
        [](BoardProbe& b) {
            b.Check2->setValue(1);
            b.Check2->setValue(0);
        },
        false, true},
    {"table_shown_and_hidden",
        [](BoardProbe& b) {
            b.Check3->setValue(1);
            b.Check3->setValue(0);
        },
        false, true},
    {"board_covered",
        [](BoardProbe& b) {
            b.Check2->setValue(1);
            b.Check5->setValue(1);
        },
        true, false},
    {"zoomed", [](BoardProbe& b) { forms::qt::widget(b.form()).setZoom(1.5); }, false, true},
    {"projecting",
        [](BoardProbe& b) {
            forms::qt::widget(b.form()).setProjecting(true);
            const QSize screen = forms::qt::widget(b.form()).screen()->geometry().size();
            EXPECT_TRUE(QTest::qWaitFor([&] { return forms::qt::widget(b.form()).size() == screen; }, 2000));
        },
        false, true},
};

INSTANTIATE_TEST_SUITE_P(
    States, TabOrder, testing::Combine(testing::ValuesIn(TabCases), testing::Bool()), [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_tab" : "_backtab");
    });

// The help page explains every button and check box of the window under its caption, and
// names the presenter keys with the keys every window has.
TEST_F(BoardTest, TheHelpExplainsEveryButtonAndThePresenterKeys)
{
    QTextDocument page;
    page.setHtml(classroom::helpHtml(funcboardHelp()));
    const QString text = page.toPlainText().remove(QRegularExpression(QStringLiteral("\\s")));
    int captions = 0;
    for (const QAbstractButton* button : forms::qt::widget(board->form()).findChildren<QAbstractButton*>()) {
        const QString caption = button->text().remove(QRegularExpression(QStringLiteral("\\s")));
        // A box too small for its caption shows none (the one beside χ).
        if (caption.isEmpty() || button->fontMetrics().horizontalAdvance(button->text()) > button->width())
            continue;
        ++captions;
        EXPECT_TRUE(text.contains(caption)) << caption.toStdString();
    }
    EXPECT_GT(captions, 8);
    for (const char* key : {"PageDown", "PageUp", "→", "←", "F11", "Esc", "Ctrl＋C", "Ctrl＋＋", "Ctrl＋0", "F1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(key))) << key;
}

} // namespace

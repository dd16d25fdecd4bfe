// The window's layout, its sizes with and without the panels, and quitting.

#include "qt_geometry.h"
#include "qt_text.h"
#include "window_fixture.h"

#include "focus_mark.h"
#include "pixels.h"
#include "qt_paint.h"
#include "qt_widgets.h"

#include <QPainter>
#include <QTest>

#include <cstdlib>

using namespace funcboard;

namespace {

// Drives the board's window through the BoardTest fixture and checks the result from outside:
// widget places, captions, window sizes and the colours in snapshots. A test sets a check box or
// sends a mouse click, then reads the Qt widgets, the forms controls or a picture. Two coordinate
// systems recur: window pixels, and pixels inside kokuban, whose top-left corner is at 16, 64, so
// a board point x, y is looked up in a window snapshot at 16 + x, 64 + y. Layout measures in twips
// become pixels when divided by 15.
struct Placement {
    const char* name;
    // A finder instead of a widget pointer lets the table exist before any board does. The lambdas
    // capture nothing, which is what allows them to convert to this plain function pointer.
    QWidget* (*widget)(BoardProbe&);
    QRect pixels; // left, top, width, height inside the parent, from the layout's twips
};

// Rows need a QWidget; labels and lines are checked through pixelRect, pixelStart and pixelEnd
// instead. The last two rows count from kokuban's corner, so Check4 at 240, 368 stands in the
// window at 256, 432.
const Placement windowedControls[] = {
    {"Command1", [](BoardProbe& b) -> QWidget* { return forms::qt::widget(b.Command1); }, {216, 16, 81, 33}},
    {"Check1", [](BoardProbe& b) -> QWidget* { return forms::qt::widget(b.Check1); }, {376, 24, 81, 26}},
    {"end", [](BoardProbe& b) -> QWidget* { return forms::qt::widget(b.end); }, {536, 16, 81, 33}},
    {"kokuban", [](BoardProbe& b) -> QWidget* { return forms::qt::widget(b.kokuban); }, {16, 64, 601, 409}},
    {"jidou", [](BoardProbe& b) -> QWidget* { return forms::qt::widget(b.jidou); }, {16, 488, 113, 49}},
    {"tomeru", [](BoardProbe& b) -> QWidget* { return forms::qt::widget(b.tomeru); }, {144, 504, 65, 33}},
    {"Combo1", [](BoardProbe& b) -> QWidget* { return forms::qt::widget(b.Combo1); }, {224, 512, 49, 21}},
    {"susumu", [](BoardProbe& b) -> QWidget* { return forms::qt::widget(b.susumu); }, {304, 488, 65, 49}},
    {"modoru", [](BoardProbe& b) -> QWidget* { return forms::qt::widget(b.modoru); }, {376, 488, 65, 49}},
    {"Command2", [](BoardProbe& b) -> QWidget* { return forms::qt::widget(b.Command2); }, {448, 504, 57, 33}},
    {"Check3", [](BoardProbe& b) -> QWidget* { return forms::qt::widget(b.Check3); }, {520, 480, 49, 26}},
    {"Check2", [](BoardProbe& b) -> QWidget* { return forms::qt::widget(b.Check2); }, {520, 512, 89, 26}},
    {"Check5", [](BoardProbe& b) -> QWidget* { return forms::qt::widget(b.Check5); }, {648, 544, 161, 33}},
    {"Picture1", [](BoardProbe& b) -> QWidget* { return forms::qt::widget(b.Picture1); }, {8, 208, 617, 257}},
    {"hyo", [](BoardProbe& b) -> QWidget* { return forms::qt::widget(b.hyo); }, {8, 560, 609, 113}},
    {"gamen", [](BoardProbe& b) -> QWidget* { return forms::qt::widget(b.gamen); }, {632, 16, 393, 513}},
    {"Check4 in kokuban", [](BoardProbe& b) -> QWidget* { return forms::qt::widget(b.Check4); }, {240, 368, 17, 17}},
    {"Text1 in kokuban", [](BoardProbe& b) -> QWidget* { return forms::qt::widget(b.Text1); }, {264, 360, 65, 33}},
};

} // namespace

TEST_F(BoardTest, WindowHasItsCaptionSizeAndControlsAtTheirPlaces)
{
    EXPECT_EQ(b().Form1.Caption(), u"４.関数  (by Tovaki)");
    // 9700 x 8800 twips less the frame allowance, in pixels.
    EXPECT_EQ(forms::qt::widget(b().Form1).size(), QSize(631, 560));
    // The tolerance of 7.5 twips is half a pixel, so a size kept in whole pixels passes: 9700
    // twips are 646.67 px, and 647 px read back as 9705.
    EXPECT_NEAR(b().Form1.Width(), 9700, 7.5);
    EXPECT_NEAR(b().Form1.Height(), 8800, 7.5);
    for (const auto& control : windowedControls) {
        SCOPED_TRACE(control.name);
        // geometry() is relative to the parent widget, so a control moved to another parent fails
        // here even if it looks unmoved on the screen.
        EXPECT_EQ(control.widget(b())->geometry(), control.pixels);
    }
}

TEST_F(BoardTest, ControlsCarryTheirCaptionsAndTexts)
{
    EXPECT_EQ(b().Label6->Caption(), u"関数の利用");
    EXPECT_EQ(b().Command1->Caption(), u"初期画面");
    EXPECT_EQ(b().Check1->Caption(), u"方眼");
    EXPECT_EQ(b().end->Caption(), u"終了");
    EXPECT_EQ(b().jidou->Caption(), u"自    動");
    EXPECT_EQ(b().tomeru->Caption(), u"ストップ");
    EXPECT_EQ(b().Label3->Caption(), u"速度");
    EXPECT_EQ(b().susumu->Caption(), u"出す");
    EXPECT_EQ(b().modoru->Caption(), u"戻す");
    EXPECT_EQ(b().Command2->Caption(), u"最初に");
    EXPECT_EQ(b().Check3->Caption(), u"表");
    EXPECT_EQ(b().Check2->Caption(), u"グラフ");
    EXPECT_EQ(b().Check5->Caption(), u"封筒をかくす");
    EXPECT_EQ(b().Label8->Caption(), u"Selvan 学習ソフト");
    EXPECT_EQ(b().Label1->Caption(), u"点Ｐが動いた距離χ");
    EXPECT_EQ(b().Label2->Caption(), u"cm");
    EXPECT_EQ(b().Label5->Caption(), u"χ");
    EXPECT_EQ(b().Label7->Caption(), u"ｙ");
    EXPECT_EQ(b().Combo1->Text(), u"50");
    // The comparison is exact, including the leading space of " 0". The start text "50" is the
    // entry at index 3.
    const QStringList items = {" 0", "10", "20", "50", "100", "200"};
    // A wrong count ends the test here, so the loop below does not ask for entries that are not
    // there.
    ASSERT_EQ(forms::qt::widget(b().Combo1)->count(), items.size());
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(forms::qt::widget(b().Combo1)->itemText(i), items[i]);
    // Some corner letters and digits are full-width characters, so the strings go through
    // fromUtf8; the plain ASCII sizes further down can use fromLatin1.
    const char* corners[] = {"A", "B", "C", "Ｄ", "１０cm", "６cm", "χcm"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(forms::toQString(b().Label4(i).Caption()), QString::fromUtf8(corners[i]));
    // The loop above stops at index 6, so P's label at index 8 needs its own check.
    EXPECT_EQ(b().Label4(8).Caption(), u"Ｐ");
    const char* sizes[] = {"2cm", "2cm", "2cm", "4cm", "2cm", "6cm", "6cm", "6cm"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(forms::toQString(b().Label9(i).Caption()), QString::fromLatin1(sizes[i]));
}

TEST_F(BoardTest, WindowShowsTheLayoutColours)
{
    const QImage shown = forms::qt::widget(b().Form1).snapshot();
    struct Probe {
        const char* what;
        QPoint at;
        forms::Colour colour;
    };
    // The first two points are window pixels; the others are written as kokuban's corner plus a
    // board point. The red underline, for example, is read at board point 100, 392, which lies on
    // Line4, running from 24, 392 to 232, 392.
    const Probe probes[] = {
        {"window background", {5, 5}, formGreen()},
        {"title background", {18, 20}, forms::RGB(0, 0, 255)},
        {"board", {16 + 10, 64 + 250}, boardGreen()},
        {"palette tray", {16 + 100, 64 + 30}, forms::RGB(0, 64, 0)},
        {"square outline on the tray", {16 + 320, 64 + 85}, forms::RGB(255, 255, 0)},
        {"envelope side AB", {16 + 300, 64 + 240}, forms::RGB(255, 255, 255)},
        {"base line left of B", {16 + 100, 64 + 300}, forms::RGB(255, 255, 255)},
        {"red dot at B", {16 + 301, 64 + 300}, forms::RGB(255, 0, 0)},
        {"underline of the read-out caption", {16 + 100, 64 + 392}, forms::RGB(255, 0, 0)},
    };
    for (const auto& probe : probes) {
        SCOPED_TRACE(probe.what);
        EXPECT_EQ(shownAt(shown, probe.at.x(), probe.at.y()), probe.colour);
    }
    EXPECT_EQ(b().kokuban->surface().ForeColor(), forms::RGB(255, 255, 255));
    EXPECT_EQ(b().kokuban->surface().DrawWidth(), 2);
    EXPECT_TRUE(b().kokuban->surface().AutoRedraw());
    EXPECT_TRUE(b().gamen->surface().AutoRedraw());
    EXPECT_FALSE(b().hyo->surface().AutoRedraw());
}

// The buttons show the layout's colours flat, enabled or not (ストップ is disabled at
// the start), at 100 % and zoomed: most of each face is exactly its colour.
TEST_F(BoardTest, ButtonsShowTheLayoutColoursFlat)
{
    // Naming an inherited member through BoardProbe still gives a pointer to a member of Board,
    // hence the type of the pair. It is applied to the BoardProbe with .* below.
    const std::pair<forms::CommandButton * Board::*, QColor> faces[] = {
        {&BoardProbe::Command1, QColor(255, 255, 192)},
        {&BoardProbe::end, QColor(192, 192, 255)},
        {&BoardProbe::jidou, QColor(0, 255, 0)},
        {&BoardProbe::tomeru, QColor(128, 255, 128)},
        {&BoardProbe::susumu, QColor(255, 255, 0)},
        {&BoardProbe::modoru, QColor(0, 255, 255)},
        {&BoardProbe::Command2, QColor(255, 192, 128)},
    };
    for (const qreal zoom : {1.0, 2.0}) {
        // The zoom is set on the whole window before a button is grabbed, so the second round
        // checks the faces as laid out at 200 %.
        forms::qt::widget(b().form()).setZoom(zoom);
        for (const auto& [member, colour] : faces) {
            forms::CommandButton* button = b().*member;
            SCOPED_TRACE(
                testing::Message() << forms::toQString(button->Caption()).toStdString() << " at zoom " << zoom);
            const QImage face = forms::qt::widget(button)->grab().toImage();
            const int shown = test_support::countColour(face, colour.rgb());
            // The remaining four tenths leave room for the caption and the border. The
            // multiplication comes before the integer division: a face of 81 x 33 has 2673 pixels
            // and needs 1603 of them, whereas 6 / 10 worked out first would be 0 and let any face
            // pass.
            EXPECT_GE(shown, face.width() * face.height() * 6 / 10);
            // The share alone does not say where the colour lies, so one point high on the face
            // must match too: 40, 6 on a face of 81 x 33.
            EXPECT_EQ(face.pixelColor(face.width() / 2, face.height() / 5), colour);
        }
    }
}

TEST_F(BoardTest, PanelsLieOutsideAtTheStartSize)
{
    // The margins are tight. The client area covers x 0 to 630 and y 0 to 559, while hyo begins at
    // y 560 and gamen at x 632, so a window two pixels wider or one pixel taller would let a panel
    // show.
    const QRect client = forms::qt::widget(b().Form1).rect();
    EXPECT_FALSE(client.intersects(forms::qt::widget(b().hyo)->geometry()));
    EXPECT_FALSE(client.intersects(forms::qt::widget(b().gamen)->geometry()));
    // Label8 is not a widget, so its place comes from pixelRect and is rounded to whole pixels for
    // the comparison.
    EXPECT_FALSE(client.intersects(forms::toQRectF(b().Label8->pixelRect()).toRect()));
}

TEST_F(BoardTest, TableAndGraphBoxesGrowAndShrinkTheWindow)
{
    // The table box adds height alone: 560 grows to 693, and hyo ends at 560 + 113 = 673.
    b().Check3->setValue(1);
    EXPECT_EQ(forms::qt::widget(b().Form1).size(), QSize(631, 693));
    EXPECT_TRUE(forms::qt::widget(b().Form1).rect().contains(forms::qt::widget(b().hyo)->geometry()));

    // The graph box adds width alone: 631 grows to 1031, and gamen ends at 632 + 393 = 1025. The
    // height gained from the table has to stay.
    b().Check2->setValue(1);
    EXPECT_EQ(forms::qt::widget(b().Form1).size(), QSize(1031, 693));
    EXPECT_TRUE(forms::qt::widget(b().Form1).rect().contains(forms::qt::widget(b().gamen)->geometry()));
    // Check5 ends at 544 + 33 = 577, so it fits completely here because the table still holds the
    // height at 693.
    EXPECT_TRUE(forms::qt::widget(b().Form1).rect().contains(forms::qt::widget(b().Check5)->geometry()));
    EXPECT_TRUE(forms::qt::widget(b().Form1).rect().contains(forms::toQRectF(b().Label8->pixelRect()).toRect()));

    // The boxes are cleared in the order they were set, not in reverse, which passes through the
    // size with the graph alone and shows that width and height are given back independently.
    b().Check3->setValue(0);
    EXPECT_EQ(forms::qt::widget(b().Form1).size(), QSize(1031, 560));
    b().Check2->setValue(0);
    EXPECT_EQ(forms::qt::widget(b().Form1).size(), QSize(631, 560));
}

// With the frame allowance of the forms layer, the bottom edge of the client area cuts the
// cover box when only the graph is shown; its visible part must still toggle it.
TEST_F(BoardTest, CoverBoxIsUsableWhenOnlyTheGraphIsShown)
{
    b().Check2->setValue(1);
    const QRect visible = forms::qt::widget(b().Form1).rect().intersected(forms::qt::widget(b().Check5)->geometry());
    ASSERT_FALSE(visible.isEmpty());
    // This is met exactly: the box starts at y 544 and the client area ends at 560, which leaves
    // 16 rows.
    EXPECT_GE(visible.height(), 16);

    // mouseClick takes a point in the box's own pixels. The cut is at the bottom, so the visible
    // part starts at the box's own top, and half of its height, 8, is a row the user can reach.
    // The middle of the full box, row 16, would already be outside the window.
    const QPoint inside(40, visible.height() / 2);
    QTest::mouseClick(forms::qt::widget(b().Check5), Qt::LeftButton, {}, inside);
    EXPECT_EQ(b().Check5->Value(), 1);
    EXPECT_TRUE(b().Picture1->Visible());
}

TEST_F(BoardTest, CoverLiesAboveTheBoardAndHidesTheLowerPart)
{
    b().Check5->setValue(1);
    ASSERT_TRUE(b().Picture1->Visible());
    // The snapshot is taken of the whole window, not of kokuban alone, because Picture1 lies over
    // the board as a separate widget and the stacking shows only in the window's picture.
    const QImage shown = forms::qt::widget(b().Form1).snapshot();
    // The envelope, P's dot and the read-out are covered...
    EXPECT_EQ(shownAt(shown, 16 + 300, 64 + 240), formGreen());
    // The same point is red in WindowShowsTheLayoutColours, so the green here comes from the
    // cover.
    EXPECT_EQ(shownAt(shown, 16 + 301, 64 + 300), formGreen());
    EXPECT_EQ(shownAt(shown, 16 + 296, 64 + 376), formGreen());
    // ...the palette strip and the foot of the board stay in view.
    EXPECT_EQ(shownAt(shown, 16 + 320, 64 + 85), forms::RGB(255, 255, 0));
    // Picture1 spans window rows 208 to 464, which are board rows 144 to 400. Row 143 is the last
    // one above it, and row 405 lies a little below it.
    EXPECT_EQ(shownAt(shown, 16 + 10, 64 + 143), boardGreen());
    EXPECT_EQ(shownAt(shown, 16 + 10, 64 + 405), boardGreen());

    b().Check5->setValue(0);
    EXPECT_FALSE(b().Picture1->Visible());
}

TEST_F(BoardTest, EndButtonAndClosingTheWindowEndTheProgram)
{
    QTest::mouseClick(forms::qt::widget(b().end), Qt::LeftButton);
    // Ending is recorded in endStatuses and the test runs on, so the window is still there to be
    // closed in the second half.
    EXPECT_EQ(endStatuses, std::vector<int>{0});

    forms::qt::widget(b().Form1).close();
    // The list keeps the click's entry and closing adds a second one. The extra parentheses are
    // needed because the preprocessor would split the macro's arguments at the comma between the
    // braces.
    EXPECT_EQ(endStatuses, (std::vector<int>{0, 0}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(BoardTest, ControlsInsideTheBoardStandAtTheirPlaces)
{
    // The size captions' designed places in twips, read back in board pixels.
    const double captionTwips[8][2] = {
        {4680, 1680}, {4529, 1440}, {5400, 1680}, {5293, 1080}, {6120, 1680}, {6057, 720}, {7680, 1680}, {8592, 840}};
    // Half a pixel of tolerance admits places rounded to whole pixels: 4529 twips are 301.93 px,
    // so 302 passes.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(testing::Message() << "Label9(" << i << ")");
        EXPECT_NEAR(b().Label9(i).Left(), captionTwips[i][0] / 15, 0.5);
        EXPECT_NEAR(b().Label9(i).Top(), captionTwips[i][1] / 15, 0.5);
    }
    EXPECT_EQ(forms::toQRectF(b().Label1->pixelRect()), QRectF(24, 360, 206, 24));
    EXPECT_EQ(forms::toQRectF(b().Label2->pixelRect()), QRectF(336, 368, 28, 21));
    EXPECT_EQ(forms::toQPointF(b().Line4->pixelStart()), QPointF(24, 392));
    EXPECT_EQ(forms::toQPointF(b().Line4->pixelEnd()), QPointF(232, 392));
    EXPECT_EQ(forms::toQPointF(b().Line1->pixelStart()), QPointF(0, 64));
    EXPECT_EQ(forms::toQPointF(b().Line1->pixelEnd()), QPointF(600, 64));
    // A stroke 150 px wide centred on y 64 makes this line a broad band that reaches down to about
    // y 139, not a thin rule.
    EXPECT_EQ(b().Line1->BorderWidth(), 150);
    EXPECT_EQ(b().Line5(4).BorderWidth(), 5);
    EXPECT_EQ(b().Line5(0).BorderWidth(), 3);
    EXPECT_EQ(b().Line6(0).BorderWidth(), 2);
    EXPECT_EQ(forms::toQRectF(b().Label5->pixelRect()), QRectF(0, 16, 33, 33));
    EXPECT_EQ(forms::toQRectF(b().Label7->pixelRect()), QRectF(8, 64, 17, 33));
    // Line3 is measured in hyo's pixels: 120, 840 to 9000, 840 twips give 8, 56 to 600, 56, the
    // same ends that TableRulesStandAtTheirPlaces looks for in the picture.
    EXPECT_EQ(forms::toQPointF(b().Line3->pixelStart()), QPointF(8, 56));
    EXPECT_EQ(forms::toQPointF(b().Line3->pixelEnd()), QPointF(600, 56));
    EXPECT_TRUE(forms::qt::widget(b().Text1)->isReadOnly());
}

// The table's two rules, 3 px wide in the default black, as the panel shows them: each
// covers its row or column of pixels and the one either side, from end to end, and
// nothing beyond.
TEST_F(BoardTest, TableRulesStandAtTheirPlaces)
{
    struct Rule {
        const char* name;
        QPoint from; // hyo pixels: twips / 15
        QPoint to;
    };
    const Rule rules[] = {{"Line2, after the headings", {480 / 15, 120 / 15}, {480 / 15, 1560 / 15}},
        {"Line3, between the rows", {120 / 15, 840 / 15}, {9000 / 15, 840 / 15}}};
    b().Check3->setValue(1);
    const QImage shown = forms::qt::widget(b().hyo)->snapshot();
    const forms::Colour black = forms::QBColor(0);
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.name);
        // Equal x at both ends means a vertical rule; otherwise it is taken as horizontal, so a
        // slanting line would not fit this check.
        const bool vertical = rule.from.x() == rule.to.x();
        // Along the rule, and across it at offset `across`.
        const auto at = [&](int along, int across) {
            // The lambda swaps the axes, so the loops below serve both rules: along is y for Line2
            // and x for Line3.
            return vertical ? shownAt(shown, rule.from.x() + across, along)
                            : shownAt(shown, along, rule.from.y() + across);
        };
        const int first = vertical ? rule.from.y() : rule.from.x();
        const int last = vertical ? rule.to.y() : rule.to.x();
        for (int along = first; along <= last; ++along) {
            // ASSERT ends the test at the first wrong pixel, so a displaced rule gives one message
            // and not hundreds.
            for (int across = -1; across <= 1; ++across)
                ASSERT_EQ(at(along, across), black) << "at " << along << ", " << across;
        }
        // Clear of the other rule, the pixels beside it show the panel.
        const int crossing = vertical ? 840 / 15 : 480 / 15;
        // The rules cross at x 32, y 56. Line2 is therefore not checked at y 53 to 59, nor Line3
        // at x 29 to 35, where the other rule's own black pixels lie beside it.
        for (int along = first + 2; along <= last - 2; ++along) {
            if (std::abs(along - crossing) <= 3)
                continue;
            for (const int across : {-2, 2})
                ASSERT_NE(at(along, across), black) << "at " << along << ", " << across;
        }
        for (int across = -2; across <= 2; ++across) {
            // The pixels one and two steps past an end are left unchecked, which leaves room for
            // the stroke's end cap. Line2 runs from y 8 to 104, so it is checked at y 5 and 107.
            EXPECT_NE(at(first - 3, across), black) << "before the start, " << across;
            EXPECT_NE(at(last + 3, across), black) << "past the end, " << across;
        }
    }
}

// The speed box's caption 速度 shows, in the board's green, exactly where its box
// (3360, 7320 twips: 224, 488 px) puts it: the ink round it is the caption's own ink
// written with its font at the top-left of that box.
TEST_F(BoardTest, SpeedCaptionStandsAtItsPlace)
{
    const QPoint place(3360 / 15, 7320 / 15);
    const QSize size(570 / 15, 285 / 15);
    // This reference picture is exactly the caption's box, 38 x 19 px, on white, so a green pixel
    // in it can only be ink.
    QImage caption(size, QImage::Format_RGB32);
    caption.fill(Qt::white);
    {
        // The inner block ends the painter before the picture is read.
        QPainter painter(&caption);
        // Without smoothing the ink is the exact green and no blend, which the comparison by
        // equality below depends on.
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(forms::toQFont(b().Label3->font()));
        painter.setPen(forms::toQColor(boardGreen()));
        painter.drawText(QRect(QPoint(0, 0), size),
            Qt::AlignTop | Qt::AlignLeft | Qt::TextSingleLine | Qt::TextDontClip, QStringLiteral("速度"));
    }
    const QImage shown = forms::qt::widget(b().Form1).snapshot();
    // The margin stays clear of the neighbours: the board ends at y 472 and the area starts at
    // 478, and its last row is 488 + 19 + 4 = 511, just above Combo1 at 512. A larger margin below
    // would take in the combo box.
    const QRect around(place - QPoint(10, 10), place + QPoint(size.width() + 10, size.height() + 4));
    int ink = 0;
    for (int y = around.top(); y <= around.bottom(); ++y) {
        for (int x = around.left(); x <= around.right(); ++x) {
            const QPoint inCaption = QPoint(x, y) - place;
            // The bounds are tested first, so points in the margin are never read from the smaller
            // picture; there the window must show no green.
            const bool want
                = caption.rect().contains(inCaption) && shownAt(caption, inCaption.x(), inCaption.y()) == boardGreen();
            ink += want ? 1 : 0;
            ASSERT_EQ(shownAt(shown, x, y) == boardGreen(), want) << "at " << x << ", " << y;
        }
    }
    // Without this floor, a font that draws nothing would leave both pictures empty and the test
    // would pass.
    EXPECT_GT(ink, 30);
}

// Every control that can take the focus shows the mark when it has it, clearly apart
// from whatever lies round it in the layout: its face, its box, the window or the board.
TEST_F(BoardTest, EveryFocusableControlShowsAClearFocusMark)
{
    // Showing both panels brings their part of the window, with Check5, into view before the marks
    // are looked for.
    b().Check2->setValue(1);
    b().Check3->setValue(1);
    forms::qt::widget(b().form()).activateWindow();
    // A widget gets the keyboard focus only in an active window, so the test waits for that and
    // stops if it does not happen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&forms::qt::widget(b().form())));
    const std::vector<QWidget*> controls = test_support::focusableControls(forms::qt::widget(b().form()));
    for (QWidget* w : controls) {
        // The parentheses make a std::string first; two plain character pointers could not be
        // added. A widget without a text property gives an empty string here.
        SCOPED_TRACE(w->metaObject()->className() + (": " + w->property("text").toString().toStdString()));
        EXPECT_TRUE(
            test_support::showsClearFocusMark(forms::qt::widget(b().form()), *w, *forms::qt::widget(b().kokuban)));
    }
    // Buttons, check boxes, χ's box and the speed box.
    EXPECT_GE(controls.size(), 12u);
}

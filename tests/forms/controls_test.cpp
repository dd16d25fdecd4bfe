/*
 * Drives a form's controls through their own interface and checks what comes out on the Qt side:
 * pixels of snapshots, widget geometry, events received and handlers run. Tests on the
 * ControlsTest fixture add controls to its form or picture box, and forms::qt::widget leads from a
 * control to the widget behind it. Tests that depend on the focus show the form and make its
 * window active first. The painting tests towards the end draw one windowless control onto an
 * image with qt::paintWindowless and compare it with a reference drawn by QPainter alone. They
 * paint again without a change and after each change, so that a stale copy of an earlier drawing
 * shows up as differing pixels.
 */
#include "forms.h"
#include "pixels.h"
#include "qt_geometry.h"
#include "qt_paint.h"
#include "qt_text.h"
#include "qt_widgets.h"
#include "qt_windowless.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace forms;

namespace {

// Green is the picture box's back colour, so a green pixel means that nothing was painted there;
// the other two mark what a test draws.
constexpr Colour Green = RGB(0, 128, 0);
constexpr Colour Red = RGB(255, 0, 0);
constexpr Colour Yellow = RGB(255, 255, 0);

QColor at(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// A green picture box in pixel scale, as the board uses it.
class ControlsTest : public testing::Test {
protected:
    // Places are given in twips, 15 to a pixel, so the picture box covers 100 by 80 pixels and the
    // client area is just as large.
    ControlsTest()
        : box(form.addPictureBox(TwipsRect{0, 0, 100 * 15, 80 * 15}))
    {
        form.setClientSizeTwips(100 * 15, 80 * 15);
        // From here on Left, Top, X1 and the surface's drawing methods count in pixels for this
        // box. The rectangles and end points passed to the add functions stay in twips, hence the
        // factors of 15 throughout the tests.
        box.setScaleMode(ScalePixels);
        box.setBackColor(Green);
    }
    // Must be declared before box: members are initialised in the order of declaration, and box
    // refers to a control that this form creates.
    Form form;
    PictureBox& box;
};

TEST_F(ControlsTest, WindowlessControlsPaintInCreationOrderAboveTheImage)
{
    box.surface().setAutoRedraw(true);
    box.surface().setDrawWidth(10);
    box.surface().PSet(50, 40, 0xFFFFFF);
    LineControl& bottom = box.addLine(0, 40 * 15, 100 * 15, 40 * 15);
    bottom.setBorderWidth(6);
    bottom.setBorderColor(Red);
    LineControl& top = box.addLine(50 * 15, 0, 50 * 15, 80 * 15);
    top.setBorderWidth(4);
    top.setBorderColor(Yellow);
    QImage image = forms::qt::widget(box).snapshot();
    EXPECT_EQ(at(image, 50, 40), toQColor(Yellow)) << "the later line lies on top";
    EXPECT_EQ(at(image, 20, 40), toQColor(Red)) << "controls lie above the image";
    EXPECT_EQ(at(image, 20, 20), toQColor(Green));
    // ZOrder(0) brings the older line to the front, so the crossing turns from yellow to red.
    bottom.ZOrder(0);
    image = forms::qt::widget(box).snapshot();
    EXPECT_EQ(at(image, 50, 40), toQColor(Red));
    bottom.setVisible(false);
    image = forms::qt::widget(box).snapshot();
    EXPECT_EQ(at(image, 20, 40), toQColor(Green));
    // The dot reaches from about x = 45 to 55 and the upright line only from 48 to 52. Column 46
    // is therefore inside the dot but beside that line, and shows white once the red line is
    // hidden.
    EXPECT_EQ(at(image, 46, 40), QColor(Qt::white)) << "the image shows again where the line was";
}

TEST_F(ControlsTest, PositionsReadAndWriteInTheContainersScale)
{
    // 4680 twips are 312 pixels and 1680 are 112. The place lies outside the 100 by 80 box, which
    // is allowed: positions are not limited to the container.
    Label& label = box.addLabel(TwipsRect{4680, 1680, 21 * 15, 12 * 15}, u"2cm");
    EXPECT_DOUBLE_EQ(label.Left(), 312);
    EXPECT_DOUBLE_EQ(label.Top(), 112);
    label.setLeft(282);
    EXPECT_DOUBLE_EQ(forms::toQRectF(label.pixelRect()).left(), 282);
    LineControl& line = box.addLine(0, 0, 15, 15);
    line.setX1(300);
    line.setY2(800);
    EXPECT_DOUBLE_EQ(line.X1(), 300);
    EXPECT_DOUBLE_EQ(line.Y2(), 800);
    // A change of scale moves nothing; it only changes the unit in which places are read. The 282
    // pixels written above now read as 4230 twips.
    box.setScaleMode(ScaleTwips);
    EXPECT_DOUBLE_EQ(label.Left(), 282 * 15);
}

TEST_F(ControlsTest, ShapeCircleIsCentredInItsBoxAndFilled)
{
    // A circle takes the shorter side of its box as its diameter and is centred along the longer
    // one. In a box 10 wide and 8 high at x = 20 it is 8 across and starts at 20 + (10 - 8) / 2 =
    // 21.
    Shape& dot = box.addShape(TwipsRect{20 * 15, 20 * 15, 10 * 15, 8 * 15}, ShapeCircle);
    dot.setFillStyle(FillSolid);
    dot.setFillColor(Red);
    dot.setBorderColor(Red);
    EXPECT_EQ(forms::toQRectF(dot.figureRect()), QRectF(21, 20, 8, 8));
    const QImage image = forms::qt::widget(box).snapshot();
    EXPECT_EQ(at(image, 25, 24), toQColor(Red));
    // Column 20 belongs to the control's box but not to the circle, so the container's colour
    // stays.
    EXPECT_EQ(at(image, 20, 24), toQColor(Green));
    EXPECT_EQ(at(image, 21, 20), toQColor(Green)) << "a corner of the box is outside the circle";
}

TEST_F(ControlsTest, OpaqueLabelFillsItsBoxTransparentOneDoesNot)
{
    // The captions are empty so that the pixels read below can only come from the back colours.
    Label& opaque = box.addLabel(TwipsRect{0, 0, 30 * 15, 20 * 15}, u"");
    opaque.setBackStyle(BackOpaque);
    opaque.setBackColor(Yellow);
    Label& transparent = box.addLabel(TwipsRect{40 * 15, 0, 30 * 15, 20 * 15}, u"");
    // No back style is set on this label: by default it is transparent, and a back colour alone
    // must not show.
    transparent.setBackColor(Red);
    const QImage image = forms::qt::widget(box).snapshot();
    EXPECT_EQ(at(image, 15, 10), toQColor(Yellow));
    EXPECT_EQ(at(image, 55, 10), toQColor(Green));
}

// A label at a fractional place, in the box's pixels or in twips, stands with its box and
// its caption at the nearest whole pixel.
struct LabelPlaceCase {
    const char* name;
    TwipsRect place;
    QPointF pixels; // set afterwards in the box's scale; NaN keeps the twips place
    QPoint nearest;
    // GoogleTest finds this function through the argument's type and prints the case's name in its
    // messages instead of the bytes of the struct.
    friend void PrintTo(const LabelPlaceCase& c, std::ostream* out) { *out << c.name; }
};

class LabelPlaces : public ControlsTest, public testing::WithParamInterface<LabelPlaceCase> {};

// Takes the rectangle around all pixels that are not the container's green and expects exactly the
// label's 20 by 14 pixels at the nearest whole place. The label is then moved to that whole place
// and must give the identical image, which fails if the caption were rounded otherwise than the
// box.
TEST_P(LabelPlaces, BoxAndCaptionStandAtTheNearestWholePixel)
{
    const LabelPlaceCase& c = GetParam();
    Label& label = box.addLabel(c.place, u"8");
    label.setBackStyle(BackOpaque);
    label.setBackColor(Yellow);
    label.setForeColor(Red);
    // Testing x is enough, as a case gives either both coordinates or neither.
    if (!std::isnan(c.pixels.x())) {
        label.setLeft(c.pixels.x());
        label.setTop(c.pixels.y());
    }
    const QImage shown = forms::qt::widget(box).snapshot();
    QRect painted;
    // The counting function serves only to walk over the pixels; the callback returns false and
    // the count is dropped. A default QRect is null, and united with it a one-pixel rectangle
    // comes back unchanged, so the first painted pixel starts the rectangle.
    test_support::countWhere(shown, shown.rect(), [&](QPoint p, QRgb colour) {
        if (!test_support::sameColour(colour, toQColor(Green).rgb()))
            painted = painted.united(QRect(p, QSize(1, 1)));
        return false;
    });
    EXPECT_EQ(painted, QRect(c.nearest, QSize(20, 14)));
    // Proves that the caption was drawn at all. Without it the yellow box alone would satisfy the
    // comparisons.
    EXPECT_GT(test_support::countColour(shown, toQColor(Red).rgb()), 5);

    label.setLeft(c.nearest.x());
    label.setTop(c.nearest.y());
    EXPECT_EQ(forms::qt::widget(box).snapshot(), shown) << "the caption too stands at the whole pixel";
}

// Each axis rounds by itself: 10.3 goes down to 10, which rounding up would miss, and 10.7 goes up
// to 11, which cutting the fraction would miss. The mixed case has 10.2 going down while 20.6 goes
// up.
INSTANTIATE_TEST_SUITE_P(Cases, LabelPlaces,
    testing::Values(
        LabelPlaceCase{"pixels_just_past_a_whole_one", TwipsRect{0, 0, 20 * 15, 14 * 15}, {10.3, 20.2}, {10, 20}},
        LabelPlaceCase{"pixels_nearer_the_next_one", TwipsRect{0, 0, 20 * 15, 14 * 15}, {10.7, 20.8}, {11, 21}},
        LabelPlaceCase{"pixels_each_way", TwipsRect{0, 0, 20 * 15, 14 * 15}, {10.2, 20.6}, {10, 21}},
        // 160 twips are 10.67 pixels, 310 twips 20.67.
        LabelPlaceCase{"twips", TwipsRect{160, 310, 20 * 15, 14 * 15}, {NAN, NAN}, {11, 21}}),
    [](const testing::TestParamInfo<LabelPlaceCase>& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, CaptionWrapsInItsBoxAndIsCutAtItsFoot)
{
    // Four 20 px glyphs in a 50 px wide box: two lines; a third line would fall below it.
    Label& label = box.addLabel(TwipsRect{0, 0, 50 * 15, 45 * 15}, u"変化の割合です");
    // 15 points are 20 pixels at 96 dpi, so the box's 50 pixels hold two full-width glyphs in a
    // line and its 45 pixels of height hold two lines.
    label.setFont(Font{u"ＭＳ Ｐゴシック", 15, true});
    label.setForeColor(Yellow);
    const QImage image = forms::qt::widget(box).snapshot();
    // Counts caption pixels in the rows from top up to, but not including, bottom, over the whole
    // width of the picture box, so text that strays sideways counts too.
    const auto inkIn = [&](int top, int bottom) {
        return test_support::countColour(image, toQColor(Yellow).rgb(), QRect(0, top, 100, bottom - top));
    };
    EXPECT_GT(inkIn(0, 20), 20);
    EXPECT_GT(inkIn(22, 45), 20) << "the caption goes on on a second line";
    EXPECT_EQ(inkIn(46, 80), 0) << "nothing below the box";
}

TEST_F(ControlsTest, CaptionInAOneLineBoxIsShownWholeOnOneLine)
{
    // "１０cm" in 24 px glyphs is wider than its 40 px box, which holds one line only.
    Label& label = box.addLabel(TwipsRect{0, 10 * 15, 40 * 15, 24 * 15}, u"１０cm");
    // 18 points are 24 pixels, exactly the height of the box. There is no room for a second line,
    // and that decides against wrapping.
    label.setFont(Font{u"ＭＳ Ｐゴシック", 18, false});
    label.setForeColor(Yellow);
    const QImage image = forms::qt::widget(box).snapshot();
    int beyond = 0;
    int below = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) {
            // The label covers columns 0 to 39 and rows 10 to 33. Ink from column 40 on has run
            // past its right side, and ink from row 34 on would be a wrapped line. The comparisons
            // add to the counts as 0 or 1.
            const bool ink = at(image, x, y) == toQColor(Yellow);
            beyond += ink && x >= 40;
            below += ink && y >= 34;
        }
    EXPECT_GT(beyond, 10) << "the end of the caption shows past the box";
    EXPECT_EQ(below, 0) << "nothing wrapped onto a second line";
}

TEST_F(ControlsTest, WindowedControlsStandAtTheirTwipsPlaces)
{
    // Twips divided by 15 give the widget's geometry: 3240 is 216, 240 is 16, 1215 is 81 and 495
    // is 33.
    CommandButton& button = form.addCommandButton(TwipsRect{3240, 240, 1215, 495}, u"初期画面");
    EXPECT_EQ(forms::qt::widget(button).geometry(), QRect(216, 16, 81, 33));
    TextBox& text = box.addTextBox(TwipsRect{264 * 15, 360 * 15 / 10, 65 * 15, 33 * 15}, u" 0.0");
    EXPECT_EQ(forms::qt::widget(text).geometry().size(), QSize(65, 33));
    // The leading blank is part of the text and must come back untrimmed.
    EXPECT_EQ(text.Text(), u" 0.0");
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Qt asks an installed event filter before the widget gets an event, so paints are counted
    // from the moment this object is made and not before.
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the widget still paints as usual while it is being
        // counted.
        return false;
    }
};

TEST_F(ControlsTest, DrawingBeneathATextBoxLeavesItUnpainted)
{
    TextBox& text = box.addTextBox(TwipsRect{20 * 15, 20 * 15, 40 * 15, 20 * 15}, u"0.5");
    text.setBackColor(Yellow);
    form.showForm();
    // Delivers the paint events of the first showing before the counters are installed, so that
    // they count only what the line causes.
    QCoreApplication::processEvents();
    const PaintCounter textPaints(forms::qt::widget(text));
    const PaintCounter boxPaints(forms::qt::widget(box));
    Surface& plane = box.surface();
    plane.setDrawWidth(3);
    // The line runs along row 30 across the whole picture box and so passes beneath the text box,
    // which covers columns 20 to 59 and rows 20 to 39.
    plane.Line(0, 30, 99, 30, Red);
    // Repaints are posted, not done at once; without this both counters would still be at 0.
    QCoreApplication::processEvents();
    EXPECT_GT(boxPaints.paints, 0) << "the line beside the box is shown";
    // The picture box had to repaint, yet the text box on top of it did not. If it repainted along
    // with each stroke beneath it, this count would rise.
    EXPECT_EQ(textPaints.paints, 0);
    const QImage shown = forms::qt::widget(form).snapshot();
    EXPECT_EQ(at(shown, 10, 30), QColor(Qt::red));
    EXPECT_EQ(at(shown, 40, 30), QColor(Qt::yellow)) << "the box hides the line";
}

TEST_F(ControlsTest, HiddenTextBoxShowsTheLastTextItWasGiven)
{
    TextBox& text = box.addTextBox(TwipsRect{0, 0, 60 * 15, 20 * 15}, u"Text2");
    // The limit holds for texts set by the program as well: "1.25" fits into four characters,
    // while "-0.75" loses its last one.
    text.setMaxLength(4);
    text.setVisible(false);
    form.showForm();
    text.setText(u"1.25");
    // Two texts are given while the box is hidden. Text() must answer with the second at once, and
    // the widget must hold that one when the box is shown.
    text.setText(u"-0.75");
    EXPECT_EQ(text.Text(), u"-0.7") << "cut at the box's length, as a shown box does";
    text.setVisible(true);
    EXPECT_EQ(forms::qt::widget(text).text(), QStringLiteral("-0.7"));
    EXPECT_EQ(text.Text(), u"-0.7");

    // A box whose changes are followed reports each at once, hidden or not.
    TextBox& followed = box.addTextBox(TwipsRect{0, 0, 60 * 15, 20 * 15}, u"");
    followed.setVisible(false);
    QStringList seen;
    // The handler reads the text back, so it proves two things: each change is reported
    // separately, and the new text is already in place when the report comes.
    followed.onChange = [&] { seen << toQString(followed.Text()); };
    followed.setText(u"a");
    followed.setText(u"b");
    EXPECT_EQ(seen, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
}

// A text box reports its change, the end of an edit and the focus leaving it, each once
// and in the order a user makes them, through the dispatch point.
TEST_F(ControlsTest, TextBoxEventsFollowTheUsersEdit)
{
    TextBox& text = form.addTextBox(TwipsRect{0, 0, 60 * 15, 20 * 15}, u"0.5");
    CommandButton& button = form.addCommandButton(TwipsRect{0, 600, 1215, 495}, u"出す");
    QStringList events;
    text.onChange = [&] { events << QStringLiteral("change ") + toQString(text.Text()); };
    text.onEditingFinished = [&] { events << QStringLiteral("finished"); };
    text.onLostFocus = [&] { events << QStringLiteral("lost"); };
    form.showForm();
    // Keyboard focus takes effect only in the active window. Without this the focus changes below
    // would raise no events.
    QApplication::setActiveWindow(&forms::qt::widget(form));
    text.setFocus();

    struct Step {
        const char* name;
        std::function<void()> act;
        QStringList events;
    };
    // The steps build on one another and must stay in this order. Return ends the edit without
    // moving the focus, a change by the program reports the change alone, leaving reports the
    // finished edit before the lost focus, and coming back reports nothing.
    const Step steps[] = {
        {"a typed digit", [&] { QTest::keyClick(&forms::qt::widget(text), Qt::Key_1); },
            {QStringLiteral("change 0.51")}},
        {"Return", [&] { QTest::keyClick(&forms::qt::widget(text), Qt::Key_Return); }, {QStringLiteral("finished")}},
        {"a change by the program", [&] { text.setText(u"2"); }, {QStringLiteral("change 2")}},
        {"the focus to the button", [&] { button.setFocus(); }, {QStringLiteral("finished"), QStringLiteral("lost")}},
        {"the focus back", [&] { text.setFocus(); }, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Drops what the setup or the step before has reported, so each comparison covers one step
        // alone.
        events.clear();
        step.act();
        EXPECT_EQ(events, step.events);
    }
}

// A run-time error in a text box's handler gets the runtime's report and ends the
// program, as one in a click handler does.
TEST_F(ControlsTest, TextBoxHandlerErrorReachesTheReport)
{
    struct EventCase {
        const char* name;
        // A pointer to a data member: it names which of the text box's handlers a case sets, so
        // that one loop can serve all three events.
        std::function<void()> TextBox::*handler;
        std::function<void(TextBox&, CommandButton&)> fire;
    };
    const EventCase cases[] = {
        {"change", &TextBox::onChange, [](TextBox& t, CommandButton&) { t.setText(u"7"); }},
        {"Return", &TextBox::onEditingFinished,
            [](TextBox& t, CommandButton&) { QTest::keyClick(&forms::qt::widget(t), Qt::Key_Return); }},
        {"focus lost", &TextBox::onLostFocus, [](TextBox&, CommandButton& b) { b.setFocus(); }},
    };
    TextBox& text = form.addTextBox(TwipsRect{0, 0, 60 * 15, 20 * 15}, u"0.5");
    CommandButton& button = form.addCommandButton(TwipsRect{0, 600, 1215, 495}, u"出す");
    form.showForm();
    QApplication::setActiveWindow(&forms::qt::widget(form));
    std::vector<int> reported;
    std::vector<int> ends;
    // Both hooks are replaced by recorders. The error's number and the exit status land in the
    // vectors, and the test process goes on instead of ending.
    setErrorReporter([&](const RuntimeError& error) { reported.push_back(error.number()); });
    setEndHandler([&](int status) { ends.push_back(status); });
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        reported.clear();
        ends.clear();
        // The first round needs the focus for the typing and leaving that follow, and the last
        // case can only lose a focus that the box has.
        text.setFocus();
        // The member access binds before the assignment, so this sets the handler chosen by the
        // case.
        text.*c.handler = [] { raiseError(SubscriptOutOfRange); };
        c.fire(text, button);
        // Without this the raising handler would stay in place and could fire again during the
        // next case, adding a second report there.
        text.clearHandlers();
        // Exactly one report and one end with status 1 are expected. An error that was reported
        // twice, or that escaped into Qt's event handling, would not give these vectors.
        EXPECT_EQ(reported, std::vector<int>{SubscriptOutOfRange});
        EXPECT_EQ(ends, std::vector<int>{1});
    }
    // The recorders hold references to vectors of this test, so they must be taken out before it
    // returns.
    setErrorReporter({});
    setEndHandler({});
}

// The window's state goes before its widgets: the focus leaving an edited box while
// the window is destroyed must reach no handler.
TEST(TextBoxLifetime, NoEventsOnceTheWindowGoes)
{
    QStringList events;
    // Held by pointer so that the window can be destroyed in the middle of the test, while the
    // events list that the handlers write to is still alive.
    auto window = std::make_unique<Form>();
    TextBox& text = window->addTextBox(TwipsRect{0, 0, 60 * 15, 20 * 15}, u"0.5");
    window->addCommandButton(TwipsRect{0, 600, 1215, 495}, u"出す");
    text.onChange = [&] { events << QStringLiteral("change"); };
    text.onEditingFinished = [&] { events << QStringLiteral("finished"); };
    text.onLostFocus = [&] { events << QStringLiteral("lost"); };
    window->showForm();
    QApplication::setActiveWindow(&forms::qt::widget(*window));
    text.setFocus();
    // Leaves an edit that Return has not finished, so a focus change now would have both a
    // finished edit and a lost focus to report.
    QTest::keyClick(&forms::qt::widget(text), Qt::Key_1);
    // The test means something only if the box really has the focus when the window goes;
    // otherwise no event would be due and the empty list would prove nothing.
    ASSERT_TRUE(text.hasFocus());
    events.clear();
    window.reset();
    EXPECT_EQ(events, QStringList());
}

TEST_F(ControlsTest, CheckBoxClickFollowsEveryChangeOfValue)
{
    CheckBox& box1 = form.addCheckBox(TwipsRect{0, 0, 1215, 390}, u"方眼");
    int clicks = 0;
    // No value set here is -1, so a changed number shows that the handler ran.
    int valueSeen = -1;
    box1.onClick = [&] {
        ++clicks;
        valueSeen = box1.Value();
    };
    // A value set by the program runs onClick just as a user's click does, and the handler already
    // reads the new value. Setting the same value again runs nothing.
    box1.setValue(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(valueSeen, 1);
    box1.setValue(1);
    EXPECT_EQ(clicks, 1) << "no change, no click";
    box1.setValue(0);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(valueSeen, 0);
    form.showForm();
    // A real click goes the same way. The box stands at 0, so the third report sees 1.
    QTest::mouseClick(&forms::qt::widget(box1), Qt::LeftButton, {}, QPoint(8, forms::qt::widget(box1).height() / 2));
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(valueSeen, 1);
}

TEST_F(ControlsTest, ButtonClickRunsItsHandler)
{
    CommandButton& button = form.addCommandButton(TwipsRect{0, 0, 1215, 495}, u"出す");
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    form.showForm();
    QTest::mouseClick(&forms::qt::widget(button), Qt::LeftButton);
    // The second click goes to a disabled button and must not count, so two clicks leave the
    // counter at 1.
    button.setEnabled(false);
    QTest::mouseClick(&forms::qt::widget(button), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ComboBoxIsEditableWithItsItems)
{
    ComboBox& combo = form.addComboBox(TwipsRect{3360, 7680, 735, 315});
    for (const char16_t* item : {u" 0", u"10", u"20", u"50", u"100", u"200"})
        combo.AddItem(item);
    combo.setText(u"50");
    EXPECT_EQ(combo.Text(), u"50");
    EXPECT_EQ(forms::qt::widget(combo).count(), 6);
    // Picking an item on the widget's side must come back through Text(): index 5 is the sixth
    // item, "200".
    forms::qt::widget(combo).setCurrentIndex(5);
    EXPECT_EQ(combo.Text(), u"200");
    // Free text that matches no item is accepted as it is and is not added to the list, so the
    // count stays at 6.
    combo.setText(u"abc");
    EXPECT_EQ(combo.Text(), u"abc");
    EXPECT_EQ(forms::qt::widget(combo).count(), 6);
}

// Typing in a combo box keeps the cursor where the key left it while the item that the
// text shows (the current one) follows the text, and no item completes what is typed.
struct ComboTyping {
    const char* name;
    const char* text;
    // The cursor's place before the first key, counted in characters from the start of the text.
    int cursor;
    std::vector<Qt::Key> keys;
    const char* after;
    int cursorAfter;
    // The index of the item equal to the text, or -1 when there is none. A prefix does not count:
    // "5" gives -1, although "50" is in the list.
    int itemAfter;
    friend void PrintTo(const ComboTyping& c, std::ostream* out) { *out << c.name; }
};

class ComboTypingTest : public ControlsTest, public testing::WithParamInterface<ComboTyping> {};

// Sets the text and the cursor, sends the keys one by one, then compares text, cursor and current
// item. The item has to follow the text without writing its own text back, as that would move the
// cursor.
TEST_P(ComboTypingTest, KeepsTheCursorAndFollowsTheItem)
{
    const ComboTyping& c = GetParam();
    ComboBox& combo = form.addComboBox(TwipsRect{0, 0, 735, 315});
    for (const char16_t* item : {u" 0", u"10", u"20", u"50", u"100", u"200"})
        combo.AddItem(item);
    form.showForm();
    QApplication::setActiveWindow(&forms::qt::widget(form));
    combo.setFocus();
    combo.setText(fromQString(QString::fromLatin1(c.text)));
    // Setting the text leaves the cursor where the widget chooses, so the case's starting place
    // must be set after it.
    forms::qt::widget(combo).lineEdit()->setCursorPosition(c.cursor);
    for (Qt::Key key : c.keys)
        QTest::keyClick(&forms::qt::widget(combo), key);
    EXPECT_EQ(toQString(combo.Text()), QString::fromLatin1(c.after));
    EXPECT_EQ(forms::qt::widget(combo).lineEdit()->cursorPosition(), c.cursorAfter);
    // A completion within the line would leave its added part selected: typing "5" would show "50"
    // with the "0" marked.
    EXPECT_FALSE(forms::qt::widget(combo).lineEdit()->hasSelectedText());
    EXPECT_EQ(forms::qt::widget(combo).currentIndex(), c.itemAfter);
}

// Two cases traced: in "50" with the cursor at 1, typing 5 gives "550" with the cursor at 2, which
// is no item, hence -1. Backspace at 2 takes that 5 away again and leaves "50" with the cursor at
// 1, which is item 3. The single blank is no item either, as the first one is a blank followed by
// 0.
INSTANTIATE_TEST_SUITE_P(Cases, ComboTypingTest,
    testing::Values(ComboTyping{"PrefixOfAnItem", "", 0, {Qt::Key_5}, "5", 1, -1},
        ComboTyping{"BecomesAnItem", "5", 1, {Qt::Key_0}, "50", 2, 3},
        ComboTyping{"LeavesAnItemInTheMiddle", "50", 1, {Qt::Key_5}, "550", 2, -1},
        ComboTyping{"LeavesAnItemAtTheStart", "10", 0, {Qt::Key_2}, "210", 1, -1},
        ComboTyping{"BackToAnItem", "550", 2, {Qt::Key_Backspace}, "50", 1, 3},
        ComboTyping{"DeletedToNothing", "10", 2, {Qt::Key_Backspace, Qt::Key_Backspace}, "", 0, -1},
        ComboTyping{"Blank", "", 0, {Qt::Key_Space}, " ", 1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, ComboBoxItemAddedWithTheTextShownBecomesCurrent)
{
    ComboBox& combo = form.addComboBox(TwipsRect{0, 0, 735, 315});
    combo.AddItem(u"10");
    combo.setText(u"75");
    EXPECT_EQ(forms::qt::widget(combo).currentIndex(), -1);
    // An item equal to the text shown becomes current as soon as it is added, here as index 1, and
    // the text itself stays unchanged.
    combo.AddItem(u"75");
    EXPECT_EQ(forms::qt::widget(combo).currentIndex(), 1);
    EXPECT_EQ(combo.Text(), u"75");
}

// A check box reacts over its whole rectangle: the corners, the rows above and below its
// caption and the strip right of it, in a wide box with a small caption and a narrow one.
TEST_F(ControlsTest, CheckBoxTogglesOnAClickAnywhereInItsRectangle)
{
    struct Place {
        const char* name;
        // Fractions of the way from the first to the last pixel, so that the same places serve
        // boxes of any size.
        double fx;
        double fy;
    };
    const Place places[] = {
        {"top left corner", 0, 0},
        {"top right corner", 1, 0},
        {"bottom left corner", 0, 1},
        {"bottom right corner", 1, 1},
        {"right end", 1, 0.5},
        {"above the caption", 0.3, 0},
        {"right of the caption", 0.8, 0.5},
    };
    CheckBox& wide = form.addCheckBox(TwipsRect{120, 3600, 1935, 255}, u"補助線");
    wide.setLayoutFont(Font{u"ＭＳ Ｐゴシック", 9.75, false});
    CheckBox& tall = form.addCheckBox(TwipsRect{0, 0, 1215, 390}, u"方眼");
    tall.setLayoutFont(Font{u"ＭＳ Ｐゴシック", 18, false});
    // Both boxes must lie wholly inside the client area to be clicked at their corners; the lower
    // one ends at 3600 + 255 = 3855 twips.
    form.setClientSizeTwips(2400, 4000);
    form.showForm();
    for (CheckBox* box1 : {&wide, &tall}) {
        int clicks = 0;
        box1->onClick = [&] { ++clicks; };
        for (const Place& place : places) {
            SCOPED_TRACE(testing::Message() << toQString(box1->Caption()).toStdString() << ", " << place.name);
            // The last column is width - 1. For the first box, 1935 twips or 129 pixels wide, a
            // fraction of 1 gives column 128 and 0.8 gives 102; multiplying by the full width
            // would put the right corners outside.
            const QPoint at(qRound(place.fx * (forms::qt::widget(box1)->width() - 1)),
                qRound(place.fy * (forms::qt::widget(box1)->height() - 1)));
            // The value is not reset between clicks. Each click has to turn over what the one
            // before has left, so both directions are covered.
            const int before = box1->Value();
            QTest::mouseClick(forms::qt::widget(box1), Qt::LeftButton, {}, at);
            EXPECT_EQ(box1->Value(), 1 - before);
        }
        // One report per click: a click handled twice would bring the value back and show in this
        // count too.
        EXPECT_EQ(clicks, static_cast<int>(std::size(places)));
    }
}

// Return and Enter press the focused button as Space does; other keys do not.
TEST_F(ControlsTest, ReturnAndEnterPressTheFocusedButton)
{
    struct KeyCase {
        const char* name;
        Qt::Key key;
        // The keypad's Enter carries its own modifier and must still press the button, whereas
        // Ctrl with Return must not.
        Qt::KeyboardModifiers modifiers;
        int clicks;
    };
    const KeyCase keys[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, 1},
        {"Enter on the keypad", Qt::Key_Enter, Qt::KeypadModifier, 1},
        {"Space", Qt::Key_Space, Qt::NoModifier, 1},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, 0},
        {"a letter", Qt::Key_A, Qt::NoModifier, 0},
        {"Ctrl and Return", Qt::Key_Return, Qt::ControlModifier, 0},
    };
    CommandButton& button = form.addCommandButton(TwipsRect{0, 0, 1215, 495}, u"出す");
    form.showForm();
    button.setFocus();
    for (const KeyCase& k : keys) {
        SCOPED_TRACE(k.name);
        int clicks = 0;
        // Set anew in each round, as the handler refers to the counter of that round.
        button.onClick = [&] { ++clicks; };
        QTest::keyClick(&forms::qt::widget(button), k.key, k.modifiers);
        EXPECT_EQ(clicks, k.clicks);
    }

    // A held Return clicks once, not once per repeat.
    int clicks = 0;
    // Also replaces the last handler from the loop, whose counter no longer exists.
    button.onClick = [&] { ++clicks; };
    // One first press followed by two that are marked as auto-repeat, with no release between
    // them, is what holding a key down sends. Only the first may click.
    for (const bool repeat : {false, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(&forms::qt::widget(button), &press);
    }
    EXPECT_EQ(clicks, 1);
}

// The wheel over the speed box changes its value only while it has the focus, and never
// takes the focus itself.
TEST_F(ControlsTest, ComboBoxWheelWorksOnlyWithTheFocus)
{
    ComboBox& combo = form.addComboBox(TwipsRect{3360, 7680, 735, 315});
    for (const char16_t* item : {u" 0", u"10", u"20", u"50", u"100", u"200"})
        combo.AddItem(item);
    CommandButton& other = form.addCommandButton(TwipsRect{0, 0, 1215, 495}, u"出す");
    form.setClientSizeTwips(4500, 8200);
    form.showForm();
    forms::qt::widget(form).activateWindow();
    // Focus tests need a window that is really active, and activation may arrive late, so the test
    // waits for it and stops here if it does not come.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&forms::qt::widget(form)));

    // Sends one notch downwards, an angle of -120, to the middle of the target. It goes straight
    // to that widget and is handled before the call returns.
    const auto wheel = [&](QWidget* target) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    // A wheel over the box's text reaches the box itself, as the text ignores it. The box
    // has the focus also when its text has it.
    for (QWidget* focused : {static_cast<QWidget*>(&forms::qt::widget(combo)),
             static_cast<QWidget*>(forms::qt::widget(combo).lineEdit())}) {
        SCOPED_TRACE(focused == &forms::qt::widget(combo) ? "focus on the box" : "focus on its text");
        forms::qt::widget(combo).setCurrentIndex(3);
        // Index 3 was just chosen, and with the focus on the button the wheel must leave it alone.
        other.setFocus();
        wheel(&forms::qt::widget(combo));
        EXPECT_EQ(combo.Text(), u"50") << "no focus, no change";
        EXPECT_TRUE(other.hasFocus()) << "the wheel took the focus";

        // The wheel goes to the box in both rounds; only the holder of the focus differs. One
        // notch then moves from item 3, "50", to item 4, "100".
        focused->setFocus();
        wheel(&forms::qt::widget(combo));
        EXPECT_EQ(combo.Text(), u"100");
    }
}

// The run of focus-mark pixels met first from `from` in steps of `step`, within `limit`
// steps; 0 when none.
int markRun(const QImage& image, QPoint from, QPoint step, int limit)
{
    // Pixels before the first mark are skipped, and the first other pixel after it ends the count.
    // A border pixel, two mark pixels and a face pixel give 2.
    int run = 0;
    for (int i = 0; i < limit; ++i) {
        const QPoint p = from + i * step;
        // At the image's edge the walk ends, and the run counted so far is the answer.
        if (!image.rect().contains(p))
            break;
        const bool mark = image.pixelColor(p) == FocusMarkColour;
        if (mark)
            ++run;
        else if (run > 0)
            break;
    }
    return run;
}

// A button with a back colour shows it as a plain face, at every zoom; pressed it shows
// darker, disabled its caption greys.
TEST_F(ControlsTest, CommandButtonFaceIsItsBackColour)
{
    const Colour faces[] = {RGB(0, 255, 0), RGB(255, 255, 192), RGB(192, 192, 255), RGB(255, 255, 0)};
    CommandButton& plain = form.addCommandButton(TwipsRect{0, 0, 1695, 735}, u"");
    // This button carries a caption, so its face is read beside the text, while the empty one can
    // be read at its very centre.
    CommandButton& captioned = form.addCommandButton(TwipsRect{0, 900, 1695, 735}, u"自    動");
    captioned.setLayoutFont(Font{u"ＭＳ Ｐゴシック", 15.75, true});
    form.setClientSizeTwips(2000, 2000);
    form.showForm();
    for (const qreal zoom : {1.0, 2.0}) {
        forms::qt::widget(form).setZoom(zoom);
        for (const Colour face : faces) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", face " << toQColor(face).name().toStdString());
            plain.setBackColor(face);
            captioned.setBackColor(face);
            QImage image = forms::qt::widget(plain).grab().toImage();
            const QPoint centre(image.width() / 2, image.height() / 2);
            EXPECT_EQ(image.pixelColor(centre), toQColor(face));
            // Between the caption and the border.
            image = forms::qt::widget(captioned).grab().toImage();
            // At 100 % the button is 1695 / 15 = 113 pixels wide and 735 / 15 = 49 high, so this
            // reads row 9, column 56, and the next line reads row 24, column 14.
            EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 5), toQColor(face));
            EXPECT_EQ(image.pixelColor(image.width() / 8, image.height() / 2), toQColor(face));

            // Shows the pressed look without a mouse. It is taken back at once, so the next colour
            // starts from a raised button.
            forms::qt::widget(plain).setDown(true);
            const QColor pressed = forms::qt::widget(plain).grab().toImage().pixelColor(centre);
            forms::qt::widget(plain).setDown(false);
            // The two checks belong together: the pressed face must differ from the plain one and
            // must not be lighter.
            EXPECT_NE(pressed, toQColor(face));
            EXPECT_LE(pressed.lightness(), toQColor(face).lightness());

            const QImage enabled = forms::qt::widget(captioned).grab().toImage();
            captioned.setEnabled(false);
            const QImage disabled = forms::qt::widget(captioned).grab().toImage();
            captioned.setEnabled(true);
            EXPECT_EQ(disabled.pixelColor(disabled.width() / 2, disabled.height() / 5), toQColor(face));
            const QRgb black = qRgb(0, 0, 0);
            // Cuts a fifth off each side and a quarter off top and bottom. The dark pixels of the
            // border stay outside, and the counts below see only the caption.
            const QRect caption = enabled.rect().adjusted(
                enabled.width() / 5, enabled.height() / 4, -enabled.width() / 5, -enabled.height() / 4);
            // Proves that the enabled caption is black, so that finding no black pixel in the
            // disabled one means something.
            EXPECT_GT(test_support::countColour(enabled, black, caption), 20);
            EXPECT_EQ(test_support::countColour(disabled, black, caption), 0) << "the caption greys";
            EXPECT_GT(test_support::countColour(disabled, qRgb(128, 128, 128), caption), 20);
        }
    }
}

// The control with the focus shows a mark at least 2 px wide at 100 %, growing with the
// zoom, on its top, bottom and right side; without the focus it shows none.
TEST_F(ControlsTest, FocusMarkIsWideAndGrowsWithTheZoom)
{
    CommandButton& button = form.addCommandButton(TwipsRect{0, 0, 1215, 495}, u"初期画面");
    button.setBackColor(RGB(255, 255, 192));
    CheckBox& check = form.addCheckBox(TwipsRect{0, 600, 1215, 390}, u"方眼");
    check.setBackColor(RGB(192, 255, 192));
    check.setForeColor(RGB(0, 128, 0));
    // 255 twips make a square of 17 pixels, the smallest control here, and the one with the least
    // room for a mark.
    CheckBox& bare = form.addCheckBox(TwipsRect{1500, 600, 255, 255}, u"Check4");
    bare.setBackColor(RGB(128, 128, 0));
    TextBox& text = form.addTextBox(TwipsRect{0, 1200, 975, 495}, u" 0.0");
    ComboBox& combo = form.addComboBox(TwipsRect{0, 1800, 735, 315});
    combo.AddItem(u"50");
    form.setClientSizeTwips(2000, 2400);
    form.showForm();
    forms::qt::widget(form).activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&forms::qt::widget(form)));

    const std::pair<const char*, QWidget*> controls[] = {{"button", &forms::qt::widget(button)},
        {"check box", &forms::qt::widget(check)}, {"bare check box", &forms::qt::widget(bare)},
        {"text box", &forms::qt::widget(text)}, {"combo box", &forms::qt::widget(combo)}};
    for (const qreal zoom : {1.0, 2.0, 3.0}) {
        forms::qt::widget(form).setZoom(zoom);
        for (const auto& [name, control] : controls) {
            SCOPED_TRACE(testing::Message() << name << " at zoom " << zoom);
            control->setFocus();
            // Without the focus there would be no mark to measure, so the test stops here rather
            // than report a missing one.
            ASSERT_TRUE(control->hasFocus());
            const QImage image = control->grab().toImage();
            const int w = image.width();
            const int h = image.height();
            // Two pixels at 100 % become 4 at 200 % and 6 at 300 %.
            const int wide = qRound(2 * zoom);
            // Walks inwards from the middle of each side, at most a third of the way. For the 17
            // pixel box at 100 % that is 5 steps, enough for a border and the mark, yet not so far
            // that the mark of the opposite side is met.
            EXPECT_GE(markRun(image, QPoint(w / 2, 0), QPoint(0, 1), h / 3), wide) << "top";
            EXPECT_GE(markRun(image, QPoint(w / 2, h - 1), QPoint(0, -1), h / 3), wide) << "bottom";
            EXPECT_GE(markRun(image, QPoint(w - 1, h / 2), QPoint(-1, 0), w / 3), wide) << "right";

            (control == &forms::qt::widget(button) ? static_cast<QWidget*>(&forms::qt::widget(text))
                                                   : &forms::qt::widget(button))
                ->setFocus();
            // The focus has just moved to the button, or to the text box when the button itself is
            // under test, so the control is drawn once more without it.
            const QImage unfocused = control->grab().toImage();
            EXPECT_EQ(markRun(unfocused, QPoint(w / 2, 0), QPoint(0, 1), h / 3), 0) << "no focus, no mark";
        }
    }
}

// The drop-down arrow grows with the zoom like the rest of the box.
TEST_F(ControlsTest, ComboBoxArrowGrowsWithTheZoom)
{
    ComboBox& combo = form.addComboBox(TwipsRect{0, 0, 735, 315});
    combo.AddItem(u"50");
    CommandButton& other = form.addCommandButton(TwipsRect{0, 600, 1215, 495}, u"出す");
    form.setClientSizeTwips(1500, 1200);
    form.showForm();
    // Takes the focus off the combo box, so that no focus mark is drawn into the area where dark
    // pixels are counted.
    other.setFocus();
    QStyleOptionComboBox option;
    const auto arrowArea = [&] {
        // Fills the option from the widget as it is now, size included. Each call after a change
        // of zoom therefore gives the new arrow area.
        option.initFrom(&forms::qt::widget(combo));
        option.editable = true;
        option.subControls = QStyle::SC_All;
        return forms::qt::widget(combo).style()->subControlRect(
            QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &forms::qt::widget(combo));
    };
    const auto arrowPixels = [&] {
        const QImage image = forms::qt::widget(combo).grab().toImage();
        // The arrow is told from its background by darkness: a grey value below 64 out of 255
        // counts as arrow.
        return test_support::countWhere(image, arrowArea(), [](QPoint, QRgb shown) { return qGray(shown) < 64; });
    };
    const QRect plainArea = arrowArea();
    const int plainPixels = arrowPixels();
    // The later limits are multiples of this count, so it must not be close to nothing.
    ASSERT_GT(plainPixels, 6);
    for (const int zoom : {2, 3}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        forms::qt::widget(form).setZoom(zoom);
        const QRect area = arrowArea();
        // Each side may be off by one pixel of the 100 % size, which is as many pixels as the
        // zoom.
        EXPECT_NEAR(area.width(), plainArea.width() * zoom, zoom);
        EXPECT_NEAR(area.height(), plainArea.height() * zoom, zoom);
        const int pixels = arrowPixels();
        // The area grows with the square of the zoom, and the limits leave room for the jagged
        // edges of a small arrow. If the plain arrow had 8 pixels, zoom 2 would ideally give 32,
        // and anything from 24 to 48 passes.
        EXPECT_GE(pixels, plainPixels * zoom * zoom * 3 / 4);
        EXPECT_LE(pixels, plainPixels * zoom * zoom * 3 / 2);
        // The text field ends where the arrow's part begins.
        EXPECT_EQ(forms::qt::widget(combo).lineEdit()->geometry().right() + 1, area.left());
    }
}

struct FaceCase {
    const char* layoutName;
    const char* installedFamily;
};

class LayoutFaces : public testing::TestWithParam<FaceCase> {};

// The layout's faces resolve to installed IPA fonts, not to some fallback face.
TEST_P(LayoutFaces, AreDrawnWithTheIPAFonts)
{
    const QFont font = toQFont(Font{fromQString(QString::fromUtf8(GetParam().layoutName)), 18, false});
    // QFontInfo tells which face was really matched, while QFont only repeats the request. The
    // test therefore needs the IPA fonts to be installed.
    EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(GetParam().installedFamily));
    EXPECT_EQ(QFontInfo(font).pixelSize(), 24) << "points at 96 dpi";
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutFaces,
    testing::Values(FaceCase{"ＭＳ Ｐゴシック", "IPAPGothic"}, FaceCase{"ＭＳ 明朝", "IPAMincho"},
        FaceCase{"ＭＳ Ｐ明朝", "IPAPMincho"}));

TEST(DefaultFont, IsASmallSansSerifOfAboutTwelvePixels)
{
    const QFont font = toQFont(defaultFont());
    EXPECT_EQ(font.pixelSize(), 12);
    // The pixel size alone says little about the face chosen, as one with generous line spacing
    // would still report 12. The height of a line is limited too.
    const int height = QFontMetrics(font).height();
    EXPECT_GE(height, 12);
    EXPECT_LE(height, 14);
}

// A caption is copied from its last drawing while its text, font, colour, box and place
// within a device pixel stay; each painting must show the painter's own text, as drawn
// afresh, at every zoom and after every change.
struct CaptionCase {
    const char* name;
    QString caption;
    Font font;
    int alignment;
    // The box in logical pixels.
    QRect box;
    // Used only for the reference drawing. The label has no such setting and decides by its box,
    // so the value must match what the box allows: 45 pixels hold several lines of a 12 pixel
    // font.
    bool wraps;
    friend void PrintTo(const CaptionCase& c, std::ostream* out) { *out << c.name; }
};

const CaptionCase Captions[] = {
    {"corner_letter", QStringLiteral("A"), Font{u"ＭＳ Ｐゴシック", 12, true}, AlignLeft, QRect(10, 8, 21, 16), false},
    {"length_wider_than_its_box", QStringLiteral("１０cm"), Font{u"ＭＳ Ｐゴシック", 9, false}, AlignCenter,
        QRect(30, 20, 24, 14), false},
    {"right_aligned", QStringLiteral("χ"), Font{u"ＭＳ 明朝", 15.75, false}, AlignRight, QRect(5, 30, 40, 22), false},
    {"two_lines", QStringLiteral("変化の割合です"), Font{u"ＭＳ Ｐゴシック", 9, false}, AlignLeft, QRect(12, 4, 50, 45),
        true},
};

class CaptionCopies : public ControlsTest, public testing::WithParamInterface<CaptionCase> {};

// Paints the label several times at each zoom and compares it each time with the same text drawn
// directly. The second painting changes nothing, so that a copy is compared too; each later one
// changes a single thing that a kept copy might miss.
TEST_P(CaptionCopies, ShowThePaintersOwnText)
{
    const CaptionCase& c = GetParam();
    Label& label
        = box.addLabel(TwipsRect{c.box.x() * 15.0, c.box.y() * 15.0, c.box.width() * 15.0, c.box.height() * 15.0},
            fromQString(c.caption));
    label.setFont(c.font);
    label.setAlignment(c.alignment);
    const QRgb green = qRgb(0, 128, 0);
    for (const qreal zoom : {1.0, 1.5, 3.0}) {
        const QSize size(qCeil(120 * zoom), qCeil(80 * zoom));
        // Paints through the code under test, onto a fresh canvas each time, so nothing of an
        // earlier painting can remain in the picture.
        const auto shown = [&] {
            QImage image(size, QImage::Format_RGB32);
            image.fill(green);
            QPainter painter(&image);
            painter.scale(zoom, zoom);
            qt::paintWindowless(painter, label);
            return image;
        };
        // The reference: the same box, shifted by whole logical pixels, with font, colour and
        // alignment handed straight to QPainter.
        const auto painters = [&](QPoint shift, Colour colour, const QString& caption) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(green);
            QPainter painter(&image);
            painter.scale(zoom, zoom);
            // The label's text has hard edges, so the reference must be drawn without smoothing
            // for the pixels to be equal.
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setFont(toQFont(c.font));
            painter.setPen(toQColor(colour));
            const QRectF place(c.box.translated(shift));
            // The clip keeps the box's height but adds a full box width on either side: a caption
            // may run out sideways, yet is cut at the foot. Because this clip does the cutting,
            // the text flags tell QPainter not to clip to the box.
            painter.setClipRect(place.adjusted(-place.width(), 0, place.width(), 0));
            const Qt::Alignment along = c.alignment == AlignCenter ? Qt::AlignHCenter
                : c.alignment == AlignRight                        ? Qt::AlignRight
                                                                   : Qt::AlignLeft;
            painter.drawText(place,
                (c.wraps ? Qt::TextWordWrap : Qt::TextSingleLine) | Qt::TextDontClip | Qt::AlignTop | along, caption);
            return image;
        };
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        // The round before left the label moved by two, red and with a longer caption, so each
        // zoom puts all three back first.
        label.setLeft(c.box.x());
        label.setForeColor(0x000000);
        label.setCaption(fromQString(c.caption));
        const QImage expected = painters({}, 0x000000, c.caption);
        ASSERT_GT(test_support::pixelsDiffering(expected, QImage(size, QImage::Format_RGB32)), 0);
        EXPECT_EQ(test_support::pixelsDiffering(shown(), expected), 0) << "first drawing";
        EXPECT_EQ(test_support::pixelsDiffering(shown(), expected), 0) << "copied";
        // At 150 % a move by one pixel lands the caption elsewhere within a device pixel.
        label.setLeft(c.box.x() + 1);
        EXPECT_EQ(test_support::pixelsDiffering(shown(), painters({1, 0}, 0x000000, c.caption)), 0) << "moved by one";
        // At 150 % the place x = 10 falls on device pixel 15, 11 on 16.5 and 12 on 18. The second
        // move thus returns to a whole device pixel, where the first copy would fit again, only
        // elsewhere.
        label.setLeft(c.box.x() + 2);
        EXPECT_EQ(test_support::pixelsDiffering(shown(), painters({2, 0}, 0x000000, c.caption)), 0) << "moved by two";
        label.setForeColor(Red);
        EXPECT_EQ(test_support::pixelsDiffering(shown(), painters({2, 0}, Red, c.caption)), 0) << "recoloured";
        label.setCaption(fromQString(c.caption) + u"1");
        EXPECT_EQ(test_support::pixelsDiffering(shown(), painters({2, 0}, Red, c.caption + QStringLiteral("1"))), 0)
            << "recaptioned";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CaptionCopies, testing::ValuesIn(Captions),
    [](const testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

// A line control along an axis is filled as runs of device pixels where the painter maps
// its pixels by a scale and a whole-pixel shift: it must set exactly the pixels of the
// painter's own stroke with round ends, at every zoom and width.
struct AxisLineControlCase {
    const char* name;
    // Both ends are in logical pixels. They may be fractional, in either order, or outside the
    // canvas.
    QPointF from;
    QPointF to;
    int width;
    friend void PrintTo(const AxisLineControlCase& c, std::ostream* out) { *out << c.name; }
};

// The cases press on different parts of the fill: an even and an odd width, a line drawn
// backwards, a 2 pixel line of width 8 that is nearly all round ends, and one from -20 to 130 that
// must be cut at both sides of the canvas.
const AxisLineControlCase AxisLineControlCases[] = {
    {"thin_rule", {5, 20}, {90, 20}, 1},
    {"outline_side", {30, 10}, {30, 60}, 2},
    {"odd_width_upwards", {60, 70}, {60, 4}, 3},
    {"wide_right_to_left", {85, 40}, {12, 40}, 6},
    {"shorter_than_wide", {40, 30}, {42, 30}, 8},
    {"off_whole_pixels", {10.4, 33.7}, {70.2, 33.7}, 2},
    {"past_the_edge", {-20, 75}, {130, 75}, 4},
};

class AxisLineControls : public ControlsTest, public testing::WithParamInterface<AxisLineControlCase> {};

TEST_P(AxisLineControls, SetThePaintersStroke)
{
    const AxisLineControlCase& c = GetParam();
    LineControl& line = box.addLine(c.from.x() * 15, c.from.y() * 15, c.to.x() * 15, c.to.y() * 15);
    line.setBorderWidth(c.width);
    line.setBorderColor(Red);
    const QRgb green = qRgb(0, 128, 0);
    // The first entry names the pair type and the others are built to match it. The second number
    // is the screen's ratio, which multiplies the zoom: 1.25 on a screen of ratio 2 gives 2.5
    // device pixels for each logical one.
    for (const auto& [zoom, screen] :
        {std::pair{1.0, 1.0}, {1.5, 1.0}, {2.0, 1.0}, {3.0, 1.0}, {1.0, 2.0}, {1.5, 2.0}, {1.25, 2.0}}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom << " on a screen of ratio " << screen);
        const QSize size(qCeil(110 * zoom * screen), qCeil(90 * zoom * screen));
        const auto canvas = [&] {
            QImage image(size, QImage::Format_RGB32);
            // With the ratio set, QPainter works in logical units and scales to device pixels
            // itself, which is why the image's size was multiplied by it.
            image.setDevicePixelRatio(screen);
            image.fill(green);
            return image;
        };
        QImage shown = canvas();
        {
            QPainter painter(&shown);
            // Shifted before the scaling, so the shift is not multiplied by the zoom and stays
            // whole; on a screen of ratio 2 it comes to 6 and 4 device pixels.
            painter.translate(3, 2);
            painter.scale(zoom, zoom);
            qt::paintWindowless(painter, line);
        }
        QImage stroked = canvas();
        {
            // The block ends the painter before the image is read.
            QPainter painter(&stroked);
            painter.translate(3, 2);
            painter.scale(zoom, zoom);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(toQColor(Red), c.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // An odd width is centred on the middle of a pixel, an even one on the edge between
            // two. Width 3 at x = 60 thus covers columns 59 to 61, and width 2 at x = 30 covers 29
            // and 30.
            const QPointF offset(c.width % 2 == 1 ? 0.5 : 0, c.width % 2 == 1 ? 0.5 : 0);
            painter.drawLine(c.from + offset, c.to + offset);
        }
        // An empty reference would match a control that paints nothing, so some of the line must
        // be there.
        ASSERT_GT(test_support::countColour(stroked, toQRgb(Red)), 0);
        EXPECT_EQ(test_support::pixelsDiffering(shown, stroked), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AxisLineControls, testing::ValuesIn(AxisLineControlCases),
    [](const testing::TestParamInfo<AxisLineControlCase>& info) { return std::string(info.param.name); });

// A shape is copied from its last drawing while it is drawn alike at the same place
// within a device pixel; each painting must show the painter's own figure.
struct ShapeCopyCase {
    const char* name;
    int kind;
    QRect box;
    // 0 draws no border; the other cases use 1, a solid one.
    int borderStyle;
    friend void PrintTo(const ShapeCopyCase& c, std::ostream* out) { *out << c.name; }
};

const ShapeCopyCase ShapeCopies[] = {
    {"dot_with_border", ShapeCircle, QRect(20, 30, 8, 8), 1},
    {"dot_without_border", ShapeCircle, QRect(21, 12, 9, 9), 0},
    {"oval", ShapeOval, QRect(40, 20, 25, 13), 1},
    {"rectangle", ShapeRectangle, QRect(5, 50, 31, 17), 1},
};

class ShapeCopiesTest : public ControlsTest, public testing::WithParamInterface<ShapeCopyCase> {};

// Works like the caption test: paint, paint again for the copy, then change place, fill and border
// one at a time and compare with a figure drawn directly after each change.
TEST_P(ShapeCopiesTest, ShowThePaintersOwnFigure)
{
    const ShapeCopyCase& c = GetParam();
    Shape& shape = box.addShape(
        TwipsRect{c.box.x() * 15.0, c.box.y() * 15.0, c.box.width() * 15.0, c.box.height() * 15.0}, c.kind);
    shape.setFillStyle(FillSolid);
    shape.setBorderStyle(c.borderStyle);
    const QRgb green = qRgb(0, 128, 0);
    for (const qreal zoom : {1.0, 1.5, 3.0}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        const QSize size(qCeil(100 * zoom), qCeil(80 * zoom));
        const auto canvas = [&] {
            QImage image(size, QImage::Format_RGB32);
            image.fill(green);
            return image;
        };
        const auto shown = [&] {
            QImage image = canvas();
            QPainter painter(&image);
            painter.scale(zoom, zoom);
            qt::paintWindowless(painter, shape);
            return image;
        };
        // The reference figure, with the box shifted by whole logical pixels and the colours given
        // by the caller, so that it never depends on the shape's own state.
        const auto painters = [&](QPoint shift, Colour fill, Colour border) {
            QImage image = canvas();
            QPainter painter(&image);
            painter.scale(zoom, zoom);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setBrush(toQColor(fill));
            painter.setPen(c.borderStyle == 0 ? QPen(Qt::NoPen) : QPen(toQColor(border), 1));
            QRectF figure(c.box.translated(shift));
            if (c.kind == ShapeCircle) {
                // A circle is the largest square of the box, centred in it. The circle cases here
                // have square boxes, so for them the figure stays as it was.
                const double side = std::min(figure.width(), figure.height());
                figure = QRectF(figure.center().x() - side / 2, figure.center().y() - side / 2, side, side);
            }
            // A pen 1 wide lies half on each side of the outline. Drawing it half a pixel further
            // in keeps the border inside the box: from 20 to 28 the outline runs from 20.5 to
            // 27.5. Without a border the fill takes the whole box.
            const QRectF inner = c.borderStyle == 0 ? figure : figure.adjusted(0.5, 0.5, -0.5, -0.5);
            if (c.kind == ShapeRectangle)
                painter.drawRect(inner);
            else
                painter.drawEllipse(inner);
            return image;
        };
        // Undoes the move and the colours of the round before.
        shape.setLeft(c.box.x());
        shape.setFillColor(Red);
        shape.setBorderColor(0x000000);
        const QImage expected = painters({}, Red, 0x000000);
        ASSERT_GT(test_support::countColour(expected, toQRgb(Red)), 0);
        EXPECT_EQ(test_support::pixelsDiffering(shown(), expected), 0) << "first drawing";
        EXPECT_EQ(test_support::pixelsDiffering(shown(), expected), 0) << "copied";
        // At 150 % a move by one pixel lands the figure elsewhere within a device pixel.
        shape.setLeft(c.box.x() + 1);
        EXPECT_EQ(test_support::pixelsDiffering(shown(), painters({1, 0}, Red, 0x000000)), 0) << "moved by one";
        // At 150 % a move by two is exactly 3 device pixels, so the figure has the same shape as
        // at first and a copy of that drawing may serve again at a new place.
        shape.setLeft(c.box.x() + 2);
        EXPECT_EQ(test_support::pixelsDiffering(shown(), painters({2, 0}, Red, 0x000000)), 0) << "moved by two";
        // The place stays and only a colour changes, so a copy chosen by place alone would show
        // the old fill here.
        shape.setFillColor(Yellow);
        EXPECT_EQ(test_support::pixelsDiffering(shown(), painters({2, 0}, Yellow, 0x000000)), 0) << "filled anew";
        shape.setBorderColor(Red);
        EXPECT_EQ(test_support::pixelsDiffering(shown(), painters({2, 0}, Yellow, Red)), 0) << "bordered anew";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShapeCopiesTest, testing::ValuesIn(ShapeCopies),
    [](const testing::TestParamInfo<ShapeCopyCase>& info) { return std::string(info.param.name); });

// A label's caption is copied from its last drawing only while its text and font stay: a
// new font, a font set back, or a caption set back must each show the painter's own text.
TEST_F(ControlsTest, CaptionCopiesFollowTheFontAndTheText)
{
    const Font small{u"ＭＳ Ｐゴシック", 9, false};
    const Font large{u"ＭＳ Ｐゴシック", 14, true};
    Label& label = box.addLabel(TwipsRect{10 * 15, 10 * 15, 70 * 15, 24 * 15}, u"速度");
    const QRgb green = qRgb(0, 128, 0);
    const QSize size(120, 80);
    const auto shown = [&] {
        QImage image(size, QImage::Format_RGB32);
        image.fill(green);
        QPainter painter(&image);
        qt::paintWindowless(painter, label);
        return image;
    };
    const auto painters = [&](const Font& font, const QString& caption) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(green);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(toQFont(font));
        // The label is given no fore colour, so the comparison also relies on its default being
        // black.
        painter.setPen(Qt::black);
        const QRectF place(10, 10, 70, 24);
        painter.setClipRect(place.adjusted(-place.width(), 0, place.width(), 0));
        painter.drawText(place, Qt::TextSingleLine | Qt::TextDontClip | Qt::AlignTop | Qt::AlignLeft, caption);
        return image;
    };
    // If both fonts gave the same pixels, a copy in the wrong font could not be told from the
    // right one.
    ASSERT_GT(
        test_support::pixelsDiffering(painters(small, QStringLiteral("速度")), painters(large, QStringLiteral("速度"))),
        0);
    // The order is the point of the table: going back to an earlier font or text comes after
    // something else was drawn, so a copy of that other drawing must not be taken for the current
    // one.
    const struct {
        const char* name;
        Font font;
        QString caption;
    } steps[] = {
        {"first drawing", small, QStringLiteral("速度")},
        {"copied", small, QStringLiteral("速度")},
        {"larger and bold", large, QStringLiteral("速度")},
        {"font set back", small, QStringLiteral("速度")},
        {"other text", small, QStringLiteral("時間")},
        {"text set back", small, QStringLiteral("速度")},
        {"both anew", large, QStringLiteral("距離")},
    };
    // Font and caption are both set in each step, even where one stays the same, so setting an
    // equal value must do no harm either.
    for (const auto& step : steps) {
        label.setFont(step.font);
        label.setCaption(fromQString(step.caption));
        EXPECT_EQ(test_support::pixelsDiffering(shown(), painters(step.font, step.caption)), 0) << step.name;
    }
}

// What another painter keeps of a control is no cache of the desktop's: the desktop's
// painter makes its own and paints as ever.
TEST_F(ControlsTest, AnotherPaintersCacheIsLeftForTheDesktopsOwn)
{
    // A cache type that the desktop's painter cannot know, standing for what some other painter
    // has stored in the control.
    struct ForeignCache : PaintCache {};
    Shape& shape = box.addShape(TwipsRect{20 * 15, 20 * 15, 30 * 15, 30 * 15}, ShapeCircle);
    shape.setFillStyle(FillSolid);
    shape.setFillColor(Red);
    const auto shown = [&] {
        QImage image(QSize(100, 80), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        qt::paintWindowless(painter, shape);
        return image;
    };
    // The first painting serves as the reference and is made before the foreign cache is put in.
    const QImage expected = shown();
    ASSERT_GT(test_support::countColour(expected, toQRgb(Red)), 0);
    // Takes the place of whatever the first painting has kept, and the control now owns it. The
    // next painting meets an object of a type it must not read as its own.
    shape.setPaintCache(std::make_unique<ForeignCache>());
    EXPECT_EQ(test_support::pixelsDiffering(shown(), expected), 0);
    // The cast gives null because the control no longer holds the foreign object after being
    // painted.
    EXPECT_EQ(dynamic_cast<ForeignCache*>(shape.paintCache()), nullptr) << "the desktop's own cache is made";
}

// A container repaints a windowless control's bounds where it was and where it is after a
// change: every pixel its painter sets must lie inside them, or a move leaves some behind.
struct BoundsCase {
    const char* name;
    // Makes the control in the box it is given and returns a reference to it. It is a function
    // because the table is built before any fixture exists, so it cannot hold the controls
    // themselves.
    std::function<WindowlessControl&(PictureBox&)> make;
    friend void PrintTo(const BoundsCase& c, std::ostream* out) { *out << c.name; }
};

// Each lambda states its return type: left to deduction it would drop the reference and try to
// return the control by value.
const BoundsCase BoundsCases[] = {
    {"label_off_whole_pixels",
        [](PictureBox& box) -> WindowlessControl& {
            Label& label = box.addLabel(TwipsRect{0, 0, 40 * 15, 16 * 15}, u"Ag速");
            label.setLeft(30.6);
            label.setTop(20.4);
            return label;
        }},
    {"label_wider_than_its_box_centred",
        [](PictureBox& box) -> WindowlessControl& {
            Label& label = box.addLabel(TwipsRect{40 * 15, 30 * 15, 12 * 15, 14 * 15}, u"１０００cm");
            // Centred text wider than its 12 pixel box runs out on both sides, so here the bounds
            // have to be larger than the box.
            label.setAlignment(AlignCenter);
            label.setFont(Font{u"ＭＳ Ｐゴシック", 12, true});
            return label;
        }},
    {"label_right_aligned_opaque",
        [](PictureBox& box) -> WindowlessControl& {
            Label& label = box.addLabel(TwipsRect{35 * 15, 25 * 15, 20 * 15, 18 * 15}, u"χＰ変化");
            label.setAlignment(AlignRight);
            label.setBackStyle(BackOpaque);
            label.setBackColor(Yellow);
            return label;
        }},
    {"label_wrapped_and_cut",
        [](PictureBox& box) -> WindowlessControl& {
            return box.addLabel(TwipsRect{20 * 15, 10 * 15, 30 * 15, 30 * 15}, u"変化の割合は一定です");
        }},
    {"dot_wide",
        [](PictureBox& box) -> WindowlessControl& {
            // Both ends are the same point, so only the round ends are painted: a dot 7 pixels
            // across, for which bounds taken from the length alone would be empty.
            LineControl& line = box.addLine(50 * 15, 40 * 15, 50 * 15, 40 * 15);
            line.setBorderWidth(7);
            return line;
        }},
    {"dot_thin_off_whole_pixels",
        [](PictureBox& box) -> WindowlessControl& {
            LineControl& line = box.addLine(0, 0, 0, 0);
            // Placed through the setters, which count in the box's pixel scale, to get a fraction
            // of a pixel.
            line.setX1(40.7);
            line.setY1(30.2);
            line.setX2(40.7);
            line.setY2(30.2);
            return line;
        }},
    {"axis_line_backwards",
        [](PictureBox& box) -> WindowlessControl& {
            // Drawn from right to left. The bounds must come out in ascending order all the same.
            LineControl& line = box.addLine(80 * 15, 40 * 15, 20 * 15, 40 * 15);
            line.setBorderWidth(6);
            return line;
        }},
    {"slanted_line",
        [](PictureBox& box) -> WindowlessControl& {
            LineControl& line = box.addLine(20 * 15, 60 * 15, 75 * 15, 15 * 15);
            line.setBorderWidth(5);
            return line;
        }},
    {"circle_with_border",
        [](PictureBox& box) -> WindowlessControl& {
            Shape& shape = box.addShape(TwipsRect{0, 30 * 15, 30 * 15, 20 * 15}, ShapeCircle);
            // The half pixel puts the left side of the figure between two columns, where the
            // choice of rounding decides which one the border touches.
            shape.setLeft(25.5);
            return shape;
        }},
    {"oval_filled",
        [](PictureBox& box) -> WindowlessControl& {
            Shape& shape = box.addShape(TwipsRect{30 * 15, 20 * 15, 35 * 15, 21 * 15}, ShapeOval);
            shape.setFillStyle(FillSolid);
            return shape;
        }},
    {"rectangle_off_whole_pixels",
        [](PictureBox& box) -> WindowlessControl& {
            Shape& shape = box.addShape(TwipsRect{0, 0, 31 * 15, 17 * 15}, ShapeRectangle);
            shape.setLeft(20.3);
            shape.setTop(33.8);
            shape.setFillStyle(FillSolid);
            return shape;
        }},
};

class BoundsTest : public ControlsTest, public testing::WithParamInterface<BoundsCase> {};

// Paints the control at several scales onto plain green and counts the pixels that changed, and
// those of them that lie outside the bounds.
TEST_P(BoundsTest, HoldAllThePainterSets)
{
    WindowlessControl& control = GetParam().make(box);
    // Taken once, in logical pixels. The same bounds have to hold at every zoom and screen ratio
    // below.
    const core::Rect bounds = control.pixelBounds();
    const QRgb green = qRgb(0, 128, 0);
    for (const auto& [zoom, screen] : {std::pair{1.0, 1.0}, {1.5, 1.0}, {3.0, 1.0}, {1.0, 2.0}, {1.25, 2.0}}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom << " on a screen of ratio " << screen);
        const double scale = zoom * screen;
        QImage image(QSize(qCeil(120 * scale), qCeil(100 * scale)), QImage::Format_RGB32);
        image.setDevicePixelRatio(screen);
        image.fill(green);
        {
            QPainter painter(&image);
            painter.scale(zoom, zoom);
            qt::paintWindowless(painter, control);
        }
        int set = 0;
        int outside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Still the canvas's colour, so the control did not paint here.
                if (image.pixel(x, y) == green)
                    continue;
                ++set;
                // The device pixel's logical extent meets the bounds' pixels.
                const bool inside = (x + 1) / scale > bounds.left && x / scale < bounds.right() + 1
                    && (y + 1) / scale > bounds.top && y / scale < bounds.bottom() + 1;
                // The bounds' right and bottom are the last pixels inside, hence the + 1 in the
                // test above. At a scale of 2.5 with left at 20, device column 50 covers 20.0 to
                // 20.4 and is inside, while column 49 ends at 20.0 and is not.
                outside += !inside;
            }
        }
        // A control that painted nothing would have no pixel outside either, so something must
        // have been set.
        EXPECT_GT(set, 0);
        EXPECT_EQ(outside, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BoundsTest, testing::ValuesIn(BoundsCases),
    [](const testing::TestParamInfo<BoundsCase>& info) { return std::string(info.param.name); });

} // namespace

/*
 * Checks QtScreen by driving it as a program and a user would, then reading back its pixels, text
 * cells, key results and paint regions. Input is posted to Qt's event queue, and the screen takes
 * it in while it looks or waits for a key. A scripted subclass supplies the user: it counts looks
 * that find no key and plays one prepared step on each, so a test must queue its steps before it
 * calls anything that waits. The fixture owns one such screen and a timer that closes it if a wait
 * never ends. Later tests run the whole plotting program against the same scripted screen.
 */
#include "pixels.h"
#include "plot.h"
#include "qt_screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <numbers>

using namespace parastep;

namespace {

// The prompt is 18 full-width characters, so it takes 36 cells. Printed at column 29 it ends at
// column 64, and the typed line starts at 65. The tests below rely on these columns.
const std::u16string RatePromptText = u"率を入力して下さい。（１０～１００）";
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb LightMagenta = qRgb(255, 0, 255);

// Posts a key press as the window system delivers it; "\r" is Return and "\b"
// Backspace.
void postKey(QObject* target, Qt::Key key, const QString& text = {})
{
    // The event must come from new, because postEvent takes ownership and deletes it after
    // delivery. It only joins the queue here; the target sees it when events are next processed,
    // in the order posted.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
}

// Sends one key press per character, so "15\b0" becomes four events. Only Return and Backspace get
// a real key code; for the rest the character travels in the event's text and the code is
// Key_unknown.
void postText(QObject* target, const QString& text)
{
    for (const QChar c : text) {
        if (c == u'\r')
            postKey(target, Qt::Key_Return, QStringLiteral("\r"));
        else if (c == u'\b')
            postKey(target, Qt::Key_Backspace, QStringLiteral("\b"));
        else
            postKey(target, Qt::Key_unknown, QString(c));
    }
}

// Delivers the text as an input method does, in a single event that may hold several characters at
// once, unlike postText with its one event per character.
void postCommit(QObject* target, const QString& text)
{
    auto* event = new QInputMethodEvent;
    event->setCommitString(text);
    QCoreApplication::postEvent(target, event);
}

// A screen with a user at it: each time the program looks for a key and finds none,
// the user does the next step of the script (types a text, say), so every key comes after the
// prompt it answers has appeared. Keys can also be typed while each pass draws, and
// the window closed at a given poll for a key or at a given rate prompt. The user takes
// a second over each step, by the screen's clock.
class ScriptedScreen : public QtScreen {
public:
    using Step = std::function<void(QtScreen&)>;

    ScriptedScreen()
    {
        // The clock stands still except when a step is played, so time seen by the screen does not
        // depend on how fast the machine runs the test.
        setTickSource([this] { return m_now; });
    }

    void script(const QStringList& texts)
    {
        // Each string is one step, and its characters are all posted together. To have two keys
        // answer two prompts, pass two strings; further characters in one string arrive before the
        // next prompt does.
        for (const QString& text : texts)
            m_steps.push_back([text](QtScreen& screen) { postText(&screen, text); });
    }
    void script(Step step) { m_steps.push_back(std::move(step)); }
    void typeDuringEachPass(const QString& text) { m_duringPass = text; }
    // Counts from 1, and only looks that found no key waiting count. The default 0 matches no
    // poll, since the counter is raised before it is compared.
    void closeAtPoll(int poll) { m_closeAtPoll = poll; }
    void closeAtPrompt(int prompt) { m_closeAtPrompt = prompt; }
    // True once the last step has been taken off the queue. It tells that the program asked for
    // every step, not that it read each key the last one posted.
    bool scriptDone() const { return m_steps.empty(); }
    // How often anything looked for a key.
    int inKeyCalls() const { return m_inKeyCalls; }
    // How often the window was painted, and where since the last forget.
    int paints() const { return m_paints; }
    QRegion painted() const { return m_painted; }
    void forgetPainted() { m_painted = QRegion(); }

    // The user acts only when no key is waiting.
    std::u16string InKey() override
    {
        // Counts calls made through this override, once each; the direct calls to the base below
        // are not counted. That makes the number a measure of how often a wait woke up.
        ++m_inKeyCalls;
        const std::u16string key = QtScreen::InKey();
        if (!key.empty())
            return key;
        // The poll that closes the window plays no step, so steps still queued stay there and
        // scriptDone remains false.
        if (++m_polls == m_closeAtPoll) {
            QCoreApplication::postEvent(this, new QCloseEvent);
        } else if (!m_steps.empty()) {
            // The step is moved out and removed before it runs. Popping first without the move
            // would destroy the function about to be called, and popping afterwards would go wrong
            // if the step itself looked for a key.
            const Step step = std::move(m_steps.front());
            m_steps.pop_front();
            m_now += 1000;
            step(*this);
        }
        // Looks again so that a key the step has just posted is returned by this same call. If the
        // step posted a close event instead, this look throws Closed.
        return QtScreen::InKey();
    }

    float InputNumber(const std::u16string& prompt) override
    {
        // The close event is queued before the base prints its prompt, so the prompt still appears
        // and the wait behind it is what ends. Prompts count from 1, and 0 means no closing.
        if (++m_prompts == m_closeAtPrompt)
            QCoreApplication::postEvent(this, new QCloseEvent);
        return QtScreen::InputNumber(prompt);
    }

    // The first disc of a pass lies at x = 0.
    void DrawCircle(
        float x, float y, float radius, int colour, float ratio, float startAngle, float endAngle, int fill) override
    {
        // Posts the text while the pass is still drawing, so these keys are already queued when
        // the prompt after the pass appears. With the default empty text nothing is posted.
        if (x == 0 && colour == 13)
            postText(this, m_duringPass);
        QtScreen::DrawCircle(x, y, radius, colour, ratio, startAngle, endAngle, fill);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++m_paints;
        // Adds up the regions of all paint events, so a change repainted in several pieces still
        // counts as covered. Call forgetPainted before the action whose repaint is to be measured.
        m_painted += event->region();
        QtScreen::paintEvent(event);
    }

private:
    std::deque<Step> m_steps;
    QString m_duringPass;
    int m_closeAtPoll = 0;
    int m_closeAtPrompt = 0;
    // Looks that found no key; m_inKeyCalls counts the others as well.
    int m_polls = 0;
    int m_prompts = 0;
    int m_inKeyCalls = 0;
    // Milliseconds: each step adds 1000, which is the user's second.
    std::uint32_t m_now = 0;
    int m_paints = 0;
    QRegion m_painted;
};

class QtScreenTest : public testing::Test {
protected:
    // A test that leaves the screen waiting for a key nobody types fails in seconds
    // instead of hanging: the window is closed under it.
    void SetUp() override
    {
        // The callback runs only while events are processed, as they are inside a wait for a key.
        // Closing the screen makes that wait throw Closed, so the test ends with the failure
        // recorded here. The limit is 10000 ms for the whole test.
        m_watchdog.setSingleShot(true);
        m_watchdog.callOnTimeout([this] {
            ADD_FAILURE() << "the screen waited for a key that never came";
            screen.close();
        });
        m_watchdog.start(10000);
    }

    QRgb planePixel(QPoint p) const { return screen.plane().pixel(p); }

    // Pixels of the text layer inside a rectangle that are not transparent.
    int inkIn(QRect rect) const
    {
        return test_support::countWhere(screen.textLayer(), rect, [](QPoint, QRgb c) { return qAlpha(c) != 0; });
    }

    static QRect cell(int column, int row, int count = 1)
    {
        // Gives the pixel rectangle of count cells in one row. A cell is 8 by 16 pixels, so
        // cell(3, 3) starts at (24, 48).
        return {column * QtScreen::CellWidth, row * QtScreen::CellHeight, count * QtScreen::CellWidth,
            QtScreen::CellHeight};
    }

    // These members hide the free functions of the same name, so the leading :: is needed to reach
    // them. Inside a script step, which gets its own target, the free ones are called directly.
    void postKey(Qt::Key key, const QString& text = {}) { ::postKey(&screen, key, text); }
    void postText(const QString& text) { ::postText(&screen, text); }
    void postCommit(const QString& text) { ::postCommit(&screen, text); }

    // The typed line after the rate prompt at (29, 14), read cell by cell up to the
    // first empty one, so a gap in the line cuts it short.
    QString inputLine() const
    {
        QString shown;
        // Steps by the width of the character found. The second cell of a full-width character
        // reads as null, so moving one cell at a time would end the line right after it.
        for (int column = 29 + 36; column < QtScreen::Columns;) {
            const QChar c = screen.cellChar(column, 14);
            if (c.isNull())
                break;
            shown += c;
            column += QtScreen::cellsOf(c);
        }
        return shown;
    }

    // Declared before the watchdog, so it is destroyed after it: the timer whose callback uses the
    // screen is gone first.
    ScriptedScreen screen;
    QTimer m_watchdog;
};

struct MappingCase {
    const char* name;
    // Left, top, right and bottom in world units; empty means the test sets no window and uses the
    // default view.
    std::vector<float> window;
    double x, y;
    QPoint pixel;
};

// GoogleTest finds this overload by the argument's type and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const MappingCase& c, std::ostream* os)
{
    *os << c.name;
}

class WorldWindow : public QtScreenTest, public testing::WithParamInterface<MappingCase> {};

TEST_P(WorldWindow, MapsOntoThePlane)
{
    const MappingCase& c = GetParam();
    if (!c.window.empty())
        screen.SetWindow(c.window[0], c.window[1], c.window[2], c.window[3]);
    EXPECT_EQ(screen.toPlane(c.x, c.y), c.pixel);
}

// World points scale linearly so that the window's corners land on (0, 0) and (639, 399), rounded
// to the nearest pixel. For NormalVertex, x is (300 + 5) / 644 * 639 = 302.6, so 303, and y is
// (380 + 50) / 449 * 399 = 382.1, so 382. EmptyWindowIgnored has no width, as left and right are
// both 5; such a window leaves the previous view in force.
INSTANTIATE_TEST_SUITE_P(Views, WorldWindow,
    testing::Values(MappingCase{"Default", {}, 10, 20, {10, 20}},
        MappingCase{"NormalTopLeft", {-5, -50, 639, 399}, -5, -50, {0, 0}},
        MappingCase{"NormalBottomRight", {-5, -50, 639, 399}, 639, 399, {639, 399}},
        MappingCase{"NormalVertex", {-5, -50, 639, 399}, 300, 380, {303, 382}},
        MappingCase{"EnlargedTopLeft", {200, 280, 400, 390}, 200, 280, {0, 0}},
        MappingCase{"EnlargedBottomRight", {200, 280, 400, 390}, 400, 390, {639, 399}},
        MappingCase{"EnlargedInside", {200, 280, 400, 390}, 260, 310, {192, 109}},
        MappingCase{"ReducedOrigin", {-300, -300, 839, 399}, 0, 0, {168, 171}},
        MappingCase{"EmptyWindowIgnored", {5, 5, 5, 9}, 10, 20, {10, 20}}),
    [](const testing::TestParamInfo<MappingCase>& info) { return info.param.name; });

TEST_F(QtScreenTest, LinesAreDrawnOnTheirPixels)
{
    screen.SetWindow(-5, -50, 639, 399);
    screen.DrawLine(0, 380, 600, 380, 15);
    screen.DrawLine(300, 0, 300, 400, 15);
    const QPoint left = screen.toPlane(0, 380);
    const QPoint right = screen.toPlane(600, 380);
    // The line must be one pixel thick: the row below is black except at x = 303, where the
    // vertical line crosses. ASSERT stops at the first bad pixel rather than reporting hundreds.
    for (int x = left.x(); x <= right.x(); ++x) {
        ASSERT_EQ(planePixel({x, left.y()}), White) << x;
        ASSERT_EQ(planePixel({x, left.y() + 1}), x == 303 ? White : Black) << x;
    }
    EXPECT_EQ(planePixel({left.x() - 1, left.y()}), Black);
    const QPoint top = screen.toPlane(300, 0);
    // The line was drawn to world y 400, just past the window's bottom at 399, so it must reach
    // the last row of the plane and be cut off there.
    for (int y = top.y(); y < QtScreen::PlaneHeight; ++y)
        ASSERT_EQ(planePixel({top.x(), y}), White) << y;
    EXPECT_EQ(planePixel({top.x(), top.y() - 1}), Black);
    EXPECT_EQ(planePixel({top.x() - 1, top.y() + 10}), Black);
}

TEST_F(QtScreenTest, DiscIsASmallFilledEllipseAroundItsCentre)
{
    screen.SetWindow(-5, -50, 639, 399);
    screen.DrawCircle(150, 200, 4, 13, 0.899F, 0, 0, 1);
    const QPoint c = screen.toPlane(150, 200);
    // The probes stay inside or clearly outside the edge. The pixels between, such as 4 and 5 to
    // the side, are left untested, so the exact rounding of the outline may change.
    for (const QPoint inside :
        {QPoint(0, 0), QPoint(3, 0), QPoint(-3, 0), QPoint(0, 3), QPoint(0, -3), QPoint(2, 2), QPoint(-2, -2)})
        EXPECT_EQ(planePixel(c + inside), LightMagenta) << inside.x() << "," << inside.y();
    for (const QPoint outside :
        {QPoint(6, 0), QPoint(-6, 0), QPoint(0, 5), QPoint(0, -5), QPoint(4, 4), QPoint(-4, -4)})
        EXPECT_EQ(planePixel(c + outside), Black) << outside.x() << "," << outside.y();
}

TEST_F(QtScreenTest, UnfilledCircleLeavesItsCentre)
{
    screen.DrawCircle(100, 100, 8, 13, 1, 0, 0, 0);
    EXPECT_EQ(planePixel({100, 100}), Black);
    int ring = 0;
    // With radius 8 the ring should cross this row near x = 108; any hit from 105 to 110 is
    // enough.
    for (int x = 105; x <= 110; ++x)
        ring += planePixel({x, 100}) == LightMagenta;
    EXPECT_GT(ring, 0);
}

TEST_F(QtScreenTest, ArcRunsCounterClockwiseFromStartToEnd)
{
    // Angles start at the right and turn towards the top of the screen, where y is smaller. A
    // quarter turn of radius 10 thus passes (110, 100), then about (107, 93) at 45 degrees, and
    // ends at (100, 90). The left and bottom points must stay empty.
    screen.DrawCircle(100, 100, 10, 13, 1, 0, float(std::numbers::pi / 2), 0);
    EXPECT_GT(test_support::countNear(screen.plane(), {110, 100}, 1, LightMagenta), 0);
    EXPECT_GT(test_support::countNear(screen.plane(), {100, 90}, 1, LightMagenta), 0);
    EXPECT_GT(test_support::countNear(screen.plane(), {107, 93}, 1, LightMagenta), 0);
    EXPECT_EQ(test_support::countNear(screen.plane(), {90, 100}, 2, LightMagenta), 0);
    EXPECT_EQ(test_support::countNear(screen.plane(), {100, 110}, 2, LightMagenta), 0);
}

TEST_F(QtScreenTest, FullWidthCharactersTakeTwoCells)
{
    screen.SetColor(13);
    screen.Locate(2, 3);
    screen.PrintText(u"あA");
    EXPECT_EQ(screen.cellChar(2, 3), QChar(u'あ'));
    // The second cell of a full-width character holds no character of its own, yet the glyph's ink
    // reaches into it, as the check on cell(3, 3) below shows.
    EXPECT_TRUE(screen.cellChar(3, 3).isNull());
    EXPECT_EQ(screen.cellChar(4, 3), QChar(u'A'));
    EXPECT_EQ(screen.cursor(), QPoint(5, 3));
    EXPECT_GT(inkIn(cell(3, 3)), 0);
    EXPECT_GT(inkIn(cell(4, 3)), 0);
    EXPECT_EQ(inkIn(cell(5, 3)), 0);
    const QImage text = screen.textLayer();
    // Covers columns 2 to 4 of row 3, x from 16 to 39. Each inked pixel must have exactly the text
    // colour, so glyph edges may not be blended.
    for (int y = 3 * 16; y < 4 * 16; ++y) {
        for (int x = 16; x < 40; ++x) {
            const QRgb p = text.pixel(x, y);
            if (qAlpha(p) != 0) {
                ASSERT_EQ(p, LightMagenta);
            }
        }
    }

    // Writing over the second half of a full-width character removes all of it.
    screen.Locate(3, 3);
    screen.PrintText(u"B");
    EXPECT_TRUE(screen.cellChar(2, 3).isNull());
    EXPECT_EQ(inkIn(cell(2, 3)), 0);
    EXPECT_EQ(screen.cellChar(3, 3), QChar(u'B'));
}

TEST_F(QtScreenTest, BlanksEraseTextAndShowTheGraphicsBelow)
{
    // The line at y = 8 runs through text row 0, which spans y 0 to 15, so text and graphics
    // overlap here. Erasing the text must leave the line, because the two are separate layers.
    screen.DrawLine(0, 8, 639, 8, 15);
    screen.Locate(0, 0);
    screen.PrintText(u"グラフの作成をします。");
    EXPECT_GT(inkIn(cell(0, 0, 22)), 0);
    screen.Locate(0, 0);
    screen.PrintText(std::u16string(44, u' '));
    EXPECT_EQ(inkIn(cell(0, 0, 44)), 0);
    EXPECT_EQ(planePixel({100, 8}), White);
}

TEST_F(QtScreenTest, TextWrapsWhenAFullWidthCharacterDoesNotFit)
{
    // Column 79 is the last one, and a character two cells wide cannot be split across rows. It
    // moves whole to the next row and leaves column 79 empty.
    screen.Locate(79, 0);
    screen.PrintText(u"あ");
    EXPECT_TRUE(screen.cellChar(79, 0).isNull());
    EXPECT_EQ(screen.cellChar(0, 1), QChar(u'あ'));
    // On the last row there is no next row to wrap to. The x must still be in the corner after the
    // two characters that run past it.
    screen.Locate(79, 24);
    screen.PrintText(u"xyz");
    EXPECT_EQ(screen.cellChar(79, 24), QChar(u'x'));
}

TEST_F(QtScreenTest, ClearScreenClearsTextAndGraphicsToTheBackground)
{
    // The second argument is the background colour index, which ClearScreen then fills the plane
    // with. The three points checked lie along the white diagonal, so they also show that the line
    // is gone.
    screen.SetColor(7, 1);
    screen.DrawLine(0, 0, 639, 399, 15);
    screen.Locate(10, 10);
    screen.PrintText(u"abc");
    screen.ClearScreen();
    EXPECT_EQ(inkIn(screen.textLayer().rect()), 0);
    EXPECT_TRUE(screen.cellChar(10, 10).isNull());
    EXPECT_EQ(screen.cursor(), QPoint(0, 0));
    for (const QPoint p : {QPoint(0, 0), QPoint(320, 200), QPoint(639, 399)})
        EXPECT_EQ(planePixel(p), QtScreen::paletteColour(1));
}

TEST_F(QtScreenTest, SymbolsAreDrawnOnThePlaneFromTheirTopLeft)
{
    screen.SetWindow(-5, -50, 639, 399);
    screen.DrawSymbol(280, 0, u"Ｙ", 1, 1, 15);
    screen.DrawSymbol(100, 100, u"Ｘ", 2, 2, 15);
    const auto whiteIn = [this](QRect rect) { return test_support::countColour(screen.plane(), White, rect); };
    const QPoint y = screen.toPlane(280, 0);
    EXPECT_GT(whiteIn(QRect(y, QSize(16, 16))), 0);
    // The glyph may not spill out: this strip covers the 20 rows above it, and the next check the
    // 20 columns to its right.
    EXPECT_EQ(whiteIn(QRect(y - QPoint(20, 20), QSize(56, 20))), 0);
    EXPECT_EQ(whiteIn(QRect(y + QPoint(16, 0), QSize(20, 16))), 0);
    const QPoint x = screen.toPlane(100, 100);
    // At scale 2 the glyph fills 32 by 32 pixels. Its lower right quarter would be blank if the
    // scale were ignored.
    EXPECT_GT(whiteIn(QRect(x + QPoint(16, 16), QSize(16, 16))), 0);
    EXPECT_EQ(inkIn(screen.textLayer().rect()), 0);
}

TEST(QtScreenCells, FullWidthFormsTakeTwoCellsAndHalfWidthOne)
{
    for (const QChar c : QStringLiteral("あ。－１Ｙ～（漢"))
        EXPECT_EQ(QtScreen::cellsOf(c), 2) << int(c.unicode());
    // Half-width katakana and its voicing mark lie outside ASCII but still take one cell, so width
    // cannot be decided by a character being non-ASCII.
    for (const QChar c : QStringLiteral("A1 .ｱﾞ"))
        EXPECT_EQ(QtScreen::cellsOf(c), 1) << int(c.unicode());
}

TEST_F(QtScreenTest, InKeyReadsKeysAndFullWidthDigitsWithoutWaiting)
{
    EXPECT_EQ(QString::fromStdU16String(screen.InKey()), QString());
    postText(QStringLiteral("５a"));
    postKey(Qt::Key_Shift);
    postKey(Qt::Key_Return, QStringLiteral("\r"));
    postCommit(QStringLiteral("１２"));
    postKey(Qt::Key_Backspace, QStringLiteral("\b"));
    // One entry per call. The full-width 5 arrives as an ordinary digit, Shift yields nothing at
    // all rather than an empty entry, and the commit of two digits is split into two keys. The
    // final empty string shows the queue is used up.
    const QStringList expected{"5", "a", "\r", "1", "2", "\b", ""};
    for (const QString& key : expected)
        EXPECT_EQ(QString::fromStdU16String(screen.InKey()), key);
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text; // as the window system gives it
    // False for modifiers and lock keys pressed alone, which must yield no text.
    bool isKey;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class AnyKey : public QtScreenTest, public testing::WithParamInterface<KeyCase> {};

// A key that has no character of its own still answers "press any key", and it can
// neither pick a menu entry nor be typed into the rate.
TEST_P(AnyKey, IsOneKeyPressUnlessItIsAModifierAlone)
{
    const KeyCase& c = GetParam();
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
    const QString text = QtScreen::keyText(event);
    if (!c.isKey) {
        EXPECT_EQ(text, QString());
        return;
    }
    ASSERT_EQ(text.size(), 1);
    EXPECT_FALSE(text.front().isPrint()) << int(text.front().unicode());

    // A fresh event is posted because the one above lives on the stack, and postEvent would delete
    // it. Two reads follow: the first gets the key, the second shows that it was delivered just
    // once.
    QCoreApplication::postEvent(&screen, new QKeyEvent(event.type(), c.key, c.modifiers, c.text));
    EXPECT_EQ(QString::fromStdU16String(screen.InKey()), text);
    EXPECT_EQ(QString::fromStdU16String(screen.InKey()), QString());

    // The key is pressed between 5 and 0. If the line took it, the echo would differ from "50" or
    // the number would stop at 5.
    screen.script([&c](QtScreen& target) {
        ::postText(&target, QStringLiteral("5"));
        QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, c.key, c.modifiers, c.text));
        ::postText(&target, QStringLiteral("0\r"));
    });
    screen.Locate(29, 14);
    EXPECT_EQ(screen.InputNumber(RatePromptText), 50);
    EXPECT_EQ(inputLine(), QStringLiteral("50"));
}

// Many of these keys come with empty text, so keyText has to supply a character for them. Others,
// such as Tab and Escape, bring a control character of their own.
INSTANTIATE_TEST_SUITE_P(Keys, AnyKey,
    testing::Values(KeyCase{"Up", Qt::Key_Up, Qt::NoModifier, "", true},
        KeyCase{"Down", Qt::Key_Down, Qt::NoModifier, "", true},
        KeyCase{"Left", Qt::Key_Left, Qt::NoModifier, "", true},
        KeyCase{"Right", Qt::Key_Right, Qt::NoModifier, "", true},
        KeyCase{"PageUp", Qt::Key_PageUp, Qt::NoModifier, "", true},
        KeyCase{"PageDown", Qt::Key_PageDown, Qt::NoModifier, "", true},
        KeyCase{"Home", Qt::Key_Home, Qt::NoModifier, "", true}, KeyCase{"End", Qt::Key_End, Qt::NoModifier, "", true},
        KeyCase{"Insert", Qt::Key_Insert, Qt::NoModifier, "", true},
        KeyCase{"Delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", true},
        KeyCase{"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", true},
        KeyCase{"ShiftTab", Qt::Key_Backtab, Qt::ShiftModifier, "", true},
        KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", true},
        KeyCase{"F5", Qt::Key_F5, Qt::NoModifier, "", true}, KeyCase{"F12", Qt::Key_F12, Qt::NoModifier, "", true},
        KeyCase{"ControlA", Qt::Key_A, Qt::ControlModifier, "\x01", true},
        KeyCase{"ShiftArrow", Qt::Key_Down, Qt::ShiftModifier, "", true},
        KeyCase{"Shift", Qt::Key_Shift, Qt::ShiftModifier, "", false},
        KeyCase{"Control", Qt::Key_Control, Qt::ControlModifier, "", false},
        KeyCase{"Alt", Qt::Key_Alt, Qt::AltModifier, "", false},
        KeyCase{"AltGr", Qt::Key_AltGr, Qt::NoModifier, "", false},
        KeyCase{"Meta", Qt::Key_Meta, Qt::MetaModifier, "", false},
        KeyCase{"Super", Qt::Key_Super_L, Qt::NoModifier, "", false},
        KeyCase{"CapsLock", Qt::Key_CapsLock, Qt::NoModifier, "", false},
        KeyCase{"NumLock", Qt::Key_NumLock, Qt::NoModifier, "", false}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// While nobody touches the window the wait sleeps: it looks for a key once, and again
// only after the one event that comes, however long that takes. A wait that spins, or
// one that wakes on a timeout to poll, looks many times.
TEST_F(QtScreenTest, WaitingForAKeySleepsUntilAnEventComes)
{
    // The timer can fire only while waitForKey processes events, so the key is certain to arrive
    // during the wait. One look before sleeping and one after the event are needed; the limit of 3
    // leaves one to spare.
    QTimer::singleShot(300, &screen, [this] { postText(QStringLiteral("k")); });
    EXPECT_EQ(screen.waitForKey(), u"k");
    EXPECT_LE(screen.inKeyCalls(), 3);
}

// A flood of keys that came in one go is read in one go: the window is painted once it
// has read them all, not once for every key, and a key the line cannot take paints
// nothing.
TEST_F(QtScreenTest, AFloodOfKeysAtThePromptIsPaintedOnce)
{
    // A hidden window gets no paint events, so it is shown and its first paint is let through
    // before counting starts.
    screen.show();
    QCoreApplication::processEvents();
    // The line holds 14 characters, so all but the first 14 nines are refused. Thirteen Backspaces
    // leave a single 9, and the 5 makes 95.
    screen.script([](QtScreen& target) {
        ::postText(&target, QString(2000, u'9') + QStringLiteral("\b\b\b\b\b\b\b\b\b\b\b\b\b5\r"));
    });
    screen.Locate(29, 14);
    const int paintsBefore = screen.paints();
    EXPECT_EQ(screen.InputNumber(RatePromptText), 95);
    // Lets repaints that are still pending happen, so that they are counted too.
    QCoreApplication::processEvents();
    EXPECT_LE(screen.paints() - paintsBefore, 3);
}

class KeyRepaint : public QtScreenTest, public testing::WithParamInterface<double> {};

// A key typed on its own repaints at least the cells it changed and both places of the
// cursor, so nothing stale stays on the screen, at any zoom.
TEST_P(KeyRepaint, CoversTheCellsTheKeyChanged)
{
    screen.setZoom(GetParam());
    screen.show();
    QCoreApplication::processEvents();
    // Each key, through an input method so that full-width text stays full-width, and
    // the cursor's column after it.
    const std::vector<std::pair<QString, int>> keys{
        {"5", 66}, {"あ", 68}, {"\b", 66}, {"漢", 68}, {"7", 69}, {"\b", 68}, {"\b", 66}, {"\b", 65}};
    int column = 65;
    // Runs one step more than there are keys: step i checks the repaint of key i - 1 and then
    // sends key i, and the last step checks the final key and sends Return.
    for (std::size_t i = 0; i <= keys.size(); ++i) {
        // The index is captured by value because the loop has moved on when the step runs. The
        // keys and the column can be captured by reference, as the steps run inside InputNumber
        // below, while both still exist.
        screen.script([this, i, &keys, &column](QtScreen& target) {
            if (i > 0) {
                // What the previous key left to paint has been painted by now.
                const int to = keys[i - 1].second;
                // The span runs from the lower to the higher cursor column, both included. Typing
                // a full-width character at 66 moves the cursor to 68, so cells 66 to 68 must be
                // repainted; deleting it again needs the same three.
                const int from = std::min(column, to);
                const int count = std::abs(to - column) + 1;
                const QRectF picture = screen.pictureRect();
                const double scale = picture.width() / QtScreen::PlaneWidth;
                // At fractional zooms a cell may end inside a pixel. Rounding outward and then
                // trimming one pixel on each side leaves only pixels that lie fully within the
                // changed cells.
                const QRect changed = QRectF(picture.left() + from * QtScreen::CellWidth * scale,
                    picture.top() + 14 * QtScreen::CellHeight * scale, count * QtScreen::CellWidth * scale,
                    QtScreen::CellHeight * scale)
                                          .toAlignedRect()
                                          .adjusted(1, 1, -1, -1);
                EXPECT_TRUE((QRegion(changed) - screen.painted()).isEmpty()) << "after key " << i;
                column = to;
            }
            screen.forgetPainted();
            ::postCommit(&target, i < keys.size() ? keys[i].first : QStringLiteral("\r"));
        });
    }
    screen.Locate(29, 14);
    screen.InputNumber(RatePromptText);
    // The checks live inside the steps, so a step that never ran would otherwise pass unnoticed.
    EXPECT_TRUE(screen.scriptDone());
}

// GoogleTest allows only letters, digits and underscores in these names, so 1.25 becomes
// Percent125.
INSTANTIATE_TEST_SUITE_P(Zooms, KeyRepaint, testing::Values(1.0, 1.25, 2.0),
    [](const testing::TestParamInfo<double>& info) { return "Percent" + std::to_string(int(info.param * 100)); });

TEST_F(QtScreenTest, ClosingTheWindowEndsTheWaitForAKey)
{
    QTimer::singleShot(50, &screen, [this] { screen.close(); });
    EXPECT_THROW(screen.waitForKey(), QtScreen::Closed);
    EXPECT_LE(screen.inKeyCalls(), 3);
}

TEST_F(QtScreenTest, ClosingTheWindowEndsInKeyAndInputNumber)
{
    // A key is already queued when the window closes, yet InKey must throw instead of returning
    // it. The closed state lasts, so the next call throws as well.
    postText(QStringLiteral("1"));
    screen.close();
    EXPECT_THROW(screen.InKey(), QtScreen::Closed);
    EXPECT_THROW(screen.InputNumber(RatePromptText), QtScreen::Closed);
}

TEST_F(QtScreenTest, ClosingDuringInputEndsIt)
{
    screen.script({QStringLiteral("12")});
    // The first look without a key types "12", and the second, after both characters are read,
    // closes the window. That is why the echo is complete although no number is returned.
    screen.closeAtPoll(2);
    screen.Locate(29, 14);
    EXPECT_THROW(screen.InputNumber(RatePromptText), QtScreen::Closed);
    EXPECT_TRUE(screen.isClosed());
    EXPECT_EQ(inputLine(), QStringLiteral("12"));
}

struct InputCase {
    const char* name;
    QString typed; // \b is Backspace; Return is added
    // True sends the text as a single input method commit; otherwise each character is a key
    // press.
    bool viaInputMethod;
    float value;
    QString echo;
};

void PrintTo(const InputCase& c, std::ostream* os)
{
    *os << c.name;
}

class InputNumber : public QtScreenTest, public testing::WithParamInterface<InputCase> {};

TEST_P(InputNumber, EchoesTheLineAfterThePromptAndReadsItsNumber)
{
    const InputCase& c = GetParam();
    screen.script([&c](QtScreen& target) {
        if (c.viaInputMethod)
            ::postCommit(&target, c.typed);
        else
            ::postText(&target, c.typed);
        ::postText(&target, QStringLiteral("\r"));
    });
    // With the prompt at column 29 the line starts at column 65, which is where inputLine reads.
    screen.Locate(29, 14);
    EXPECT_FLOAT_EQ(screen.InputNumber(RatePromptText), c.value);

    EXPECT_EQ(screen.cellChar(29, 14), QChar(u'率'));
    EXPECT_EQ(inputLine(), c.echo);
}

// The echo can differ from what was typed: full-width digits and the ideographic space appear in
// half width. One Backspace removes one character, whether it took one cell or two. KeepsToTheRow
// types 18 digits and keeps 14, in columns 65 to 78, so the last column stays free. A number too
// large for a float, like 1e99, reads as 0 although its text remains.
INSTANTIATE_TEST_SUITE_P(Lines, InputNumber,
    testing::Values(InputCase{"Plain", "50", false, 50, "50"}, InputCase{"Backspace", "15\b0", false, 10, "10"},
        InputCase{"BackspaceOnEmptyLine", "\b\b4", false, 4, "4"},
        InputCase{"FullWidthDigits", "１００", true, 100, "100"}, InputCase{"NotANumber", "abc", false, 0, "abc"},
        InputCase{"LeadingNumber", "12abc", false, 12, "12abc"}, InputCase{"Negative", "-3.5", false, -3.5F, "-3.5"},
        InputCase{"TooLargeForSingle", "1e99", false, 0, "1e99"}, InputCase{"Empty", "", false, 0, ""},
        InputCase{"IdeographicSpaceAndFullWidthDigits", "　５０", true, 50, " 50"},
        InputCase{"BackspaceAfterFullWidth", "あい\b\b5", true, 5, "5"},
        InputCase{"BackspaceInsideFullWidth", "5あ\b0", true, 50, "50"},
        InputCase{"KeepsToTheRow", "123456789012345678", false, 12345678901234.0F, "12345678901234"}),
    [](const testing::TestParamInfo<InputCase>& info) { return info.param.name; });

struct NumberCase {
    const char* name;
    QString line;
    float value;
};

void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << c.name;
}

class LeadingNumber : public testing::TestWithParam<NumberCase> {};

// Whatever a pupil types, the line reads as its leading number or as 0, never as
// anything else; blanks of either width may come before and after it.
TEST_P(LeadingNumber, OfHostileLines)
{
    const NumberCase& c = GetParam();
    const float value = QtScreen::leadingNumber(c.line);
    // Zero is compared exactly, because EXPECT_FLOAT_EQ allows a few units in the last place and
    // would accept tiny values next to 0.
    if (c.value == 0)
        EXPECT_EQ(value, 0);
    else
        EXPECT_FLOAT_EQ(value, c.value);
}

// Reading stops at the first character that cannot continue the number: "0x10" gives 0, "5e+"
// gives 5 and "1,5" gives 1. Values outside the range of a float become 0, as 1e39 does, since the
// largest float is about 3.4e38. Words such as nan and inf, which the C library would accept as
// numbers, also give 0. The last literal is split in two because "\x0150" would be read as one
// escape.
INSTANTIATE_TEST_SUITE_P(Lines, LeadingNumber,
    testing::Values(NumberCase{"IdeographicSpaceFirst", "　５０", 50},
        NumberCase{"BlanksOfBothWidths", " 　 50　 ", 50}, NumberCase{"TrailingIdeographicSpace", "５０　", 50},
        NumberCase{"TabAndReturn", "\t\r\n50", 50}, NumberCase{"FullWidthSignAndPoint", "－１２．５", -12.5F},
        NumberCase{"MinusSign", "−5", -5}, NumberCase{"FullWidthPlus", "＋７", 7},
        NumberCase{"FullWidthExponent", "１Ｅ２", 100}, NumberCase{"OnlyBlanks", "　 　", 0},
        NumberCase{"BlankInsideTheNumber", "5　0", 5}, NumberCase{"PointAlone", ".", 0},
        NumberCase{"SignAlone", "-", 0}, NumberCase{"LeadingPoint", "-.5", -0.5F},
        NumberCase{"ExponentWithoutDigits", "5e+", 5}, NumberCase{"Hexadecimal", "0x10", 0},
        NumberCase{"NotANumberWord", "nan", 0}, NumberCase{"InfinityWord", "inf", 0},
        NumberCase{"BeyondSingle", "1e39", 0}, NumberCase{"FortyDigits", QString(40, u'9'), 0},
        NumberCase{"BelowSingle", "1e-60", 0}, NumberCase{"ArabicIndicDigits", "٥٠", 0},
        NumberCase{"FullWidthLetters", "ａｂｃ", 0}, NumberCase{"CommaDecimal", "1,5", 1},
        NumberCase{"ControlCharacter",
            "\x01"
            "50",
            0}),
    [](const testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

TEST_F(QtScreenTest, ThePromptComesBackWithAnEmptyLine)
{
    screen.script({QStringLiteral("12345\r"), QStringLiteral("7\r")});
    screen.Locate(29, 14);
    EXPECT_EQ(screen.InputNumber(RatePromptText), 12345);
    screen.Locate(29, 14);
    EXPECT_EQ(screen.InputNumber(RatePromptText), 7);
    EXPECT_EQ(screen.cellChar(65, 14), QChar(u'7'));
    for (int column = 66; column < QtScreen::Columns; ++column)
        EXPECT_TRUE(screen.cellChar(column, 14).isNull()) << column;
    EXPECT_EQ(inkIn(cell(66, 14, 14)), 0);
}

TEST_F(QtScreenTest, ProgramRunsToTheEndOnTheScreen)
{
    // One step per question: 2 at the menu, a blank after each of the seven passes, and 1 at the
    // closing prompt.
    screen.script(QStringList{"2"} + QStringList(7, " ") + QStringList{"1"});
    runProgram(screen);
    EXPECT_TRUE(screen.isClosed());
    EXPECT_TRUE(screen.scriptDone());
    // Sets the normal view so that toPlane below gives the pixels of that view.
    screen.SetWindow(-5, -50, 639, 399);
    // The step, 4.6875, is exact in binary, so the sum gathers no rounding error and the loop
    // reaches x = 600 as its 129th point.
    for (double x = 0; x <= 600; x += 600 / 128.0) {
        // The expected curve is a parabola with its vertex at (300, 380); at x = 0 it gives 380 -
        // 400 = -20. The centre of each disc must be white with magenta still around it, so the
        // white line has to lie over the discs.
        const double y = 380 - ((x - 300) / 15) * ((x - 300) / 15);
        const QPoint centre = screen.toPlane(x, y);
        EXPECT_GT(test_support::countNear(screen.plane(), centre, 3, LightMagenta), 0) << "x = " << x;
        EXPECT_EQ(planePixel(centre), White) << "x = " << x;
    }
    EXPECT_EQ(screen.cellChar(0, 0), QChar(u'終'));
}

struct StaleKeysCase {
    const char* name;
    QStringList script;
    QString duringPass;
    // The world point of the last view's top-left corner.
    QPointF topLeft;
};

void PrintTo(const StaleKeysCase& c, std::ostream* os)
{
    *os << c.name;
}

class StaleKeys : public QtScreenTest, public testing::WithParamInterface<StaleKeysCase> {};

// Keys pressed before a prompt appears, such as a key pressed several times quickly,
// answer nothing: the run goes on exactly as the script's later keys say.
TEST_P(StaleKeys, AreDroppedWhenThePromptAppears)
{
    const StaleKeysCase& c = GetParam();
    screen.script(c.script);
    screen.typeDuringEachPass(c.duringPass);
    runProgram(screen);
    EXPECT_TRUE(screen.isClosed());
    // If a stale key had answered a prompt, the run would need fewer steps and some would be left
    // over here.
    EXPECT_TRUE(screen.scriptDone());
    EXPECT_EQ(screen.toPlane(c.topLeft.x(), c.topLeft.y()), QPoint(0, 0));
    EXPECT_EQ(screen.cellChar(0, 0), QChar(u'終'));
}

const QStringList SevenPasses(7, QStringLiteral(" "));

// In a string of several keys the first answers the prompt and the rest are stale when the next
// one appears. With "177", 1 picks the menu entry and 77 must vanish, or the rate would read 7750
// instead of 50. In BeforeTheMenu, 9 at the closing prompt leads back to the menu and 3 is
// dropped. The corners for rates 50 and 10, (100, 140) and (20, 28), are that percentage of (200,
// 280).
INSTANTIATE_TEST_SUITE_P(Prompts, StaleKeys,
    testing::Values(
        StaleKeysCase{"DuringEachPass", QStringList{"2"} + SevenPasses + QStringList{"1"}, "1919", {-5, -50}},
        StaleKeysCase{
            "BeforeTheRatePrompt", QStringList{"177", "50\r"} + SevenPasses + QStringList{"1"}, "", {100, 140}},
        StaleKeysCase{"BeforeThePassPrompt", QStringList{"211111111"} + SevenPasses + QStringList{"1"}, "", {-5, -50}},
        StaleKeysCase{"BeforeTheClosingPrompt",
            QStringList{"2"} + QStringList(6, QStringLiteral(" ")) + QStringList{" 1", "1"}, "", {-5, -50}},
        StaleKeysCase{"BeforeTheMenu",
            QStringList{"2"} + SevenPasses + QStringList{"93", "1", "10\r"} + SevenPasses + QStringList{"1"}, "",
            {20, 28}}),
    [](const testing::TestParamInfo<StaleKeysCase>& info) { return info.param.name; });

TEST_F(QtScreenTest, ClosingTheWindowDuringThePassesEndsTheProgram)
{
    screen.script({QStringLiteral("2"), QStringLiteral(" ")});
    // The first two empty looks play the two steps, and the third closes the window while the
    // program waits again. By then the disc at x = 0 is drawn, but the one at x = 150 is not.
    screen.closeAtPoll(3);
    EXPECT_THROW(runProgram(screen), QtScreen::Closed);
    EXPECT_EQ(screen.cellChar(0, 0), QChar(u'グ'));
    EXPECT_GT(test_support::countNear(screen.plane(), screen.toPlane(0, -20), 3, LightMagenta), 0);
    EXPECT_EQ(test_support::countNear(screen.plane(), screen.toPlane(150, CurveY(screen, 150)), 3, LightMagenta), 0);
}

TEST_F(QtScreenTest, ClosingTheWindowAtTheRatePromptEndsTheProgram)
{
    screen.script({QStringLiteral("1"), QStringLiteral("0\r")});
    // The rate 0 is not accepted, so the prompt comes a second time, and the window closes there.
    // Both steps have been used by then.
    screen.closeAtPrompt(2);
    EXPECT_THROW(runProgram(screen), QtScreen::Closed);
    EXPECT_EQ(screen.cellChar(29, 14), QChar(u'率'));
    EXPECT_TRUE(screen.scriptDone());
}

} // namespace

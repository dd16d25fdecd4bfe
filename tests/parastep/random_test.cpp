// Long random sessions at parastep's screen: keys of every kind (digits, letters,
// full-width text through an input method, Return, Backspace, arrows, function keys,
// control keys, modifiers alone), bursts of one key, typed lines at the rate prompt,
// keys pressed while a pass draws, and closes at random moments. After every event:
// the cursor on the grid, no half of a full-width character left alone, the line after
// the rate prompt as the keys read since the prompt make it, a view set only after a
// rate in range, and each pass started by a key pressed after its message, drawing its
// 2^k + 1 discs.
//
// PARASTEP_RANDOM_SEED=n replays a failing session; the seed is printed with every
// failure.

#include "plot.h"
#include "qt_screen.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <sstream>
#include <string>

using namespace parastep;

namespace {

constexpr int EventTotal = 100000;
constexpr int PassTotal = 7;
constexpr int LineStart = 29 + 36;
constexpr int RateRow = 14;
// The closing prompt takes a key only after it has been on screen about half a second.
constexpr std::uint32_t MinEndPromptShown = 500;

// PrintText finds the borders between passes by comparing with these two texts, so they must equal
// what the program prints character for character. With a differing message m_passStarted would
// stay true and the passes would no longer be told apart.
const QString PassMessage = QStringLiteral("グラフの作成をします。キ－を押して下さい。");
const QString EndPrompt = QStringLiteral("終了しますか。（Ｙ＝１，メニュー＝９）");

// What the sessions went through, to show that they reach every part.
struct Tally {
    int ratePrompts = 0;
    int passes = 0;
    int quits = 0;
    int closes = 0;
};

// One key event as Qt would deliver it. The name serves the log only; the text decides, through
// keyText, whether the press counts as a key for the program.
struct Press {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// Keys with no character of their own, and modifiers alone.
const std::vector<Press> SpecialKeys{{"Up", Qt::Key_Up, Qt::NoModifier, ""}, {"Down", Qt::Key_Down, Qt::NoModifier, ""},
    {"Left", Qt::Key_Left, Qt::NoModifier, ""}, {"Right", Qt::Key_Right, Qt::NoModifier, ""},
    {"PageUp", Qt::Key_PageUp, Qt::NoModifier, ""}, {"PageDown", Qt::Key_PageDown, Qt::NoModifier, ""},
    {"Home", Qt::Key_Home, Qt::NoModifier, ""}, {"End", Qt::Key_End, Qt::NoModifier, ""},
    {"Insert", Qt::Key_Insert, Qt::NoModifier, ""}, {"Delete", Qt::Key_Delete, Qt::NoModifier, "\x7f"},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t"}, {"Shift+Backtab", Qt::Key_Backtab, Qt::ShiftModifier, ""},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b"}, {"F1", Qt::Key_F1, Qt::NoModifier, ""},
    {"F5", Qt::Key_F5, Qt::NoModifier, ""}, {"F11", Qt::Key_F11, Qt::NoModifier, ""},
    {"F12", Qt::Key_F12, Qt::NoModifier, ""}, {"Control+C", Qt::Key_C, Qt::ControlModifier, "\x03"},
    {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier, ""}, {"Control+Plus", Qt::Key_Plus, Qt::ControlModifier, "+"},
    {"Shift+Shift", Qt::Key_Shift, Qt::ShiftModifier, ""},
    {"Control+Control", Qt::Key_Control, Qt::ControlModifier, ""}, {"Alt+Alt", Qt::Key_Alt, Qt::AltModifier, ""},
    {"Meta+Meta", Qt::Key_Meta, Qt::MetaModifier, ""}, {"CapsLock", Qt::Key_CapsLock, Qt::NoModifier, ""}};

// Typed with a Return after each. They lie on both sides of the range's ends (0, 100, 100.5),
// overflow a float (1e39), mix full-width digits, spaces and a minus with plain ones, or hold no
// number at all.
const QStringList Lines{"50", "100", "10", "5", "0.25", "0", "-5", "100.5", "1e99", "1e39", "　５０", "５０　", "abc",
    "", "12345678901234567890", "−３", ".5", "7e1", "9.99e1"};

const QStringList FullWidthTexts{"あ", "５０", "漢字", "１００", "ア", "　"};

// What a pupil at the screen does whenever the program finds no key waiting, and
// what they press while a pass draws. Every call of the program goes through here, so
// the invariants are checked after every event.
class RandomUser : public QtScreen {
public:
    // Thrown out of the program at the first failure.
    struct Stopped {};

    RandomUser(std::mt19937& rng, int& events, std::deque<std::string>& log, Tally& tally)
        : m_rng(rng)
        , m_events(events)
        , m_log(log)
        , m_tally(tally)
    {
        setTickSource([this] { return m_now; });
    }

    std::u16string InKey() override
    {
        // The first failure ends the session, with the events that led to it.
        if (testing::Test::HasFailure())
            throw Stopped{};
        std::u16string key = QtScreen::InKey();
        if (key.empty()) {
            checkScreen();
            if (testing::Test::HasFailure())
                throw Stopped{};
            act();
            key = QtScreen::InKey();
        }
        if (!key.empty() && m_inInput)
            readIntoLine(QChar(key.front()));
        return key;
    }

    // The user acts at every poll instead.
    void waitForInput() override {}

    void dropKeys() override
    {
        // From here on only a key posted later may answer a prompt, so a key that outlives the
        // drop is caught by the checks of m_keySinceDrop.
        QtScreen::dropKeys();
        m_keySinceDrop = false;
    }

    float InputNumber(const std::u16string& prompt) override
    {
        EXPECT_TRUE(cursor() == QPoint(29, RateRow)) << "the rate prompt moved";
        ++m_tally.ratePrompts;
        m_inInput = true;
        m_line.clear();
        m_lineCells = 0;
        m_lineEnded = false;
        const float value = QtScreen::InputNumber(prompt);
        m_inInput = false;
        m_lastRate = value;
        m_rateRead = true;
        return value;
    }

    void ClearScreen() override
    {
        QtScreen::ClearScreen();
        // A cleared screen has no discs, so the next view counts its passes from 0 again.
        // m_passStarted is left to the next pass message.
        m_pass = 0;
        m_discs = 0;
    }

    void PrintText(const std::u16string& printed) override
    {
        const QString text = QString::fromStdU16String(printed);
        if (text == PassMessage || text == EndPrompt) {
            // The pass that just ended drew its discs; before the first there is none.
            EXPECT_EQ(m_discs, m_pass == 0 ? 0 : (1 << m_pass) + 1) << "pass " << m_pass;
            if (text == EndPrompt) {
                EXPECT_EQ(m_pass, PassTotal);
                m_endPromptAt = m_now;
            }
            m_discs = 0;
            m_passStarted = false;
        }
        QtScreen::PrintText(printed);
    }

    void SetWindow(float x1, float y1, float x2, float y2) override
    {
        EXPECT_TRUE(m_keySinceDrop) << "the menu was answered by a key pressed before it showed";
        EXPECT_LT(x1, x2);
        EXPECT_LT(y1, y2);
        // The normal view is the one window that needs no rate. Its corners are whole numbers,
        // which a float holds exactly, so comparing with == is enough.
        const bool normal = x1 == -5 && y1 == -50 && x2 == 639 && y2 == 399;
        if (!normal) {
            EXPECT_TRUE(m_rateRead) << "a view that needs a rate came without one";
            EXPECT_TRUE(m_lastRate > 0 && m_lastRate <= 100) << "the view took the rate " << m_lastRate;
        }
        // One rate serves one view: the next window other than the normal one needs a new answer
        // at the rate prompt.
        m_rateRead = false;
        QtScreen::SetWindow(x1, y1, x2, y2);
    }

    void DrawCircle(
        float x, float y, float radius, int colour, float ratio, float startAngle, float endAngle, int fill) override
    {
        // The first circle after a message opens the pass; the circles after it only add to the
        // count.
        if (!m_passStarted) {
            m_passStarted = true;
            ++m_pass;
            ++m_tally.passes;
            // This has to come before the burst below, which sets m_keySinceDrop itself and would
            // make the check pass whatever started the pass.
            EXPECT_TRUE(m_keySinceDrop) << "pass " << m_pass << " started by a key pressed before its message";
            // Keys and closes while the pass draws.
            if (chance(0.3))
                typeBurst();
            if (chance(0.002))
                close("close during a pass");
        }
        ++m_discs;
        QtScreen::DrawCircle(x, y, radius, colour, ratio, startAngle, endAngle, fill);
    }

    void EndProgram() override
    {
        ++m_tally.quits;
        EXPECT_EQ(m_pass, PassTotal) << "the program ended before its closing prompt";
        EXPECT_TRUE(m_keySinceDrop) << "the closing prompt was answered by a key pressed before it showed";
        EXPECT_GE(m_now - m_endPromptAt, MinEndPromptShown) << "the closing prompt was answered before it was seen";
        QtScreen::EndProgram();
    }

private:
    // Every random choice draws from the shared generator, so adding, removing or reordering a
    // call of chance() or pick() changes all that follows for a given seed. The distributions
    // belong to the standard library, so another one may play a seed differently.
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p; }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }

    void note(const std::string& what)
    {
        // A whole burst or typed line counts as one event. The log keeps the last 12 and runs on
        // from one run to the next.
        ++m_events;
        m_log.push_back(what);
        if (m_log.size() > 12)
            m_log.pop_front();
    }

    void post(const Press& press)
    {
        // Qt's queue takes ownership of posted events and deletes them after delivery, so they are
        // made with new. The one used for keyText below is never posted and can live on the stack.
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, press.key, press.modifiers, press.text));
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyRelease, press.key, press.modifiers, press.text));
        // Only a press that the screen turns into text counts, so Shift or Control alone cannot
        // justify an answer to a prompt. The flag is set on posting, before the program reads the
        // key.
        if (!QtScreen::keyText(QKeyEvent(QEvent::KeyPress, press.key, press.modifiers, press.text)).isEmpty())
            m_keySinceDrop = true;
    }

    void postText(const QString& text)
    {
        // Return and Backspace get their real key codes; other characters go out as Key_unknown,
        // so that their text alone must carry them.
        for (const QChar c : text) {
            if (c == u'\r')
                post({"Return", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")});
            else if (c == u'\b')
                post({"Backspace", Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")});
            else
                post({"", Qt::Key_unknown, Qt::NoModifier, QString(c)});
        }
    }

    void commit(const QString& text)
    {
        auto* event = new QInputMethodEvent;
        // The whole text arrives in one event, even a line with its Return at the end, where
        // postText sends one press for each character.
        event->setCommitString(text);
        QCoreApplication::postEvent(this, event);
        m_keySinceDrop = m_keySinceDrop || !text.isEmpty();
    }

    void close(const char* what)
    {
        note(what);
        ++m_tally.closes;
        // Posted rather than acted on at once, so the close takes its turn behind keys already in
        // the queue.
        QCoreApplication::postEvent(this, new QCloseEvent);
        m_closing = true;
    }

    QString anyCharacter()
    {
        // 9 stands here twice among 17 characters, so it comes up in about 9 of 100 draws (0.8 * 2
        // / 17).
        static const QString common = QStringLiteral("1239 0456789.-+eE");
        static const QString rare = QStringLiteral("abxyzAZ!\"#$%&'()*,/:;<=>?@[\\]^_`{|}~");
        if (chance(0.8))
            return QString(common[pick(0, int(common.size()) - 1)]);
        return QString(rare[pick(0, int(rare.size()) - 1)]);
    }

    void typeBurst()
    {
        // Half the bursts are of "1", the closing prompt's yes, so keys left over from a pass
        // would end the program there.
        const QString key = chance(0.5) ? QStringLiteral("1") : anyCharacter();
        const int count = pick(1, 30);
        note("burst of " + std::to_string(count) + " '" + key.toStdString() + "'");
        postText(QString(key).repeated(count));
    }

    void act()
    {
        if (m_closing) {
            ADD_FAILURE() << "the window was closed and the program went on";
            throw Stopped{};
        }
        if (m_events >= EventTotal || chance(0.0005)) {
            close("close");
            return;
        }
        // A pupil's keys come from a few milliseconds to a few tenths of a second apart.
        m_now += std::uint32_t(pick(2, 400));
        const int kind = pick(0, 99);
        if (kind < 45) {
            const QString key = anyCharacter();
            note("key '" + key.toStdString() + "'");
            postText(key);
        } else if (kind < 55) {
            note("Return");
            postText(QStringLiteral("\r"));
        } else if (kind < 63) {
            note("Backspace");
            postText(QStringLiteral("\b"));
        } else if (kind < 80) {
            const Press& press = SpecialKeys[std::size_t(pick(0, int(SpecialKeys.size()) - 1))];
            note(std::string("key ") + press.name);
            post(press);
        } else if (kind < 88) {
            const QString line = Lines[pick(0, int(Lines.size()) - 1)] + QStringLiteral("\r");
            note("line '" + line.toStdString() + "'");
            if (chance(0.5))
                postText(line);
            else
                commit(line);
        } else if (kind < 94) {
            const QString text = FullWidthTexts[pick(0, int(FullWidthTexts.size()) - 1)];
            note("commit '" + text.toStdString() + "'");
            commit(text);
        } else {
            typeBurst();
        }
    }

    // The line after the prompt as the keys read since the prompt make it; the keys
    // after Return answer nothing and are dropped by the next prompt.
    void readIntoLine(QChar key)
    {
        if (m_lineEnded)
            return;
        if (key == u'\r') {
            m_lineEnded = true;
        } else if (key == u'\b') {
            if (!m_line.isEmpty()) {
                // The width is taken before the character is cut off; a full-width one gives back
                // two cells.
                m_lineCells -= cellsOf(m_line.back());
                m_line.chop(1);
            }
        } else if (key.unicode() >= 0x20 && key.unicode() != 0x7F && LineStart + m_lineCells + cellsOf(key) < Columns) {
            m_line += key;
            m_lineCells += cellsOf(key);
        }
    }

    QString shownLine() const
    {
        QString shown;
        for (int column = LineStart; column < Columns;) {
            const QChar c = cellChar(column, RateRow);
            // A null cell ends the line, while a typed space is a character and is kept. Stepping
            // by the character's width passes over the null second half of a full-width one.
            if (c.isNull())
                break;
            shown += c;
            column += cellsOf(c);
        }
        return shown;
    }

    void checkScreen()
    {
        // A failed ASSERT only returns from this function; InKey looks for the failure afterwards
        // and throws to stop the program.
        const QPoint at = cursor();
        ASSERT_TRUE(at.x() >= 0 && at.x() < Columns && at.y() >= 0 && at.y() < Rows)
            << "cursor at " << at.x() << ", " << at.y();
        for (int row = 0; row < Rows; ++row) {
            for (int column = 0; column < Columns; ++column) {
                const QChar c = cellChar(column, row);
                if (c.isNull() || cellsOf(c) != 2)
                    continue;
                ASSERT_LT(column + 1, Columns) << "a full-width character in the last column";
                ASSERT_TRUE(cellChar(column + 1, row).isNull())
                    << "the second half of a full-width character at " << column + 1 << ", " << row << " is taken";
                // Skips the second half just checked, so the loop goes on with the next character.
                ++column;
            }
        }
        if (m_inInput) {
            ASSERT_EQ(shownLine(), m_line);
            ASSERT_EQ(at.x(), LineStart + m_lineCells) << "the cursor is not at the end of the line";
            ASSERT_EQ(at.y(), RateRow);
        }
    }

    std::mt19937& m_rng;
    int& m_events;
    std::deque<std::string>& m_log;
    Tally& m_tally;
    bool m_inInput = false;
    QString m_line;
    int m_lineCells = 0;
    bool m_lineEnded = false;
    float m_lastRate = 0;
    bool m_rateRead = false;
    int m_pass = 0;
    int m_discs = 0;
    bool m_passStarted = false;
    bool m_keySinceDrop = false;
    bool m_closing = false;
    // The screen's clock, and when the closing prompt last appeared.
    std::uint32_t m_now = 0;
    std::uint32_t m_endPromptAt = 0;
};

unsigned sessionSeed()
{
    const QByteArray given = qgetenv("PARASTEP_RANDOM_SEED");
    if (!given.isEmpty())
        return unsigned(given.toULong());
    return std::random_device{}();
}

TEST(RandomSession, HoldsItsInvariantsAfterEveryEvent)
{
    const unsigned seed = sessionSeed();
    std::mt19937 rng(seed);
    int events = 0;
    int runs = 0;
    std::deque<std::string> log;
    Tally tally;
    const auto context = [&] {
        std::ostringstream out;
        out << "seed " << seed << " (PARASTEP_RANDOM_SEED=" << seed << " replays it), event " << events
            << ", the last events:";
        for (const std::string& e : log)
            out << "\n  " << e;
        return out.str();
    };
    while (events < EventTotal) {
        ++runs;
        // Each run gets a new screen and new expectations; only the generator, event count, log
        // and tally carry over. A failure in a late run is therefore replayed from the first run
        // on.
        RandomUser user(rng, events, log, tally);
        // A run may end by returning or by Closed, and the window must be closed either way.
        // Stopped needs no check, since the failure behind it is already recorded.
        try {
            runProgram(user);
            EXPECT_TRUE(user.isClosed());
        } catch (const QtScreen::Closed&) {
            EXPECT_TRUE(user.isClosed());
        } catch (const RandomUser::Stopped&) {}
        if (testing::Test::HasFailure()) {
            ADD_FAILURE() << context();
            return;
        }
    }
    std::cout << "seed " << seed << ": " << events << " events in " << runs << " runs of the program, "
              << tally.ratePrompts << " rate prompts, " << tally.passes << " passes, " << tally.quits << " quits, "
              << tally.closes << " closes\n";
}

} // namespace

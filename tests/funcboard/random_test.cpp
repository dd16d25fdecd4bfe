// Long random sequences of what a pupil can do: steps, restarts, drops and take-offs
// anywhere, resets, check-box clicks and automatic runs with events inside their
// pauses. After every event: P on one of its 21 positions with its text, the card made
// of whole pieces, and the table's and the pen's totals equal to the card's exact area.

#include "qt_text.h"
#include "qt_widgets.h"
#include "window_fixture.h"

#include <cmath>
#include <deque>
#include <random>
#include <sstream>
#include <string>

using namespace funcboard;

namespace {

constexpr int EventsPerSequence = 600;
constexpr int NestingLimit = 2;
// The sequences at scale: eight seeds of 12,500 events each, 100,000 events in all.
constexpr int EventsPerSequenceAtScale = 12500;
// The events shown with a failure.
constexpr std::size_t EventsShown = 12;

class RandomTest : public BoardTest, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        // A run-time error names the seed and the events that led to it, too.
        forms::setErrorReporter(
            [this](const forms::RuntimeError& error) { ADD_FAILURE() << error.what() << context(); });
        rng.seed(GetParam());
        duringWait = [this](int) {
            if (depth < NestingLimit && chance(0.3))
                playEvent();
        };
    }

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

    // Mostly whole pixels, sometimes a boundary of a hit area or a fraction.
    double coordinate(int low, int high, std::initializer_list<double> edges)
    {
        if (chance(0.2)) {
            auto it = edges.begin();
            std::advance(it, pick(0, static_cast<int>(edges.size()) - 1));
            return *it;
        }
        return pick(low, high) + (chance(0.1) ? 0.5 : 0.0);
    }

    double anyX() { return coordinate(-20, 620, {300, 340, 350, 380, 390, 400, 420, 440, 450, 460, 500, 570}); }
    double anyY() { return coordinate(-20, 420, {150, 180, 300}); }
    double paletteY() { return coordinate(0, 149, {150}); }
    double bandY() { return coordinate(181, 299, {180, 300}); }

    void click(forms::CommandButton* button, void (Board::*handler)(), const char* name)
    {
        if (!forms::qt::widget(button)->isEnabled())
            return;
        log(name);
        (board.get()->*handler)();
    }

    void toggle(forms::CheckBox* box, const char* name)
    {
        log(name);
        box->setValue(1 - box->Value());
    }

    void dragPiece()
    {
        const double fromX = anyX();
        const double fromY = chance(0.5) ? paletteY() : bandY();
        const double toX = anyX();
        const double toY = chance(0.3) ? anyY() : (chance(0.5) ? bandY() : paletteY());
        std::ostringstream name;
        name << "drag (" << fromX << ", " << fromY << ") -> (" << toX << ", " << toY << ")";
        log(name.str());
        board->kokuban_MouseDown(1, 0, fromX, fromY);
        for (int i = pick(0, 3); i > 0; --i)
            board->kokuban_MouseMove(1, 0, anyX(), anyY());
        board->kokuban_MouseMove(1, 0, toX, toY);
        board->kokuban_MouseUp(1, 0, toX, toY);
        EXPECT_EQ(board->DragPiece, 0) << context();
    }

    void run()
    {
        static const char* const speeds[] = {" 0", "10", "13.5", "abc", "-5", "1e99"};
        if (!forms::qt::widget(board->jidou)->isEnabled())
            return;
        const char* speed = speeds[pick(0, 5)];
        board->Combo1->setText(forms::fromQString(QString::fromLatin1(speed)));
        log(std::string("run at ") + speed);
        board->jidou_Click();
    }

    void playEvent()
    {
        ++depth;
        ++played;
        switch (pick(0, 15)) {
        case 0:
        case 1:
        case 2:
        case 3:
            click(board->susumu, &Board::susumu_Click, "forward");
            break;
        case 4:
        case 5:
            click(board->modoru, &Board::modoru_Click, "back");
            break;
        case 6:
            click(board->Command2, &Board::Command2_Click, "restart");
            break;
        case 7:
        case 8:
        case 9:
            dragPiece();
            break;
        case 10:
            click(board->Command1, &Board::Command1_Click, "reset");
            break;
        case 11:
            toggle(pick(0, 1) == 0 ? board->Check3 : board->Check2, "table or graph box");
            break;
        case 12:
            toggle(pick(0, 2) == 0 ? board->Check1 : (pick(0, 1) ? board->Check4 : board->Check5),
                "grid, bar or cover box");
            break;
        case 13:
            click(board->tomeru, &Board::tomeru_Click, "stop");
            break;
        default:
            run();
            break;
        }
        checkInvariants();
        --depth;
    }

    void checkInvariants()
    {
        const double px = board->PX;
        const int k = static_cast<int>((300 - px) / 10);
        ASSERT_TRUE(k >= 0 && k <= 20 && px == 300 - 10 * k) << "PX " << px << context();
        EXPECT_EQ(forms::toQString(board->Text1->Text()), QStringLiteral(" %1").arg(k / 2.0, 0, 'f', 1)) << context();
        EXPECT_EQ(board->Label4(8).Left(), px - 18) << context();

        const Card c = card();
        for (int band = 0; band < 5; ++band) {
            const int code = c[static_cast<std::size_t>(band)];
            ASSERT_TRUE(code >= 0 && code <= 6) << "band " << band << " holds " << code << context();
            if (code == 4) {
                ASSERT_LE(band, 2) << context();
                ASSERT_EQ(c[static_cast<std::size_t>(band + 1)], 5) << context();
                ASSERT_EQ(c[static_cast<std::size_t>(band + 2)], 6) << context();
                band += 2;
            } else {
                ASSERT_TRUE(code <= 3) << "lone slice " << code << " in band " << band << context();
            }
        }

        const double chi = k / 2.0;
        const double area = cardArea(c, chi);
        EXPECT_EQ(board->GraphSum, area) << context();
        EXPECT_EQ(board->GraphX, 35 + 30 * chi) << context();
        EXPECT_EQ(board->GraphY, static_cast<qint16>(std::nearbyint(480 - 7.5 * area))) << context();
        if (board->Check3->Value() != 0) {
            EXPECT_EQ(board->TableSum, cardArea(c, std::floor(chi))) << context();
        }
    }

    void log(const std::string& event)
    {
        history.push_back(std::string(static_cast<std::size_t>(depth - 1) * 2, ' ') + event);
        if (history.size() > EventsShown)
            history.pop_front();
    }

    std::string context() const
    {
        std::ostringstream out;
        out << "\nseed " << GetParam() << ", event " << played << ", last events:";
        for (const std::string& event : history)
            out << "\n  " << event;
        return out.str();
    }

    std::mt19937 rng;
    int depth = 0;
    // The events played so far, also those inside the pauses of a run.
    int played = 0;
    std::deque<std::string> history;
};

TEST_P(RandomTest, EveryEventKeepsPTheCardAndThePanelsInLine)
{
    for (int i = 0; i < EventsPerSequence && !HasFailure(); ++i)
        playEvent();
}

// The same at scale. The window is hidden, so that the pauses do not repaint it; the
// invariants read the state, not the pixels.
class AtScaleRandomTest : public RandomTest {};

TEST_P(AtScaleRandomTest, EveryEventKeepsPTheCardAndThePanelsInLine)
{
    forms::qt::widget(b().form()).hide();
    while (played < EventsPerSequenceAtScale && !HasFailure())
        playEvent();
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, AtScaleRandomTest, ::testing::Values(11u, 12u, 13u, 14u, 20261223u, 31337u, 65521u, 99991u));

INSTANTIATE_TEST_SUITE_P(Seeds, RandomTest, ::testing::Values(1u, 2u, 3u, 20261222u, 777u, 4242u));

} // namespace

#include "qt_geometry.h"
#include "qt_text.h"
#include "qt_widgets.h"
#include "table_file.h"
#include "window_fixture.h"

#include <iostream>
#include <random>
#include <string>
#include <vector>

using namespace ratetri;

using namespace ratetri_test;

namespace {

constexpr double StartYSpan = 24 * 8565.0 / 11250;

// Anything a pupil may type into Text1, as UTF-8; the page's tests type the same texts.
const std::vector<std::string>& hostileTexts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> all;
        for (const QJsonValue text : suite_test::readTable(SUITE_HOSTILE_TEXTS))
            all.push_back(text.toString().toStdString());
        return all;
    }();
    return texts;
}

bool viewIsSound(const RateWindowProbe& w)
{
    const double values[] = {w.XMin, w.XMax, w.YBottom, w.YTop, w.Pt1X, w.Pt2X};
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return std::abs(w.XMax - w.XMin - 24) < 1e-6 && std::abs(w.YTop - w.YBottom - StartYSpan) < 1e-6;
}

// With each text the program draws, picks, drags and pans, and no run-time error,
// stall or broken view follows.
TEST_F(PlaneTest, HostileCoefficientsAreSafe)
{
    for (const std::string& text : hostileTexts()) {
        SCOPED_TRACE(text);
        window.Text1->setText(forms::fromQString(QString::fromStdString(text)));
        forms::qt::widget(window.Check2)->click();
        forms::qt::widget(window.Check3)->click();
        press(window.Pt1X, window.Pt1X * window.Pt1X * window.coefficient());
        move(window.Pt1X + 0.3, (window.Pt1X + 0.3) * (window.Pt1X + 0.3) * window.coefficient());
        release(0, 0);
        press(-7, -7);
        move(-5, -6);
        move(1e300, -1e300);
        move(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity());
        move(-7, -7);
        release(-7, -7);
        forms::qt::widget(window.Check2)->click();
        forms::qt::widget(window.Check3)->click();
        EXPECT_TRUE(viewIsSound(window));
        EXPECT_EQ(window.PanDX, 0);
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(ends.empty());
}

// Numbers beyond the usual form print in the exponent form: with a = 1e300 and the
// points at 0 and 1e-150 the right point is (1e-150, 1) and the rate is 1e150.
TEST_F(PlaneTest, HugeRatePrintsInTheExponentForm)
{
    window.Text1->setText(u"1e300");
    window.Pt1X = 0;
    window.Pt2X = 1e-150;
    forms::qt::widget(window.Check2)->click();
    EXPECT_EQ(forms::printedNumber(1e150), u" 1E+150 ");
    // The change in y moves right, clear of the change in x below it, and the rate with it.
    const int shift = numberShift(1, 20, 1e-150, 0.5, NearBlack);
    EXPECT_GE(shift, 0) << "the change in y";
    EXPECT_TRUE(showsNumber(1e150, 25, rateX(1, 1e-150, 0.5, shift), 0.5, Red));
    EXPECT_TRUE(errors.empty());
}

// A pan that would carry the view beyond the reach of the plane's numbers stops at
// the edge; the grid and the axes still draw, and the way back is open.
TEST_F(PlaneTest, FarPanStopsAtTheEdgeOfThePlane)
{
    press(0, 0);
    move(-1e300, 0);
    release(0, 0);
    EXPECT_GT(window.XMin, 1e8);
    EXPECT_TRUE(viewIsSound(window));
    EXPECT_TRUE(colourNear(std::floor(window.XMin) + 1, window.YTop - 3.5, Black, 1)) << "a grid column";
    EXPECT_FALSE(window.Text2->Text().empty());
    const double farMin = window.XMin;
    press(0, 0);
    move(5, 0);
    release(5, 0);
    EXPECT_DOUBLE_EQ(window.XMin, farMin - 5);
}

// Random sequences of presses, moves, releases, box clicks, texts and resizes, checked
// after every event: no run-time error or end, a view of unchanged size in plane units,
// the offset of a pan applied at once, a known mouse state, and equal units on both axes
// until the first resize.
class RandomEventsTest : public PlaneTest {
protected:
    // Plays at least `events` events from the seed; fails at the first broken invariant.
    void play(unsigned seed, long events);

private:
    void checkAfterEvent();

    long m_events = 0;
    bool m_resized = false;
    int m_drags = 0;
    int m_pans = 0;
};

void RandomEventsTest::checkAfterEvent()
{
    ++m_events;
    ASSERT_TRUE(errors.empty()) << "run-time error " << errors.front();
    ASSERT_TRUE(ends.empty());
    ASSERT_TRUE(viewIsSound(window)) << window.XMin << " " << window.XMax << " " << window.YBottom << " " << window.YTop
                                     << " " << window.Pt1X << " " << window.Pt2X;
    ASSERT_EQ(window.PanDX, 0);
    ASSERT_EQ(window.PanDY, 0);
    ASSERT_TRUE(window.MouseState == 1 || window.MouseState == 2);
    if (window.MouseState == 2) {
        ASSERT_TRUE(window.DragTarget >= 1 && window.DragTarget <= 3) << window.DragTarget;
        ++(window.DragTarget == 3 ? m_pans : m_drags);
    }
    if (!m_resized) {
        const QSize client = forms::toQSize(plane().clientSize());
        ASSERT_NEAR(
            (window.XMax - window.XMin) / client.width(), (window.YTop - window.YBottom) / client.height(), 1e-9)
            << "units equal until a resize";
    }
}

void RandomEventsTest::play(unsigned seed, long events)
{
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    auto pixelX = [&] { return std::uniform_real_distribution<double>(-200, 950)(random); };
    auto pixelY = [&] { return std::uniform_real_distribution<double>(-200, 770)(random); };
    const double wild[]
        = {1e300, -1e300, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e9, -3e9};
    const QSize sizes[] = {{750, 571}, {400, 300}, {1200, 500}, {1, 1}, {300, 900}};
    // No resize in the first events, so that the equal units are checked for a while.
    const long calm = std::min(events / 2, 300L);

    for (long step = 0; m_events < events; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step << ", event " << m_events);
        const int action = pick(20);
        if (action < 5) {
            pressAtPixel(QPointF(pixelX(), pixelY()));
        } else if (action < 12) {
            moveToPixel(QPointF(pixelX(), pixelY()));
        } else if (action < 14) {
            release(0, 0);
        } else if (action == 14) {
            const double x = wild[pick(std::size(wild))];
            (pick(2) == 0 ? press(x, -x) : move(x, x));
        } else if (action == 15) {
            forms::CheckBox* boxes[] = {window.Check1, window.Check2, window.Check3};
            forms::qt::widget(boxes[pick(3)])->click();
        } else if (action == 16) {
            const std::vector<std::string>& texts = hostileTexts();
            window.Text1->setText(forms::fromQString(QString::fromStdString(texts[pick(int(texts.size()))])));
        } else if (action == 17) {
            // Pick a point on purpose now and then and drag it along the curve, so that
            // drags happen in every sequence.
            window.Check2->setValue(1);
            ASSERT_NO_FATAL_FAILURE(checkAfterEvent());
            release(0, 0);
            ASSERT_NO_FATAL_FAILURE(checkAfterEvent());
            const double a = window.coefficient();
            double x = pick(2) == 0 ? window.Pt1X : window.Pt2X;
            press(x, a * x * x);
            for (int i = 0; i < 3; ++i) {
                ASSERT_NO_FATAL_FAILURE(checkAfterEvent());
                x += 0.1;
                move(x, a * x * x);
            }
        } else if (action == 18) {
            window.Text1->setText(u"0.5");
        } else if (m_events > calm) {
            const QSize size = sizes[pick(std::size(sizes))];
            resizeClient(size.width(), size.height());
            m_resized = true;
        } else {
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(checkAfterEvent());
    }
    EXPECT_GT(m_drags, events / 100) << "the sequence drags points";
    EXPECT_GT(m_pans, events / 100) << "the sequence pans";
}

class RandomEvents : public RandomEventsTest, public testing::WithParamInterface<unsigned> {};

TEST_P(RandomEvents, NothingBreaks)
{
    play(GetParam(), 1000);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEvents, testing::Values(1u, 2u, 3u, 20261222u));

// The same at scale, from a new seed each run unless SUITE_RANDOM_SEED names one; the
// seed is in every failure's trace.
class AtScaleRandomEvents : public RandomEventsTest {};

TEST_F(AtScaleRandomEvents, AHundredThousandEventsBreakNothing)
{
    const QByteArray fixed = qgetenv("SUITE_RANDOM_SEED");
    const unsigned seed = fixed.isEmpty() ? std::random_device()() : fixed.toUInt();
    play(seed, 100000);
    if (HasFailure())
        std::cerr << "SUITE_RANDOM_SEED=" << seed << " repeats this sequence\n";
}

} // namespace

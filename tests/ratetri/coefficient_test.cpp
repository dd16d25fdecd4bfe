#include "qt_text.h"
#include "qt_widgets.h"
#include "surface_pixels.h"
#include "window_fixture.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace ratetri;

using namespace ratetri_test;

namespace {

// The coefficient box: editing a, and the plane that follows it.
class CoefficientTest : public PlaneTest {
public:
    // The steps of a case reach the window and the mouse.
    using PlaneTest::move;
    using PlaneTest::pixelOf;
    using PlaneTest::press;
    using PlaneTest::release;
    using PlaneTest::window;

protected:
    CoefficientTest()
    {
        forms::qt::widget(window.Form1).activateWindow();
        QApplication::setActiveWindow(&forms::qt::widget(window.Form1));
    }

public:
    // Types a new text into Text1 as a user does: focus, select all, keys.
    void type(const QString& text)
    {
        window.Text1->setFocus();
        forms::qt::widget(window.Text1)->selectAll();
        QTest::keyClicks(forms::qt::widget(window.Text1), text);
    }

protected:
    // The picture a window shows that has only ever had this coefficient, these points
    // and these boxes ticked.
    QImage freshPicture(const QString& a, bool curve, bool triangle)
    {
        RateWindowProbe fresh;
        fresh.form().showForm();
        fresh.Text1->setText(forms::fromQString(a));
        fresh.Pt1X = window.Pt1X;
        fresh.Pt2X = window.Pt2X;
        if (triangle)
            forms::qt::widget(fresh.Check2)->click();
        else if (curve)
            forms::qt::widget(fresh.Check1)->click();
        return test_support::qImage(fresh.Form1.surface().composed());
    }

    // True when the plane shows the curve of a nowhere: none of its dots' centres blue,
    // except where the picture of the current coefficient covers them.
    bool showsNoCurveOf(double a, const QImage& current)
    {
        const QImage shown = test_support::qImage(plane().composed());
        for (double x = window.XMin; x <= window.XMax; x += 0.05) {
            const QPoint p = pixelOf(x, a * x * x);
            if (!shown.rect().contains(p))
                continue;
            if (QColor(shown.pixel(p)) == QColor(Qt::blue) && QColor(current.pixel(p)) != QColor(Qt::blue))
                return false;
        }
        return true;
    }
};

struct StaleCase {
    const char* name;
    std::function<void(CoefficientTest&)> steps;
    bool curve;
    bool triangle;
};

// Whatever the path to a new coefficient, the plane shows the curve of that one only:
// the picture equals that of a window that never had another.
TEST_F(CoefficientTest, PlaneNeverShowsTheCurveOfAnEarlierCoefficient)
{
    const StaleCase cases[] = {
        {"parabola, new a by the program, triangle",
            [](CoefficientTest& t) {
                forms::qt::widget(t.window.Check1)->click();
                t.window.Text1->setText(u"1");
                forms::qt::widget(t.window.Check2)->click();
            },
            true, true},
        {"parabola, typed a, a click on the triangle's box",
            [](CoefficientTest& t) {
                QTest::mouseClick(forms::qt::widget(t.window.Check1), Qt::LeftButton, {}, QPoint(10, 16));
                t.type(QStringLiteral("1"));
                QTest::mouseClick(forms::qt::widget(t.window.Check2), Qt::LeftButton, {}, QPoint(10, 16));
            },
            true, true},
        {"a drag, new a, a drag",
            [](CoefficientTest& t) {
                forms::qt::widget(t.window.Check2)->click();
                t.press(2, 2);
                t.move(2.2, 2.42);
                t.release(2.2, 2.42);
                t.window.Text1->setText(u"1");
                t.press(4, 16);
                t.move(4.1, 16.81);
                t.release(4.1, 16.81);
            },
            true, true},
        {"a drag, typed a, a drag",
            [](CoefficientTest& t) {
                forms::qt::widget(t.window.Check2)->click();
                t.press(4, 8);
                t.move(3.9, 7.605);
                t.release(3.9, 7.605);
                t.type(QStringLiteral("-0.5"));
                t.press(2, -2);
                t.move(1.5, -1.125);
                t.release(1.5, -1.125);
            },
            true, true},
        {"Return in the box redraws the plane",
            [](CoefficientTest& t) {
                forms::qt::widget(t.window.Check1)->click();
                t.type(QStringLiteral("1"));
                QTest::keyClick(forms::qt::widget(t.window.Text1), Qt::Key_Return);
            },
            true, false},
        {"the focus leaves the box with a changed text",
            [](CoefficientTest& t) {
                forms::qt::widget(t.window.Check2)->click();
                t.type(QStringLiteral("-0.5"));
                t.window.Check3->setFocus();
            },
            true, true},
        {"typed a, a press on the plane away from the points",
            [](CoefficientTest& t) {
                forms::qt::widget(t.window.Check2)->click();
                t.type(QStringLiteral("1"));
                QTest::mouseClick(&forms::qt::widget(t.window.Form1), Qt::LeftButton, {}, t.pixelOf(-6, -6));
            },
            true, true},
        {"a zero coefficient after a curve",
            [](CoefficientTest& t) {
                forms::qt::widget(t.window.Check1)->click();
                t.window.Text1->setText(u"0");
                forms::qt::widget(t.window.Check2)->click();
            },
            true, true},
        {"the auxiliary line after a new a",
            [](CoefficientTest& t) {
                forms::qt::widget(t.window.Check2)->click();
                t.press(2, 2);
                t.release(2, 2);
                t.window.Text1->setText(u"0.25");
                forms::qt::widget(t.window.Check3)->click();
                forms::qt::widget(t.window.Check3)->click();
            },
            true, true},
    };
    for (const StaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        RateWindowProbe& w = window;
        c.steps(*this);
        ASSERT_EQ(w.Check1->Value(), c.curve ? 1 : 0);
        ASSERT_EQ(w.Check2->Value(), c.triangle ? 1 : 0);
        const QImage fresh = freshPicture(forms::toQString(w.Text1->Text()), c.curve, c.triangle);
        EXPECT_TRUE(showsNoCurveOf(0.5, fresh)) << "a pixel of the start curve remains";
        EXPECT_EQ(test_support::qImage(plane().composed()), fresh)
            << "a = " << forms::toQString(w.Text1->Text()).toStdString();
        // Back to the start, through the handlers.
        w.Check2->setValue(0);
        w.Check1->setValue(0);
        w.Text1->setText(u"0.5");
        w.Pt1X = 2;
        w.Pt2X = 4;
        w.Check3->setValue(0);
        window.Form1.setFocus();
    }
    EXPECT_TRUE(errors.empty());
}

// The rows of ink in the leftmost three columns of ink inside the box's frame, as
// [first, last]; a minus sign there is a bar a few pixels high.
std::pair<int, int> leftmostInkRows(QWidget* box)
{
    const QImage image = box->grab().toImage();
    const QRect inside = image.rect().adjusted(2, 2, -2, -2);
    int left = inside.right() + 1;
    for (int j = inside.top(); j <= inside.bottom(); ++j)
        for (int i = inside.left(); i < left; ++i)
            if (qGray(image.pixel(i, j)) < 128)
                left = i;
    int first = inside.bottom() + 1;
    int last = -1;
    for (int j = inside.top(); j <= inside.bottom(); ++j)
        for (int i = left; i < left + 3 && i <= inside.right(); ++i)
            if (qGray(image.pixel(i, j)) < 128) {
                first = std::min(first, j);
                last = std::max(last, j);
            }
    return {first, last};
}

// A negative coefficient too long for the box shows its sign, whether it was typed and
// the focus left or the text was set while the box was not being edited.
TEST_F(CoefficientTest, BoxNotBeingEditedShowsTheStartOfItsText)
{
    for (const char* text : {"-0.125", "-12.5", "-3.14159", "-0.0001", "-1234567"}) {
        SCOPED_TRACE(text);
        type(QString::fromUtf8(text));
        window.Check1->setFocus();
        ASSERT_FALSE(window.Text1->hasFocus());
        const auto [first, last] = leftmostInkRows(forms::qt::widget(window.Text1));
        EXPECT_LE(last - first, 3) << "rows " << first << " to " << last << ": no minus sign at the left";

        window.Text1->setText(u"0.5");
        window.Text1->setText(forms::fromQString(QString::fromUtf8(text)));
        const auto [firstSet, lastSet] = leftmostInkRows(forms::qt::widget(window.Text1));
        EXPECT_LE(lastSet - firstSet, 3) << "set while not edited";
    }
    // While it is edited, the box follows the cursor as usual.
    type(QStringLiteral("-0.125"));
    EXPECT_EQ(forms::qt::widget(window.Text1)->cursorPosition(), 6);
    const auto [first, last] = leftmostInkRows(forms::qt::widget(window.Text1));
    EXPECT_GT(last - first, 3) << "the end of the text shows, not the minus sign";
}

struct ReadCase {
    const char* text;
    double a;
};

// Text1 reads a text as every box of the suite does: blanks of either width around
// the number, full-width digits and signs.
TEST_F(CoefficientTest, BoxReadsBlanksOfEitherWidthAndFullWidthDigits)
{
    const ReadCase cases[] = {
        {"\u3000\uff15\uff10", 50},
        {"  3  ", 3},
        {"0.5\u3000", 0.5},
        {"\u3000-0.25\u3000\u3000", -0.25},
        {"\uff0d\uff12", -2},
        {"\t1.5 ", 1.5},
        {"\u3000 \u3000\uff10\uff0e\uff15 ", 0.5},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        window.Text1->setFocus();
        window.Text1->setText(forms::fromQString(QString::fromUtf8(c.text)));
        QTest::keyClick(forms::qt::widget(window.Text1), Qt::Key_Return);
        EXPECT_EQ(window.coefficient(), c.a);
        window.Check1->setValue(1);
        // The curve of that a passes through height 4 (or -4 for a downward one); a steep
        // one is a chain of dots with gaps between them, the nearest within 9 pixels.
        const double x = std::sqrt(4 / std::abs(c.a));
        EXPECT_TRUE(colourNear(x, c.a * x * x, Blue, 9)) << "at x " << x;
        EXPECT_FALSE(colourNear(-x, -c.a * x * x, Blue, 9)) << "nothing of the mirror curve";
        window.Check1->setValue(0);
    }
}

// A flood of keys leaves a box that holds a number's text, not the whole flood, and
// the window goes on working with it.
TEST_F(CoefficientTest, FloodOfKeysFillsTheBoxUpToItsLength)
{
    type(QStringLiteral("0."));
    QTest::keyClicks(forms::qt::widget(window.Text1), QString(10000, QLatin1Char('5')));
    EXPECT_EQ(forms::qt::widget(window.Text1)->text().size(), 64);
    EXPECT_TRUE(forms::qt::widget(window.Text1)->text().startsWith(QStringLiteral("0.5555")));
    QTest::keyClick(forms::qt::widget(window.Text1), Qt::Key_Return);
    window.Check2->setValue(1);
    EXPECT_NEAR(window.coefficient(), 5.0 / 9, 1e-15);
    EXPECT_EQ(colourAt(3, 5.0 / 9 * 9), Blue) << "the parabola of the new a";
    EXPECT_TRUE(errors.empty());
}

} // namespace

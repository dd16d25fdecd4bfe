// The classroom zoom: at 200 % the same clicks give the same state, and the pictures are
// the 100 % ones twice as large, drawn at the finer resolution.

#include "pixels.h"
#include "qt_widgets.h"
#include "surface_pixels.h"
#include "window_fixture.h"

using namespace funcboard;

namespace {

constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Grey = qRgb(192, 192, 192);
constexpr QRgb BoardGreen = qRgb(0, 128, 0);

// A square dragged onto band 0, the table and graph shown, three steps out.
void playLesson(BoardProbe& board)
{
    board.kokuban_MouseDown(1, 0, 320, 100);
    board.kokuban_MouseMove(1, 0, 320, 250);
    board.kokuban_MouseUp(1, 0, 320, 250);
    board.Check3->setValue(1);
    board.Check2->setValue(1);
    for (int i = 0; i < 3; ++i)
        board.susumu_Click();
}

class ZoomTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        zoomed = std::make_unique<BoardProbe>();
        zoomed->form().showForm();
        forms::qt::widget(zoomed->form()).setZoom(2);
    }
    void TearDown() override
    {
        zoomed.reset();
        BoardTest::TearDown();
    }
    std::unique_ptr<BoardProbe> zoomed;
};

TEST_F(ZoomTest, AStepAndADragGiveTheSameStateAndTheSamePictureTwiceAsLarge)
{
    playLesson(*board);
    playLesson(*zoomed);

    EXPECT_EQ(zoomed->PX, board->PX);
    for (int band = 0; band < 5; ++band)
        EXPECT_EQ(zoomed->Band(band), board->Band(band));
    EXPECT_EQ(zoomed->Text1->Text(), board->Text1->Text());
    EXPECT_EQ(zoomed->TableSum, board->TableSum);
    EXPECT_EQ(zoomed->GraphSum, board->GraphSum);
    EXPECT_EQ(zoomed->GraphY, board->GraphY);

    // The table and graph boxes widened and heightened the window in twips alike.
    EXPECT_EQ(zoomed->form().Width(), board->form().Width());
    EXPECT_EQ(zoomed->form().Height(), board->form().Height());
    EXPECT_NEAR(forms::qt::widget(zoomed->form()).width(), 2 * forms::qt::widget(board->form()).width(), 1);

    // The panels are laid out twice as large.
    for (const auto& [plain, large] : {std::pair{board->kokuban, zoomed->kokuban},
             std::pair{board->gamen, zoomed->gamen}, std::pair{board->hyo, zoomed->hyo}})
        EXPECT_EQ(forms::qt::widget(large)->size(), forms::qt::widget(plain)->size() * 2);

    // The figure on the board (lines and fills) is the same, twice as fine; text is
    // drawn afresh at the finer resolution, so its glyphs are not compared.
    const QImage plain = test_support::qImage(board->kokuban->surface().composed());
    const QImage large = test_support::qImage(zoomed->kokuban->surface().composed());
    ASSERT_EQ(large.size(), plain.size() * 2);
    EXPECT_EQ(test_support::pixelsOffTheEnlargement(plain, large, 2), 0);
}

TEST_F(ZoomTest, AFilledPieceHasNoUnfilledPixelInsideItsOutlineAndNoFillOutside)
{
    // The square straddles the opening at P = 290: white left of x 300, grey right of it.
    playLesson(*zoomed);
    zoomed->modoru_Click();
    zoomed->modoru_Click();
    ASSERT_EQ(zoomed->PX, 290);
    forms::Surface& board = zoomed->kokuban->surface();
    const QImage& image = test_support::qImage(board.persistentImage(), board.devicePixelRatio());
    ASSERT_EQ(image.devicePixelRatio(), 2);
    // Device pixels of the square 290..330 x 260..300 away from its 2 px outline.
    const QRect inside(2 * 291, 2 * 261, 2 * 38, 2 * 38);
    const QRect outlineBox(2 * 288, 2 * 258, 2 * 44, 2 * 44);
    int unfilled = 0;
    int fillOutside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (inside.contains(x, y) && c == BoardGreen)
                ++unfilled;
            if (!outlineBox.contains(x, y) && (c == White || c == Grey))
                ++fillOutside;
        }
    EXPECT_EQ(unfilled, 0);
    EXPECT_EQ(fillOutside, 0);
    EXPECT_EQ(image.pixel(2 * 295, 2 * 280), White);
    EXPECT_EQ(image.pixel(2 * 305, 2 * 280), Grey);
}

} // namespace

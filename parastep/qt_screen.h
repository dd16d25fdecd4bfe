#pragma once

#include "fit.h"
#include "helpwindow.h"
#include "screen_model.h"
#include "zoomcontroller.h"

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QPainter;

namespace parastep {

// The text-and-graphics screen in a window: 80 x 25 text cells of 8 x 16 pixels over a
// 640 x 400 graphics plane. The program draws in plane pixels, and everything drawn can
// be read back at that size. The window shows the same drawing made at the zoom and the
// screen's pixel ratio, so it is sharp at any size: the plane as one image at that scale,
// the text drawn from the cells whenever it is painted.
class QtScreen : public QWidget, public ScreenModel {
    Q_OBJECT

public:
    // Thrown out of InKey and InputNumber once the window has been closed; main()
    // catches it and ends the program normally.
    struct Closed {};

    explicit QtScreen(QWidget* parent = nullptr);
    ~QtScreen() override;

    std::u16string InKey() override;
    void dropKeys() override;
    // Sleeps until the window gets an event, with no timeout: nothing wakes the
    // program while nobody touches it.
    void waitForInput() override;
    void DrawLine(float x1, float y1, float x2, float y2, int colour) override;
    void DrawCircle(
        float x, float y, float radius, int colour, float ratio, float startAngle, float endAngle, int fill) override;
    void DrawSymbol(
        float x, float y, const std::u16string& text, int xMagnification, int yMagnification, int colour) override;
    void EndProgram() override;

    static QRgb paletteColour(int n);
    // The face of the text cells and of DrawSymbol.
    static QFont cellFont();
    // What InKey gives for a key press: its characters, or one control character for
    // a key without any (arrows, function keys and the like); empty for a modifier
    // on its own.
    static QString keyText(const QKeyEvent& event);
    // Cells a character takes: 2 for full-width characters, else 1.
    static int cellsOf(QChar c);
    // The leading number of a typed line after blanks of either width, 0 when there is
    // none or it does not fit a float; full-width digits and signs read as ASCII ones.
    static float leadingNumber(const QString& line);

    // The plane and the text layer (transparent where no character stands) in plane pixels.
    QImage plane() const;
    QImage textLayer() const;
    // The character shown in a cell; the second cell of a full-width character and an
    // empty cell give a null QChar.
    QChar cellChar(int column, int row) const;
    QPoint cursor() const { return {cursorColumn(), cursorRow()}; }
    // The plane pixel a world point falls on.
    QPoint toPlane(double x, double y) const;
    bool isClosed() const { return m_closed; }
    // F1 opens a help window with these texts.
    void setHelp(const classroom::HelpText& help) { m_classroom.setHelp(help); }

    // The window's zoom, 100 % to 300 % in steps of 25 % (Ctrl and +, Ctrl and -, Ctrl
    // and 0); the window is the plane at that zoom and is not resized by hand.
    qreal zoom() const { return m_classroom.zoom(); }
    // The nearest step to `zoom`; while projecting it is kept for the return.
    void setZoom(qreal zoom);
    // One step larger, as long as the window then still fits the available area of its
    // screen.
    void zoomIn();
    void zoomOut();
    // The largest step at which the window fits the available area of its screen.
    qreal largestFittingZoom() const;

    // Projector mode, F11 (Esc leaves it): the window fills its screen and shows the
    // plane centred at the largest zoom of any size that fits, the margin black. Leaving
    // brings back the window's zoom and place from before.
    bool isProjecting() const { return m_classroom.isProjecting(); }
    void setProjecting(bool projecting);

    // Where the screen is drawn inside the widget, in widget pixels.
    QRectF pictureRect() const;
    // The screen as shown, in device pixels (Ctrl+C copies it to the clipboard).
    QImage picture();
    void copyPicture();

protected:
    void planeCleared(std::uint32_t background) override;
    void textChanged() override;
    void cellsChanged(int column, int count) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A drawing on the plane in plane pixels, kept since the last clear so that the
    // shown copy can be made again at another scale.
    using PlaneDrawing = std::function<void(QPainter&, qreal scale)>;

    void queueKeys(const QString& text);
    void throwIfClosed() const;
    // A character's image, ready to be drawn with its top-left at device pixel `at`.
    struct FittedGlyph {
        QImage image;
        QPoint at;
    };
    // What a fitted glyph depends on: the character, its palette colour, the scale, and
    // the size and the fraction of a device pixel its cells' device pixels begin at.
    struct GlyphKey {
        char16_t character;
        int colour;
        qreal scale;
        QSize cells;
        qreal phaseX;
        qreal phaseY;
        bool operator==(const GlyphKey&) const = default;
    };
    friend size_t qHash(const GlyphKey& key, size_t seed = 0)
    {
        return qHashMulti(
            seed, key.character, key.colour, key.scale, key.cells.width(), key.cells.height(), key.phaseX, key.phaseY);
    }
    static constexpr qsizetype MaxGlyphs = 512;

    void drawGlyph(QPainter& painter, qreal scale, int column, int row, QPoint origin = {}) const;
    QImage glyphImage(
        QChar c, const QColor& colour, const QRect& cells, qreal scale, const QTransform& fit, const QRect& area) const;
    FittedGlyph fittedGlyph(QChar c, const QRect& cells, qreal scale, const QColor& colour) const;
    void paintText(QPainter& painter, const QRectF& target, const QRect& planeArea) const;
    QImage planeAt(qreal scale, QSize size) const;
    void drawOnPlane(PlaneDrawing drawing);
    // The window's size at a zoom.
    static QSize sizeAt(qreal zoom);
    classroom::ZoomedContent classroomContent();
    qreal shownScale() const;
    QRect shownRect() const;
    void updateShown();
    void paintPicture(QPainter& painter, const QRectF& target, const QRect& planeArea) const;
    QRect cellRect(int column, int row, int count = 1) const;
    QRect cursorRect() const;
    // The widget's pixels that show a rectangle of plane pixels.
    QRect toWidget(const QRect& planeRect) const;

    PlaneDrawings<PlaneDrawing> m_planeDrawings{backgroundColour()};
    // The plane as shown, at m_shownScale device pixels per plane pixel, m_shownSize
    // device pixels in all: made from the drawings when first shown and whenever the
    // scale changes, drawn on along with them in between; none while nothing is drawn
    // after a clear, the plane being its background then. At a scale of 1 it is the plane
    // itself.
    QImage m_shownPlane;
    qreal m_shownScale = 0;
    QSize m_shownSize;
    // The face of the text cells.
    QFont m_font;
    // The glyphs fitted to their cells so far, each as the device pixels of its cells.
    mutable QHash<GlyphKey, FittedGlyph> m_glyphs;
    // The window has been closed: every wait for a key ends.
    bool m_closed = false;
    // The window's zoom step, projector mode and the classroom keys (F1, zoom,
    // projector mode, copy).
    classroom::ZoomController m_classroom;
};

} // namespace parastep

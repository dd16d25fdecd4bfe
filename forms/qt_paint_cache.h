#pragma once

// What the desktop's painter keeps of the windowless controls from one paint to the
// next (qt_windowless.cpp): the pixels of their last drawing, and a label's Qt font.

#include "colour.h"
#include "controls.h"
#include "font.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QTransform>

#include <functional>
#include <optional>

namespace forms {

// A drawing's pixels as last made, copied while it is made again alike at the same place
// within a device pixel: the same drawing through the same scale, less a whole number of
// device pixels, sets the same pixels.
struct PixelStamp {
    // Makes the stamp of `draw` through the device transform `device` over the device
    // pixels `box`.
    void make(const QTransform& device, const QRect& box, const std::function<void(QPainter&)>& draw);
    // Copies the pixels into the painter for a device box whose corner is `corner`.
    void paint(QPainter& painter, const QTransform& device, QPoint corner) const;

    // The box of the set pixels, at `offset` from the box's corner.
    QImage pixels;
    QPoint offset;
    QSize box;
    // False when a pixel came out partly covered, which a copy would blend otherwise.
    bool usable = false;
};

struct LabelPaintCache final : PaintCache {
    // The caption as Qt lays it out, made again when the label's caption is another.
    std::u16string captionText;
    QString caption;
    // The caption's pixels as last drawn, copied when it is drawn again at the same size
    // and at the same place within a device pixel: laying text out costs more than its
    // pixels, and a zoomed caption too large for Qt's glyph cache is filled as paths.
    struct CaptionKey {
        QString caption;
        QString font;
        int flags = 0;
        QSizeF box;
        Colour colour = 0;
        qreal scaleX = 0;
        qreal scaleY = 0;
        // The box's corner from the clip's first device pixel, and the clip's size.
        QPointF corner;
        QSize clip;
        bool operator==(const CaptionKey&) const = default;
    };
    CaptionKey key;
    PixelStamp pixels;
    // The Qt font of the label's font with its key and line spacing, made on the first
    // paint after the font is another: every paint needs them, and Qt looks them up
    // slowly.
    struct PaintFont {
        Font layoutFont;
        QFont font;
        QString key;
        qreal lineSpacing = 0;
    };
    std::optional<PaintFont> font;
};

struct ShapePaintCache final : PaintCache {
    // The figure's pixels as last drawn, copied while it is drawn again alike at the same
    // place within a device pixel: a zoomed oval is stroked and filled as paths.
    struct FigureKey {
        int kind = 0;
        QSizeF size;
        Colour fillColour = 0;
        int fillStyle = 0;
        Colour borderColour = 0;
        int borderStyle = 0;
        qreal scaleX = 0;
        qreal scaleY = 0;
        // The figure's corner from its first device pixel.
        QPointF corner;
        bool operator==(const FigureKey&) const = default;
    };
    FigureKey key;
    PixelStamp pixels;
};

} // namespace forms

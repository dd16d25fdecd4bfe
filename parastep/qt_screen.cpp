#include "qt_screen.h"

#include "fullwidth.h"
#include "palette.h"
#include "units.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace parastep {

namespace {

constexpr QChar ReturnKey = ScreenModel::ReturnKey;
constexpr QChar BackspaceKey = ScreenModel::BackspaceKey;
constexpr QChar EscapeKey = u'\x1b';
constexpr QChar TabKey = u'\t';
constexpr QChar DeleteKey = u'\x7f';
// A key that has no character, such as an arrow or a function key.
constexpr QChar OtherKey = u'\0';

constexpr int FullTurn = 360 * 16;

// Keys that only change what other keys mean; on their own they are no key press.
bool isModifierOnly(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

// The control character a key without a printable character stands for.
QChar controlKeyFor(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ReturnKey;
    case Qt::Key_Backspace:
        return BackspaceKey;
    case Qt::Key_Escape:
        return EscapeKey;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return TabKey;
    case Qt::Key_Delete:
        return DeleteKey;
    default:
        break;
    }
    // Control with a letter gives its control character; every other key (arrows,
    // Home, End, Page Up/Down, Insert, function keys) one code of its own.
    const QString text = event.text();
    if (text.size() == 1 && text.front().unicode() < 0x20)
        return text.front();
    return OtherKey;
}

bool isPrintable(QChar c)
{
    return core::isPrintable(c.unicode());
}

// The device pixels a rectangle of plane pixels covers at a scale: its edges rounded, so
// that neighbouring cells share an edge and erasing a cell takes exactly what its glyph
// could draw.
QRect scaledRect(const QRect& plane, qreal scale)
{
    const auto edge = [scale](int value) { return core::toWholePixels(value * scale); };
    return QRect(QPoint(edge(plane.left()), edge(plane.top())),
        QPoint(edge(plane.right() + 1) - 1, edge(plane.bottom() + 1) - 1));
}

// The bounding box of an image's pixels that are not transparent; null when there are
// none.
QRect inkBounds(const QImage& image)
{
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void paintScaled(QImage& image, qreal scale, const std::function<void(QPainter&, qreal)>& drawing)
{
    QPainter painter(&image);
    if (scale != 1)
        painter.scale(scale, scale);
    drawing(painter, scale);
}

} // namespace

QtScreen::QtScreen(QWidget* parent)
    : QWidget(parent)
    , m_classroom(*this, classroomContent())
{
    m_font = cellFont();

    setWindowTitle(QStringLiteral("放物線のグラフ"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // The window opens as large as it did before the zoom keys: the largest whole zoom
    // that fits the screen.
    m_classroom.showAtZoom(std::floor(largestFittingZoom()));
}

// The window is the plane at its zoom, drawn afresh at every scale.
classroom::ZoomedContent QtScreen::classroomContent()
{
    classroom::ZoomedContent content;
    content.clientSize = [] { return QSize(PlaneWidth, PlaneHeight); };
    content.layOut = [this](double) { update(); };
    content.resize = [this](QSize size) { setFixedSize(size); };
    content.fit = [this] { update(); };
    content.picture = [this] { return picture(); };
    return content;
}

QtScreen::~QtScreen() = default;

QFont QtScreen::cellFont()
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(CellHeight);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QRgb QtScreen::paletteColour(int n)
{
    return core::paletteColour(n);
}

int QtScreen::cellsOf(QChar c)
{
    return core::cellsOf(c.unicode());
}

float QtScreen::leadingNumber(const QString& line)
{
    return core::leadingNumber(line.toStdU16String());
}

QChar QtScreen::cellChar(int column, int row) const
{
    return QChar(ScreenModel::cellChar(column, row));
}

QPoint QtScreen::toPlane(double x, double y) const
{
    const core::Point at = ScreenModel::toPlane(x, y);
    return {at.x, at.y};
}

// Text ---------------------------------------------------------------------------------

void QtScreen::planeCleared(std::uint32_t background)
{
    m_planeDrawings.clear(background);
    m_shownPlane = QImage();
}

void QtScreen::textChanged()
{
    update();
}

// A key typed into a line repaints only the cells it changed and the cursor's.
void QtScreen::cellsChanged(int column, int count)
{
    update(toWidget(cellRect(column, cursorRow(), count)));
}

QRect QtScreen::cellRect(int column, int row, int count) const
{
    return {column * CellWidth, row * CellHeight, count * CellWidth, CellHeight};
}

// Draws a cell's character at a scale, whole inside its cells, with a painter on a layer
// whose top-left pixel is device pixel `origin` of the screen at that scale.
void QtScreen::drawGlyph(QPainter& painter, qreal scale, int column, int row, QPoint origin) const
{
    const Cell& cell = cellAt(column, row);
    if (!showsGlyph(cell))
        return;
    const QRect rect = cellRect(column, row, core::cellsOf(cell.character));
    const QRect device = scaledRect(rect, scale);
    // A glyph looks the same wherever its cells fall on the same fraction of a device
    // pixel, so it is fitted once for each.
    const QPointF phase = QPointF(rect.topLeft()) * scale - QPointF(device.topLeft());
    const GlyphKey key{cell.character, cell.colour, scale, device.size(), phase.x(), phase.y()};
    auto found = m_glyphs.constFind(key);
    if (found == m_glyphs.constEnd()) {
        // Only what a pupil types can make the set grow; it starts afresh when large.
        if (m_glyphs.size() >= MaxGlyphs)
            m_glyphs.clear();
        const FittedGlyph glyph
            = fittedGlyph(QChar(cell.character), rect, scale, QColor::fromRgb(paletteColour(cell.colour)));
        // Only what lies inside the cells is ever shown.
        found = m_glyphs.insert(key, {glyph.image.copy(device.translated(-glyph.at)), {}});
    }
    painter.resetTransform();
    // Only a rasteriser's rounding could still reach past the cells; the clip keeps a
    // neighbour's pixels from it.
    painter.setClipRect(device.translated(-origin));
    painter.drawImage(device.topLeft() + found->at - origin, found->image);
}

// The face's glyph for `c` in a colour on a transparent image, drawn as text at a scale on
// the cells' baseline, transformed in device pixels by `fit`; the image covers the device pixels
// `area` of the screen.
QImage QtScreen::glyphImage(
    QChar c, const QColor& colour, const QRect& cells, qreal scale, const QTransform& fit, const QRect& area) const
{
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setTransform(
        QTransform::fromScale(scale, scale) * fit * QTransform::fromTranslate(-area.left(), -area.top()));
    painter.setFont(m_font);
    painter.setPen(colour);
    const QFontMetrics metrics(m_font);
    const int baseline = cells.top() + (CellHeight - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(QPoint(cells.left(), baseline), QString(c));
    return image;
}

// A character as it is shown in `cells` (plane pixels) at a scale: the face's glyph where
// it lies inside the cells' device pixels, else the glyph narrowed or shortened about its
// top-left to their size where it is larger, and moved inside them. A face whose Latin
// letters are wider than a half-width cell (or that reach below it at some scale) thus
// shows every character whole, and a face that fits shows its own glyphs unchanged.
QtScreen::FittedGlyph QtScreen::fittedGlyph(QChar c, const QRect& cells, qreal scale, const QColor& colour) const
{
    const QRect device = scaledRect(cells, scale);
    // Room for the glyph to spill into: a cell's height on every side.
    const int margin = device.height();
    const QRect area = device.adjusted(-margin, -margin, margin, margin);
    QTransform fit;
    QImage image = glyphImage(c, colour, cells, scale, fit, area);
    QRect ink = inkBounds(image).translated(area.topLeft());
    // Narrowing rounds to whole pixels afresh, so a second try may be needed.
    for (int attempt = 0; attempt < 3 && !ink.isNull(); ++attempt) {
        const qreal narrower = std::min<qreal>(1, qreal(device.width()) / ink.width());
        const qreal shorter = std::min<qreal>(1, qreal(device.height()) / ink.height());
        if (narrower == 1 && shorter == 1)
            break;
        const QPointF corner = ink.topLeft();
        fit = fit * QTransform::fromTranslate(-corner.x(), -corner.y()) * QTransform::fromScale(narrower, shorter)
            * QTransform::fromTranslate(corner.x(), corner.y());
        image = glyphImage(c, colour, cells, scale, fit, area);
        ink = inkBounds(image).translated(area.topLeft());
    }
    const QPoint inside = ink.isNull() ? QPoint() : classroom::moveInside(ink, device);
    return {std::move(image), area.topLeft() + inside};
}

// Keys ---------------------------------------------------------------------------------

void QtScreen::queueKeys(const QString& text)
{
    ScreenModel::queueKeys(text.toStdU16String());
}

// Every key press counts, except a modifier on its own: at "press any key" an arrow,
// Page Down from a presenter's remote or a function key is as good as a letter.
QString QtScreen::keyText(const QKeyEvent& event)
{
    if (isModifierOnly(event.key()))
        return {};
    QString text = event.text();
    text.removeIf([](QChar c) { return !isPrintable(c); });
    if (text.isEmpty())
        text = controlKeyFor(event);
    return text;
}

void QtScreen::keyPressEvent(QKeyEvent* event)
{
    queueKeys(keyText(*event));
}

void QtScreen::inputMethodEvent(QInputMethodEvent* event)
{
    queueKeys(event->commitString());
    event->accept();
}

QVariant QtScreen::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorRectangle)
        return toWidget(cellRect(cursorColumn(), cursorRow()));
    if (query == Qt::ImEnabled)
        return true;
    return QWidget::inputMethodQuery(query);
}

void QtScreen::closeEvent(QCloseEvent* event)
{
    m_closed = true;
    event->accept();
}

void QtScreen::throwIfClosed() const
{
    if (m_closed)
        throw Closed{};
}

// The window takes in events only when every key it had is handed out: a flood of keys
// that came in one go is then read in one go, with one repaint at its end instead of
// one for every key.
std::u16string QtScreen::InKey()
{
    if (!hasKeys())
        QCoreApplication::processEvents();
    throwIfClosed();
    return takeKey();
}

void QtScreen::waitForInput()
{
    if (hasKeys() || m_closed)
        return;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Keys pressed while the program was busy may still wait in the window system's
// queue: they are taken in first, and then dropped with the rest.
void QtScreen::dropKeys()
{
    QCoreApplication::processEvents();
    clearKeys();
}

QRect QtScreen::cursorRect() const
{
    const core::Rect bar = cursorBar();
    return {bar.left, bar.top, bar.width, bar.height};
}

// Graphics -----------------------------------------------------------------------------

// Draws on the plane as shown, and keeps the drawing for a later scale.
void QtScreen::drawOnPlane(PlaneDrawing drawing)
{
    if (!m_shownSize.isEmpty()) {
        if (m_shownPlane.isNull())
            m_shownPlane = planeAt(m_shownScale, m_shownSize);
        paintScaled(m_shownPlane, m_shownScale, drawing);
    }
    m_planeDrawings.add(std::move(drawing));
    update();
}

void QtScreen::DrawLine(float x1, float y1, float x2, float y2, int colour)
{
    const QPoint from = toPlane(x1, y1);
    const QPoint to = toPlane(x2, y2);
    const QColor pen = QColor::fromRgb(paletteColour(colour));
    drawOnPlane([from, to, pen](QPainter& painter, qreal scale) {
        if (scale == 1) {
            painter.setPen(pen);
            painter.drawLine(from, to);
            return;
        }
        // A plane pixel wide through the centres of the end pixels, with square ends: at
        // any scale the line covers the squares of the pixels it runs through.
        const QPointF centre(0.5, 0.5);
        painter.setPen(QPen(pen, 1, Qt::SolidLine, Qt::SquareCap));
        painter.drawLine(QPointF(from) + centre, QPointF(to) + centre);
    });
}

// The radius is in plane pixels, so a marker keeps its size in every view.
void QtScreen::DrawCircle(
    float x, float y, float radius, int colour, float ratio, float startAngle, float endAngle, int fill)
{
    const QColor pen = QColor::fromRgb(paletteColour(colour));
    const QPointF centre = QPointF(toPlane(x, y)) + QPointF(0.5, 0.5);
    const double rx = std::clamp(double(radius), 0.0, FarOff);
    const double ry = std::clamp(rx * std::abs(ratio), 0.0, FarOff);
    const QRectF box(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
    const bool whole = startAngle == endAngle;
    // Qt counts angles in sixteenths of a degree; a negative angle means the same angle
    // here.
    const auto sixteenths = [](float radians) {
        const double turn = std::fmod(std::abs(double(radians)), 2 * std::numbers::pi);
        if (std::isnan(turn))
            return 0;
        return int(std::lround(turn * 180 * 16 / std::numbers::pi));
    };
    const int start = sixteenths(startAngle);
    const int span = ((sixteenths(endAngle) - start) % FullTurn + FullTurn) % FullTurn;

    drawOnPlane([=](QPainter& painter, qreal) {
        painter.setPen(pen);
        painter.setBrush(fill ? QBrush(pen) : QBrush(Qt::NoBrush));
        if (whole)
            painter.drawEllipse(box);
        else if (fill)
            painter.drawPie(box, start, span);
        else
            painter.drawArc(box, start, span);
    });
}

void QtScreen::DrawSymbol(
    float x, float y, const std::u16string& symbol, int xMagnification, int yMagnification, int colour)
{
    const QString text = QString::fromStdU16String(symbol);
    const QPoint at = toPlane(x, y);
    const int xScale = std::clamp(xMagnification, 1, 16);
    const int yScale = std::clamp(yMagnification, 1, 16);
    const QColor pen = QColor::fromRgb(paletteColour(colour));
    drawOnPlane([this, at, xScale, yScale, pen, text](QPainter& painter, qreal) {
        const QFontMetrics metrics(m_font);
        painter.translate(at);
        painter.scale(xScale, yScale);
        painter.setFont(m_font);
        painter.setPen(pen);
        int left = 0;
        for (const QChar c : text) {
            const int baseline = (CellHeight - metrics.height()) / 2 + metrics.ascent();
            painter.drawText(QPoint(left, baseline), QString(c));
            left += cellsOf(c) * CellWidth;
        }
    });
}

void QtScreen::EndProgram()
{
    m_closed = true;
    close();
}

// Window -------------------------------------------------------------------------------

void QtScreen::setZoom(qreal zoom)
{
    m_classroom.setZoom(zoom);
}

QSize QtScreen::sizeAt(qreal zoom)
{
    return classroom::zoomedSize(QSizeF(PlaneWidth, PlaneHeight), zoom);
}

// Something outside the program (another client, a window manager) can give the window
// any size, however fixed. Larger than a window of the suite may be, it asks for its own
// size instead (the largest, in projector mode) before Qt's buffer or the shown plane
// grows or anything is painted at the size it was given.
void QtScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize largest = classroom::largestWindowSize();
    if (width() <= largest.width() && height() <= largest.height()) {
        updateShown();
        return;
    }
    resize(isProjecting() ? size().boundedTo(largest) : sizeAt(zoom()));
}

// The shown plane follows the scale on the event that changes it, so that a paint only
// reads it.
bool QtScreen::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
        updateShown();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

qreal QtScreen::largestFittingZoom() const
{
    return m_classroom.largestFittingZoom();
}

void QtScreen::zoomIn()
{
    m_classroom.zoomIn();
}

void QtScreen::zoomOut()
{
    m_classroom.zoomOut();
}

void QtScreen::setProjecting(bool projecting)
{
    m_classroom.setProjecting(projecting);
}

// Device pixels per plane pixel: the zoom at the screen's pixel ratio, or in projector
// mode the largest factor at which the plane fits the window.
qreal QtScreen::shownScale() const
{
    const qreal ratio = devicePixelRatioF();
    if (!isProjecting())
        return zoom() * ratio;
    return classroom::fitZoom(QSizeF(PlaneWidth, PlaneHeight), QSizeF(size()) * ratio);
}

// The plane's place in device pixels of the widget, centred.
QRect QtScreen::shownRect() const
{
    const QSize device = classroom::zoomedSize(size(), devicePixelRatioF());
    return classroom::centredRect(QSizeF(PlaneWidth, PlaneHeight), shownScale(), device);
}

QRectF QtScreen::pictureRect() const
{
    const QRect shown = shownRect();
    const qreal ratio = devicePixelRatioF();
    return QRectF(QPointF(shown.topLeft()) / ratio, QSizeF(shown.size()) / ratio);
}

// The plane drawn afresh from the drawings at a scale.
QImage QtScreen::planeAt(qreal scale, QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(m_planeDrawings.background());
    for (const PlaneDrawing& drawing : m_planeDrawings)
        paintScaled(image, scale, drawing);
    return image;
}

QImage QtScreen::plane() const
{
    const QSize size(PlaneWidth, PlaneHeight);
    if (m_shownScale == 1 && m_shownPlane.size() == size)
        return m_shownPlane;
    return planeAt(1, size);
}

QImage QtScreen::textLayer() const
{
    QImage layer(PlaneWidth, PlaneHeight, QImage::Format_ARGB32);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    painter.setFont(m_font);
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column)
            drawGlyph(painter, 1, column, row);
    }
    painter.end();
    return layer;
}

// Makes the shown plane again from the drawings when the scale changes; the old one goes
// first, so that two are never held at once.
void QtScreen::updateShown()
{
    const qreal scale = shownScale();
    const QSize size = shownRect().size();
    if (scale == m_shownScale && size == m_shownSize)
        return;
    m_shownScale = scale;
    m_shownSize = size;
    m_shownPlane = QImage();
    if (!size.isEmpty() && !m_planeDrawings.empty())
        m_shownPlane = planeAt(scale, size);
}

// The characters of the cells that meet `planeArea`, over a picture whose device pixels
// fill `target`: each row's run of them drawn at the shown scale on a strip of its own,
// as a text layer would have them.
void QtScreen::paintText(QPainter& painter, const QRectF& target, const QRect& planeArea) const
{
    const QRect cells = QRect(QPoint(planeArea.left() / CellWidth, planeArea.top() / CellHeight),
        QPoint(planeArea.right() / CellWidth, planeArea.bottom() / CellHeight))
                            .adjusted(-1, 0, 0, 0)
                            .intersected(QRect(0, 0, Columns, Rows));
    const qreal unit = target.width() / m_shownSize.width();
    for (int row = cells.top(); row <= cells.bottom(); ++row) {
        int first = cells.right() + 1;
        int last = cells.left() - 1;
        for (int column = cells.left(); column <= cells.right(); ++column) {
            const Cell& cell = cellAt(column, row);
            if (!showsGlyph(cell))
                continue;
            first = std::min(first, column);
            last = column + core::cellsOf(cell.character) - 1;
        }
        if (first > last)
            continue;
        const QRect strip = scaledRect(cellRect(first, row, last - first + 1), m_shownScale);
        QImage layer(strip.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        QPainter glyphs(&layer);
        glyphs.setFont(m_font);
        for (int column = first; column <= last; ++column)
            drawGlyph(glyphs, m_shownScale, column, row, strip.topLeft());
        glyphs.end();
        painter.drawImage(
            QRectF(target.topLeft() + QPointF(strip.topLeft()) * unit, QSizeF(strip.size()) * unit), layer);
    }
}

// The shown plane, the characters and the input cursor, with the plane's pixels filling
// `target`; the characters only of the cells that meet `planeArea`.
void QtScreen::paintPicture(QPainter& painter, const QRectF& target, const QRect& planeArea) const
{
    if (m_shownPlane.isNull())
        painter.fillRect(target, QColor::fromRgb(m_planeDrawings.background()));
    else
        painter.drawImage(target, m_shownPlane);
    paintText(painter, target, planeArea);
    if (inputActive()) {
        const QRect cursor = scaledRect(cursorRect(), m_shownScale);
        const qreal unit = target.width() / m_shownSize.width();
        painter.fillRect(QRectF(target.topLeft() + QPointF(cursor.topLeft()) * unit, QSizeF(cursor.size()) * unit),
            QColor::fromRgb(paletteColour(foreground())));
    }
}

QImage QtScreen::picture()
{
    updateShown();
    if (m_shownSize.isEmpty())
        return {};
    QImage image(m_shownSize, QImage::Format_RGB32);
    QPainter painter(&image);
    paintPicture(painter, QRectF(image.rect()), QRect(0, 0, PlaneWidth, PlaneHeight));
    return image;
}

void QtScreen::copyPicture()
{
    m_classroom.copyPicture();
}

QRect QtScreen::toWidget(const QRect& planeRect) const
{
    const QRect shown = scaledRect(planeRect, shownScale()).translated(shownRect().topLeft());
    const qreal ratio = devicePixelRatioF();
    return QRectF(QPointF(shown.topLeft()) / ratio, QSizeF(shown.size()) / ratio).toAlignedRect();
}

void QtScreen::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_shownSize.isEmpty())
        return;
    // The plane pixels the repainted area shows, a pixel more on every side.
    const qreal ratio = devicePixelRatioF();
    const QRectF device = QRectF(event->rect()).adjusted(-1, -1, 1, 1);
    const QRectF shown = QRectF(device.topLeft() * ratio, device.size() * ratio).translated(-shownRect().topLeft());
    const QRect planeArea
        = QRectF(shown.topLeft() / m_shownScale, shown.size() / m_shownScale).toAlignedRect().adjusted(-1, -1, 1, 1);
    paintPicture(painter, pictureRect(), planeArea);
}

} // namespace parastep

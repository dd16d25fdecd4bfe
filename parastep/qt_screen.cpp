#include "qt_screen.h"

#include "windowkeys.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

constexpr QChar ReturnKey = u'\r';
constexpr QChar BackspaceKey = u'\b';
constexpr QChar EscapeKey = u'\x1b';
constexpr QChar TabKey = u'\t';
constexpr QChar DeleteKey = u'\x7f';
// A key that has no character, such as an arrow or a function key.
constexpr QChar OtherKey = u'\0';

// Beyond this a world coordinate is far off the plane anyway; clamping keeps the pixel
// arithmetic in range.
constexpr double FarOff = 1e6;

constexpr int FullTurn = 360 * 16;

// The suite's standard 16-colour palette.
constexpr std::array<QRgb, 16> Palette = {
    qRgb(0, 0, 0),
    qRgb(0, 0, 128),
    qRgb(0, 128, 0),
    qRgb(0, 128, 128),
    qRgb(128, 0, 0),
    qRgb(128, 0, 128),
    qRgb(128, 128, 0),
    qRgb(192, 192, 192),
    qRgb(128, 128, 128),
    qRgb(0, 0, 255),
    qRgb(0, 255, 0),
    qRgb(0, 255, 255),
    qRgb(255, 0, 0),
    qRgb(255, 0, 255),
    qRgb(255, 255, 0),
    qRgb(255, 255, 255),
};

// Full-width ASCII forms (！ to ～) read as their ASCII characters, so full-width digits
// typed through an input method are digits.
QChar foldFullWidth(QChar c)
{
    if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
        return QChar(c.unicode() - 0xFF01 + 0x21);
    return c;
}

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
    return c.unicode() >= 0x20 && c.unicode() != 0x7F;
}

int toPixel(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::lround(std::clamp(value, -FarOff, FarOff)));
}

} // namespace

QtScreen::QtScreen(QWidget* parent)
    : QWidget(parent)
    , m_plane(PlaneWidth, PlaneHeight, QImage::Format_RGB32)
    , m_text(PlaneWidth, PlaneHeight, QImage::Format_ARGB32)
{
    m_font = QFont(QStringLiteral("IPAGothic"));
    m_font.setStyleHint(QFont::Monospace);
    m_font.setPixelSize(CellHeight);
    m_font.setStyleStrategy(QFont::NoAntialias);

    m_plane.fill(paletteColour(m_background));
    m_text.fill(Qt::transparent);

    setWindowTitle(QStringLiteral("放物線のグラフ"));
    classroom::WindowActions actions;
    actions.help = [this] { classroom::showHelp(*this, m_help); };
    m_windowKeys = new classroom::WindowKeys(*this, std::move(actions));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    // The zoom is whole in device pixels, so that every plane pixel is the same square
    // of screen pixels at any screen scaling.
    const QScreen* display = QGuiApplication::primaryScreen();
    const qreal ratio = display ? display->devicePixelRatio() : 1;
    const int zoom = display ? zoomFor(display->availableGeometry().size() * ratio) : 1;
    setMinimumSize(QSizeF(PlaneWidth / ratio, PlaneHeight / ratio).toSize());
    resize(QSizeF(PlaneWidth * zoom / ratio, PlaneHeight * zoom / ratio).toSize());
}

QtScreen::~QtScreen() = default;

QRgb QtScreen::paletteColour(int n)
{
    return Palette[static_cast<std::size_t>(std::clamp(n, 0, 15))];
}

int QtScreen::cellsOf(QChar c)
{
    const char16_t u = c.unicode();
    const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3)
        || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60)
        || (u >= 0xFFE0 && u <= 0xFFE6);
    return wide ? 2 : 1;
}

float QtScreen::leadingNumber(const QString& line)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))"));
    const QRegularExpressionMatch match = number.match(line);
    if (!match.hasMatch())
        return 0;
    const double value = match.captured(1).toDouble();
    if (!(std::abs(value) <= FLT_MAX))
        return 0;
    return static_cast<float>(value);
}

int QtScreen::zoomFor(QSize available)
{
    return std::max(1, std::min(available.width() / PlaneWidth, available.height() / PlaneHeight));
}

QChar QtScreen::cellChar(int column, int row) const
{
    const Cell& cell = cellAt(column, row);
    return cell.isTail ? QChar() : cell.character;
}

QPoint QtScreen::toPlane(double x, double y) const
{
    const double px = (x - m_x1) * (PlaneWidth - 1) / (m_x2 - m_x1);
    const double py = (y - m_y1) * (PlaneHeight - 1) / (m_y2 - m_y1);
    return {toPixel(px), toPixel(py)};
}

// Text ---------------------------------------------------------------------------------

void QtScreen::ClearScreen()
{
    m_plane.fill(paletteColour(m_background));
    m_text.fill(Qt::transparent);
    m_cells.fill(Cell{});
    m_column = 0;
    m_row = 0;
    update();
}

void QtScreen::SetColor(int foreground, int background)
{
    m_foreground = std::clamp(foreground, 0, 15);
    if (background != KeepBackground)
        m_background = std::clamp(background, 0, 15);
}

void QtScreen::Locate(int column, int row)
{
    m_column = std::clamp(column, 0, Columns - 1);
    m_row = std::clamp(row, 0, Rows - 1);
}

void QtScreen::PrintText(const QString& text)
{
    for (const QChar c : text)
        putChar(c);
    update();
}

QRect QtScreen::cellRect(int column, int row, int count) const
{
    return {column * CellWidth, row * CellHeight, count * CellWidth, CellHeight};
}

void QtScreen::clearCellPixels(int column, int row, int count)
{
    QPainter painter(&m_text);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(cellRect(column, row, count), Qt::transparent);
}

// Empties a cell; a full-width character loses both of its halves.
void QtScreen::eraseCell(int column, int row)
{
    Cell& cell = cellAt(column, row);
    if (cell.isTail && column > 0) {
        cellAt(column - 1, row) = Cell{};
        clearCellPixels(column - 1, row, 1);
    } else if (!cell.isTail && cellsOf(cell.character) == 2 && column + 1 < Columns) {
        cellAt(column + 1, row) = Cell{};
        clearCellPixels(column + 1, row, 1);
    }
    cell = Cell{};
    clearCellPixels(column, row, 1);
}

// Writes one character at the cursor and moves the cursor on, to the next row when the
// row is full; text beyond the last row is dropped.
void QtScreen::putChar(QChar c)
{
    const int width = cellsOf(c);
    if (m_column + width > Columns) {
        m_column = 0;
        ++m_row;
    }
    if (m_row >= Rows)
        return;

    for (int i = 0; i < width; ++i)
        eraseCell(m_column + i, m_row);
    cellAt(m_column, m_row) = Cell{c, false};
    if (width == 2)
        cellAt(m_column + 1, m_row) = Cell{QChar(), true};

    if (c != u' ') {
        QPainter painter(&m_text);
        const QRect rect = cellRect(m_column, m_row, width);
        painter.setClipRect(rect);
        painter.setFont(m_font);
        painter.setPen(QColor::fromRgb(paletteColour(m_foreground)));
        const QFontMetrics metrics(m_font);
        const int baseline = rect.top() + (CellHeight - metrics.height()) / 2 + metrics.ascent();
        painter.drawText(QPoint(rect.left(), baseline), QString(c));
    }
    m_column += width;
}

void QtScreen::eraseToEndOfRow()
{
    for (int column = m_column; column < Columns; ++column)
        eraseCell(column, m_row);
}

// Keys ---------------------------------------------------------------------------------

void QtScreen::queueKeys(const QString& text)
{
    for (const QChar c : text)
        m_keys.append(foldFullWidth(c));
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
    if (query == Qt::ImCursorRectangle) {
        const QRectF picture = pictureRect();
        const double zoom = picture.width() / PlaneWidth;
        const QRect cell = cellRect(m_column, m_row);
        return QRectF(picture.left() + cell.left() * zoom, picture.top() + cell.top() * zoom, cell.width() * zoom,
            cell.height() * zoom)
            .toAlignedRect();
    }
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

QString QtScreen::InKey()
{
    QCoreApplication::processEvents();
    throwIfClosed();
    if (m_keys.isEmpty())
        return {};
    return QString(m_keys.takeFirst());
}

void QtScreen::waitForInput()
{
    if (!m_keys.isEmpty() || m_closed)
        return;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Keys pressed while the program was busy may still wait in the window system's
// queue: they are taken in first, and then dropped with the rest.
void QtScreen::dropKeys()
{
    QCoreApplication::processEvents();
    m_keys.clear();
}

QRect QtScreen::cursorRect() const
{
    const QRect cell = cellRect(m_column, m_row);
    return {cell.left(), cell.bottom() - 1, cell.width(), 2};
}

// Echoes the typed line after the prompt; the line keeps to the rest of the row.
float QtScreen::InputNumber(const QString& prompt)
{
    PrintText(prompt);
    eraseToEndOfRow();
    QString line;
    m_inputActive = true;
    update();
    dropKeys();
    for (;;) {
        QChar key;
        try {
            key = waitForKey().front();
        } catch (const Closed&) {
            m_inputActive = false;
            throw;
        }
        if (key == ReturnKey)
            break;
        if (key == BackspaceKey) {
            if (line.isEmpty())
                continue;
            m_column -= cellsOf(line.back());
            line.chop(1);
            eraseCell(m_column, m_row);
        } else if (isPrintable(key) && m_column + cellsOf(key) < Columns) {
            line.append(key);
            putChar(key);
        }
        update();
    }
    m_inputActive = false;
    m_column = 0;
    m_row = std::min(m_row + 1, Rows - 1);
    update();
    return leadingNumber(line);
}

// Graphics -----------------------------------------------------------------------------

void QtScreen::SetWindow(float x1, float y1, float x2, float y2)
{
    if (x1 == x2 || y1 == y2)
        return;
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
}

void QtScreen::DrawLine(float x1, float y1, float x2, float y2, int colour)
{
    QPainter painter(&m_plane);
    painter.setPen(QColor::fromRgb(paletteColour(colour)));
    painter.drawLine(toPlane(x1, y1), toPlane(x2, y2));
    update();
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

    QPainter painter(&m_plane);
    painter.setPen(pen);
    painter.setBrush(fill ? QBrush(pen) : QBrush(Qt::NoBrush));
    if (startAngle == endAngle) {
        painter.drawEllipse(box);
    } else {
        // Qt counts angles in sixteenths of a degree; a negative angle means the same
        // angle here.
        const auto sixteenths = [](float radians) {
            const double turn = std::fmod(std::abs(double(radians)), 2 * std::numbers::pi);
            if (std::isnan(turn))
                return 0;
            return int(std::lround(turn * 180 * 16 / std::numbers::pi));
        };
        const int start = sixteenths(startAngle);
        const int span = ((sixteenths(endAngle) - start) % FullTurn + FullTurn) % FullTurn;
        if (fill)
            painter.drawPie(box, start, span);
        else
            painter.drawArc(box, start, span);
    }
    update();
}

void QtScreen::DrawSymbol(float x, float y, const QString& text, int xMagnification, int yMagnification, int colour)
{
    const QFontMetrics metrics(m_font);
    QPainter painter(&m_plane);
    painter.translate(toPlane(x, y));
    painter.scale(std::clamp(xMagnification, 1, 16), std::clamp(yMagnification, 1, 16));
    painter.setFont(m_font);
    painter.setPen(QColor::fromRgb(paletteColour(colour)));
    int left = 0;
    for (const QChar c : text) {
        const int baseline = (CellHeight - metrics.height()) / 2 + metrics.ascent();
        painter.drawText(QPoint(left, baseline), QString(c));
        left += cellsOf(c) * CellWidth;
    }
    update();
}

void QtScreen::EndProgram()
{
    m_closed = true;
    close();
}

// Window -------------------------------------------------------------------------------

QRectF QtScreen::pictureRect() const
{
    // Laid out in device pixels: a whole zoom at a whole offset keeps the picture crisp.
    const qreal ratio = devicePixelRatioF();
    const QSize device = (QSizeF(size()) * ratio).toSize();
    const int zoom = zoomFor(device);
    const QSize picture(PlaneWidth * zoom, PlaneHeight * zoom);
    const QPoint offset((device.width() - picture.width()) / 2, (device.height() - picture.height()) / 2);
    return QRectF(QPointF(offset) / ratio, QSizeF(picture) / ratio);
}

void QtScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QRectF picture = pictureRect();
    painter.drawImage(picture, m_plane);
    painter.drawImage(picture, m_text);
    if (m_inputActive) {
        const QRect cursor = cursorRect();
        const double zoom = double(picture.width()) / PlaneWidth;
        painter.fillRect(QRectF(picture.left() + cursor.left() * zoom, picture.top() + cursor.top() * zoom,
                             cursor.width() * zoom, cursor.height() * zoom),
            QColor::fromRgb(paletteColour(m_foreground)));
    }
}

// Renders every character parastep can show, and its marker disc, with QtScreen itself
// (its cells, its DrawSymbol, its DrawCircle) and writes them as a C++ source for the
// page's screen. Usage: parastep_glyph_maker plot.cpp output.cpp
#include "qt_screen.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <set>
#include <vector>

using parastep::QtScreen;

namespace {

constexpr QRgb Ink = qRgb(255, 255, 255);
constexpr int WhiteColour = 15;

// What a pupil can type and the screen echoes, beyond the routine's own texts: ASCII,
// the full-width forms and blanks, kana of both widths, the common CJK punctuation, and
// the mark shown for a character the sets lack.
std::set<char16_t> typedCharacters()
{
    std::set<char16_t> set;
    const auto range = [&set](char16_t from, char16_t to) {
        for (char16_t c = from; c <= to; ++c)
            set.insert(c);
    };
    range(0x21, 0x7E);
    range(0xFF01, 0xFF5E);
    range(0x3001, 0x3003);
    range(0x300C, 0x300F);
    range(0x3041, 0x3096);
    range(0x309B, 0x309C);
    range(0x30A1, 0x30FC);
    range(0xFF61, 0xFF9F);
    set.insert(0x3013);
    return set;
}

// Every character beyond ASCII in the routine's source: its texts.
std::set<char16_t> routineCharacters(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::set<char16_t> set;
    for (const QChar c : QString::fromUtf8(file.readAll())) {
        if (c.unicode() > 0x7E && !c.isSpace())
            set.insert(c.unicode());
    }
    return set;
}

struct Rendered {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
    bool operator==(const Rendered&) const = default;
};

// The ink of an image inside a box, relative to `anchor`; `coverage` reads a pixel.
template <typename Coverage> Rendered inkOf(const QImage& image, const QRect& box, QPoint anchor, Coverage coverage)
{
    QRect ink;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (coverage(image.pixel(x, y)) != 0)
                ink |= QRect(x, y, 1, 1);
        }
    }
    Rendered r;
    if (ink.isEmpty())
        return r;
    r.left = ink.left() - anchor.x();
    r.top = ink.top() - anchor.y();
    r.width = ink.width();
    r.height = ink.height();
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        for (int x = ink.left(); x <= ink.right(); ++x)
            r.coverage.push_back(coverage(image.pixel(x, y)));
    }
    return r;
}

std::uint8_t alphaOf(QRgb pixel)
{
    return std::uint8_t(qAlpha(pixel));
}

// On a black plane drawn white, the coverage is how far a channel went to white.
std::uint8_t whiteOf(QRgb pixel)
{
    return std::uint8_t(qGreen(pixel));
}

// A character in the cell at (8, 8), with room around it.
Rendered cellGlyph(QtScreen& screen, char16_t c)
{
    screen.SetColor(WhiteColour, 0);
    screen.ClearScreen();
    screen.Locate(8, 8);
    screen.PrintText(std::u16string(1, c));
    const QRect cell(8 * QtScreen::CellWidth, 8 * QtScreen::CellHeight, 4 * QtScreen::CellWidth, QtScreen::CellHeight);
    return inkOf(screen.textLayer(), cell.adjusted(-16, -16, 16, 16), cell.topLeft(), alphaOf);
}

Rendered symbolGlyph(QtScreen& screen, char16_t c)
{
    screen.SetColor(7, 0);
    screen.ClearScreen();
    const QPoint at(100, 100);
    screen.DrawSymbol(at.x(), at.y(), std::u16string(1, c), 1, 1, WhiteColour);
    return inkOf(screen.plane(), QRect(at, QSize(64, 48)).adjusted(-32, -32, 0, 0), at, whiteOf);
}

Rendered markerDisc(QtScreen& screen)
{
    screen.SetColor(7, 0);
    screen.ClearScreen();
    const QPoint at(100, 100);
    screen.DrawCircle(at.x(), at.y(), 4, WhiteColour, 0.899F, 0, 0, 1);
    return inkOf(screen.plane(), QRect(at - QPoint(16, 16), QSize(33, 33)), at, whiteOf);
}

bool isTwoLevel(const std::map<char16_t, Rendered>& set)
{
    for (const auto& [c, r] : set) {
        for (const std::uint8_t v : r.coverage) {
            if (v != 0 && v != 255)
                return false;
        }
    }
    return true;
}

// Whether every picture fits the sets' entries (offsets and sizes in a byte, data
// offsets in 16 bits).
bool fitsEntries(const std::map<char16_t, Rendered>& set)
{
    for (const auto& [c, r] : set) {
        if (r.left < -128 || r.left > 127 || r.top < -128 || r.top > 127 || r.width > 255 || r.height > 255)
            return false;
    }
    return true;
}

bool writeSet(QTextStream& out, const char* name, const std::map<char16_t, Rendered>& set, bool twoLevel)
{
    if (!fitsEntries(set))
        return false;
    std::vector<std::uint8_t> data;
    out << "const Entry " << name << "Entries[] = {\n";
    for (const auto& [c, r] : set) {
        out << "    {0x" << QString::number(c, 16) << ", " << r.left << ", " << r.top << ", " << r.width << ", "
            << r.height << ", " << data.size() << "},\n";
        if (twoLevel) {
            const int rowBytes = (r.width + 7) / 8;
            for (int y = 0; y < r.height; ++y) {
                for (int b = 0; b < rowBytes; ++b) {
                    std::uint8_t byte = 0;
                    for (int bit = 0; bit < 8; ++bit) {
                        const int x = b * 8 + bit;
                        if (x < r.width && r.coverage[std::size_t(y * r.width + x)] != 0)
                            byte |= std::uint8_t(0x80 >> bit);
                    }
                    data.push_back(byte);
                }
            }
        } else {
            data.insert(data.end(), r.coverage.begin(), r.coverage.end());
        }
    }
    if (set.empty())
        out << "    {},\n";
    out << "};\n\nconst std::uint8_t " << name << "Data[] = {";
    for (std::size_t i = 0; i < data.size(); ++i)
        out << (i % 24 == 0 ? "\n    " : " ") << data[i] << ",";
    if (data.empty())
        out << "0";
    out << "\n};\n\n";
    out << "} // namespace\n\nconst Set " << name << "{" << name << "Entries, " << set.size() << ", " << name
        << "Data, " << (twoLevel ? 1 : 8) << "};\n\nnamespace {\n\n";
    return data.size() <= 0xFFFF;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s plot.cpp output.cpp\n", argv[0]);
        return 2;
    }
    std::set<char16_t> characters = typedCharacters();
    characters.merge(routineCharacters(QString::fromLocal8Bit(argv[1])));

    QtScreen screen;
    std::map<char16_t, Rendered> cells;
    std::map<char16_t, Rendered> symbols;
    for (const char16_t c : characters) {
        const Rendered cell = cellGlyph(screen, c);
        cells[c] = cell;
        // A symbol is the cell's glyph unless it reaches out of its cells.
        const Rendered symbol = symbolGlyph(screen, c);
        if (!(symbol == cell))
            symbols[c] = symbol;
    }
    const std::map<char16_t, Rendered> marker{{0, markerDisc(screen)}};

    // Written whole or not at all, so that a failed run leaves no half a source.
    QSaveFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    QTextStream out(&file);
    out << "// Made by parastep_glyph_maker from QtScreen's rendering with the IPA fonts; do not edit.\n"
        << "#include \"web_glyphs.h\"\n\nnamespace web_glyphs {\n\nnamespace {\n\n";
    const bool twoLevel = isTwoLevel(cells) && isTwoLevel(symbols) && isTwoLevel(marker);
    if (!writeSet(out, "Cells", cells, twoLevel) || !writeSet(out, "Symbols", symbols, twoLevel)
        || !writeSet(out, "Marker", marker, twoLevel)) {
        std::fprintf(stderr, "the glyphs do not fit the entries of web_glyphs.h\n");
        return 1;
    }
    out << "} // namespace\n\nconst char* const FontFamily = \"" << QFontInfo(QtScreen::cellFont()).family()
        << "\";\n\n} // namespace web_glyphs\n";
    out.flush();
    return out.status() == QTextStream::Ok && file.commit() ? 0 : 1;
}

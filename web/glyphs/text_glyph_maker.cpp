// Renders the glyphs a program draws through Print and labels, with the forms layer's
// own fonts and the desktop's painter, into the glyph sets core's text draws from, and
// writes them as a C++ source for the page. It is built once per program, with the
// program's window, whose labels and Print fonts say which characters each font needs.
// Usage: text_glyph_maker_PROGRAM output.cpp zooms source...
// `zooms` is a comma-separated list of scales (1,2 or 1,1.25,...); the sources are the
// program's files, whose ASCII string literals are what it prints besides numbers. The
// sizes of the sets go to the standard output, a line per scale. Only the scales at which
// every font could be made are written: those are the scales the page draws at.
#include "font.h"
#include "forms.h"
#include "program_texts.h"
#include "qt_paint.h"
#include "qt_windowless.h"
#include "text.h"
#include "text_glyphs.h"

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace {

// The ASCII characters of the string literals in a C++ source, comments left out.
std::set<char16_t> literalCharacters(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    const QString text = QString::fromUtf8(file.readAll());
    std::set<char16_t> set;
    enum { Code, Literal, LineComment, BlockComment, Character } state = Code;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        switch (state) {
        case Code:
            if (c == u'"')
                state = Literal;
            else if (c == u'\'')
                state = Character;
            else if (c == u'/' && next == u'/')
                state = LineComment;
            else if (c == u'/' && next == u'*')
                state = BlockComment;
            break;
        case Literal:
            if (c == u'\\')
                ++i;
            else if (c == u'"')
                state = Code;
            else if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
                set.insert(c.unicode());
            break;
        case Character:
            if (c == u'\\')
                ++i;
            else if (c == u'\'')
                state = Code;
            break;
        case LineComment:
            if (c == u'\n')
                state = Code;
            break;
        case BlockComment:
            if (c == u'*' && next == u'/') {
                state = Code;
                ++i;
            }
            break;
        }
    }
    return set;
}

struct Rendered {
    core::Glyph glyph;
    std::vector<std::uint8_t> bits;
};

// A text as Print's painter draws it through the scale, its baseline's origin at `pen`
// (logical pixels): its ink relative to the pen's device pixel, or false where the
// painter blends.
bool inkAt(const QFont& font, double scale, const QString& text, QPointF pen, QSize size, Rendered& out)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setTransform(QTransform(scale, 0, 0, scale, 0, 0));
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(pen, text);
    }
    const core::PenPixel anchor = core::penPixel(pen.x() * scale, pen.y() * scale);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha != 0 && alpha != 255)
                return false;
            if (alpha != 0)
                ink |= QRect(x, y, 1, 1);
        }
    }
    core::Glyph& g = out.glyph;
    out.bits.clear();
    if (ink.width() > 255 || ink.height() > 255)
        return false;
    g.left = g.top = 0;
    g.width = g.height = 0;
    if (ink.isEmpty())
        return true;
    g.left = std::int16_t(ink.left() - anchor.x);
    g.top = std::int16_t(ink.top() - anchor.y);
    g.width = std::uint8_t(ink.width());
    g.height = std::uint8_t(ink.height());
    const int rowBytes = (ink.width() + 7) / 8;
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        for (int b = 0; b < rowBytes; ++b) {
            std::uint8_t byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = ink.left() + b * 8 + bit;
                if (x <= ink.right() && qAlpha(image.pixel(x, y)) != 0)
                    byte |= std::uint8_t(0x80 >> bit);
            }
            out.bits.push_back(byte);
        }
    }
    return true;
}

bool sameInk(const Rendered& a, const Rendered& b)
{
    return a.glyph.left == b.glyph.left && a.glyph.top == b.glyph.top && a.glyph.width == b.glyph.width
        && a.glyph.height == b.glyph.height && a.bits == b.bits;
}

// One character alone: its advance, its tight bounds at the logical size, and its
// pixels from the pen's device pixel. False where those pixels are not the same at
// every place of the pen (the painter fills a glyph too large for Qt's glyph cache as
// a path, with pixels that depend on its place within a pixel, and blended).
bool render(const QFont& font, double scale, char16_t c, Rendered& out)
{
    const QFontMetricsF metrics(font);
    const QString text(1, QChar(c));
    core::Glyph& g = out.glyph;
    g.character = c;
    // The tight box of the character alone, measured from a pen at the origin, gives
    // its bounds as far as they reach past the origin and the baseline.
    const QRectF box = metrics.tightBoundingRect(text);
    const auto fixed = [](double v) { return std::int16_t(std::lround(v * 64)); };
    g.inkLeft = fixed(box.left());
    g.inkTop = fixed(box.top());
    g.inkWidth = fixed(box.right() - std::ceil(box.left()));
    g.inkBottom = fixed(box.bottom());
    g.advance = fixed(metrics.horizontalAdvance(text));
    g.script = std::uint8_t(QChar(c).script());

    // The pen a glyph's size and more from the corner, on a whole logical pixel that is
    // a whole device pixel too at the zoom steps; then at places within a pixel.
    const int pen = 4 * ((font.pixelSize() + 11) / 4 + 1);
    const int side = int(std::ceil(2 * pen * scale));
    const QSize size(side, side);
    if (!inkAt(font, scale, text, QPointF(pen, pen), size, out))
        return false;
    const QPointF within[] = {{0.3, 0.7}, {0.55, 0.45}, {0.8, 0.2}};
    for (const QPointF& offset : within) {
        Rendered moved;
        if (!inkAt(font, scale, text, QPointF(pen, pen) + offset / scale, size, moved) || !sameInk(out, moved))
            return false;
    }
    return true;
}

struct Caption {
    const forms::Label* label = nullptr;
    double scale = 1;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

// A label's caption as the label paints it through a scale, at its own place: its
// coverage from the device pixel of the box's rounded corner. The label is painted
// without its back, in white, on a transparent picture, so that each pixel's alpha is the
// coverage its painter laid the ink with.
Caption paintedCaption(forms::Label& label, double scale)
{
    const int backStyle = label.BackStyle();
    const forms::Colour foreColour = label.ForeColor();
    label.setBackStyle(forms::BackTransparent);
    label.setForeColor(forms::RGB(255, 255, 255));
    const core::Rect bounds = label.pixelBounds();
    QImage image(int(std::ceil((bounds.right() + 2) * scale)), int(std::ceil((bounds.bottom() + 2) * scale)),
        QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setTransform(QTransform::fromScale(scale, scale));
        forms::qt::paintWindowless(painter, label);
    }
    label.setBackStyle(backStyle);
    label.setForeColor(foreColour);

    const core::RectF box = label.pixelRect();
    const int anchorX = int(std::floor(std::round(box.left) * scale));
    const int anchorY = int(std::floor(std::round(box.top) * scale));
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                ink |= QRect(x, y, 1, 1);
        }
    }
    Caption caption{&label, scale, ink.left() - anchorX, ink.top() - anchorY, ink.width(), ink.height(), {}};
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        for (int x = ink.left(); x <= ink.right(); ++x)
            caption.alpha.push_back(std::uint8_t(qAlpha(image.pixel(x, y))));
    }
    return caption;
}

QString hex(char16_t c)
{
    return QStringLiteral("0x%1").arg(unsigned(c), 4, 16, QLatin1Char('0'));
}

// A number as C++ reads back the same double.
QString exact(double v)
{
    return QString::number(v, 'g', 17);
}

QString literal(const QString& s)
{
    QString out = QStringLiteral("u\"");
    for (const QChar c : s)
        out += c.unicode() < 0x80 ? QString(c)
                                  : QStringLiteral("\\u%1").arg(unsigned(c.unicode()), 4, 16, QLatin1Char('0'));
    return out + QLatin1Char('"');
}

// A font's glyphs through one scale; not made where some glyph's pixels depend on its place.
struct Rendering {
    forms::Font font;
    double scale = 1;
    std::vector<Rendered> glyphs;
    bool made = true;
};

struct Made {
    QString name;
    forms::Font font;
    int pixelSize = 0;
    double scale = 1;
    std::size_t bytes = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s output.cpp zooms source...\n", argv[0]);
        return 2;
    }
    std::vector<double> scales;
    for (const QString& s : QString::fromLocal8Bit(argv[2]).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double scale = s.toDouble(&ok);
        if (!ok || !(scale > 0)) {
            std::fprintf(stderr, "not a scale: %s\n", qPrintable(s));
            return 2;
        }
        scales.push_back(scale);
    }
    std::set<char16_t> printedLiterals;
    for (int i = 3; i < argc; ++i)
        printedLiterals.merge(literalCharacters(QString::fromLocal8Bit(argv[i])));

    // The characters of each font, in the order the fonts are first met.
    const text_glyphs::ProgramTexts program = text_glyphs::programTexts();
    std::vector<std::pair<forms::Font, std::set<char16_t>>> fonts;
    for (const text_glyphs::DrawnText& drawn : program.texts) {
        auto known = std::find_if(fonts.begin(), fonts.end(), [&drawn](const auto& f) {
            return f.first.name == drawn.font.name && f.first.size == drawn.font.size
                && f.first.bold == drawn.font.bold;
        });
        if (known == fonts.end())
            known = fonts.insert(fonts.end(), {drawn.font, {}});
        for (const QChar c : drawn.text) {
            if (!c.isSurrogate())
                known->second.insert(c.unicode());
        }
        if (drawn.printed)
            known->second.insert(printedLiterals.begin(), printedLiterals.end());
    }
    // A font only labels draw in can stand as the stamps of their captions where its
    // glyphs cannot be made; not one a program prints in, whose text falls anywhere.
    const auto labelsIn = [&program](const forms::Font& font) {
        std::vector<forms::Label*> labels;
        for (const text_glyphs::DrawnText& drawn : program.texts) {
            if (!(drawn.font.name == font.name && drawn.font.size == font.size && drawn.font.bold == font.bold))
                continue;
            if (!drawn.label)
                return std::vector<forms::Label*>{};
            labels.push_back(drawn.label);
        }
        return labels;
    };

    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    out << "// Made by text_glyph_maker from the desktop's rendering with the IPA fonts; do not edit.\n"
        << "#include \"text_glyphs.h\"\n\n#include <iterator>\n\nnamespace text_glyphs {\n\nnamespace {\n\n";
    // Every font at every scale first: a scale where the desktop fills some font's glyphs
    // as outlines is left out whole, so that the page, which draws only at the scales
    // written, never meets a font without its set.
    std::vector<Rendering> renderings;
    std::vector<Caption> captions;
    std::set<double> incomplete;
    std::vector<QString> skipped;
    for (const double scale : scales) {
        for (const auto& [layoutFont, characters] : fonts) {
            Rendering r{layoutFont, scale, {}, true};
            const QFont font = forms::toQFont(layoutFont);
            for (const char16_t c : characters) {
                Rendered glyph;
                if (!render(font, scale, c, glyph)) {
                    r.made = false;
                    break;
                }
                r.glyphs.push_back(std::move(glyph));
            }
            const std::vector<forms::Label*> labels = r.made ? std::vector<forms::Label*>{} : labelsIn(layoutFont);
            for (forms::Label* label : labels)
                captions.push_back(paintedCaption(*label, scale));
            if (!r.made && labels.empty()) {
                incomplete.insert(scale);
                skipped.push_back(QStringLiteral("%1 %2 px%3 at %4")
                                      .arg(layoutFont.name)
                                      .arg(font.pixelSize())
                                      .arg(layoutFont.bold ? QStringLiteral(" bold") : QString())
                                      .arg(scale));
            }
            renderings.push_back(std::move(r));
        }
    }
    std::vector<double> covered;
    for (const double scale : scales) {
        if (!incomplete.count(scale) && std::find(covered.begin(), covered.end(), scale) == covered.end())
            covered.push_back(scale);
    }
    std::sort(covered.begin(), covered.end());

    std::vector<Made> made;
    std::map<double, std::size_t> bytesPerScale;
    for (Rendering& r : renderings) {
        if (incomplete.count(r.scale) || !r.made)
            continue;
        const QFont font = forms::toQFont(r.font);
        Made m{QStringLiteral("Font%1").arg(made.size()), r.font, font.pixelSize(), r.scale, 0};
        std::vector<std::uint8_t> bits;
        out << "const core::Glyph " << m.name << "Glyphs[] = {\n";
        for (Rendered& glyph : r.glyphs) {
            glyph.glyph.offset = std::uint32_t(bits.size());
            bits.insert(bits.end(), glyph.bits.begin(), glyph.bits.end());
            const core::Glyph& g = glyph.glyph;
            out << "    {" << hex(g.character) << ", " << g.advance << ", " << g.inkLeft << ", " << g.inkTop << ", "
                << g.inkWidth << ", " << g.inkBottom << ", " << g.left << ", " << g.top << ", " << int(g.width) << ", "
                << int(g.height) << ", " << int(g.script) << ", " << g.offset << "},\n";
        }
        out << "};\n\nconst std::uint8_t " << m.name << "Bits[] = {";
        for (std::size_t i = 0; i < bits.size(); ++i)
            out << (i % 24 == 0 ? "\n    " : " ") << bits[i] << ",";
        if (bits.empty())
            out << "0";
        out << "\n};\n\n";
        m.bytes = bits.size() + r.glyphs.size() * sizeof(core::Glyph) + sizeof(core::GlyphFont);
        bytesPerScale[r.scale] += m.bytes;
        made.push_back(m);
    }
    out << "const Face Faces[] = {\n";
    for (const Made& m : made) {
        const QFontMetricsF metrics(forms::toQFont(m.font));
        const auto fixed = [](double v) { return std::lround(v * 64); };
        out << "    {" << literal(forms::toQString(m.font.name)) << ", " << m.font.size << ", "
            << (m.font.bold ? "true" : "false") << ", {" << m.pixelSize << ", " << (m.font.bold ? "true" : "false")
            << ", " << m.scale << ", " << fixed(metrics.ascent()) << ", " << fixed(metrics.descent()) << ", "
            << fixed(metrics.leading()) << ", " << m.name << "Glyphs, int(std::size(" << m.name << "Glyphs)), "
            << m.name << "Bits}},\n";
    }
    if (made.empty())
        out << "    {},\n";
    out << "};\n\n";
    int captionCount = 0;
    std::map<double, std::size_t> captionBytes;
    for (const Caption& c : captions) {
        if (incomplete.count(c.scale))
            continue;
        out << "const std::uint8_t Caption" << captionCount++ << "[] = {";
        for (std::size_t i = 0; i < c.alpha.size(); ++i)
            out << (i % 24 == 0 ? "\n    " : " ") << c.alpha[i] << ",";
        if (c.alpha.empty())
            out << "0";
        out << "\n};\n\n";
        captionBytes[c.scale] += c.alpha.size() + sizeof(text_glyphs::CaptionStamp);
    }
    out << "const CaptionStamp Captions[] = {\n";
    captionCount = 0;
    for (const Caption& c : captions) {
        if (incomplete.count(c.scale))
            continue;
        const forms::Font& font = c.label->font();
        const core::RectF box = c.label->pixelRect();
        out << "    {" << literal(forms::toQString(font.name)) << ", " << font.size << ", "
            << (font.bold ? "true" : "false") << ", " << literal(forms::toQString(c.label->Caption())) << ", {"
            << exact(box.left) << ", " << exact(box.top) << ", " << exact(box.width) << ", " << exact(box.height)
            << "}, " << c.label->Alignment() << ", " << c.scale << ", " << c.left << ", " << c.top << ", " << c.width
            << ", " << c.height << ", Caption" << captionCount++ << "},\n";
    }
    if (captionCount == 0)
        out << "    {},\n";
    out << "};\n\nconst double Scales[] = {";
    for (const double scale : covered)
        out << scale << ", ";
    if (covered.empty())
        out << "0";
    out << "};\n\n} // namespace\n\nconst FaceSet " << program.setName << "{Faces, " << made.size() << ", Scales, "
        << covered.size() << ", Captions, " << captionCount << "};\n\n} // namespace text_glyphs\n";
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit())
        return 1;
    for (const auto& [scale, bytes] : bytesPerScale)
        std::printf("scale %g: %zu bytes of glyph sets\n", scale, bytes);
    for (const auto& [scale, bytes] : captionBytes)
        std::printf("scale %g: %zu bytes of caption stamps\n", scale, bytes);
    for (const QString& s : skipped)
        std::printf("not made (the desktop's pixels depend on the place): %s\n", qPrintable(s));
    for (const double scale : incomplete)
        std::printf("scale %g: not covered, left out\n", scale);
    return 0;
}

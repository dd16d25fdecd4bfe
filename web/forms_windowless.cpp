#include "forms_windowless.h"

#include "raster.h"
#include "stamp.h"
#include "text.h"

#include <algorithm>
#include <cmath>

namespace web {

namespace {

constexpr std::uint32_t Opaque = 0xFF000000u;

std::uint32_t pixelOf(forms::Colour colour)
{
    return core::toPixel(colour) | Opaque;
}

// Where a line of a caption starts in its box, as the painter aligns it.
double lineLeft(const core::GlyphFont& font, std::u16string_view line, double left, double width, int alignment)
{
    if (alignment != forms::AlignRight && alignment != forms::AlignCenter)
        return left;
    // Blanks that end a line take no room in its alignment.
    const std::size_t end = line.find_last_not_of(u' ');
    const double advance = end == std::u16string_view::npos ? 0 : core::textAdvance(font, line.substr(0, end + 1));
    return alignment == forms::AlignRight ? left + width - advance : left + (width - advance) / 2;
}

// A caption's coverage laid on the image from the device pixel of its box's corner, as
// the desktop's painter fills the outlines it stands for.
void paintCaptionStamp(const core::Image& image, const core::Rect& clip, const text_glyphs::CaptionStamp& stamp,
    double left, double top, double scale, std::uint32_t pixel)
{
    const int x0 = int(std::floor(left * scale)) + stamp.left;
    const int y0 = int(std::floor(top * scale)) + stamp.top;
    const core::Rect area
        = core::Rect{x0, y0, stamp.width, stamp.height}.intersected(clip).intersected(core::boundsOf(image));
    for (int y = area.top; y <= area.bottom(); ++y) {
        std::uint32_t* row = image.row(y);
        const std::uint8_t* coverage = stamp.alpha + std::size_t(y - y0) * std::size_t(stamp.width);
        for (int x = area.left; x <= area.right(); ++x) {
            const std::uint8_t c = coverage[x - x0];
            if (c != 0)
                row[x] = core::blendCoverage(row[x], pixel, c);
        }
    }
}

} // namespace

void paintLabel(const core::Image& image, const core::Rect& clip, double scale, const forms::Label& label,
    const text_glyphs::FaceSet& glyphs)
{
    const core::RectF r = label.pixelRect();
    const double left = std::round(r.left);
    const double top = std::round(r.top);
    const core::Scaling scaling{scale, 0, 0};
    if (label.BackStyle() == forms::BackOpaque)
        core::fillRectF(image, clip, core::RectF{left, top, r.width, r.height}, scaling, pixelOf(label.BackColor()));
    const forms::Font& layoutFont = label.font();
    const core::GlyphFont* metrics = glyphs.find(layoutFont.name, layoutFont.size, layoutFont.bold, 1);
    const core::GlyphFont* font = glyphs.find(layoutFont.name, layoutFont.size, layoutFont.bold, scale);
    if (!metrics)
        return;
    if (!font) {
        const text_glyphs::CaptionStamp* stamp = glyphs.findCaption(
            layoutFont.name, layoutFont.size, layoutFont.bold, label.Caption(), r, label.Alignment(), scale);
        if (stamp)
            paintCaptionStamp(image, clip, *stamp, left, top, scale, pixelOf(label.ForeColor()));
        return;
    }
    // As the desktop's painter: a box of several lines wraps the caption at its width and
    // cuts it at its foot; one of a single line shows it whole, three boxes wide.
    const bool severalLines = r.height >= 1.5 * metrics->lineSpacing();
    const int clipLeft = int(std::floor((left - r.width) * scale));
    const int clipTop = int(std::floor(top * scale));
    const core::Rect captionClip = core::Rect{clipLeft, clipTop, int(std::ceil(3 * r.width * scale)),
        int(std::round((top + r.height) * scale)) - clipTop}
                                       .intersected(clip);
    const std::u16string caption = label.Caption();
    const std::vector<core::TextLine> lines
        = severalLines ? core::wrapText(*font, caption, r.width) : std::vector<core::TextLine>{{0, caption.size()}};
    double baseline = top + metrics->ascent / 64.0;
    for (const core::TextLine& line : lines) {
        const std::u16string_view text = std::u16string_view(caption).substr(line.start, line.length);
        core::drawText(image, *font, text, lineLeft(*metrics, text, left, r.width, label.Alignment()), baseline,
            pixelOf(label.ForeColor()), captionClip);
        baseline += metrics->captionLineStep();
    }
}

void paintLine(
    const core::Image& image, const core::Rect& clip, double scale, double dpr, const forms::LineControl& line)
{
    const int width = line.BorderWidth();
    const double offset = forms::centreOffset(width);
    const core::PointF from = line.pixelStart() + core::PointF{offset, offset};
    const core::PointF to = line.pixelEnd() + core::PointF{offset, offset};
    const std::uint32_t pixel = pixelOf(line.BorderColor());
    const core::Scaling scaling{scale, 0, 0};
    if (from == to) {
        // Every pixel of the ratio whose centre lies inside the circle, filled as a box of
        // the zoom.
        constexpr int Far = 1 << 20;
        core::forEachDiscSpan(from.x * dpr, from.y * dpr, width * dpr / 2, core::Rect{-Far, -Far, 2 * Far, 2 * Far},
            [&](int row, int first, int last) {
                const core::RectF run{first / dpr, row / dpr, (last - first + 1) / dpr, 1 / dpr};
                core::fillRectF(image, clip, run, scaling, pixel);
            });
        return;
    }
    // At a whole scale the desktop fills a line along an axis as runs of pixels, which
    // its stroke of a round-capped pen would not quite give.
    const bool alongAxis = from.x == to.x || from.y == to.y;
    if (alongAxis && scale >= 1 && scale == std::floor(scale)) {
        constexpr int Far = 1 << 28;
        const auto fill = [&](int top, int bottom, int first, int last) {
            core::fillRect(image, core::Rect{first, top, last - first + 1, bottom - top + 1}.intersected(clip), pixel);
        };
        core::forEachAxisLineRun(
            core::PointF{from.x * scale, from.y * scale}, core::PointF{to.x * scale, to.y * scale}, width * scale / 2,
            Far, Far, [&](int row, int first, int last) { fill(row, row, first, last); }, fill);
        return;
    }
    core::strokeRoundLine(image, clip, from, to, width, scaling, pixel);
}

void paintShape(const core::Image& image, const core::Rect& clip, double scale, const forms::Shape& shape)
{
    core::RectF figure = shape.figureRect();
    const bool bordered = shape.BorderStyle() != 0;
    // The border runs on the figure's outermost pixels.
    if (bordered)
        figure = figure.adjusted(0.5, 0.5, -0.5, -0.5);
    const core::FigurePaint paint{
        shape.FillStyle() == forms::FillSolid, pixelOf(shape.FillColor()), bordered, pixelOf(shape.BorderColor())};
    const core::Scaling scaling{scale, 0, 0};
    if (shape.kind() == forms::ShapeOval || shape.kind() == forms::ShapeCircle)
        core::drawEllipseF(image, clip, figure, scaling, paint);
    else
        core::drawRectangleF(image, clip, figure, scaling, paint);
}

} // namespace web

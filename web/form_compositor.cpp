/*
 * Composes a form, its nested picture boxes and its windowless controls into one image in device
 * pixels, redrawing only what has changed. Changes reported in form pixels are gathered in
 * m_dirty, which compose() cuts to the image, clears, draws and returns. Drawing goes down from
 * the form: a container's surface, then its windowless controls, then its visible boxes. The order
 * of m_boxes is the stacking from bottom to top, which drawing and hit tests share. Places are
 * relative to the parent, so they are found by climbing to the form, which has no entry of its
 * own.
 */
#include "form_compositor.h"

#include "forms_windowless.h"
#include "raster.h"
#include "zoom.h"

#include <algorithm>
#include <cmath>

namespace web {

namespace {

// The pixels of an image from its corner at (left, top) of another.
core::Image subImage(const core::Image& image, int left, int top)
{
    // A view on the same pixels, not a copy: the stride stays that of the whole image. The corner
    // must lie inside the image.
    return {image.row(top) + left, image.width - left, image.height - top, image.stride};
}

// Paints the surface's picture (its persistent image with the transient layer over it)
// into `target` with its corner at `at`, within `clip` (pixels of `target`), as a window
// paints it: held drawings straight into the target, and only the transient layer's
// drawn part blended.
void paintSurface(const forms::Surface& surface, const core::Image& target, core::Point at, const core::Rect& clip)
{
    const core::Size size = surface.imageSize();
    const core::Rect shown
        = core::Rect{at.x, at.y, size.width, size.height}.intersected(clip).intersected(core::boundsOf(target));
    if (shown.isEmpty())
        return;
    // The part to paint is given in the surface's own pixels: a surface at (30, 20) of which (40,
    // 20) onwards shows is painted from its (10, 0).
    surface.paintInto(target, core::PixelFormat::Opaque, at, {shown.translated(-at.x, -at.y)});
}

} // namespace

FormCompositor::FormCompositor(forms::Form& form, const text_glyphs::FaceSet& glyphs)
    : m_form(form)
    , m_glyphs(glyphs)
{}

void FormCompositor::addBox(forms::PictureBox& box, forms::Container& parent)
{
    // Added at the end, so it lies on top. Only pointers are kept, so the box and its parent must
    // outlive the entry. A parent that is neither the form nor listed would be treated as lying at
    // the form's origin.
    m_boxes.push_back({&box, &parent});
    setSurfaceScale(box);
    changed(box, {0, 0, box.surface().clientSize().width, box.surface().clientSize().height});
}

void FormCompositor::removeBox(const forms::PictureBox& box)
{
    // The parent is marked where the box stood, so that what was under it is drawn again.
    if (const Box* entry = find(box))
        changed(*entry->parent, placeInParent(box));
    // Built as a new list because isWithin() climbs through m_boxes: taking the box out first
    // would cut the chain by which the boxes inside it are recognised.
    std::vector<Box> kept;
    for (const Box& b : m_boxes) {
        if (b.box != &box && !isWithin(*b.box, box))
            kept.push_back(b);
    }
    m_boxes = std::move(kept);
}

void FormCompositor::raiseBox(const forms::PictureBox& box)
{
    // The box and every box within it move to the top, in their order.
    std::vector<Box> moved;
    std::vector<Box> rest;
    // Both halves keep their order: with A1 inside A, raising A turns A, B, A1, C into B, C, A,
    // A1.
    for (const Box& b : m_boxes)
        (b.box == &box || isWithin(*b.box, box) ? moved : rest).push_back(b);
    if (moved.empty())
        return;
    rest.insert(rest.end(), moved.begin(), moved.end());
    m_boxes = std::move(rest);
    changed(box, {0, 0, box.surface().clientSize().width, box.surface().clientSize().height});
}

void FormCompositor::setScale(double scale, double dpr)
{
    // Stored first, since setSurfaceScale() reads it. All places change with the scale, so the
    // whole image is then marked.
    m_scale = scale;
    m_dpr = dpr;
    setSurfaceScale(m_form);
    for (const Box& b : m_boxes)
        setSurfaceScale(*b.box);
    changedAll();
}

void FormCompositor::setSurfaceScale(forms::Container& container) const
{
    forms::Surface& surface = container.surface();
    if (surface.devicePixelRatio() == m_scale)
        return;
    // The whole form is drawn again afterwards anyway.
    const forms::Surface::MutedChanges muted(surface);
    surface.setDevicePixelRatio(m_scale);
}

// Takes pixels of the container and marks the device pixels they may touch, with a margin. At
// scale 1.5, pixels 3 to 8 cover 4.5 to 12; the left becomes 4 - 1 = 3 and the width 8 + 3 = 11,
// so 3 to 14 is marked.
void FormCompositor::changed(const forms::Container& container, const core::Rect& pixels)
{
    if (pixels.isEmpty())
        return;
    const core::Rect place = devicePlaceOf(container);
    // Pixels of a fractional scale touch the device pixels round them.
    const core::Rect device{place.left + int(std::floor(pixels.left * m_scale)) - 1,
        place.top + int(std::floor(pixels.top * m_scale)) - 1, int(std::ceil(pixels.width * m_scale)) + 3,
        int(std::ceil(pixels.height * m_scale)) + 3};
    // Cut to the container's place, so the margin does not spill onto its neighbours. The sum
    // stays one rectangle, so two distant changes also mark what lies between them.
    m_dirty = m_dirty.united(device.intersected(place));
}

void FormCompositor::changedAll()
{
    // Deliberately larger than the image, whose new size may not be known yet; compose() cuts it
    // down.
    m_dirty = {0, 0, 1 << 20, 1 << 20};
}

core::Rect FormCompositor::compose()
{
    const core::Size client = m_form.surface().clientSize();
    const core::Size size = core::zoomedSize({double(client.width), double(client.height)}, m_scale);
    // A buffer of a new size holds none of the old picture, so all of it is marked before the
    // dirty part is worked out below.
    if (m_image.width() != size.width || m_image.height() != size.height) {
        m_image.reset(size.width, size.height);
        changedAll();
    }
    const core::Rect dirty = m_dirty.intersected(core::boundsOf(m_image.view()));
    // Emptied before the drawing, so that a change reported from then on is kept for the next
    // call.
    m_dirty = {};
    if (dirty.isEmpty())
        return {};
    draw(m_form, dirty);
    return dirty;
}

// The clip passed down is the part of this container that is drawn, so a box cannot paint outside
// its parent. Boxes come after the windowless controls and therefore cover them.
void FormCompositor::draw(forms::Container& container, const core::Rect& clip)
{
    const core::Image image = m_image.view();
    const core::Rect place = devicePlaceOf(container);
    const core::Rect area = place.intersected(clip);
    if (area.isEmpty())
        return;
    paintSurface(container.surface(), image, {place.left, place.top}, area);
    if (place.left >= 0 && place.top >= 0) {
        drawWindowless(container, subImage(image, place.left, place.top), area.translated(-place.left, -place.top));
    }
    for (const Box* child : childrenOf(container)) {
        if (child->box->Visible())
            draw(*child->box, area);
    }
}

namespace {

// Paints each control by core into the container's picture, its corner at the image's.
class CorePainter final : public forms::WindowlessPainter {
public:
    CorePainter(
        const core::Image& image, const core::Rect& clip, double scale, double dpr, const text_glyphs::FaceSet& glyphs)
        : m_image(image)
        , m_clip(clip)
        , m_scale(scale)
        , m_dpr(dpr)
        , m_glyphs(glyphs)
    {}

    void paint(const forms::Label& label) override { paintLabel(m_image, m_clip, m_scale, label, m_glyphs); }
    void paint(const forms::LineControl& line) override { paintLine(m_image, m_clip, m_scale, m_dpr, line); }
    void paint(const forms::Shape& shape) override { paintShape(m_image, m_clip, m_scale, shape); }

private:
    // The image and the clip are held by reference, so a painter may live only as long as the call
    // that made it.
    const core::Image& m_image;
    const core::Rect& m_clip;
    double m_scale;
    double m_dpr;
    const text_glyphs::FaceSet& m_glyphs;
};

} // namespace

void FormCompositor::drawWindowless(
    const forms::Container& container, const core::Image& at, const core::Rect& clip) const
{
    CorePainter painter(at, clip, m_scale, m_dpr, m_glyphs);
    // The order of the list is the order of painting, so a later control lies over an earlier one.
    for (const auto& control : container.windowless()) {
        if (control->Visible())
            control->paintWith(painter);
    }
}

// Null means the container is not a listed box. The climbing methods take that as having reached
// the form.
const FormCompositor::Box* FormCompositor::find(const forms::Container& container) const
{
    for (const Box& b : m_boxes) {
        if (b.box == &container)
            return &b;
    }
    return nullptr;
}

std::vector<const FormCompositor::Box*> FormCompositor::childrenOf(const forms::Container& parent) const
{
    // The pointers lead into m_boxes and hold only until the list next changes. They keep its
    // order, bottom first.
    std::vector<const Box*> children;
    for (const Box& b : m_boxes) {
        if (b.parent == &parent)
            children.push_back(&b);
    }
    return children;
}

bool FormCompositor::isWithin(const forms::Container& inner, const forms::Container& outer) const
{
    // Climbs parent by parent until it meets outer or a container without an entry. A container
    // does not count as within itself, which is why callers test for the box separately.
    for (const Box* b = find(inner); b; b = find(*b->parent)) {
        if (b->parent == &outer)
            return true;
    }
    return false;
}

core::Rect FormCompositor::placeInParent(const forms::PictureBox& box) const
{
    // A box without a place gets an empty rectangle, so it marks nothing and no point hits it.
    return box.place() ? box.place()->toPixels() : core::Rect{};
}

core::Rect FormCompositor::placeOf(const forms::Container& container) const
{
    const Box* b = find(container);
    if (!b) {
        const core::Size client = container.surface().clientSize();
        return {0, 0, client.width, client.height};
    }
    // Adds up the offsets on the way to the form: a box at (5, 5) in a parent at (10, 20) lies at
    // (15, 25).
    const core::Rect parent = placeOf(*b->parent);
    return placeInParent(*b->box).translated(parent.left, parent.top);
}

core::Rect FormCompositor::devicePlaceOf(const forms::Container& container) const
{
    const Box* b = find(container);
    if (!b) {
        const core::Size client = container.surface().clientSize();
        const core::Size size = core::zoomedSize({double(client.width), double(client.height)}, m_scale);
        return {0, 0, size.width, size.height};
    }
    const core::Rect parent = devicePlaceOf(*b->parent);
    // Each level is turned into device pixels on its own and then moved by its parent's corner,
    // and the result is cut to the parent.
    const core::Rect own = b->box->place() ? b->box->place()->toPixels(m_scale) : core::Rect{};
    return own.translated(parent.left, parent.top).intersected(parent);
}

bool FormCompositor::shows(const forms::Container& container) const
{
    // The form counts as shown whatever its Visible says; a box needs itself and all its parents
    // visible.
    if (!container.Visible() && &container != &m_form)
        return false;
    const Box* b = find(container);
    return !b || shows(*b->parent);
}

FormCompositor::Hit FormCompositor::containerAt(core::PointF formPoint) const
{
    // From the top of the stacking down, so the first hit is the box the user sees. Right and
    // bottom edges are outside: a box 10 wide at 30 takes x = 30 but not 40. The point returned is
    // relative to the container hit.
    for (auto it = m_boxes.rbegin(); it != m_boxes.rend(); ++it) {
        const core::Rect place = placeOf(*it->box);
        const bool inside = formPoint.x >= place.left && formPoint.y >= place.top
            && formPoint.x < place.left + place.width && formPoint.y < place.top + place.height;
        if (inside && shows(*it->box))
            return {it->box, {formPoint.x - place.left, formPoint.y - place.top}};
    }
    return {&m_form, formPoint};
}

bool FormCompositor::covered(const forms::Container& container, const core::Rect& formPixels) const
{
    // The boxes above `container`: those after it in the stacking that are not inside it.
    // The form's own controls lie above its boxes, as the page's elements lie above its
    // canvas.
    const Box* own = find(container);
    if (!own)
        return false;
    // The entry lies in m_boxes itself, so the difference of the pointers is its index, and the
    // search starts one above it.
    auto it = m_boxes.begin() + (own - m_boxes.data()) + 1;
    for (; it != m_boxes.end(); ++it) {
        // Boxes inside the container are part of its own picture, and hidden ones hide nothing.
        if (isWithin(*it->box, container) || !shows(*it->box))
            continue;
        if (!placeOf(*it->box).intersected(formPixels).isEmpty())
            return true;
    }
    return false;
}

} // namespace web

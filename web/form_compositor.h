#pragma once

// The page's picture of a form: the form's surface, its windowless controls, and each
// picture box at its place with its own surface and windowless controls, in stacking
// order, composed by core into one image of device pixels for the page's canvas. It also
// answers what the page's pointer and controls need of that stacking: which container
// lies under a point, and what of the form a picture box covers. Plain C++: the desktop
// builds it too, to hold its pictures against the desktop's.

#include "forms.h"
#include "image.h"
#include "text_glyphs.h"

#include <vector>

namespace web {

class FormCompositor {
public:
    FormCompositor(forms::Form& form, const text_glyphs::FaceSet& glyphs);
    FormCompositor(const FormCompositor&) = delete;
    FormCompositor& operator=(const FormCompositor&) = delete;

    // A picture box made on `parent` (the form or a picture box already added), above
    // the boxes made before it.
    void addBox(forms::PictureBox& box, forms::Container& parent);
    void removeBox(const forms::PictureBox& box);
    // Above the other boxes of its parent.
    void raiseBox(const forms::PictureBox& box);

    // Device pixels per form pixel (the page's zoom times the screen's ratio), and the
    // screen's ratio alone. Every surface draws at that scale from then on.
    void setScale(double scale, double dpr);
    double scale() const { return m_scale; }

    // These logical pixels of a container changed; everything changed.
    void changed(const forms::Container& container, const core::Rect& pixels);
    void changedAll();
    bool hasChanges() const { return !m_dirty.isEmpty(); }

    // Draws what changed since the last call into the image and returns those device
    // pixels (empty: nothing changed). The image is the form's client at the scale.
    core::Rect compose();
    core::Image image() { return m_image.view(); }

    // Where a container stands on the form, in form pixels; the form is at the corner.
    core::Rect placeOf(const forms::Container& container) const;
    // Whether a container shows: it and every box it lies in visible.
    bool shows(const forms::Container& container) const;
    // The container whose own pixels are at a form point (the topmost box that shows
    // there, else the form), and the point in its logical pixels.
    struct Hit {
        forms::Container* container = nullptr;
        core::PointF local;
    };
    Hit containerAt(core::PointF formPoint) const;
    // Whether a box above `container` in the stacking, and not within it, hides any of
    // `formPixels` (form pixels of something on `container`).
    bool covered(const forms::Container& container, const core::Rect& formPixels) const;

private:
    struct Box {
        forms::PictureBox* box;
        forms::Container* parent;
    };
    // The boxes in stacking order, bottom first: each after its parent.
    std::vector<Box> m_boxes;

    const Box* find(const forms::Container& container) const;
    // The boxes of `parent`, bottom first.
    std::vector<const Box*> childrenOf(const forms::Container& parent) const;
    // The place of a box in its parent, in form pixels.
    core::Rect placeInParent(const forms::PictureBox& box) const;
    core::Rect devicePlaceOf(const forms::Container& container) const;
    bool isWithin(const forms::Container& inner, const forms::Container& outer) const;
    // `container`'s own picture and its boxes', within `clip`, device pixels of the image
    // whose corner is the form's.
    void draw(forms::Container& container, const core::Rect& clip);
    void drawWindowless(const forms::Container& container, const core::Image& at, const core::Rect& clip) const;
    void setSurfaceScale(forms::Container& container) const;

    forms::Form& m_form;
    const text_glyphs::FaceSet& m_glyphs;
    double m_scale = 1;
    double m_dpr = 1;
    core::ImageBuffer m_image;
    // Device pixels of the image to draw again.
    core::Rect m_dirty;
};

} // namespace web

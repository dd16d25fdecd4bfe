#pragma once

#include "controls.h"
#include "surface.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace forms {

class PictureBox;

enum MouseButtonBits : int {
    MouseLeft = 1,
    MouseRight = 2,
    MouseMiddle = 4,
};

enum ShiftBits : int {
    ShiftKey = 1,
    CtrlKey = 2,
    AltKey = 4,
};

using MouseHandler = std::function<void(int button, int shift, double x, double y)>;

// A widget with a surface and windowless children: the common part of a form and a
// picture box. Paints the persistent image, then the transient layer, then the
// windowless controls in stacking order; windowed children lie above all of them.
class Container : public QWidget {
public:
    explicit Container(QWidget* parent = nullptr);
    ~Container() override;

    Surface& surface() { return m_surface; }
    const Surface& surface() const { return m_surface; }

    // Scale and colours of the surface, as properties of the container.
    int ScaleMode() const { return m_surface.ScaleMode(); }
    void setScaleMode(int mode) { m_surface.setScaleMode(mode); }
    Colour BackColor() const { return m_surface.BackColor(); }
    void setBackColor(Colour colour);
    bool Visible() const { return !isHidden(); }
    // Repaints at once.
    void Refresh();

    // The zoom of the window (1 = 100 %): the container and its children are laid out and
    // painted that much larger, while positions in twips and in the surface's scale stay.
    // The surface draws at the zoom times the screen's pixel ratio, so it stays sharp.
    qreal zoom() const { return m_zoom; }

    // The default font of controls created without one, and of Print.
    const Font& defaultFont() const { return m_defaultFont; }
    void setDefaultFont(const Font& font);

    // Windowless children, added on top of the stacking order. Positions in twips.
    Label& addLabel(const TwipsRect& place, const std::u16string& caption);
    LineControl& addLine(double x1, double y1, double x2, double y2);
    Shape& addShape(const TwipsRect& place, int kind);
    // Windowed children, positioned in twips inside this container.
    CommandButton& addCommandButton(const TwipsRect& place, const std::u16string& caption);
    CheckBox& addCheckBox(const TwipsRect& place, const std::u16string& caption);
    ComboBox& addComboBox(const TwipsRect& place);
    TextBox& addTextBox(const TwipsRect& place, const std::u16string& text);
    PictureBox& addPictureBox(const TwipsRect& place);

    // Mouse events with x, y in the surface's scale.
    MouseHandler onMouseDown;
    MouseHandler onMouseMove;
    MouseHandler onMouseUp;

    // What the container shows now, children included, in logical pixels.
    QImage snapshot();

    // Used by the windowless controls.
    void windowlessChanged(const QRect& pixels);
    void raiseWindowless(WindowlessControl* control, int position);

protected:
    // Lays the container and its children out at a zoom, its content's top-left corner at
    // `origin` in the widget (a form in projector mode centres it); a form calls it on
    // itself. Outside the content the widget shows BackColor.
    void applyZoom(qreal zoom, QPoint origin = {});
    QPoint origin() const { return m_origin; }
    // Cuts the windowed children at `content`, in widget pixels, and keeps the mouse out of
    // the rest: a form in projector mode shows its content only, not what lies parked past
    // the client's edge, and a press beside the content reaches nothing, as at 100 %. A null
    // rectangle lifts the cut.
    void setContentClip(const QRect& content);
    // Where a child container stands in its parent, in twips.
    void setPlace(const TwipsRect& place) { m_place = place; }
    QSize logicalSize(QSize widgetPixels) const;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    template <typename T> T& adopt(std::unique_ptr<T> control);
    void sendMouse(const MouseHandler& handler, QMouseEvent* event, bool pressOrRelease);
    void syncDevicePixelRatio();
    void prepareToPaint(QRegion region);
    template <typename Visit> void forEachChildContainer(Visit visit);
    void clipChild(QWidget& child) const;
    bool takesMouseAt(QPointF at) const;
    QRect toWidget(const QRect& logical) const;
    template <typename T> T& placeChild(T* child);
    template <typename T> T& placeWindowed(std::unique_ptr<T> control);
    QRegion toLogical(const QRegion& widgetRegion) const;
    void updateUncovered(const QRect& widgetRect);

    Surface m_surface;
    Font m_defaultFont = forms::defaultFont();
    qreal m_zoom = 1;
    QPoint m_origin;
    QRect m_clip;
    // The buttons pressed on the content and not yet released: their moves and releases
    // count wherever the pointer goes, as with any grab.
    Qt::MouseButtons m_pressedInside;
    std::optional<TwipsRect> m_place;
    std::vector<std::unique_ptr<WindowlessControl>> m_windowless;
    std::vector<std::unique_ptr<WindowedControl>> m_windowed;
    // The largest rectangle handed to update() since the last paint.
    QRect m_largestPendingUpdate;
    // What this container has asked to repaint since it last prepared for a paint.
    QRegion m_pendingUpdate;
};

} // namespace forms

#pragma once

#include "colour.h"
#include "font.h"
#include "geometry.h"

#include "widget.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace forms {

class Container;
class Label;
class LineControl;
class Shape;
class TextHost;

// A position and size in twips, as the layout gives it.
struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    // Pixels at a zoom of the window (1 = 100 %).
    core::Rect toPixels(double zoom = 1) const;
};

// What paints windowless controls: each host its own way, from their public state.
class WindowlessPainter {
public:
    virtual void paint(const Label& label) = 0;
    virtual void paint(const LineControl& line) = 0;
    virtual void paint(const Shape& shape) = 0;

protected:
    ~WindowlessPainter() = default;
};

// What a host's painter keeps of a control from one paint to the next; the control only
// holds it for the painter.
class PaintCache {
public:
    virtual ~PaintCache() = default;
};

// Windowless controls: plain objects owned and painted by their container, in
// stacking order, above its images. They take no mouse input, so a press on one
// reaches the container under it. Positions read and write in the container's scale.
class WindowlessControl {
public:
    explicit WindowlessControl(Container& container)
        : m_container(container)
    {}
    virtual ~WindowlessControl() = default;
    WindowlessControl(const WindowlessControl&) = delete;
    WindowlessControl& operator=(const WindowlessControl&) = delete;

    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    // Repaints the control at once.
    void Refresh();
    // 0 brings the control to the top of its container's stacking order, 1 to the bottom.
    void ZOrder(int position = 0);

    // Calls the painter's paint for the control's kind.
    virtual void paintWith(WindowlessPainter& painter) const = 0;
    // The logical pixels the control covers, for repainting: its painters stay inside.
    virtual core::Rect pixelBounds() const = 0;

    PaintCache* paintCache() const { return m_paintCache.get(); }
    void setPaintCache(std::unique_ptr<PaintCache> cache) const { m_paintCache = std::move(cache); }

protected:
    Container& container() const { return m_container; }
    // Repaint the old and the new place around a change.
    void changed(const core::Rect& before);

private:
    Container& m_container;
    bool m_visible = true;
    // Painting only reads the control; what a painter keeps is no part of its state.
    mutable std::unique_ptr<PaintCache> m_paintCache;
};

// A windowless control that occupies a box: a label or a shape.
class BoxControl : public WindowlessControl {
public:
    BoxControl(Container& container, const TwipsRect& place);

    double Left() const;
    void setLeft(double left);
    double Top() const;
    void setTop(double top);
    double Width() const;
    double Height() const;
    // The box in the container's logical pixels.
    core::RectF pixelRect() const { return m_rect; }

private:
    void moveTo(core::PointF topLeft);

    core::RectF m_rect;
};

enum BackStyleKind : int {
    BackTransparent = 0,
    BackOpaque = 1,
};

enum AlignmentKind : int {
    AlignLeft = 0,
    AlignRight = 1,
    AlignCenter = 2,
};

class Label : public BoxControl {
public:
    Label(Container& container, const TwipsRect& place, const std::u16string& caption);

    const std::u16string& Caption() const { return m_caption; }
    void setCaption(const std::u16string& caption);
    Colour ForeColor() const { return m_foreColor; }
    void setForeColor(Colour colour);
    Colour BackColor() const { return m_backColor; }
    void setBackColor(Colour colour);
    int BackStyle() const { return m_backStyle; }
    void setBackStyle(int style);
    int Alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);

    void paintWith(WindowlessPainter& painter) const override { painter.paint(*this); }
    core::Rect pixelBounds() const override;

private:
    std::u16string m_caption;
    Colour m_foreColor = 0x000000;
    Colour m_backColor = 0xFFFFFF;
    int m_backStyle = BackTransparent;
    int m_alignment = AlignLeft;
    Font m_font;
};

class LineControl : public WindowlessControl {
public:
    // End points in twips.
    LineControl(Container& container, double x1, double y1, double x2, double y2);

    double X1() const;
    void setX1(double x);
    double Y1() const;
    void setY1(double y);
    double X2() const;
    void setX2(double x);
    double Y2() const;
    void setY2(double y);
    Colour BorderColor() const { return m_colour; }
    void setBorderColor(Colour colour);
    int BorderWidth() const { return m_width; }
    void setBorderWidth(int pixels);

    // End points in the container's logical pixels.
    core::PointF pixelStart() const { return m_start; }
    core::PointF pixelEnd() const { return m_end; }

    void paintWith(WindowlessPainter& painter) const override { painter.paint(*this); }
    core::Rect pixelBounds() const override;

private:
    void moveEnd(core::PointF& end, core::PointF to);

    core::PointF m_start;
    core::PointF m_end;
    Colour m_colour = 0x000000;
    int m_width = 1;
};

enum ShapeKind : int {
    ShapeRectangle = 0,
    ShapeSquare = 1,
    ShapeOval = 2,
    ShapeCircle = 3,
};

class Shape : public BoxControl {
public:
    Shape(Container& container, const TwipsRect& place, int kind);

    Colour FillColor() const { return m_fillColor; }
    void setFillColor(Colour colour);
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int style);
    Colour BorderColor() const { return m_borderColor; }
    void setBorderColor(Colour colour);
    // 0 no border, 1 solid.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);

    // One of ShapeKind.
    int kind() const { return m_kind; }
    // The figure itself: the box, or for a circle or square its centred square.
    core::RectF figureRect() const;

    void paintWith(WindowlessPainter& painter) const override { painter.paint(*this); }
    core::Rect pixelBounds() const override;

private:
    int m_kind;
    Colour m_fillColor = 0x000000;
    int m_fillStyle = 1;
    Colour m_borderColor = 0x000000;
    int m_borderStyle = 1;
};

// Windowed controls are widgets of the host: focus, keyboard use, editing and look come
// from the platform. Their handlers are called through the layer's dispatch point. Each
// keeps its place and layout font, so that the window's zoom can lay it out again.
class WindowedControl : public Widget {
public:
    const TwipsRect& place() const { return m_place; }
    // The font the layout gives the control, if any; else its container's.
    const std::optional<Font>& layoutFont() const { return m_font; }
    void setLayoutFont(const Font& font);

protected:
    explicit WindowedControl(const TwipsRect& place)
        : m_place(place)
    {}

private:
    TwipsRect m_place;
    std::optional<Font> m_font;
};

class CommandButton : public WindowedControl {
public:
    CommandButton(Container& container, const TwipsRect& place, const std::u16string& caption);

    std::u16string Caption() const { return m_caption; }
    void setCaption(const std::u16string& caption);
    void setBackColor(Colour colour);
    // The colour set by setBackColor(), which the style shows as a flat face.
    std::optional<Colour> backColor() const { return m_backColor; }

    std::function<void()> onClick;

    // Called by the host: the user pressed the button.
    void reportClick();

private:
    std::u16string m_caption;
    std::optional<Colour> m_backColor;
};

class CheckBox : public WindowedControl {
public:
    CheckBox(Container& container, const TwipsRect& place, const std::u16string& caption);

    // 1 ticked, 0 not. A change by the program runs onClick too, as a plain call.
    int Value() const { return m_value; }
    void setValue(int value);
    std::u16string Caption() const { return m_caption; }
    void setBackColor(Colour colour);
    void setForeColor(Colour colour);
    std::optional<Colour> backColor() const { return m_backColor; }
    std::optional<Colour> foreColor() const { return m_foreColor; }

    std::function<void()> onClick;

    // Called by the host: the user ticked or cleared the box.
    void reportValue(int value);

private:
    std::u16string m_caption;
    int m_value = 0;
    std::optional<Colour> m_backColor;
    std::optional<Colour> m_foreColor;
};

// The longest text a box takes unless told otherwise.
constexpr int DefaultMaxLength = 32767;

class ComboBox : public WindowedControl {
public:
    // An editable combo box with a list of items.
    ComboBox(Container& container, const TwipsRect& place);

    std::u16string Text() const { return m_text; }
    void setText(const std::u16string& text);
    void AddItem(const std::u16string& item);
    const std::vector<std::u16string>& items() const { return m_items; }
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length);

    // Called by the host: the text as the user left it.
    void reportText(const std::u16string& text) { m_text = text; }

private:
    std::u16string m_text;
    std::vector<std::u16string> m_items;
    int m_maxLength = DefaultMaxLength;
};

class TextBox : public WindowedControl {
public:
    TextBox(Container& container, const TwipsRect& place, const std::u16string& text);
    ~TextBox() override;

    std::u16string Text() const { return m_text; }
    void setText(const std::u16string& text);
    // 0 left, 1 right, 2 centre.
    int textAlignment() const { return m_alignment; }
    void setTextAlignment(int alignment);
    void setBackColor(Colour colour);
    void setForeColor(Colour colour);
    std::optional<Colour> backColor() const { return m_backColor; }
    std::optional<Colour> foreColor() const { return m_foreColor; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length);
    void setCursorPosition(int position);

    // Every change of the text, by the user or the program.
    std::function<void()> onChange;
    // Return, or the focus leaving the box after its text was edited.
    std::function<void()> onEditingFinished;
    // The focus leaving the box, after onEditingFinished.
    std::function<void()> onLostFocus;

    // Drops the handlers: the window calls it before it goes, so that the focus leaving
    // the box while the widgets are destroyed reaches none of them.
    void clearHandlers();

    // Called by the host: the text changed, Return or the focus leaving ended an edit,
    // the focus left.
    void reportText(const std::u16string& text);
    void reportEditingFinished();
    void reportFocusLost();

private:
    std::u16string m_text;
    int m_alignment = AlignLeft;
    std::optional<Colour> m_backColor;
    std::optional<Colour> m_foreColor;
    bool m_readOnly = false;
    int m_maxLength = DefaultMaxLength;
    TextHost* m_textHost = nullptr;
};

} // namespace forms

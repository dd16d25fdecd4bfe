#pragma once

#include "colour.h"
#include "floodfill.h"
#include "font.h"
#include "geometry.h"
#include "image.h"
#include "units.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace core {
class SpanWriter;
}

namespace forms {

struct TextFace;

enum ScaleModeKind : int {
    ScaleUser = 0,
    ScaleTwips = 1,
    ScalePixels = 3,
};

// Flags of Line. A type of their own, so that a call with plain numbers can never be
// taken for one with flags.
enum LineFlag : int {
    LineNoFlags = 0,
    LineColourGiven = 2,
    LineStartGiven = 4,
    LineEndIsOffset = 8,
};

constexpr LineFlag operator|(LineFlag a, LineFlag b)
{
    return static_cast<LineFlag>(static_cast<int>(a) | static_cast<int>(b));
}

enum FillStyleKind : int {
    FillSolid = 0,
    FillTransparent = 1,
};

constexpr double TwipsPerPixel = core::TwipsPerPixel;

// A pen of odd width is centred on the pixel's middle, one of even width on its corner,
// so that a line covers exactly its width in pixels and a dot exactly its diameter.
constexpr double centreOffset(int width)
{
    return width % 2 == 1 ? 0.5 : 0.0;
}

// The longest side of a surface's images in device pixels. However large its window is
// made, a surface holds at most this many pixels each way, so its memory stays bounded;
// the window shows its BackColor beyond.
using core::MaxImageSide;

// A drawing surface: a persistent image (AutoRedraw on) and a transparent transient
// overlay (AutoRedraw off) of the client size, with a scale, a pen and a font.
// It knows no widget; its owner repaints when `onChanged` is called.
class Surface {
public:
    explicit Surface(core::Size clientPixels = {1, 1}, double devicePixelRatio = 1);
    ~Surface();
    Surface(Surface&&) noexcept;
    Surface& operator=(Surface&&) noexcept;

    // Size in logical pixels. Growing keeps the drawing and fills the new part with
    // BackColor; a user scale keeps its extents, so it stretches. Never more than
    // MaxImageSide device pixels each way: a larger size is cut to that.
    core::Size clientSize() const { return m_clientSize; }
    void setClientSize(core::Size pixels);
    // Device pixels per logical pixel. A change redraws what was drawn since the last
    // clear at the new resolution, so lines, dots, text and fills stay sharp.
    double devicePixelRatio() const { return m_dpr; }
    void setDevicePixelRatio(double ratio);

    // Scale.
    int ScaleMode() const { return m_scaleMode; }
    void setScaleMode(int mode);
    void Scale(double x1, double y1, double x2, double y2);
    double ScaleLeft() const;
    double ScaleTop() const;
    double ScaleWidth() const;
    double ScaleHeight() const;

    // Mapping between the scale and logical pixels (the pixel grid's corners).
    core::PointF toPixels(double x, double y) const;
    core::PointF fromPixels(core::PointF pixels) const;
    double toPixelsX(double x) const;
    double toPixelsY(double y) const;
    double widthToPixels(double width) const;
    double heightToPixels(double height) const;
    double pixelsToWidth(double pixels) const;
    double pixelsToHeight(double pixels) const;

    // Drawing state.
    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool on) { m_autoRedraw = on; }
    Colour ForeColor() const { return m_foreColor; }
    void setForeColor(Colour colour) { m_foreColor = colour; }
    // Setting BackColor clears both layers to the new colour.
    Colour BackColor() const { return m_backColor; }
    void setBackColor(Colour colour);
    Colour FillColor() const { return m_fillColor; }
    void setFillColor(Colour colour) { m_fillColor = colour; }
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int style) { m_fillStyle = style; }
    int DrawWidth() const { return m_drawWidth; }
    void setDrawWidth(int pixels);
    int DrawStyle() const { return m_drawStyle; }
    void setDrawStyle(int style) { m_drawStyle = style; }
    double CurrentX() const { return m_currentX; }
    void setCurrentX(double x) { m_currentX = x; }
    double CurrentY() const { return m_currentY; }
    void setCurrentY(double y) { m_currentY = y; }
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    double FontSize() const { return m_font.size; }
    void setFontSize(double points);
    bool FontBold() const { return m_font.bold; }
    void setFontBold(bool bold);
    // How far Print's pen moves over a text in the current font, in logical pixels.
    double textAdvance(std::u16string_view text) const;
    // The pixels a text Print writes in the current font may set, in logical pixels
    // relative to its top-left corner: the bounds of its glyphs' ink, whole pixels.
    core::Rect textInk(std::u16string_view text) const;

    // Line (flags, x1, y1, x2, y2, colour): see LineFlag. The end becomes the current
    // position. Width DrawWidth pixels whatever the scale, round ends.
    void Line(LineFlag flags, double x1, double y1, double x2, double y2, Colour colour = 0);
    void Line(double x1, double y1, double x2, double y2);
    void Line(double x1, double y1, double x2, double y2, Colour colour);
    // PSet: a filled round dot of diameter DrawWidth; becomes the current position.
    void PSet(double x, double y);
    void PSet(double x, double y, Colour colour);
    // Print one item with its top-left corner at (CurrentX, CurrentY) in ForeColor;
    // a number prints in its number form plus a trailing blank. Afterwards CurrentX
    // is ScaleLeft and CurrentY one line lower.
    void Print(std::u16string_view text);
    void Print(double number);
    // Cls: clears the transient layer; with AutoRedraw on also the persistent image
    // to BackColor. The current position goes to the top-left corner.
    void Cls();

    HDC hDC() { return HDC{this}; }
    // The border flood fill on the current image at a logical pixel, with FillColor;
    // nothing when FillStyle is transparent. Returns whether anything was painted.
    bool floodFill(int x, int y, Colour colour, int fillType);

    // Drawing after a clear can be held back from the images (see m_heldBack) until it
    // is settled: settle() draws it into them. What the surface shows is the same either
    // way; only where its pixels are kept differs.
    bool holdsDrawing() const;
    void settle();
    // Settles when a paint of this region of logical pixels would have to cut the held
    // drawings into many pieces (a board ragged with controls), so that it copies the
    // images instead: the owner calls it before its paint. The region is given as its
    // rectangles, disjoint and in bands from top to bottom, as a region holds them.
    void settleFor(const std::vector<core::Rect>& region);

    // The images: logical size times the device pixel ratio, the persistent one opaque,
    // the transient one premultiplied. Reading them settles first, so that they hold
    // every drawing.
    const core::DeviceImage& persistentImage()
    {
        settle();
        return m_persistent;
    }
    const core::DeviceImage& transientImage()
    {
        settle();
        return transientLayer();
    }
    // The persistent image with the transient layer over it, settled first.
    core::DeviceImage composed();
    // The size of the images in device pixels, read without settling.
    core::Size imageSize() const { return m_persistent.size(); }
    // Paints both layers as a window shows them into `target` (of pixel format `format`),
    // the images' corner at `at` of it, within `clips`: disjoint rectangles of the
    // images' device pixels that lie in the target, in bands from top to bottom as a
    // region holds them. It only reads: held drawings are drawn into the target, never
    // settled, and only the transient layer's drawn tiles are blended. While the surface
    // holds drawings (holdsDrawing), `at` lies within the target.
    void paintInto(const core::Image& target, core::PixelFormat format, core::Point at,
        const std::vector<core::Rect>& clips) const;
    // The colour shown at a logical pixel (persistent with transient over it), settled
    // first.
    Colour pixel(int x, int y);

    // Called after every change of the pixels, with the changed logical rectangle. Only
    // the owning container listens, on every drawing, so the rectangle stays the one its
    // widget code takes.
    std::function<void(const core::Rect&)> onChanged;

    // Mutes onChanged while it lives, as while a change that repaints its whole owner
    // anyway is made; the callable is put back however the scope is left.
    class MutedChanges {
    public:
        explicit MutedChanges(Surface& surface)
            : m_surface(surface)
            , m_report(std::exchange(surface.onChanged, nullptr))
        {}
        ~MutedChanges() { m_surface.onChanged = std::move(m_report); }
        MutedChanges(const MutedChanges&) = delete;
        MutedChanges& operator=(const MutedChanges&) = delete;

    private:
        Surface& m_surface;
        std::function<void(const core::Rect&)> m_report;
    };

private:
    // Paints the surface (see surface_paint.h), reading its images and held drawings.
    friend class SurfacePainter;

    // One drawing since the last clear of its layer, in logical pixels, kept so that a
    // change of the device pixel ratio can draw it again at the new resolution.
    struct DrawOp {
        enum Kind { Segment, AxisLine, Dot, Text, Fill } kind;
        bool persistent;
        core::PointF a;
        core::PointF b;
        Colour colour;
        int width;
        std::u16string text;
        std::shared_ptr<const TextFace> font;
        Colour fillColour;
        int fillType;
        // The logical pixels the drawing can have set, once drawn.
        core::Rect reach = {};
        // The logical pixels it changed, once drawn: none when it was drawn over itself.
        core::Rect changed = {};
        // Its place in the order of all drawings on the surface.
        std::uint64_t serial = 0;
    };

    // What makes two lines or texts the same drawing, and the last such drawing recorded.
    // A text stands in the key by its hash, so that making a key copies no text; a
    // drawing found by it is taken for the same only when its text is (see record).
    struct RepeatKey {
        DrawOp::Kind kind = DrawOp::Segment;
        core::PointF a;
        core::PointF b;
        Colour colour = 0;
        int width = 0;
        std::size_t textHash = 0;
        const TextFace* font = nullptr;
        bool operator==(const RepeatKey&) const = default;
    };
    struct RepeatKeyHash {
        std::size_t operator()(const RepeatKey& key) const;
    };
    struct LastDrawn {
        std::uint64_t serial;
        core::Rect reach;
    };
    class RepeatIndex;
    const DrawOp* recordedOp(std::uint64_t serial) const;
    bool untouchedSince(std::uint64_t serial, const core::Rect& reach) const;

    void notifyChanged(const core::Rect& logicalRect);
    core::Size bounded(core::Size pixels) const;
    void resetScale();
    void allocate(core::Size pixels, bool keep);
    bool record(DrawOp op);
    void forgetOps(bool persistentToo);
    // The pixels a text sets at one place within a device pixel, and what tells them apart.
    struct TextStamp;
    struct TextKey;
    struct TextProbe;
    struct TextKeyHash;
    struct TextKeyEqual;

    bool draw(DrawOp& op);
    void drawText(const core::Image& image, core::PixelFormat format, const DrawOp& op) const;
    void strokeSegment(
        const core::Image& image, core::PixelFormat format, const core::Rect* deviceClip, const DrawOp& op) const;
    const TextStamp& textStamp(const DrawOp& op, core::Point& origin) const;
    static core::Rect applyStamp(const core::Image& image, const TextStamp& stamp, core::Point at, std::uint32_t pixel);
    static void writeStamp(core::SpanWriter& writer, const core::Rect& bounds, const TextStamp& stamp, core::Point at);
    void writeDot(core::SpanWriter& writer, const core::Rect& bounds, const DrawOp& op) const;
    static core::Rect segmentReach(const DrawOp& op);
    // The rows of a dot of a width at this ratio (see discStamp).
    struct DiscStamp;
    const DiscStamp* discStamp(int width, double fractionX, double fractionY) const;
    void drawAxisLine(core::SpanWriter& writer, core::Size image, const DrawOp& op) const;
    core::DeviceImage composedAsSettled() const;
    core::DeviceImage& transientLayer() const;
    void clearPersistent(const std::vector<DrawOp>& ops, bool opsComplete, const core::Rect& logicalInk);
    void holdBackClear();
    bool holdBack(DrawOp& op);
    void drawHeldBack(bool persistent);
    template <typename Piece>
    void forEachHeldPiece(core::Size image, const std::vector<core::Rect>& clips, bool persistent, Piece piece,
        std::size_t skip = 0) const;
    void paintHeldBack(const core::Image& image, core::PixelFormat format, const std::vector<core::Rect>& clips,
        bool persistent) const;
    struct LinesAcross;
    LinesAcross linesAcross(core::Size image) const;
    std::size_t paintHeldGround(const core::Image& image, const std::vector<core::Rect>& clips) const;
    std::pair<std::size_t, std::size_t> heldPieces(const std::vector<core::Rect>& clips) const;
    void paintHeldOp(
        const core::Image& image, core::PixelFormat format, const core::Rect& clip, const DrawOp& op) const;
    void clearTransient();
    // The transient layer's drawn part as tiles of device pixels: a curve across the
    // window touches a small share of its bounding box, and only that share is cleared
    // and blended.
    void markTransient(const core::Rect& logicalReach);
    void resetTransientTiles();
    template <typename Run> void forEachTransientRun(Run run) const;
    bool tooFar(core::PointF p) const;

    static constexpr std::size_t MaxOps = 50000;
    static constexpr std::size_t MaxTextStamps = 1024;
    static constexpr std::size_t MaxDiscStamps = 16;
    static constexpr std::size_t MaxPrintFonts = 16;
    // Caches of what dots, texts and fonts look like, filled as they are drawn.
    struct Caches;
    std::unique_ptr<Caches> m_caches;
    // The advance and ink of a text in the current font, measured once while it is met often.
    struct Measure;
    const Measure& measure(std::u16string_view text) const;
    std::vector<DrawOp> m_ops;
    bool m_opsComplete = true;
    std::uint64_t m_lastSerial = 0;
    // The persistent drawings among m_ops that changed pixels, in order: most drawings
    // again over themselves change none.
    struct Change {
        std::uint64_t serial;
        core::Rect pixels;
    };
    std::vector<Change> m_changes;

    // After a clear of the persistent image its drawings are held back while they are all
    // lines, dots and texts of whole pixels: the image still shows the picture before the
    // clear (drawn by m_imageOps within m_imageInk), while the surface stands for
    // BackColor with the persistent drawings of m_ops over it. A paint into a
    // window draws them straight there, so a picture drawn afresh at every step of a drag
    // is not also cleared, drawn into the image and copied out of it. Anything else that
    // draws on the image or looks at it first brings it up to date (settle).
    bool m_heldBack = false;
    std::vector<DrawOp> m_imageOps;
    core::Rect m_imageInk;
    std::size_t m_heldOps = 0;
    // A paint draws every held drawing that meets its region; beyond this many they go
    // into the image.
    static constexpr std::size_t MaxHeldOps = 256;
    // The transient layer's drawings are held back likewise while it is blank, so that
    // a curve drawn anew at every step is not also cleared, drawn and blended; a paint
    // draws them over the persistent picture.
    bool m_transientHeld = true;
    std::size_t m_heldTransientOps = 0;
    static constexpr std::size_t MaxHeldTransientOps = 4096;
    // A paint that would cut the held drawings into more pieces than this many each is
    // settled for first (settleFor). Measured between funcboard's board (a region of 630 rectangles,
    // 16 pieces a drawing, faster settled) and ratetri's plane (2, faster held).
    static constexpr std::size_t MaxPiecesPerHeldOp = 4;

    core::Size m_clientSize;
    double m_dpr = 1;
    core::DeviceImage m_persistent;
    // Made on first use (see transientLayer).
    mutable core::DeviceImage m_transient;
    // Nothing has been drawn on the transient layer since it was last cleared.
    bool m_transientBlank = true;
    static constexpr int TileSize = 64;
    int m_tileColumns = 0;
    std::vector<unsigned char> m_transientTiles;

    int m_scaleMode = ScaleTwips;
    double m_scaleLeft = 0;
    double m_scaleTop = 0;
    double m_scaleWidth = 0;
    double m_scaleHeight = 0;

    bool m_autoRedraw = false;
    Colour m_foreColor = 0x000000;
    Colour m_backColor = 0xFFFFFF;
    Colour m_fillColor = 0x000000;
    int m_fillStyle = FillTransparent;
    int m_drawWidth = 1;
    int m_drawStyle = 0;
    double m_currentX = 0;
    double m_currentY = 0;
    Font m_font = defaultFont();
    // The face and its line height for m_font, made when the font changes rather than
    // for every Print.
    std::shared_ptr<const TextFace> m_printFont;
    // The logical pixels drawn on the transient layer since it was last cleared.
    core::Rect m_transientDirty;
    // The logical pixels of the persistent image that may differ from BackColor: what
    // was drawn there since it was last filled.
    core::Rect m_persistentInk;
};

} // namespace forms

// Pens, brushes, fonts, the canvas, bitmaps and pictures of the class library.
//
// The canvas draws on a QImage with its own rasterisers, following the
// platform's drawing rules exactly, because the program hit-tests by colour:
// no antialiasing (text included), colours land in the pixels exactly, a line
// leaves out its end pixel, rectangles and ellipses leave out their right and
// bottom edges, arcs run counter-clockwise on the screen, and the pen modes
// combine the pen colour with the pixel values (so an XOR figure drawn twice
// is gone again).
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Types.h"
#include "platform/win/WinTypes.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

class QImage;
class TCanvas;
class TBitmap;

// Raised when a picture file cannot be read or written, or a picture cannot
// take the content it is given.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// Raised for an operation the picture cannot do (a scan line out of range).
class EInvalidGraphicOperation : public Exception {
public:
    using Exception::Exception;
};

// Values in the class library's order: elements store a pen style as a byte
// with 0 for solid.
enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode : uint8_t { pmNot = 3, pmCopy = 4, pmXor = 14, pmNotXor = 15 };
enum TBrushStyle : uint8_t { bsSolid, bsClear };
enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline };
enum TFillStyle : uint8_t { fsSurface, fsBorder };

// A set of font styles: TFontStyles() << fsBold.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles& operator<<(TFontStyle s) { bits_ |= Bit(s); return *this; }
    constexpr TFontStyles& operator>>(TFontStyle s) { bits_ &= static_cast<uint8_t>(~Bit(s)); return *this; }
    constexpr bool Contains(TFontStyle s) const { return (bits_ & Bit(s)) != 0; }
    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

private:
    static constexpr uint8_t Bit(TFontStyle s) { return static_cast<uint8_t>(1u << s); }
    uint8_t bits_ = 0;
};

class TPen {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor c) { color_ = c; }
    // Width 0 draws one pixel wide, as width 1.
    int Width() const { return width_; }
    void SetWidth(int w) { width_ = w; }
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle s) { style_ = s; }
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode m) { mode_ = m; }
    void Assign(const TPen& other) { *this = other; }

private:
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
};

class TBrush {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor c) { color_ = c; }
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle s) { style_ = s; }
    void Assign(const TBrush& other) { *this = other; }

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

// Height in pixels: negative is the character height, positive the cell
// height (with internal leading), as the platform counts. Size is in points
// at 96 pixels per inch. Orientation is the text angle in tenths of a
// degree, counter-clockwise. The character set is kept and ignored.
class TFont {
public:
    TFont();
    ~TFont();
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    AnsiString Name() const { return name_; }
    void SetName(const AnsiString& n) { name_ = n; DropHandle(); }
    int Size() const;
    void SetSize(int points);
    int Height() const { return height_; }
    void SetHeight(int h) { height_ = h; DropHandle(); }
    TColor Color() const { return color_; }
    void SetColor(TColor c) { color_ = c; }
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles s) { style_ = s; DropHandle(); }
    int Orientation() const { return orientation_; }
    void SetOrientation(int tenths) { orientation_ = tenths; DropHandle(); }
    int Charset() const { return charset_; }
    void SetCharset(int c) { charset_ = c; }

    // The handle of the current description, owned by the font.
    HFONT Handle();
    // Takes over a handle made by CreateFontIndirectA: the font takes the
    // description (face, height, weight, italic, escapement) and owns the
    // handle from now on, deleting the one it held.
    void SetHandle(HFONT font);
    void Assign(const TFont& other);

private:
    void DropHandle();

    AnsiString name_ = "Tahoma";
    int height_ = -11;  // 8 points
    TColor color_ = clWindowText;
    TFontStyles style_;
    int orientation_ = 0;
    int charset_ = 1;
    HFONT handle_ = nullptr;
};

// One drawing call on a canvas as the call log keeps it: the operation, its
// arguments, its text, and the pen, brush and font colour it was drawn with.
struct TCanvasCall {
    AnsiString Name;
    std::vector<int> Args;
    AnsiString Text;
    TColor PenColor = 0;
    int PenWidth = 0;
    TPenStyle PenStyle = psSolid;
    TPenMode PenMode = pmCopy;
    TColor BrushColor = 0;
    TBrushStyle BrushStyle = bsSolid;
    TColor FontColor = 0;
    // Text calls only: the font's face, height and orientation (tenths of a
    // degree) the text was written in.
    AnsiString FontName;
    int FontHeight = 0;
    int FontOrientation = 0;
};

// Base of the pictures a canvas can draw and a picture can hold.
class TGraphic {
public:
    virtual ~TGraphic() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    bool Empty() const { return Width() == 0 || Height() == 0; }
    // Both throw on failure: EFOpenError for a file that cannot be opened,
    // EFCreateError for one that cannot be written, EInvalidGraphic for
    // content that cannot be read or saved. A failed save leaves any earlier
    // file as it was.
    virtual void LoadFromFile(const AnsiString& fileName) = 0;
    virtual void SaveToFile(const AnsiString& fileName) = 0;
    // Copies another picture; a null source empties this one.
    virtual void Assign(const TGraphic* source) = 0;
    // Called after the content changed.
    std::function<void()> OnChange;

protected:
    friend class TCanvas;
    friend class TBitmap;
    friend class TPicture;
    // Draws the picture into the rectangle of the canvas, scaled to it.
    virtual void Draw(TCanvas* canvas, const TRect& rect) const = 0;
    // Puts this picture into a bitmap; for Assign of other picture kinds.
    virtual void AssignTo(TBitmap* bitmap) const;
    void Changed()
    {
        if (OnChange) OnChange();
    }
};

// The red, green and blue of a colour: a system colour (clInfoBk ...) as
// the desktop's palette gives it now, any other colour as it is.
TColor ColorToRGB(TColor color);

class TCanvas {
public:
    // A canvas draws on the image it is given (not owned); with none it only
    // keeps its state and the call log.
    explicit TCanvas(QImage* image = nullptr);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    void SetImage(QImage* image) { image_ = image; }
    QImage* Image() const { return image_; }
    // The device context of the Windows drawing functions is the canvas.
    TCanvas* Handle() { return this; }

    TPen* Pen() { return &pen_; }
    TBrush* Brush() { return &brush_; }
    TFont* Font() { return &font_; }
    TPoint PenPos() const { return penPos_; }
    void SetPenPos(TPoint p) { penPos_ = p; }

    void MoveTo(int x, int y);
    // Draws from the pen position to (x, y) without the end pixel and moves
    // the pen position there.
    void LineTo(int x, int y);
    // Each segment {x0, y0, x1, y1} in turn as MoveTo(x0, y0) and
    // LineTo(x1, y1): the same pixels, the same call record and the same
    // change notices, the pen left at the last end. A wide copying pen
    // fills the pixels the segments share once.
    void Segments(std::span<const std::array<int, 4>> segments);
    // Outline in the pen, inside in the brush; the right column and the
    // bottom row of the rectangle stay out.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // The ellipse inscribed in the rectangle, right and bottom left out.
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    // The part of the ellipse inscribed in (x1, y1)-(x2, y2) that runs
    // counter-clockwise on the screen from the radial through (x3, y3) to the
    // radial through (x4, y4); the whole ellipse when both radials coincide.
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    // Lines through the points, the last point left out; the pen position
    // does not change.
    void Polyline(std::span<const TPoint> points);
    // A closed outline through the points, filled with the brush (even-odd).
    void Polygon(std::span<const TPoint> points);
    // Fills with the brush, right and bottom excluded, whatever the pen mode.
    void FillRect(const TRect& r);
    // A one-pixel frame in the brush colour.
    void FrameRect(const TRect& r);
    // Fills with the brush the area of side-by-side neighbours around (x, y):
    // up to the pixels of the colour (fsBorder), or over the pixels of the
    // colour (fsSurface). Nothing when the start pixel stops the fill itself
    // or the brush is clear; false then.
    bool FloodFill(int x, int y, TColor color, TFillStyle style);
    // Text with its top left corner at (x, y), in the font colour; with a
    // solid brush on the brush colour. Moves the pen position to the end.
    void TextOut(int x, int y, const AnsiString& text);
    // As TextOut, clipped to the rectangle, which a solid brush fills first.
    void TextRect(const TRect& r, int x, int y, const AnsiString& text);
    int TextWidth(const AnsiString& text) const;
    int TextHeight(const AnsiString& text) const;

    // The colour of a pixel, -1 outside the picture.
    TColor Pixels(int x, int y) const;
    // Sets a pixel; ignored outside the picture.
    void SetPixels(int x, int y, TColor color);

    void Draw(int x, int y, const TGraphic* graphic);
    void StretchDraw(const TRect& rect, const TGraphic* graphic);
    // Copies a rectangle of another canvas, scaled to the destination.
    void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);

    // Called after every drawing call.
    std::function<void()> OnChange;

    // For the Windows drawing functions (platform/win/Gdi): what is selected
    // into the canvas as a device context; freed with the canvas.
    std::shared_ptr<void> DeviceState;

    // The drawing calls, oldest first; only the most recent are kept. The
    // record is for tests: every canvas keeps it only while CallLogging is
    // on, which it is not unless a test turns it on.
    const std::deque<TCanvasCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    static constexpr size_t MaxLoggedCalls = 16384;
    static bool CallLogging();
    static void SetCallLogging(bool on);

    // Upright number texts (digits, '.' and '-') are made from their
    // characters' cached shapes in every font where that inks exactly the
    // pixels of the text laid out whole; on unless a test compares the two.
    static bool ComposedNumbers();
    static void SetComposedNumbers(bool on);

    // For the platform's own drawing code (bitmap transfers): Blit copies
    // the source rectangle of an image onto the destination rectangle, scaled
    // by nearest pixel (source pixels outside the image are left out); Log
    // adds a call to the call log while it is kept.
    void Blit(const TRect& dest, const QImage& source, const TRect& sourceRect);
    void Log(const char* name, std::initializer_list<int> args, const AnsiString& text = AnsiString());
    void Log(const char* name, std::vector<int> args, const AnsiString& text = AnsiString());

private:
    void Changed()
    {
        if (OnChange) OnChange();
    }
    void DrawText(int x, int y, const AnsiString& text, const TRect* clip);

    QImage* image_;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    TPoint penPos_;
    std::deque<TCanvasCall> calls_;
};

enum TPixelFormat : uint8_t { pfDevice, pf1bit, pf8bit, pf24bit, pf32bit };

// A bitmap with its own canvas. A new bitmap has the device format (32 bits
// a pixel, saved as a 24-bit file); pixels added by a resize are white.
class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const override;
    int Height() const override;
    void SetWidth(int w) { SetSize(w, Height()); }
    void SetHeight(int h) { SetSize(Width(), h); }
    void SetSize(int w, int h);
    TPixelFormat PixelFormat() const { return format_; }
    // Converts the pixels to the format.
    void SetPixelFormat(TPixelFormat format);
    TCanvas* Canvas() { return canvas_.get(); }
    // The bytes of a row, top row 0, in the pixel format: 1 bit (most
    // significant first), palette index, blue-green-red, or
    // blue-green-red-unused. Throws EInvalidGraphicOperation out of range.
    uint8_t* ScanLine(int row);
    // The palette of an 8-bit or 1-bit bitmap (empty for the others), and
    // setting it for those formats.
    std::vector<TColor> Palette() const;
    void SetPalette(const std::vector<TColor>& colors);

    void Assign(const TGraphic* source) override;
    // Reads a BMP file (8-bit palettised, 24-bit or 32-bit, uncompressed).
    // Throws EFOpenError for a missing file or one that is no regular file,
    // EInvalidGraphic for a damaged one or a picture beyond the picture bound
    // (PictureLimits.h); the bitmap keeps its picture.
    void LoadFromFile(const AnsiString& fileName) override;
    // Writes a BMP file: 8 bits with the palette for 1-bit and 8-bit
    // bitmaps, 32 bits for 32-bit ones, 24 bits otherwise.
    void SaveToFile(const AnsiString& fileName) override;

    // For the platform: the pixels, and taking over an image (any format is
    // converted to the nearest pixel format).
    const QImage& Image() const { return *image_; }
    void SetImage(const QImage& image);

protected:
    void Draw(TCanvas* canvas, const TRect& rect) const override;

private:
    std::unique_ptr<QImage> image_;
    std::unique_ptr<TCanvas> canvas_;
    TPixelFormat format_ = pfDevice;
};

// A picture holding a bitmap or a JPEG image.
class TPicture {
public:
    TPicture();
    ~TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // The graphic held, null when empty.
    TGraphic* Graphic() const { return graphic_.get(); }
    // Holds a copy of the graphic (null empties the picture).
    void SetGraphic(const TGraphic* graphic);
    // The picture as a bitmap: a picture that holds something else (or
    // nothing) is replaced by an empty bitmap first.
    TBitmap* Bitmap();
    void SetBitmap(const TBitmap* bitmap) { SetGraphic(bitmap); }
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }
    void Assign(const TPicture* other);

    // ".bmp" reads a bitmap, ".jpg" and ".jpeg" a JPEG image (any letter
    // case); another extension throws EInvalidGraphic.
    void LoadFromFile(const AnsiString& fileName);
    // Writes a BMP for ".bmp" and a JPEG for ".jpg"/".jpeg", converting the
    // held graphic where needed; another extension writes the graphic in its
    // own format. Throws as TGraphic::SaveToFile, EInvalidGraphic when empty.
    void SaveToFile(const AnsiString& fileName);

    // Called when the picture or its graphic changed.
    std::function<void()> OnChange;

private:
    void Take(std::unique_ptr<TGraphic> graphic);
    std::unique_ptr<TGraphic> graphic_;
    // The graphic as a bitmap, null when it is none: the overlay asks for
    // the bitmap's canvas many times a frame.
    TBitmap* bitmap_ = nullptr;
};

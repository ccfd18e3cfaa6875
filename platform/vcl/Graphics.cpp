#include "platform/vcl/Graphics.h"

#include "platform/vcl/BmpCodec.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/FileUtil.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/PictureLimits.h"
#include "platform/win/Gdi.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Rounds half away from zero, as the platform's MulDiv.
int MulDiv(int a, int b, int c)
{
    const long long p = static_cast<long long>(a) * b;
    const long long q = p >= 0 ? (p + c / 2) / c : (p - c / 2) / c;
    return static_cast<int>(q);
}

TRect Normalized(int x1, int y1, int x2, int y2)
{
    return TRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

TRect Intersect(const TRect& a, const TRect& b)
{
    TRect r(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom));
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

bool IsEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

// The rectangle grown by the amount on every side, kept within int.
TRect Grown(const TRect& r, int by)
{
    auto clamp = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    return TRect(clamp(static_cast<long long>(r.Left) - by), clamp(static_cast<long long>(r.Top) - by),
                 clamp(static_cast<long long>(r.Right) + by), clamp(static_cast<long long>(r.Bottom) + by));
}
double WidthOf(const TRect& r) { return static_cast<double>(r.Right) - r.Left; }
double HeightOf(const TRect& r) { return static_cast<double>(r.Bottom) - r.Top; }

}  // namespace

TColor ColorToRGB(TColor color)
{
    if ((color & clSystemColor) == 0 || color == clNone)
        return color;
    struct Role {
        int Number;
        QPalette::ColorGroup Group;
        QPalette::ColorRole Role;
        TColor Fallback;  // without an application object
    };
    static constexpr Role Roles[] = {
        {14, QPalette::Active, QPalette::HighlightedText, 0xFFFFFF},
        // Inactive title bars are drawn light behind dark text.
        {19, QPalette::Inactive, QPalette::Button, 0xDBCDBF},
        {24, QPalette::Active, QPalette::ToolTipBase, 0xE1FFFF},
    };
    const int number = color & 0xFF;
    for (const Role& r : Roles)
        if (r.Number == number) {
            if (!qGuiApp)
                return r.Fallback;
            const QColor c = QGuiApplication::palette().color(r.Group, r.Role);
            return RGB(c.red(), c.green(), c.blue());
        }
    return color & 0xFFFFFF;
}

namespace {

// Pixel values of an image in its own format: 0x00RRGGBB for the true-colour
// formats, the palette index for the palettised ones. The pen modes combine
// these values, so an XOR drawn twice restores a palettised picture too.
class Surface {
public:
    explicit Surface(QImage* image) : img_(image)
    {
        if (!img_ || img_->isNull()) {
            img_ = nullptr;
            return;
        }
        w_ = img_->width();
        h_ = img_->height();
        bytesPerLine_ = static_cast<size_t>(img_->bytesPerLine());
        // Reading leaves a shared picture shared; the first write detaches it.
        constBits_ = img_->constBits();
        switch (img_->format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied: kind_ = Kind::Rgb32; mask_ = 0xFFFFFF; break;
        case QImage::Format_BGR888: kind_ = Kind::Bgr24; mask_ = 0xFFFFFF; break;
        case QImage::Format_Indexed8: kind_ = Kind::Index8; mask_ = 0xFF; table_ = img_->colorTable(); break;
        case QImage::Format_Mono: kind_ = Kind::Mono; mask_ = 1; table_ = img_->colorTable(); break;
        default: kind_ = Kind::Other; mask_ = 0xFFFFFF; break;
        }
    }

    bool Valid() const { return img_ != nullptr; }
    int Width() const { return w_; }
    int Height() const { return h_; }
    TRect Bounds() const { return TRect(0, 0, w_, h_); }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    uint32_t Mask() const { return mask_; }

    uint32_t Native(TColor c)
    {
        // Only a system colour has another red, green and blue.
        if (c & clSystemColor) c = ColorToRGB(c);
        const uint32_t rgb = (static_cast<uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        if (kind_ != Kind::Index8 && kind_ != Kind::Mono) return rgb;
        if (cacheValid_ && cacheColor_ == c) return cacheIndex_;
        uint32_t best = 0;
        long bestDist = -1;
        for (int i = 0; i < table_.size(); ++i) {
            const QRgb e = table_[i];
            const long dr = qRed(e) - GetRValue(c), dg = qGreen(e) - GetGValue(c), db = qBlue(e) - GetBValue(c);
            const long d = dr * dr + dg * dg + db * db;
            if (bestDist < 0 || d < bestDist) {
                bestDist = d;
                best = static_cast<uint32_t>(i);
            }
        }
        cacheValid_ = true;
        cacheColor_ = c;
        cacheIndex_ = best;
        return best;
    }

    TColor ColorOf(uint32_t v) const
    {
        QRgb rgb = v;
        if (kind_ == Kind::Index8 || kind_ == Kind::Mono)
            rgb = v < static_cast<uint32_t>(table_.size()) ? table_[static_cast<int>(v)] : 0;
        return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
    }

    // Whether a pixel value is the colour's red, green and blue themselves.
    bool TrueColour() const { return kind_ == Kind::Rgb32 || kind_ == Kind::Bgr24; }
    bool Rgb32() const { return kind_ == Kind::Rgb32; }

    const uchar* RowIn(int y) const { return constBits_ + static_cast<size_t>(y) * bytesPerLine_; }
    size_t BytesPerLine() const { return bytesPerLine_; }
    uchar* RowOut(int y)
    {
        if (!bits_) {
            bits_ = img_->bits();
            constBits_ = bits_;
        }
        return bits_ + static_cast<size_t>(y) * bytesPerLine_;
    }

    uint32_t Read(int x, int y) const
    {
        if (kind_ == Kind::Other) return img_->pixel(x, y) & 0xFFFFFF;
        const uchar* row = RowIn(y);
        switch (kind_) {
        case Kind::Rgb32: return reinterpret_cast<const QRgb*>(row)[x] & 0xFFFFFF;
        case Kind::Bgr24: {
            const uchar* p = row + 3 * x;
            return (static_cast<uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
        }
        case Kind::Index8: return row[x];
        case Kind::Mono: return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case Kind::Other: break;
        }
        return 0;
    }

    void Write(int x, int y, uint32_t v)
    {
        if (kind_ == Kind::Other) {
            img_->setPixel(x, y, 0xFF000000u | v);
            return;
        }
        uchar* row = RowOut(y);
        switch (kind_) {
        case Kind::Rgb32: reinterpret_cast<QRgb*>(row)[x] = 0xFF000000u | v; break;
        case Kind::Bgr24: {
            uchar* p = row + 3 * x;
            p[0] = static_cast<uchar>(v);
            p[1] = static_cast<uchar>(v >> 8);
            p[2] = static_cast<uchar>(v >> 16);
            break;
        }
        case Kind::Index8: row[x] = static_cast<uchar>(v); break;
        case Kind::Mono: {
            const uchar bit = static_cast<uchar>(0x80 >> (x & 7));
            if (v & 1) row[x >> 3] |= bit;
            else row[x >> 3] &= static_cast<uchar>(~bit);
            break;
        }
        case Kind::Other: break;
        }
    }

    // Pixels x0 .. x1 - 1 of row y, which lie on the picture, set to v.
    void FillSpan(int y, int x0, int x1, uint32_t v)
    {
        if (x1 <= x0) return;
        switch (kind_) {
        case Kind::Rgb32: {
            QRgb* row = reinterpret_cast<QRgb*>(RowOut(y));
            std::fill(row + x0, row + x1, 0xFF000000u | v);
            return;
        }
        case Kind::Index8: std::memset(RowOut(y) + x0, static_cast<int>(v & 0xFF), static_cast<size_t>(x1 - x0)); return;
        default:
            for (int x = x0; x < x1; ++x) Write(x, y, v);
            return;
        }
    }
    // The block from (x0, y0) to (x1, y1) inclusive, as far as it lies on
    // the picture, set to v.
    void FillBlock(long long x0, long long y0, long long x1, long long y1, uint32_t v)
    {
        const int l = static_cast<int>(std::max<long long>(x0, 0));
        const int r = static_cast<int>(std::min<long long>(x1, w_ - 1));
        const int t = static_cast<int>(std::max<long long>(y0, 0));
        const int b = static_cast<int>(std::min<long long>(y1, h_ - 1));
        for (int y = t; y <= b; ++y) FillSpan(y, l, r + 1, v);
    }

    void Combine(int x, int y, uint32_t v, TPenMode mode)
    {
        switch (mode) {
        case pmCopy: Write(x, y, v); break;
        case pmNot: Write(x, y, ~Read(x, y) & mask_); break;
        case pmXor: Write(x, y, (v ^ Read(x, y)) & mask_); break;
        case pmNotXor: Write(x, y, ~(v ^ Read(x, y)) & mask_); break;
        }
    }

private:
    enum class Kind { Rgb32, Bgr24, Index8, Mono, Other };
    QImage* img_;
    int w_ = 0;
    int h_ = 0;
    size_t bytesPerLine_ = 0;
    const uchar* constBits_ = nullptr;
    uchar* bits_ = nullptr;
    Kind kind_ = Kind::Other;
    uint32_t mask_ = 0xFFFFFF;
    QList<QRgb> table_;
    bool cacheValid_ = false;
    TColor cacheColor_ = 0;
    uint32_t cacheIndex_ = 0;
};

// What a primitive paints, pixel by pixel, inside a box of the picture, so
// that every pixel takes the pen mode once however the figure overlaps
// itself. A pen pixel wins over a gap of a styled line, which wins over the
// fill.
class Coverage {
public:
    enum : uint8_t { None = 0, Fill = 1, Gap = 2, Ink = 3 };

    explicit Coverage(const TRect& box) : box_(box)
    {
        if (!IsEmpty(box_)) cells_.assign(static_cast<size_t>(box_.Width()) * box_.Height(), None);
    }
    const TRect& Box() const { return box_; }
    bool Empty() const { return cells_.empty(); }

    void Set(int x, int y, uint8_t kind)
    {
        if (x < box_.Left || y < box_.Top || x >= box_.Right || y >= box_.Bottom) return;
        uint8_t& c = cells_[static_cast<size_t>(y - box_.Top) * box_.Width() + (x - box_.Left)];
        if (kind > c) c = kind;
    }
    void SetSpan(int y, int x0, int x1, uint8_t kind)  // x0..x1 inclusive
    {
        SetBlock(x0, y, x1, y, kind);
    }
    // The block from (x0, y0) to (x1, y1) inclusive, as far as it lies in the box.
    void SetBlock(long long x0, long long y0, long long x1, long long y1, uint8_t kind)
    {
        const int l = static_cast<int>(std::max<long long>(x0, box_.Left));
        const int r = static_cast<int>(std::min<long long>(x1, box_.Right - 1));
        const int t = static_cast<int>(std::max<long long>(y0, box_.Top));
        const int b = static_cast<int>(std::min<long long>(y1, box_.Bottom - 1));
        if (l > r) return;
        for (int y = t; y <= b; ++y) {
            uint8_t* row = &cells_[static_cast<size_t>(y - box_.Top) * box_.Width() + (l - box_.Left)];
            for (int i = 0; i <= r - l; ++i) row[i] = std::max(row[i], kind);
        }
    }

    // Each covered pixel takes the pen mode once; with the copy mode a run of
    // one kind is written as a span.
    void Apply(Surface& s, uint32_t ink, uint32_t gap, uint32_t fill, TPenMode mode) const
    {
        const int w = box_.Width();
        for (int y = box_.Top; y < box_.Bottom; ++y) {
            const uint8_t* row = &cells_[static_cast<size_t>(y - box_.Top) * w];
            int i = 0;
            while (i < w) {
                const uint8_t kind = row[i];
                int j = i + 1;
                while (j < w && row[j] == kind) ++j;
                if (kind != None) {
                    const uint32_t v = kind == Ink ? ink : kind == Gap ? gap : fill;
                    if (mode == pmCopy) s.FillSpan(y, box_.Left + i, box_.Left + j, v);
                    else
                        for (int x = box_.Left + i; x < box_.Left + j; ++x) s.Combine(x, y, v, mode);
                }
                i = j;
            }
        }
    }

private:
    TRect box_;
    std::vector<uint8_t> cells_;
};

// Dash patterns of the one-pixel pens, in pixels on and off from the start.
struct DashPattern {
    TPenStyle style;
    std::array<int, 6> runs;
    int count;
};
constexpr DashPattern kDashPatterns[] = {
    {psDash, {18, 6}, 2},
    {psDot, {3, 3}, 2},
    {psDashDot, {9, 6, 3, 6}, 4},
    {psDashDotDot, {9, 3, 3, 3, 3, 3}, 6},
};

// How a pen paints: nothing, solid, or a dash pattern (only one pixel wide
// pens have patterns, as on the platform), and its width.
class PenShape {
public:
    explicit PenShape(const TPen& pen)
    {
        width_ = std::max(1, pen.Width());
        visible_ = pen.Style() != psClear;
        inside_ = pen.Style() == psInsideFrame;
        if (width_ == 1 && pen.Style() != psSolid)
            for (const DashPattern& p : kDashPatterns)
                if (p.style == pen.Style()) pattern_ = &p;
        if (pattern_)
            for (int i = 0; i < pattern_->count; ++i) period_ += pattern_->runs[static_cast<size_t>(i)];
    }
    bool Visible() const { return visible_; }
    int Width() const { return width_; }
    bool InsideFrame() const { return inside_; }
    bool Patterned() const { return pattern_ != nullptr; }
    // Whether the pixel at this distance (in pixels along the figure) is ink.
    bool On(long long index) const
    {
        if (!pattern_) return true;
        long long pos = index % period_;
        for (int i = 0; i < pattern_->count; ++i) {
            pos -= pattern_->runs[static_cast<size_t>(i)];
            if (pos < 0) return i % 2 == 0;
        }
        return true;
    }

private:
    int width_ = 1;
    bool visible_ = true;
    bool inside_ = false;
    const DashPattern* pattern_ = nullptr;
    int period_ = 0;
};

// Visits the pixels of the line from (x0, y0) to (x1, y1) in order, with the
// step index along the line; the end pixel only when asked. Steps whose
// pixel lies outside the clip box are skipped without walking them.
template <class Visit>
void ForLinePixels(int x0, int y0, int x1, int y1, bool withEnd, const TRect& clip, Visit visit)
{
    const long long dx = static_cast<long long>(x1) - x0, dy = static_cast<long long>(y1) - y0;
    const long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const long long n = std::max(adx, ady);
    const long long last = withEnd ? n : n - 1;
    if (last < 0 || IsEmpty(clip)) return;
    const bool xMajor = adx >= ady;
    const long long major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    const long long m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
    const int ms = (xMajor ? dx : dy) < 0 ? -1 : 1, ns = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long lo = xMajor ? clip.Left : clip.Top, hi = (xMajor ? clip.Right : clip.Bottom) - 1;
    const long long nlo = xMajor ? clip.Top : clip.Left, nhi = (xMajor ? clip.Bottom : clip.Right) - 1;
    long long iFrom = ms > 0 ? lo - m0 : m0 - hi, iTo = ms > 0 ? hi - m0 : m0 - lo;
    iFrom = std::max(iFrom, 0LL);
    iTo = std::min(iTo, last);
    // The offset's product fits 64 bits unless the line is longer than the
    // int range can hold on the picture.
    const bool narrow = major <= (1LL << 30);
    if (iFrom > iTo) return;
    // The minor offset of step i is (2 i minor + major) / (2 major), rounded
    // down: found once for the first step, then carried along by its
    // remainder (minor <= major, so it grows by at most one a step).
    long long off = 0, rem = 0;
    const long long twoMajor = 2 * major, twoMinor = 2 * minor;
    if (major > 0) {
        if (narrow) {
            const long long num = 2 * iFrom * minor + major;
            off = num / twoMajor;
            rem = num % twoMajor;
        } else {
            const __int128 num = static_cast<__int128>(2) * iFrom * minor + major;
            off = static_cast<long long>(num / twoMajor);
            rem = static_cast<long long>(num % twoMajor);
        }
    }
    for (long long i = iFrom;; ++i) {
        const long long m = m0 + ms * i, k = n0 + ns * off;
        if (k >= nlo && k <= nhi) {
            if (xMajor) visit(i, static_cast<int>(m), static_cast<int>(k));
            else visit(i, static_cast<int>(k), static_cast<int>(m));
        }
        if (i == iTo) break;
        if (major > 0) {
            rem += twoMinor;
            if (rem >= twoMajor) {
                rem -= twoMajor;
                ++off;
            }
        }
    }
}

// The pixels of the line from (x0, y0) to (x1, y1), its end left out, set to
// the 32-bit value: ForLinePixels' pixels in its order. A line that lies on
// the picture walks its pixels by address, without testing each.
void SolidLine32(Surface& s, int x0, int y0, int x1, int y1, QRgb value)
{
    if (!(s.Inside(x0, y0) && s.Inside(x1, y1))) {
        // Every pixel lies in the box of the two ends.
        if (std::max(x0, x1) < 0 || std::min(x0, x1) >= s.Width() || std::max(y0, y1) < 0 ||
            std::min(y0, y1) >= s.Height())
            return;
        ForLinePixels(x0, y0, x1, y1, false, s.Bounds(),
                      [&](long long, int px, int py) { reinterpret_cast<QRgb*>(s.RowOut(py))[px] = value; });
        return;
    }
    const int dx = x1 - x0, dy = y1 - y0;
    const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    if (major == 0) return;
    const ptrdiff_t stride = static_cast<ptrdiff_t>(s.BytesPerLine() / sizeof(QRgb));
    const ptrdiff_t xs = dx < 0 ? -1 : 1, ys = dy < 0 ? -stride : stride;
    const ptrdiff_t majorStep = xMajor ? xs : ys, minorStep = xMajor ? ys : xs;
    QRgb* p = reinterpret_cast<QRgb*>(s.RowOut(y0)) + x0;
    // The minor offset of step i is (2 i minor + major) / (2 major), rounded
    // down, carried along by its remainder as ForLinePixels carries it.
    const int twoMajor = 2 * major, twoMinor = 2 * minor;
    int rem = major;
    for (int i = 0; i < major; ++i) {
        *p = value;
        p += majorStep;
        rem += twoMinor;
        if (rem >= twoMajor) {
            rem -= twoMajor;
            p += minorStep;
        }
    }
}

// A wide pen's stroke: every pixel whose centre lies within half the width
// of the segment (round ends and joins). The stroke is convex, so each row
// holds one run of it: the run is bounded from the disc at each end and the
// band between them, and its two ends are then settled by the distance test
// itself, so the pixels are exactly those the test passes.
template <class Span>
void WideSegmentSpans(const TRect& within, int x0, int y0, int x1, int y1, int width, Span span)
{
    const double r = width / 2.0;
    const int ext = (width + 1) / 2 + 1;
    const TRect box = Intersect(within, Grown(Normalized(x0, y0, x1, y1), ext + 1));
    const double vx = static_cast<double>(x1) - x0, vy = static_cast<double>(y1) - y0;
    const double len2 = vx * vx + vy * vy;
    // An even width centres between pixels: shift the centre line by half a pixel.
    const double shift = (width % 2 == 0) ? 0.5 : 0.0;
    const auto covered = [&](int x, double py) {
        const double px = static_cast<double>(x) - x0 - shift;
        double t = len2 > 0 ? (px * vx + py * vy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = px - t * vx, ey = py - t * vy;
        return ex * ex + ey * ey <= r * r;
    };
    constexpr double slack = 1e-6;
    const double reach = r * std::sqrt(len2);
    // The bounds of the run need not be exact (the test settles its ends), so
    // they are found with products rather than quotients.
    const double perVx = vx != 0 ? 1.0 / vx : 0.0, perVy = vy != 0 ? 1.0 / vy : 0.0;
    for (int y = box.Top; y < box.Bottom; ++y) {
        const double py = static_cast<double>(y) - y0 - shift;
        // The run in the segment's own coordinates (px = x - x0 - shift).
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        const auto add = [&](double a, double b) {
            if (a > b) return;
            lo = std::min(lo, a);
            hi = std::max(hi, b);
        };
        const auto disc = [&](double cx, double dy) {
            const double q = r * r - dy * dy;
            if (q >= 0) add(cx - std::sqrt(q), cx + std::sqrt(q));
        };
        disc(0.0, py);
        disc(vx, py - vy);
        if (len2 > 0) {
            // Along the segment: 0 <= px vx + py vy <= len2; across it:
            // |px vy - py vx| <= r |v|.
            double a = -HUGE_VAL, b = HUGE_VAL;
            const auto limit = [&](double k, double perK, double from, double to) {  // from <= px k <= to
                if (k == 0) {
                    if (from > 0 || to < 0) a = HUGE_VAL, b = -HUGE_VAL;
                    return;
                }
                double p = from * perK, q = to * perK;
                if (p > q) std::swap(p, q);
                a = std::max(a, p);
                b = std::min(b, q);
            };
            limit(vx, perVx, -py * vy, len2 - py * vy);
            limit(vy, perVy, py * vx - reach, py * vx + reach);
            add(a, b);
        }
        if (lo > hi) continue;
        const double pad = slack * (1.0 + 1e-3 * (std::abs(lo) + std::abs(hi) + std::abs(py)));
        const double lx = lo + x0 + shift, hx = hi + x0 + shift;
        const double left = std::max<double>(box.Left, std::ceil(lx - pad));
        const double right = std::min<double>(box.Right - 1, std::floor(hx + pad));
        if (left > right) continue;
        int l = static_cast<int>(left), rr = static_cast<int>(right);
        // An end more than a thousandth of a pixel inside the bound is inside
        // beyond doubt; only one nearer the bound is put to the test.
        const bool sure = pad < 1e-5;
        if (!(sure && l - lx > 1e-3))
            while (l <= rr && !covered(l, py)) ++l;
        if (!(sure && hx - rr > 1e-3))
            while (rr >= l && !covered(rr, py)) --rr;
        if (l <= rr) span(y, l, rr);
    }
}

// A wide stroke's runs from its start point: row, first and last column,
// each relative to (x0, y0).
struct WideRun {
    int Row, Left, Right;
};

// The runs of the stroke from (0, 0) to (dx, dy), made once per shape and
// width. The distance test sees only a pixel's offset from the start, so a
// stroke of the same shape anywhere covers these runs moved there (a traced
// curve repeats a few shapes many times over, frame after frame). Only
// strokes of a modest size are kept; the list is emptied when it grows
// beyond a few thousand shapes.
const std::vector<WideRun>* WideRunsOf(long long dx, long long dy, int width)
{
    constexpr long long MaxExtent = 512;
    constexpr int MaxWidth = 64;
    if (dx < -MaxExtent || dx > MaxExtent || dy < -MaxExtent || dy > MaxExtent || width > MaxWidth) return nullptr;
    static thread_local auto* runs = new std::unordered_map<uint64_t, std::vector<WideRun>>();
    const uint64_t key = (static_cast<uint64_t>(dx + MaxExtent) << 32) | (static_cast<uint64_t>(dy + MaxExtent) << 8) |
                         static_cast<uint64_t>(width);
    if (auto it = runs->find(key); it != runs->end()) return &it->second;
    if (runs->size() >= 4096) runs->clear();
    const int x1 = static_cast<int>(dx), y1 = static_cast<int>(dy);
    std::vector<WideRun> shape;
    WideSegmentSpans(Grown(Normalized(0, 0, x1, y1), width + 1), 0, 0, x1, y1, width,
                     [&](int y, int l, int r) { shape.push_back({y, l, r}); });
    return &runs->emplace(key, std::move(shape)).first->second;
}

// The pixels of wide strokes drawn one after the other, as runs relative to
// the first stroke's start: row by row from the top, each row's runs apart
// and from the left. A traced outline with its marks repeats a few such
// figures frame after frame, so the union is made once per figure and width
// and each of its pixels is then written once. Only figures of a few dozen
// strokes near their start are kept; the list is emptied when it grows
// beyond a few thousand figures. Null when a stroke's runs are not kept.
const std::vector<WideRun>* StrokeUnionOf(std::span<const std::array<int, 4>> segments, int width)
{
    constexpr size_t MaxStrokes = 64;
    constexpr long long MaxOffset = 256;  // an offset and MaxOffset take 10 bits
    if (segments.empty() || segments.size() > MaxStrokes) return nullptr;
    // The width, then each stroke's four offsets from the first start in one word.
    using TKey = std::vector<uint64_t>;
    struct TKeyHash {
        size_t operator()(const TKey& key) const
        {
            uint64_t h = 0x9E3779B97F4A7C15ull;
            for (const uint64_t v : key) {
                h = (h ^ v) * 0xFF51AFD7ED558CCDull;
                h ^= h >> 32;
            }
            return static_cast<size_t>(h);
        }
    };
    struct TFigures {
        std::unordered_map<TKey, std::vector<WideRun>, TKeyHash> Kept;
        TKey Key;
    };
    static thread_local TFigures* figures = new TFigures();
    TFigures& f = *figures;
    TKey& key = f.Key;
    const long long bx = segments.front()[0], by = segments.front()[1];
    key.clear();
    key.push_back(static_cast<uint64_t>(static_cast<unsigned>(width)));
    for (const std::array<int, 4>& segment : segments) {
        uint64_t word = 0;
        for (size_t i = 0; i < 4; ++i) {
            const long long v = segment[i] - (i % 2 == 0 ? bx : by);
            if (v < -MaxOffset || v > MaxOffset) return nullptr;
            word |= static_cast<uint64_t>(v + MaxOffset) << (10 * i);
        }
        key.push_back(word);
    }
    if (auto it = f.Kept.find(key); it != f.Kept.end()) return &it->second;
    const auto offset = [](uint64_t word, size_t i) {
        return static_cast<int>(static_cast<long long>((word >> (10 * i)) & 1023) - MaxOffset);
    };
    std::vector<WideRun> runs;
    for (size_t k = 1; k < key.size(); ++k) {
        const int x0 = offset(key[k], 0), y0 = offset(key[k], 1), x1 = offset(key[k], 2), y1 = offset(key[k], 3);
        const std::vector<WideRun>* stroke = WideRunsOf(x1 - x0, y1 - y0, width);
        if (!stroke) return nullptr;
        for (const WideRun& run : *stroke) runs.push_back({run.Row + y0, run.Left + x0, run.Right + x0});
    }
    std::sort(runs.begin(), runs.end(),
              [](const WideRun& a, const WideRun& b) { return a.Row != b.Row ? a.Row < b.Row : a.Left < b.Left; });
    std::vector<WideRun> joined;
    for (const WideRun& run : runs) {
        if (!joined.empty() && joined.back().Row == run.Row && run.Left <= joined.back().Right + 1)
            joined.back().Right = std::max(joined.back().Right, run.Right);
        else
            joined.push_back(run);
    }
    if (f.Kept.size() >= 4096) f.Kept.clear();
    return &f.Kept.emplace(key, std::move(joined)).first->second;
}

void WideSegment(Coverage& cov, int x0, int y0, int x1, int y1, int width)
{
    WideSegmentSpans(cov.Box(), x0, y0, x1, y1, width, [&](int y, int l, int r) { cov.SetSpan(y, l, r, Coverage::Ink); });
}

// An ellipse by centre and semi-axes; the pixels whose centres lie inside it
// form one span a row (first > second for an empty row).
struct EllipseShape {
    double cx = 0, cy = 0, a = 0, b = 0;

    std::pair<int, int> Row(int y) const
    {
        constexpr double eps = 1e-9;
        if (a <= 0 || b <= 0) return {1, 0};
        const double d = (y - cy) / b;
        const double q = 1.0 - d * d;
        if (q < -eps) return {1, 0};
        const double half = a * std::sqrt(std::max(q, 0.0));
        const double l = std::ceil(cx - half - eps), r = std::floor(cx + half + eps);
        if (l > r) return {1, 0};
        return {static_cast<int>(std::max(l, -1e9)), static_cast<int>(std::min(r, 1e9))};
    }
    bool Has(int x, int y) const
    {
        const auto [l, r] = Row(y);
        return x >= l && x <= r;
    }
};

// The ellipse inscribed in the box [l, r) x [t, b), grown by the given
// amount on every side.
EllipseShape BoxShape(const TRect& box, double grow = 0.0)
{
    return EllipseShape{box.Left + (WidthOf(box) - 1) / 2.0, box.Top + (HeightOf(box) - 1) / 2.0,
                        WidthOf(box) / 2.0 + grow, HeightOf(box) / 2.0 + grow};
}

// The row of the ellipse inscribed in the box: every row of the box has
// pixels, so that the figure touches all four sides.
std::pair<int, int> BoxRow(const TRect& box, int y)
{
    if (y < box.Top || y >= box.Bottom) return {1, 0};
    const EllipseShape e = BoxShape(box);
    auto [x0, x1] = e.Row(y);
    x0 = std::max(x0, box.Left);
    x1 = std::min(x1, box.Right - 1);
    if (x0 > x1) {
        x0 = static_cast<int>(std::floor(e.cx));
        x1 = static_cast<int>(std::ceil(e.cx));
    }
    return {x0, x1};
}

// Adds [l, r] clipped to [lo, hi] to the points of row y.
void AddRun(std::vector<TPoint>& pts, int y, int l, int r, int lo, int hi)
{
    for (int x = std::max(l, lo); x <= std::min(r, hi); ++x) pts.emplace_back(x, y);
}

// The thin outline of the ellipse inscribed in the box: its pixels that
// touch the outside through a side. Only the part inside clip is made.
std::vector<TPoint> Outline(const TRect& box, const TRect& clip)
{
    std::vector<TPoint> pts;
    const int lo = clip.Left, hi = clip.Right - 1;
    for (int y = std::max(box.Top, clip.Top); y < std::min(box.Bottom, clip.Bottom); ++y) {
        const auto [x0, x1] = BoxRow(box, y);
        const auto [aL, aR] = BoxRow(box, y - 1);
        const auto [bL, bR] = BoxRow(box, y + 1);
        if (aL > aR || bL > bR) {
            AddRun(pts, y, x0, x1, lo, hi);
            continue;
        }
        // The ends of the row, and what lies beyond the rows above and below.
        const int left = std::max(aL, bL), right = std::min(aR, bR);
        if (left > right || left > x1 || right < x0) {
            AddRun(pts, y, x0, x1, lo, hi);
            continue;
        }
        const int firstEnd = std::max(x0, left - 1), secondStart = std::min(x1, right + 1);
        if (firstEnd >= secondStart - 1) {
            AddRun(pts, y, x0, x1, lo, hi);
        } else {
            AddRun(pts, y, x0, firstEnd, lo, hi);
            AddRun(pts, y, secondStart, x1, lo, hi);
        }
    }
    return pts;
}

// The pixels of a wide pen's ring round the ellipse of the box: the width
// lies across the outline, or inside the box for an inside-frame pen. Only
// the part inside clip is made.
std::vector<TPoint> Ring(const TRect& box, int width, bool inside, const TRect& clip)
{
    const double grow = inside ? 0.0 : (width - 1) / 2.0;
    const EllipseShape outer = BoxShape(box, grow), inner = BoxShape(box, grow - width);
    std::vector<TPoint> pts;
    const int lo = clip.Left, hi = clip.Right - 1;
    const int top = static_cast<int>(std::max<double>(clip.Top, std::floor(outer.cy - outer.b) - 1));
    const int bottom = static_cast<int>(std::min<double>(clip.Bottom - 1, std::ceil(outer.cy + outer.b) + 1));
    for (int y = top; y <= bottom; ++y) {
        const auto [x0, x1] = outer.Row(y);
        if (x0 > x1) continue;
        const auto [i0, i1] = inner.Row(y);
        if (i0 > i1) {
            AddRun(pts, y, x0, x1, lo, hi);
        } else {
            AddRun(pts, y, x0, std::min(x1, i0 - 1), lo, hi);
            AddRun(pts, y, std::max(x0, i1 + 1), x1, lo, hi);
        }
    }
    return pts;
}

// Orders pixels of a closed curve counter-clockwise (on the screen) from the
// given angle, and gives each its angle from there.
std::vector<std::pair<double, TPoint>> ByAngle(const std::vector<TPoint>& pts, double cx, double cy, double from)
{
    std::vector<std::pair<double, TPoint>> out;
    out.reserve(pts.size());
    for (const TPoint& p : pts) {
        double a = std::atan2(-(p.y - cy), p.x - cx) - from;
        a = std::fmod(a, kTwoPi);
        if (a < 0) a += kTwoPi;
        out.emplace_back(a, p);
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    return out;
}

QFont QtFont(const TFont& f)
{
    QFont q(QString::fromStdString(f.Name().str()));
    q.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    q.setHintingPreference(QFont::PreferFullHinting);
    q.setBold(f.Style().Contains(fsBold));
    q.setItalic(f.Style().Contains(fsItalic));
    q.setUnderline(f.Style().Contains(fsUnderline));
    int px = 13;
    if (f.Height() < 0) {
        px = -f.Height();
    } else if (f.Height() > 0) {
        // A cell height: scale so that ascent plus descent comes to it.
        QFont probe = q;
        probe.setPixelSize(100);
        const int cell = QFontMetrics(probe).height();
        px = cell > 0 ? std::max(1, static_cast<int>(std::lround(f.Height() * 100.0 / cell))) : f.Height();
    }
    q.setPixelSize(std::max(1, px));
    return q;
}

}  // namespace

QFont QFontFromFont(const TFont& font) { return QtFont(font); }

// ---------------------------------------------------------------- TFont

TFont::TFont() = default;

TFont::~TFont() { DropHandle(); }

int TFont::Size() const { return -MulDiv(height_, 72, 96); }

void TFont::SetSize(int points) { SetHeight(-MulDiv(points, 96, 72)); }

void TFont::DropHandle()
{
    if (handle_) DeleteObject(handle_);
    handle_ = nullptr;
}

HFONT TFont::Handle()
{
    if (!handle_) {
        LOGFONTA lf{};
        lf.lfHeight = height_;
        lf.lfEscapement = orientation_;
        lf.lfOrientation = orientation_;
        lf.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = style_.Contains(fsItalic) ? 1 : 0;
        lf.lfUnderline = style_.Contains(fsUnderline) ? 1 : 0;
        lf.lfCharSet = static_cast<BYTE>(charset_);
        std::strncpy(lf.lfFaceName, name_.c_str(), sizeof(lf.lfFaceName) - 1);
        handle_ = CreateFontIndirectA(&lf);
    }
    return handle_;
}

void TFont::SetHandle(HFONT font)
{
    if (font == handle_) return;
    LOGFONTA lf{};
    if (font && GetObjectA(font, sizeof(lf), &lf) == static_cast<int>(sizeof(lf))) {
        lf.lfFaceName[sizeof(lf.lfFaceName) - 1] = '\0';
        name_ = lf.lfFaceName;
        height_ = lf.lfHeight;
        orientation_ = lf.lfEscapement;
        charset_ = lf.lfCharSet;
        style_ = TFontStyles();
        if (lf.lfWeight >= FW_BOLD) style_ << fsBold;
        if (lf.lfItalic) style_ << fsItalic;
        if (lf.lfUnderline) style_ << fsUnderline;
    }
    DropHandle();
    handle_ = font;
}

void TFont::Assign(const TFont& other)
{
    if (&other == this) return;
    name_ = other.name_;
    height_ = other.height_;
    color_ = other.color_;
    style_ = other.style_;
    orientation_ = other.orientation_;
    charset_ = other.charset_;
    DropHandle();
}

// ---------------------------------------------------------------- TGraphic

void TGraphic::AssignTo(TBitmap*) const { throw EConvertError("Cannot assign this picture to a bitmap"); }


// ---------------------------------------------------------------- TCanvas

TCanvas::TCanvas(QImage* image) : image_(image) {}

TCanvas::~TCanvas() = default;

namespace {

std::atomic<bool> callLogging{false};
std::atomic<bool> composeNumbers{true};

// CallLogging for the drawing calls themselves, without a call through the
// library's interface.
bool Logging() { return callLogging.load(std::memory_order_relaxed); }

}  // namespace

bool TCanvas::ComposedNumbers() { return composeNumbers.load(std::memory_order_relaxed); }

void TCanvas::SetComposedNumbers(bool on) { composeNumbers.store(on, std::memory_order_relaxed); }

bool TCanvas::CallLogging() { return callLogging.load(std::memory_order_relaxed); }

void TCanvas::SetCallLogging(bool on) { callLogging.store(on, std::memory_order_relaxed); }

void TCanvas::Log(const char* name, std::initializer_list<int> args, const AnsiString& text)
{
    if (Logging()) Log(name, std::vector<int>(args), text);
}

void TCanvas::Log(const char* name, std::vector<int> args, const AnsiString& text)
{
    if (!Logging()) return;
    TCanvasCall c;
    c.Name = name;
    c.Args = std::move(args);
    c.Text = text;
    c.PenColor = pen_.Color();
    c.PenWidth = pen_.Width();
    c.PenStyle = pen_.Style();
    c.PenMode = pen_.Mode();
    c.BrushColor = brush_.Color();
    c.BrushStyle = brush_.Style();
    c.FontColor = font_.Color();
    if (c.Name == "TextOut" || c.Name == "TextRect") {
        c.FontName = font_.Name();
        c.FontHeight = font_.Height();
        c.FontOrientation = font_.Orientation();
    }
    calls_.push_back(std::move(c));
    if (calls_.size() > MaxLoggedCalls) calls_.pop_front();
}

void TCanvas::MoveTo(int x, int y)
{
    if (Logging()) Log("MoveTo", {x, y});
    penPos_ = TPoint(x, y);
}

void TCanvas::LineTo(int x, int y)
{
    if (Logging()) Log("LineTo", {x, y});
    if (image_) {
        // A line that stays clear of the picture (a wide pen reaches less
        // than its width past the line's box) only moves the pen.
        const long long reach = std::max(1, pen_.Width()) + 2;
        if (std::max(penPos_.x, x) + reach < 0 || std::min(penPos_.x, x) - reach >= image_->width() ||
            std::max(penPos_.y, y) + reach < 0 || std::min(penPos_.y, y) - reach >= image_->height()) {
            penPos_ = TPoint(x, y);
            Changed();
            return;
        }
    }
    Surface s(image_);
    const PenShape shape(pen_);
    if (s.Valid() && shape.Visible()) {
        const uint32_t ink = s.Native(pen_.Color());
        const bool opaque = brush_.Style() == bsSolid;
        const uint32_t gap = s.Native(brush_.Color());
        if (shape.Width() == 1 && !shape.Patterned() && pen_.Mode() == pmCopy && s.Rgb32()) {
            // A solid copying pen on 32-bit pixels: every step is ink, written as is.
            SolidLine32(s, penPos_.x, penPos_.y, x, y, 0xFF000000u | ink);
        } else if (shape.Width() == 1) {
            // One pixel wide, each pixel once: straight onto the picture.
            ForLinePixels(penPos_.x, penPos_.y, x, y, false, s.Bounds(), [&](long long i, int px, int py) {
                if (shape.On(i)) s.Combine(px, py, ink, pen_.Mode());
                else if (opaque) s.Combine(px, py, gap, pen_.Mode());
            });
        } else if (pen_.Mode() == pmCopy) {
            // Copied pixels need no record of what covers them.
            const long long x0 = penPos_.x, y0 = penPos_.y;
            if (const std::vector<WideRun>* runs = WideRunsOf(x - x0, y - y0, shape.Width())) {
                const long long w = s.Width(), h = s.Height();
                for (const WideRun& run : *runs) {
                    const long long row = y0 + run.Row;
                    if (row < 0 || row >= h) continue;
                    const long long l = std::max(x0 + run.Left, 0LL), r = std::min(x0 + run.Right, w - 1);
                    if (l <= r) s.FillSpan(static_cast<int>(row), static_cast<int>(l), static_cast<int>(r + 1), ink);
                }
            } else {
                const TRect box = Intersect(s.Bounds(), Grown(Normalized(penPos_.x, penPos_.y, x, y), shape.Width() + 1));
                WideSegmentSpans(box, penPos_.x, penPos_.y, x, y, shape.Width(),
                                 [&](int row, int l, int r) { s.FillSpan(row, l, r + 1, ink); });
            }
        } else {
            Coverage cov(Intersect(s.Bounds(), Grown(Normalized(penPos_.x, penPos_.y, x, y), shape.Width() + 1)));
            if (!cov.Empty()) {
                WideSegment(cov, penPos_.x, penPos_.y, x, y, shape.Width());
                cov.Apply(s, ink, gap, 0, pen_.Mode());
            }
        }
    }
    penPos_ = TPoint(x, y);
    Changed();
}

namespace {

// A run of pixels x0 .. x1 inclusive on one row.
struct RowRun {
    int Row, Left, Right;
};

// The runs, each on the picture, filled with one value: every pixel once,
// however many runs cover it. Runs are bucketed by row, and each row's runs
// are sorted and joined before the row is filled.
struct RunScratch {
    std::vector<RowRun> Runs, Sorted;
    std::vector<int> Starts, Next;
};

// Pixels x0 .. x1 - 1 of a 32-bit row set to value, four at a time.
void FillRow32(QRgb* row, int x0, int x1, QRgb value)
{
    const QRgb four[4] = {value, value, value, value};
    int x = x0;
    for (; x + 4 <= x1; x += 4) std::memcpy(row + x, four, sizeof four);
    for (; x < x1; ++x) row[x] = value;
}

void FillRunUnion(Surface& s, RunScratch& scratch, uint32_t value)
{
    std::vector<RowRun>& runs = scratch.Runs;
    if (runs.empty()) return;
    int top = runs.front().Row, bottom = top;
    for (const RowRun& run : runs) {
        top = std::min(top, run.Row);
        bottom = std::max(bottom, run.Row);
    }
    std::vector<int>& starts = scratch.Starts;
    std::vector<int>& next = scratch.Next;
    std::vector<RowRun>& sorted = scratch.Sorted;
    starts.assign(static_cast<size_t>(bottom - top) + 2, 0);
    for (const RowRun& run : runs) ++starts[static_cast<size_t>(run.Row - top) + 1];
    for (size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    sorted.resize(runs.size());
    next.assign(starts.begin(), starts.end() - 1);
    for (const RowRun& run : runs) sorted[static_cast<size_t>(next[static_cast<size_t>(run.Row - top)]++)] = run;
    const bool rgb32 = s.Rgb32();
    const QRgb pixel = 0xFF000000u | value;
    const auto fill = [&](int row, int l, int r) {
        if (rgb32) FillRow32(reinterpret_cast<QRgb*>(s.RowOut(row)), l, r + 1, pixel);
        else s.FillSpan(row, l, r + 1, value);
    };
    for (int row = top; row <= bottom; ++row) {
        RowRun* first = sorted.data() + starts[static_cast<size_t>(row - top)];
        RowRun* last = sorted.data() + starts[static_cast<size_t>(row - top) + 1];
        if (first == last) continue;
        // Few runs share a row: an insertion sort by their left end.
        for (RowRun* a = first + 1; a < last; ++a)
            for (RowRun* b = a; b > first && (b - 1)->Left > b->Left; --b) std::swap(*(b - 1), *b);
        int l = first->Left, r = first->Right;
        for (RowRun* a = first + 1; a < last; ++a) {
            if (a->Left > r + 1) {
                fill(row, l, r);
                l = a->Left;
            }
            r = std::max(r, a->Right);
        }
        fill(row, l, r);
    }
}

}  // namespace

void TCanvas::Segments(std::span<const std::array<int, 4>> segments)
{
    if (image_ && !segments.empty()) {
        // Strokes that all stay clear of the picture (a wide pen reaches less
        // than its width past a stroke's box) leave the record, the pen
        // position and the notices, and no pixel.
        const long long reach = std::max(1, pen_.Width()) + 2;
        const long long w = image_->width(), h = image_->height();
        const auto clear = [&](const std::array<int, 4>& g) {
            return std::max(g[0], g[2]) + reach < 0 || std::min(g[0], g[2]) - reach >= w ||
                   std::max(g[1], g[3]) + reach < 0 || std::min(g[1], g[3]) - reach >= h;
        };
        if (std::all_of(segments.begin(), segments.end(), clear)) {
            if (Logging())
                for (const std::array<int, 4>& segment : segments) {
                    Log("MoveTo", {segment[0], segment[1]});
                    Log("LineTo", {segment[2], segment[3]});
                }
            penPos_ = TPoint(segments.back()[2], segments.back()[3]);
            for (size_t i = 0; i < segments.size(); ++i) Changed();
            return;
        }
    }
    Surface s(image_);
    const PenShape shape(pen_);
    if (s.Valid() && shape.Visible() && shape.Width() == 1 && !shape.Patterned() && pen_.Mode() == pmCopy &&
        s.Rgb32()) {
        // A solid one-pixel copying pen on 32-bit pixels: every step of every
        // stroke is the one ink, written as it comes (LineTo's own path).
        const QRgb value = 0xFF000000u | s.Native(pen_.Color());
        const bool logging = Logging();
        for (const std::array<int, 4>& segment : segments) {
            if (logging) {
                Log("MoveTo", {segment[0], segment[1]});
                Log("LineTo", {segment[2], segment[3]});
            }
            SolidLine32(s, segment[0], segment[1], segment[2], segment[3], value);
        }
        if (!segments.empty()) penPos_ = TPoint(segments.back()[2], segments.back()[3]);
        for (size_t i = 0; i < segments.size(); ++i) Changed();
        return;
    }
    if (!s.Valid() || !shape.Visible() || shape.Width() == 1 || pen_.Mode() != pmCopy) {
        for (const std::array<int, 4>& segment : segments) {
            MoveTo(segment[0], segment[1]);
            LineTo(segment[2], segment[3]);
        }
        return;
    }
    // Every stroke has the one ink and copies it: the union of their pixels,
    // each set once, is what drawing them one after the other leaves.
    const uint32_t ink = s.Native(pen_.Color());
    const long long w = s.Width(), h = s.Height();
    const bool logging = Logging();
    // The clipped runs of every stroke, in drawing order, each logged as
    // the MoveTo and LineTo it stands for.
    const auto eachRun = [&](auto&& take) {
        for (const std::array<int, 4>& segment : segments) {
            if (logging) {
                Log("MoveTo", {segment[0], segment[1]});
                Log("LineTo", {segment[2], segment[3]});
            }
            const long long x0 = segment[0], y0 = segment[1];
            if (const std::vector<WideRun>* shape_runs = WideRunsOf(segment[2] - x0, segment[3] - y0, shape.Width())) {
                for (const WideRun& run : *shape_runs) {
                    const long long row = y0 + run.Row;
                    if (row < 0 || row >= h) continue;
                    const long long l = std::max(x0 + run.Left, 0LL), r = std::min(x0 + run.Right, w - 1);
                    if (l <= r) take(static_cast<int>(row), static_cast<int>(l), static_cast<int>(r));
                }
            } else {
                const TRect box = Intersect(s.Bounds(),
                                            Grown(Normalized(segment[0], segment[1], segment[2], segment[3]), shape.Width() + 1));
                WideSegmentSpans(box, segment[0], segment[1], segment[2], segment[3], shape.Width(), take);
            }
        }
    };
    if (s.Rgb32()) {
        // On 32-bit pixels a figure kept whole has each pixel written once;
        // any other has its runs written as they come, a shared pixel written
        // again with the same value, which costs less than sorting the runs
        // to find the union.
        const QRgb pixel = 0xFF000000u | ink;
        if (const std::vector<WideRun>* figure = StrokeUnionOf(segments, shape.Width())) {
            if (logging)
                for (const std::array<int, 4>& segment : segments) {
                    Log("MoveTo", {segment[0], segment[1]});
                    Log("LineTo", {segment[2], segment[3]});
                }
            const long long x0 = segments.front()[0], y0 = segments.front()[1];
            for (const WideRun& run : *figure) {
                const long long row = y0 + run.Row;
                if (row < 0 || row >= h) continue;
                const long long l = std::max(x0 + run.Left, 0LL), r = std::min(x0 + run.Right, w - 1);
                if (l <= r)
                    FillRow32(reinterpret_cast<QRgb*>(s.RowOut(static_cast<int>(row))), static_cast<int>(l),
                              static_cast<int>(r + 1), pixel);
            }
        } else {
            eachRun([&](int row, int l, int r) { FillRow32(reinterpret_cast<QRgb*>(s.RowOut(row)), l, r + 1, pixel); });
        }
        if (!segments.empty()) penPos_ = TPoint(segments.back()[2], segments.back()[3]);
        for (size_t i = 0; i < segments.size(); ++i) Changed();
        return;
    }
    // The buffers are kept from call to call, held on the stack while in
    // use (the thread's own copy is then looked up twice, not for each run).
    static thread_local RunScratch scratch;
    RunScratch kept = std::move(scratch);
    std::vector<RowRun>& runs = kept.Runs;
    runs.clear();
    eachRun([&](int row, int l, int r) { runs.push_back({row, l, r}); });
    FillRunUnion(s, kept, ink);
    scratch = std::move(kept);
    if (!segments.empty()) penPos_ = TPoint(segments.back()[2], segments.back()[3]);
    for (size_t i = 0; i < segments.size(); ++i) Changed();
}

namespace {

// Strokes a chain of segments into a coverage: one-pixel pens leave out the
// end of each segment and carry the dash pattern along the chain.
void StrokeChain(Coverage& cov, const PenShape& shape, std::span<const TPoint> pts, bool closed, bool opaque)
{
    if (pts.empty()) return;
    const size_t n = pts.size();
    const size_t segments = closed ? n : n - 1;
    long long index = 0;
    for (size_t k = 0; k < segments; ++k) {
        const TPoint a = pts[k], b = pts[(k + 1) % n];
        if (shape.Width() == 1) {
            ForLinePixels(a.x, a.y, b.x, b.y, false, cov.Box(), [&](long long i, int px, int py) {
                if (shape.On(index + i)) cov.Set(px, py, Coverage::Ink);
                else if (opaque) cov.Set(px, py, Coverage::Gap);
            });
            index += std::max(std::abs(static_cast<long long>(b.x) - a.x), std::abs(static_cast<long long>(b.y) - a.y));
        } else {
            WideSegment(cov, a.x, a.y, b.x, b.y, shape.Width());
        }
    }
}

TRect PointsBox(std::span<const TPoint> pts, int ext)
{
    int l = pts[0].x, t = pts[0].y, r = pts[0].x, b = pts[0].y;
    for (const TPoint& p : pts) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    return Grown(TRect(l, t, r, b), ext + 1);
}

std::vector<int> Flatten(std::span<const TPoint> pts)
{
    std::vector<int> args;
    for (const TPoint& p : pts) {
        args.push_back(p.x);
        args.push_back(p.y);
    }
    return args;
}

}  // namespace

void TCanvas::Polyline(std::span<const TPoint> points)
{
    if (Logging()) Log("Polyline", Flatten(points));
    Surface s(image_);
    const PenShape shape(pen_);
    if (s.Valid() && shape.Visible() && points.size() >= 2) {
        Coverage cov(Intersect(s.Bounds(), PointsBox(points, shape.Width() + 1)));
        if (!cov.Empty()) {
            const bool opaque = brush_.Style() == bsSolid;
            StrokeChain(cov, shape, points, false, opaque);
            cov.Apply(s, s.Native(pen_.Color()), s.Native(brush_.Color()), 0, pen_.Mode());
        }
    }
    Changed();
}

void TCanvas::Polygon(std::span<const TPoint> points)
{
    if (Logging()) Log("Polygon", Flatten(points));
    Surface s(image_);
    const PenShape shape(pen_);
    if (s.Valid() && points.size() >= 2) {
        Coverage cov(Intersect(s.Bounds(), PointsBox(points, shape.Width() + 1)));
        if (!cov.Empty()) {
            if (brush_.Style() == bsSolid) {
                // Even-odd fill of the pixel centres, right and bottom edges out.
                const TRect& box = cov.Box();
                std::vector<double> xs;
                for (int y = box.Top; y < box.Bottom; ++y) {
                    xs.clear();
                    for (size_t k = 0; k < points.size(); ++k) {
                        const TPoint a = points[k], b = points[(k + 1) % points.size()];
                        if (a.y == b.y) continue;
                        const int y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
                        if (y < y0 || y >= y1) continue;
                        xs.push_back(a.x + (static_cast<double>(y) - a.y) * (static_cast<double>(b.x) - a.x) /
                                              (static_cast<double>(b.y) - a.y));
                    }
                    std::sort(xs.begin(), xs.end());
                    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                        const auto x0 = static_cast<long long>(std::clamp(std::ceil(xs[k]), -1e15, 1e15));
                        const auto x1 = static_cast<long long>(std::clamp(std::ceil(xs[k + 1]), -1e15, 1e15)) - 1;
                        cov.SetBlock(x0, y, x1, y, Coverage::Fill);
                    }
                }
            }
            if (shape.Visible()) StrokeChain(cov, shape, points, true, brush_.Style() == bsSolid);
            cov.Apply(s, s.Native(pen_.Color()), s.Native(brush_.Color()), s.Native(brush_.Color()), pen_.Mode());
        }
    }
    Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Log("Rectangle", {x1, y1, x2, y2});
    Surface s(image_);
    const TRect r = Normalized(x1, y1, x2, y2);
    if (s.Valid() && !IsEmpty(r)) {
        const PenShape shape(pen_);
        const bool solid = brush_.Style() == bsSolid;
        const int w = shape.Width();
        const long long l = r.Left, t = r.Top, rr = static_cast<long long>(r.Right) - 1,
                        b = static_cast<long long>(r.Bottom) - 1;
        if (pen_.Mode() == pmCopy && (!shape.Visible() || (w == 1 && !shape.Patterned()))) {
            // Copied pixels need no record of what covers them: the inside
            // and the frame are written row by row.
            const uint32_t fill = s.Native(brush_.Color());
            if (!shape.Visible()) {
                // Without a pen the filled area is one pixel smaller.
                if (solid) s.FillBlock(l, t, rr - 1, b - 1, fill);
            } else {
                const uint32_t ink = s.Native(pen_.Color());
                if (solid) s.FillBlock(l + 1, t + 1, rr - 1, b - 1, fill);
                s.FillBlock(l, t, rr, t, ink);
                s.FillBlock(l, b, rr, b, ink);
                s.FillBlock(l, t, l, b, ink);
                s.FillBlock(rr, t, rr, b, ink);
            }
            Changed();
            return;
        }
        Coverage cov(Intersect(s.Bounds(), Grown(r, w)));
        if (!cov.Empty()) {
            if (!shape.Visible()) {
                // Without a pen the filled area is one pixel smaller.
                if (solid) cov.SetBlock(l, t, rr - 1, b - 1, Coverage::Fill);
            } else {
                if (solid) cov.SetBlock(l + 1, t + 1, rr - 1, b - 1, Coverage::Fill);
                if (w == 1) {
                    if (l == rr || t == b) {
                        cov.SetBlock(l, t, rr, b, Coverage::Ink);
                    } else {
                        const TPoint corners[] = {{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1},
                                                  {r.Left, r.Bottom - 1}};
                        StrokeChain(cov, shape, corners, true, solid);
                    }
                } else {
                    // The frame's width lies across the outline, or inside it.
                    const long long before = shape.InsideFrame() ? 0 : (w - 1) / 2;
                    const long long after = shape.InsideFrame() ? 0 : w / 2;
                    const long long ol = l - before, ot = t - before, orr = rr + after, ob = b + after;
                    cov.SetBlock(ol, ot, orr, ot + w - 1, Coverage::Ink);
                    cov.SetBlock(ol, ob - w + 1, orr, ob, Coverage::Ink);
                    cov.SetBlock(ol, ot, ol + w - 1, ob, Coverage::Ink);
                    cov.SetBlock(orr - w + 1, ot, orr, ob, Coverage::Ink);
                }
            }
            cov.Apply(s, s.Native(pen_.Color()), s.Native(brush_.Color()), s.Native(brush_.Color()), pen_.Mode());
        }
    }
    Changed();
}

namespace {

// Outline pixels of the ellipse of the box for a pen, in the pen's width,
// made inside clip.
std::vector<TPoint> EllipseStroke(const TRect& box, const PenShape& shape, const TRect& clip)
{
    if (shape.Width() == 1) return Outline(box, clip);
    return Ring(box, shape.Width(), shape.InsideFrame(), clip);
}

// Where an ellipse's outline is made: a dashed figure whole, so that its
// pattern starts where it should, unless it is far larger than what can be
// seen of it; otherwise only where it can be seen.
TRect StrokeClip(const TRect& box, const PenShape& shape, const Coverage& cov)
{
    const double seen = 4.0 * (WidthOf(cov.Box()) + HeightOf(cov.Box())) + 1024.0;
    if (shape.Patterned() && WidthOf(box) + HeightOf(box) <= seen) return Grown(box, shape.Width());
    return cov.Box();
}

}  // namespace

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    Log("Ellipse", {x1, y1, x2, y2});
    Surface s(image_);
    const TRect box = Normalized(x1, y1, x2, y2);
    if (s.Valid() && !IsEmpty(box)) {
        const PenShape shape(pen_);
        const bool solid = brush_.Style() == bsSolid;
        Coverage cov(Intersect(s.Bounds(), Grown(box, shape.Width())));
        if (!cov.Empty()) {
            if (solid) {
                // Without a pen the filled area is one pixel smaller.
                const TRect fillBox = shape.Visible() ? box : TRect(box.Left, box.Top, box.Right - 1, box.Bottom - 1);
                const TRect rows = Intersect(cov.Box(), fillBox);
                for (int y = rows.Top; y < rows.Bottom; ++y) {
                    const auto [l, r] = BoxRow(fillBox, y);
                    cov.SetSpan(y, l, r, Coverage::Fill);
                }
            }
            if (shape.Visible() && !shape.Patterned()) {
                // Every pixel of an unbroken pen is ink: no order along the
                // outline is needed.
                for (const TPoint& p : EllipseStroke(box, shape, StrokeClip(box, shape, cov)))
                    cov.Set(p.x, p.y, Coverage::Ink);
            } else if (shape.Visible()) {
                const EllipseShape e = BoxShape(box);
                long long i = 0;
                for (const auto& [angle, p] : ByAngle(EllipseStroke(box, shape, StrokeClip(box, shape, cov)), e.cx, e.cy, 0.0)) {
                    (void)angle;
                    if (shape.On(i++)) cov.Set(p.x, p.y, Coverage::Ink);
                    else if (solid) cov.Set(p.x, p.y, Coverage::Gap);
                }
            }
            cov.Apply(s, s.Native(pen_.Color()), s.Native(brush_.Color()), s.Native(brush_.Color()), pen_.Mode());
        }
    }
    Changed();
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Log("Arc", {x1, y1, x2, y2, x3, y3, x4, y4});
    Surface s(image_);
    const TRect box = Normalized(x1, y1, x2, y2);
    const PenShape shape(pen_);
    if (s.Valid() && !IsEmpty(box) && shape.Visible()) {
        Coverage cov(Intersect(s.Bounds(), Grown(box, shape.Width())));
        if (!cov.Empty()) {
            const EllipseShape e = BoxShape(box);
            const double start = std::atan2(-(y3 - e.cy), x3 - e.cx);
            double sweep = std::fmod(std::atan2(-(y4 - e.cy), x4 - e.cx) - start, kTwoPi);
            if (sweep < 0) sweep += kTwoPi;
            if (sweep < 1e-12) sweep = kTwoPi;  // one radial: the whole ellipse
            const bool opaque = brush_.Style() == bsSolid;
            long long i = 0;
            for (const auto& [angle, p] : ByAngle(EllipseStroke(box, shape, StrokeClip(box, shape, cov)), e.cx, e.cy, start)) {
                if (angle > sweep + 1e-9) break;
                if (shape.On(i++)) cov.Set(p.x, p.y, Coverage::Ink);
                else if (opaque) cov.Set(p.x, p.y, Coverage::Gap);
            }
            cov.Apply(s, s.Native(pen_.Color()), s.Native(brush_.Color()), 0, pen_.Mode());
        }
    }
    Changed();
}

void TCanvas::FillRect(const TRect& r)
{
    Log("FillRect", {r.Left, r.Top, r.Right, r.Bottom});
    Surface s(image_);
    if (s.Valid() && brush_.Style() == bsSolid) {
        const TRect c = Intersect(s.Bounds(), r);
        const uint32_t v = s.Native(brush_.Color());
        for (int y = c.Top; y < c.Bottom; ++y) s.FillSpan(y, c.Left, c.Right, v);
    }
    Changed();
}

void TCanvas::FrameRect(const TRect& r)
{
    Log("FrameRect", {r.Left, r.Top, r.Right, r.Bottom});
    Surface s(image_);
    if (s.Valid() && brush_.Style() == bsSolid && !IsEmpty(r)) {
        const uint32_t v = s.Native(brush_.Color());
        const TRect c = Intersect(s.Bounds(), r);
        auto put = [&](int x, int y) {
            if (s.Inside(x, y)) s.Write(x, y, v);
        };
        for (int x = c.Left; x < c.Right; ++x) {
            put(x, r.Top);
            put(x, r.Bottom - 1);
        }
        for (int y = c.Top; y < c.Bottom; ++y) {
            put(r.Left, y);
            put(r.Right - 1, y);
        }
    }
    Changed();
}

bool TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style)
{
    Log("FloodFill", {x, y, color, style});
    Surface s(image_);
    bool filled = false;
    if (s.Valid() && s.Inside(x, y) && brush_.Style() == bsSolid) {
        auto fills = [&](int px, int py) {
            const bool same = s.ColorOf(s.Read(px, py)) == (color & 0xFFFFFF);
            return style == fsBorder ? !same : same;
        };
        if (fills(x, y)) {
            // Marks first, paints after: the brush colour may equal the
            // colour that decides the area.
            const int w = s.Width();
            std::vector<uint8_t> seen(static_cast<size_t>(w) * s.Height(), 0);
            std::vector<TPoint> todo{TPoint(x, y)};
            seen[static_cast<size_t>(y) * w + x] = 1;
            std::vector<TPoint> area;
            while (!todo.empty()) {
                const TPoint p = todo.back();
                todo.pop_back();
                area.push_back(p);
                const TPoint next[] = {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}};
                for (const TPoint& n : next) {
                    if (!s.Inside(n.x, n.y)) continue;
                    uint8_t& mark = seen[static_cast<size_t>(n.y) * w + n.x];
                    if (mark || !fills(n.x, n.y)) continue;
                    mark = 1;
                    todo.push_back(n);
                }
            }
            const uint32_t v = s.Native(brush_.Color());
            for (const TPoint& p : area) s.Write(p.x, p.y, v);
            filled = true;
        }
    }
    Changed();
    return filled;
}

namespace {

// The Qt font of a font description, made once per description: a number
// label drawn for every element of a document must not look its font up
// each time.
const QFont& CachedFont(const TFont& f)
{
    struct Entry {
        std::string Name;
        int Height;
        bool Bold, Italic;
        QFont Font;
    };
    // One list a drawing thread, kept for the program's life (never
    // destroyed, so no Qt font outlives the application's font database).
    static thread_local auto* fonts = new std::vector<Entry>();
    const std::string name = f.Name().str();
    const bool bold = f.Style().Contains(fsBold);
    const bool italic = f.Style().Contains(fsItalic);
    for (const Entry& e : *fonts)
        if (e.Height == f.Height() && e.Bold == bold && e.Italic == italic && e.Name == name) return e.Font;
    if (fonts->size() >= 64) fonts->clear();
    fonts->push_back({name, f.Height(), bold, italic, QtFont(f)});
    return fonts->back().Font;
}

// A text laid out in one font: its advance, cell height and ascent, the box
// its glyphs may ink from the text's top left (upright), and for upright
// text the glyphs themselves as a mask over that box.
struct TextShape {
    int Width = 0;
    int Height = 0;
    int Ascent = 0;
    QRect Ink;
    QImage Mask;  // Grayscale8, 0 or 255; null for turned text
};

// The glyphs of the text as a one-bit mask over the ink box, the text's top
// left at (0, 0): the same pixels wherever on a picture it is then placed.
QImage UprightMask(const QFont& font, const QString& text, const QRect& ink, int ascent)
{
    QImage mask(ink.width(), ink.height(), QImage::Format_Grayscale8);
    mask.fill(0);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255));
    p.translate(-ink.left(), -ink.top());
    p.drawText(0, ascent, text);
    return mask;
}

// The shape of a text laid out whole by Qt.
TextShape WholeShape(const QFont& font, const QString& qs, bool upright)
{
    const QFontMetrics fm(font);
    TextShape shape;
    shape.Width = fm.horizontalAdvance(qs);
    shape.Height = fm.height();
    shape.Ascent = fm.ascent();
    if (!qs.isEmpty()) {
        shape.Ink = fm.boundingRect(qs)
                        .translated(0, shape.Ascent)
                        .united(QRect(0, 0, shape.Width, shape.Height))
                        .adjusted(-2, -2, 2, 2);
        if (upright) shape.Mask = UprightMask(font, qs, shape.Ink, shape.Ascent);
    }
    return shape;
}

// Whether the mask has its pixel at (x, y) from the text's top left.
bool Inked(const TextShape& shape, int x, int y)
{
    const int mx = x - shape.Ink.left(), my = y - shape.Ink.top();
    if (mx < 0 || my < 0 || mx >= shape.Mask.width() || my >= shape.Mask.height()) return false;
    return shape.Mask.constScanLine(my)[mx] >= 128;
}

// Whether two upright shapes advance alike and ink the same pixels.
bool SameShape(const TextShape& a, const TextShape& b)
{
    if (a.Width != b.Width || a.Height != b.Height || a.Ascent != b.Ascent) return false;
    if (a.Mask.isNull() || b.Mask.isNull()) return a.Mask.isNull() == b.Mask.isNull();
    const QRect box = a.Ink.united(b.Ink);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (Inked(a, x, y) != Inked(b, x, y)) return false;
    return true;
}

// Number texts ("12", "-0.5") in one font made from the shapes of their
// characters placed side by side at whole-pixel advances, so a view of
// thousands of numbered elements does not lay out and paint each number.
// Used for a font only when its characters advance by whole pixels and a
// set of probe texts composed this way inks exactly the pixels Qt draws for
// the text laid out whole; otherwise every text of the font is laid out.
class NumberGlyphs {
public:
    static constexpr const char* Characters = "0123456789.-";

    explicit NumberGlyphs(const QFont& font)
    {
        const QFontMetricsF fmf(font);
        for (const char* c = Characters; *c; ++c) {
            const QString qc(QChar::fromLatin1(*c));
            const qreal advance = fmf.horizontalAdvance(qc);
            TextShape& g = glyphs_[static_cast<unsigned char>(*c)];
            g = WholeShape(font, qc, true);
            if (advance != static_cast<qreal>(g.Width)) return;
        }
        for (const char* probe : {"0123456789.-", "-9876543210", "10", "11", "101", "111", "1234", "2000", "4747",
                                  "99999", "-1.5", "0.001", "-77.7", "1-1", "8.8"}) {
            TextShape composed;
            const QString qs = QString::fromLatin1(probe);
            if (!Compose(probe, composed) || !SameShape(composed, WholeShape(font, qs, true))) return;
        }
        usable_ = true;
    }

    bool Usable() const { return usable_; }

    // The shape of the text from its characters' shapes; false when the
    // text holds a character other than those above.
    bool Compose(const std::string& text, TextShape& shape) const
    {
        if (text.empty()) return false;
        int x = 0;
        QRect ink;
        for (const char c : text) {
            if (!std::strchr(Characters, c) || c == '\0') return false;
            const TextShape& g = glyphs_[static_cast<unsigned char>(c)];
            ink = ink.united(g.Ink.translated(x, 0));
            x += g.Width;
        }
        const TextShape& first = glyphs_[static_cast<unsigned char>(text[0])];
        shape.Width = x;
        shape.Height = first.Height;
        shape.Ascent = first.Ascent;
        shape.Ink = ink;
        shape.Mask = QImage(ink.width(), ink.height(), QImage::Format_Grayscale8);
        shape.Mask.fill(0);
        x = 0;
        uchar* const out = shape.Mask.bits();
        const qsizetype outLine = shape.Mask.bytesPerLine();
        for (const char c : text) {
            const TextShape& g = glyphs_[static_cast<unsigned char>(c)];
            const int dx = x + g.Ink.left() - ink.left(), dy = g.Ink.top() - ink.top();
            const int gw = g.Mask.width(), gh = g.Mask.height();
            const uchar* const in = g.Mask.constBits();
            const qsizetype inLine = g.Mask.bytesPerLine();
            for (int my = 0; my < gh; ++my) {
                const uchar* from = in + my * inLine;
                uchar* to = out + (my + dy) * outLine + dx;
                for (int mx = 0; mx < gw; ++mx)
                    if (from[mx] >= 128) to[mx] = 255;
            }
            x += g.Width;
        }
        return true;
    }

private:
    std::array<TextShape, 128> glyphs_;
    bool usable_ = false;
};

// The shapes of the texts drawn lately, by font and text; emptied when it
// grows beyond a few thousand, so a view of many numbered elements
// redrawn is laid out once.
const TextShape& ShapeOf(const TFont& f, const AnsiString& text, bool upright)
{
    static thread_local auto* shapes = new std::unordered_map<std::string, TextShape>();
    static thread_local auto* numbers = new std::unordered_map<std::string, std::unique_ptr<NumberGlyphs>>();
    const bool compose = upright && composeNumbers.load(std::memory_order_relaxed);
    std::string key = f.Name().str();
    key += '\0';
    key += std::to_string(f.Height());
    key += f.Style().Contains(fsBold) ? 'b' : '-';
    key += f.Style().Contains(fsItalic) ? 'i' : '-';
    key += upright ? 'u' : 't';
    const size_t fontKey = key.size();
    key += compose ? 'c' : 'w';
    key += '\0';
    key += text.str();
    if (auto it = shapes->find(key); it != shapes->end()) return it->second;
    if (shapes->size() >= 20000) shapes->clear();
    const QFont& font = CachedFont(f);
    if (compose) {
        std::unique_ptr<NumberGlyphs>& glyphs = (*numbers)[key.substr(0, fontKey)];
        if (!glyphs) glyphs = std::make_unique<NumberGlyphs>(font);
        TextShape shape;
        if (glyphs->Usable() && glyphs->Compose(text.str(), shape))
            return shapes->emplace(std::move(key), std::move(shape)).first->second;
    }
    return shapes->emplace(std::move(key), WholeShape(font, QString::fromStdString(text.str()), upright))
        .first->second;
}

}  // namespace

// The advance is the same whether or not the glyphs' mask is kept: an
// upright font asks for the shape DrawText uses, so a text measured after it
// is drawn (TextOut) or drawn after it is measured is laid out once.
int TCanvas::TextWidth(const AnsiString& text) const { return ShapeOf(font_, text, font_.Orientation() == 0).Width; }

int TCanvas::TextHeight(const AnsiString&) const { return QFontMetrics(CachedFont(font_)).height(); }

void TCanvas::DrawText(int x, int y, const AnsiString& text, const TRect* clip)
{
    Surface s(image_);
    if (!s.Valid()) return;
    const bool upright = font_.Orientation() == 0;
    const TextShape& shape = ShapeOf(font_, text, upright);
    const int width = shape.Width, height = shape.Height, ascent = shape.Ascent;
    const double angle = font_.Orientation() / 10.0;
    TRect area = s.Bounds();
    if (clip) area = Intersect(area, *clip);

    if (brush_.Style() == bsSolid && upright) {
        // The text's background; turned text is drawn without one.
        const TRect back = Intersect(area, TRect(x, y, x + width, y + height));
        const uint32_t v = s.Native(brush_.Color());
        for (int py = back.Top; py < back.Bottom; ++py)
            for (int px = back.Left; px < back.Right; ++px) s.Write(px, py, v);
    }
    if (text.str().empty()) return;

    // The glyphs are drawn as a one-bit mask and the mask's pixels set in the
    // font colour, so text never mixes colours at its edges.
    const uint32_t v = s.Native(font_.Color());
    if (upright) {
        const QRect& ink = shape.Ink;
        const int left = x + ink.left(), top = y + ink.top();
        const TRect target = Intersect(area, TRect(left, top, left + ink.width(), top + ink.height()));
        for (int py = target.Top; py < target.Bottom; ++py) {
            const uchar* row = shape.Mask.constScanLine(py - top);
            for (int px = target.Left; px < target.Right; ++px)
                if (row[px - left] >= 128) s.Write(px, py, v);
        }
        return;
    }
    QTransform place;
    place.translate(x, y);
    place.rotate(-angle);
    const QRect mapped = place.mapRect(shape.Ink);
    const TRect target = Intersect(area, TRect(mapped.left(), mapped.top(), mapped.right() + 1, mapped.bottom() + 1));
    if (IsEmpty(target)) return;
    QImage mask(target.Width(), target.Height(), QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(CachedFont(font_));
        p.setPen(QColor(255, 255, 255));
        p.translate(-target.Left, -target.Top);
        p.setTransform(place, true);
        p.drawText(0, ascent, QString::fromStdString(text.str()));
    }
    for (int my = 0; my < mask.height(); ++my) {
        const uchar* row = mask.constScanLine(my);
        for (int mx = 0; mx < mask.width(); ++mx)
            if (row[mx] >= 128) s.Write(target.Left + mx, target.Top + my, v);
    }
}

void TCanvas::TextOut(int x, int y, const AnsiString& text)
{
    Log("TextOut", {x, y}, text);
    DrawText(x, y, text, nullptr);
    penPos_ = TPoint(x + TextWidth(text), y);
    Changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, const AnsiString& text)
{
    Log("TextRect", {r.Left, r.Top, r.Right, r.Bottom, x, y}, text);
    Surface s(image_);
    if (s.Valid() && brush_.Style() == bsSolid) {
        const TRect c = Intersect(s.Bounds(), r);
        const uint32_t v = s.Native(brush_.Color());
        for (int py = c.Top; py < c.Bottom; ++py)
            for (int px = c.Left; px < c.Right; ++px) s.Write(px, py, v);
    }
    DrawText(x, y, text, &r);
    Changed();
}

TColor TCanvas::Pixels(int x, int y) const
{
    Surface s(image_);
    if (!s.Valid() || !s.Inside(x, y)) return -1;
    return s.ColorOf(s.Read(x, y));
}

void TCanvas::SetPixels(int x, int y, TColor color)
{
    Log("Pixels", {x, y, color});
    Surface s(image_);
    if (s.Valid() && s.Inside(x, y)) s.Write(x, y, s.Native(color));
    Changed();
}

void TCanvas::Blit(const TRect& dest, const QImage& source, const TRect& sourceRect)
{
    Surface s(image_);
    if (!s.Valid() || source.isNull() || IsEmpty(dest) || IsEmpty(sourceRect)) return;
    // Drawing a picture onto itself reads from a copy.
    QImage copy;
    const QImage* src = &source;
    if (&source == image_) {
        copy = source.copy();
        src = &copy;
    }
    const QImage rgb = src->convertToFormat(QImage::Format_RGB32);
    const TRect c = Intersect(s.Bounds(), dest);
    if (IsEmpty(c)) return;
    const long long dw = dest.Width(), dh = dest.Height(), sw = sourceRect.Width(), sh = sourceRect.Height();
    // The source column of every destination column, -1 outside the source.
    std::vector<int> columns(static_cast<size_t>(c.Width()));
    for (int x = c.Left; x < c.Right; ++x) {
        const long long sx = sourceRect.Left + (x - dest.Left) * sw / dw;
        columns[static_cast<size_t>(x - c.Left)] = sx < 0 || sx >= rgb.width() ? -1 : static_cast<int>(sx);
    }
    const bool unscaled = dw == sw;
    for (int y = c.Top; y < c.Bottom; ++y) {
        const long long sy = sourceRect.Top + (y - dest.Top) * sh / dh;
        if (sy < 0 || sy >= rgb.height()) continue;
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(static_cast<int>(sy)));
        if (s.Rgb32()) {
            // The colour itself, on an opaque pixel: row by row.
            QRgb* out = reinterpret_cast<QRgb*>(s.RowOut(y));
            if (unscaled) {
                // Unscaled, the columns that lie on the source run side by side.
                int x = c.Left;
                while (x < c.Right && columns[static_cast<size_t>(x - c.Left)] < 0) ++x;
                int end = x;
                while (end < c.Right && columns[static_cast<size_t>(end - c.Left)] >= 0) ++end;
                if (end > x) {
                    const QRgb* in = row + columns[static_cast<size_t>(x - c.Left)];
                    for (int i = 0; i < end - x; ++i) out[x + i] = in[i] | 0xFF000000u;
                }
                continue;
            }
            for (int x = c.Left; x < c.Right; ++x) {
                const int sx = columns[static_cast<size_t>(x - c.Left)];
                if (sx >= 0) out[x] = row[sx] | 0xFF000000u;
            }
            continue;
        }
        for (int x = c.Left; x < c.Right; ++x) {
            const int sx = columns[static_cast<size_t>(x - c.Left)];
            if (sx < 0) continue;
            const QRgb p = row[sx];
            s.Write(x, y, s.TrueColour() ? p & 0xFFFFFF : s.Native(RGB(qRed(p), qGreen(p), qBlue(p))));
        }
    }
}

void TCanvas::Draw(int x, int y, const TGraphic* graphic)
{
    Log("Draw", {x, y});
    if (graphic && !graphic->Empty()) graphic->Draw(this, TRect(x, y, x + graphic->Width(), y + graphic->Height()));
    Changed();
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic* graphic)
{
    Log("StretchDraw", {rect.Left, rect.Top, rect.Right, rect.Bottom});
    if (graphic && !graphic->Empty()) graphic->Draw(this, rect);
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source)
{
    Log("CopyRect", {dest.Left, dest.Top, dest.Right, dest.Bottom, source.Left, source.Top, source.Right, source.Bottom});
    if (canvas && canvas->image_) Blit(dest, *canvas->image_, source);
    Changed();
}

// ---------------------------------------------------------------- TBitmap

namespace {

QImage::Format QtFormat(TPixelFormat f)
{
    switch (f) {
    case pf1bit: return QImage::Format_Mono;
    case pf8bit: return QImage::Format_Indexed8;
    case pf24bit: return QImage::Format_BGR888;
    case pfDevice:
    case pf32bit: return QImage::Format_RGB32;
    }
    return QImage::Format_RGB32;
}

}  // namespace

TBitmap::TBitmap() : image_(std::make_unique<QImage>()), canvas_(std::make_unique<TCanvas>(image_.get()))
{
    canvas_->OnChange = [this] { Changed(); };
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return image_->width(); }

int TBitmap::Height() const { return image_->height(); }

void TBitmap::SetSize(int w, int h)
{
    w = std::max(0, w);
    h = std::max(0, h);
    if (w == Width() && h == Height()) return;
    QImage next;
    if (w > 0 && h > 0) {
        next = QImage(w, h, QtFormat(format_));
        if (next.isNull()) throw EInvalidGraphic("Out of memory for a bitmap of that size");
        if (format_ == pf8bit || format_ == pf1bit) {
            QList<QRgb> table = image_->colorTable();
            if (table.isEmpty()) {
                // A new palettised bitmap starts with a grey scale.
                const int n = format_ == pf8bit ? 256 : 2;
                for (int i = 0; i < n; ++i) table.push_back(qRgb(i * 255 / (n - 1), i * 255 / (n - 1), i * 255 / (n - 1)));
            }
            next.setColorTable(table);
        }
        Surface s(&next);
        const uint32_t white = s.Native(clWhite);
        for (int y = 0; y < h; ++y) s.FillSpan(y, 0, w, white);
        // The old pixels keep their place; the bytes are copied row by row.
        const int rows = std::min(h, Height());
        const int cols = std::min(w, Width());
        if (rows > 0 && cols > 0) {
            Surface old(image_.get());
            const int depth = next.depth();
            if (s.Rgb32() && old.Rgb32()) {
                for (int y = 0; y < rows; ++y) {
                    const QRgb* in = reinterpret_cast<const QRgb*>(old.RowIn(y));
                    QRgb* out = reinterpret_cast<QRgb*>(s.RowOut(y));
                    for (int x = 0; x < cols; ++x) out[x] = in[x] | 0xFF000000u;
                }
            } else if (depth >= 8 && image_->format() == next.format()) {
                const size_t bytes = static_cast<size_t>(cols) * static_cast<size_t>(depth / 8);
                for (int y = 0; y < rows; ++y) std::memcpy(s.RowOut(y), old.RowIn(y), bytes);
            } else {
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < cols; ++x) s.Write(x, y, old.Read(x, y));
            }
        }
    }
    *image_ = std::move(next);
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    if (format == format_) return;
    format_ = format;
    if (!image_->isNull()) {
        const QImage::Format q = QtFormat(format);
        if (image_->format() != q) *image_ = image_->convertToFormat(q, Qt::ThresholdDither | Qt::AvoidDither);
    }
    Changed();
}

uint8_t* TBitmap::ScanLine(int row)
{
    if (row < 0 || row >= Height()) throw EInvalidGraphicOperation("Scan line index out of range");
    return image_->scanLine(row);
}

std::vector<TColor> TBitmap::Palette() const
{
    std::vector<TColor> out;
    for (QRgb c : image_->colorTable()) out.push_back(RGB(qRed(c), qGreen(c), qBlue(c)));
    return out;
}

void TBitmap::SetPalette(const std::vector<TColor>& colors)
{
    if (format_ != pf8bit && format_ != pf1bit) return;
    QList<QRgb> table;
    const size_t n = std::min(colors.size(), static_cast<size_t>(format_ == pf8bit ? 256 : 2));
    for (size_t i = 0; i < n; ++i) table.push_back(qRgb(GetRValue(colors[i]), GetGValue(colors[i]), GetBValue(colors[i])));
    image_->setColorTable(table);
    Changed();
}

void TBitmap::SetImage(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_Mono: format_ = pf1bit; *image_ = image; break;
    case QImage::Format_Indexed8: format_ = pf8bit; *image_ = image; break;
    case QImage::Format_BGR888: format_ = pf24bit; *image_ = image; break;
    case QImage::Format_RGB32: *image_ = image; if (format_ != pf32bit) format_ = pfDevice; break;
    default:
        format_ = pf32bit;
        *image_ = image.convertToFormat(QImage::Format_RGB32);
        break;
    }
    Changed();
}

void TBitmap::Assign(const TGraphic* source)
{
    if (source == this) return;
    if (!source) {
        *image_ = QImage();
        format_ = pfDevice;
        Changed();
        return;
    }
    if (const auto* b = dynamic_cast<const TBitmap*>(source)) {
        *image_ = b->image_->copy();
        format_ = b->format_;
        Changed();
        return;
    }
    source->AssignTo(this);
}

void TBitmap::Draw(TCanvas* canvas, const TRect& rect) const
{
    canvas->Blit(rect, *image_, TRect(0, 0, Width(), Height()));
}

void TBitmap::LoadFromFile(const AnsiString& fileName)
{
    std::string file;
    FileReadError why = FileReadError::None;
    if (!ReadFileBytes(fileName, file, &why, kMaxPictureFileBytes)) {
        const AnsiString reason(FileReadErrorText(why, kMaxPictureFileBytes));
        if (why == FileReadError::TooLarge) throw EInvalidGraphic("Cannot load " + fileName + ": " + reason);
        throw EFOpenError("Cannot open file \"" + fileName + "\": " + reason);
    }
    BmpImage bmp;
    std::string error;
    if (!DecodeBmp(reinterpret_cast<const uint8_t*>(file.data()), file.size(), bmp, &error))
        throw EInvalidGraphic("Cannot load " + fileName + ": " + error);
    std::string().swap(file);
    QImage img;
    if (bmp.BitCount == 8) {
        img = QImage(bmp.Width, bmp.Height, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (const BmpColor& c : bmp.Palette) table.push_back(qRgb(c.Red, c.Green, c.Blue));
        while (table.size() < 256) table.push_back(qRgb(0, 0, 0));
        img.setColorTable(table);
    } else if (bmp.BitCount == 24) {
        img = QImage(bmp.Width, bmp.Height, QImage::Format_BGR888);
    } else {
        img = QImage(bmp.Width, bmp.Height, QImage::Format_RGB32);
    }
    if (img.isNull()) throw EInvalidGraphic("Cannot load " + fileName + ": out of memory");
    const size_t bytes = std::min(static_cast<size_t>(img.bytesPerLine()), bmp.RowBytes());
    for (int y = 0; y < bmp.Height; ++y) {
        std::memcpy(img.scanLine(y), bmp.Row(y), bytes);
        if (bmp.BitCount == 32) {
            QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < bmp.Width; ++x) row[x] |= 0xFF000000u;
        }
    }
    *image_ = std::move(img);
    format_ = bmp.BitCount == 8 ? pf8bit : bmp.BitCount == 24 ? pf24bit : pf32bit;
    Changed();
}

void TBitmap::SaveToFile(const AnsiString& fileName)
{
    if (image_->isNull()) throw EInvalidGraphic("Cannot save an empty bitmap to " + fileName);
    BmpImage bmp;
    const int w = Width(), h = Height();
    const bool palettised = format_ == pf8bit || format_ == pf1bit;
    const int bits = palettised ? 8 : format_ == pf32bit ? 32 : 24;
    bmp.Allocate(w, h, bits);
    if (palettised) {
        for (QRgb c : image_->colorTable())
            bmp.Palette.push_back(BmpColor{static_cast<uint8_t>(qBlue(c)), static_cast<uint8_t>(qGreen(c)),
                                           static_cast<uint8_t>(qRed(c)), 0});
        Surface s(image_.get());
        for (int y = 0; y < h; ++y) {
            uint8_t* row = bmp.Row(y);
            for (int x = 0; x < w; ++x) row[x] = static_cast<uint8_t>(s.Read(x, y));
        }
    } else {
        const QImage img = image_->convertToFormat(bits == 32 ? QImage::Format_RGB32 : QImage::Format_BGR888);
        const size_t bytes = static_cast<size_t>(w) * (bits / 8);
        for (int y = 0; y < h; ++y) std::memcpy(bmp.Row(y), img.constScanLine(y), bytes);
        if (bits == 32)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) bmp.Row(y)[4 * x + 3] = 0;
    }
    const std::vector<uint8_t> bytes = EncodeBmp(bmp);
    if (bytes.empty()) throw EInvalidGraphic("Cannot save " + fileName + " as a bitmap file");
    if (!WriteFileAtomically(fileName, std::string(bytes.begin(), bytes.end())))
        throw EFCreateError("Cannot create file \"" + fileName + "\"");
}

// ---------------------------------------------------------------- TPicture

namespace {

enum class FileKind { Bmp, Jpeg, Other };

FileKind KindOf(const AnsiString& fileName)
{
    const AnsiString ext = ExtractFileExt(fileName).LowerCase();
    if (ext == ".bmp") return FileKind::Bmp;
    if (ext == ".jpg" || ext == ".jpeg") return FileKind::Jpeg;
    return FileKind::Other;
}

}  // namespace

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

void TPicture::Take(std::unique_ptr<TGraphic> graphic)
{
    graphic_ = std::move(graphic);
    bitmap_ = dynamic_cast<TBitmap*>(graphic_.get());
    if (graphic_)
        graphic_->OnChange = [this] {
            if (OnChange) OnChange();
        };
    if (OnChange) OnChange();
}

void TPicture::SetGraphic(const TGraphic* graphic)
{
    if (graphic == graphic_.get()) return;
    if (!graphic) {
        Take(nullptr);
        return;
    }
    std::unique_ptr<TGraphic> copy;
    if (dynamic_cast<const TJPEGImage*>(graphic)) copy = std::make_unique<TJPEGImage>();
    else copy = std::make_unique<TBitmap>();
    copy->Assign(graphic);
    Take(std::move(copy));
}

TBitmap* TPicture::Bitmap()
{
    if (bitmap_) return bitmap_;
    Take(std::make_unique<TBitmap>());
    return bitmap_;
}

void TPicture::Assign(const TPicture* other)
{
    if (other == this) return;
    SetGraphic(other ? other->Graphic() : nullptr);
}

void TPicture::LoadFromFile(const AnsiString& fileName)
{
    std::unique_ptr<TGraphic> g;
    switch (KindOf(fileName)) {
    case FileKind::Bmp: g = std::make_unique<TBitmap>(); break;
    case FileKind::Jpeg: g = std::make_unique<TJPEGImage>(); break;
    case FileKind::Other: throw EInvalidGraphic("Unknown picture file extension: " + fileName);
    }
    g->LoadFromFile(fileName);
    Take(std::move(g));
}

void TPicture::SaveToFile(const AnsiString& fileName)
{
    if (!graphic_ || graphic_->Empty()) throw EInvalidGraphic("Cannot save an empty picture to " + fileName);
    const FileKind kind = KindOf(fileName);
    const bool isJpeg = dynamic_cast<TJPEGImage*>(graphic_.get()) != nullptr;
    if (kind == FileKind::Jpeg && !isJpeg) {
        TJPEGImage jpeg;
        jpeg.Assign(graphic_.get());
        jpeg.SaveToFile(fileName);
    } else if (kind == FileKind::Bmp && isJpeg) {
        TBitmap bitmap;
        bitmap.Assign(graphic_.get());
        bitmap.SaveToFile(fileName);
    } else {
        graphic_->SaveToFile(fileName);
    }
}

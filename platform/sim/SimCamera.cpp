#include "platform/sim/SimCamera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "platform/sim/SimMachine.h"
#include "platform/sim/SimTestPart.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// Reflectance of each material, red, green, blue, in SimMaterial order.
constexpr std::array<std::array<double, 3>, 4> MaterialColours{{
    {0.05, 0.06, 0.08},  // Glass
    {0.78, 0.72, 0.58},  // Plate
    {0.88, 0.88, 0.88},  // Ceramic
    {0.08, 0.08, 0.09},  // Ink
}};
constexpr int MaterialCount = static_cast<int>(MaterialColours.size());
constexpr int GlassMaterial = static_cast<int>(SimMaterial::Glass);

// Full light on a white surface gives this many times full scale.
constexpr double Exposure = 1.25;

// The scene index: a grid of cells over the plate. Each cell knows the
// material that covers it wholly from below and the few features whose edges
// pass through it, so a pixel looks at those alone.
constexpr double CellSize = 0.25;
// More than half a pixel's footprint at the largest pixel, so a cell called
// whole really is whole for every pixel in it.
constexpr double CellMargin = 0.02;

struct Primitive {
    SimShape Shape;
    int Material;
    double Cx, Cy;          // centre, or first end of a slot
    double Cos, Sin;        // of the turn
    double Hx, Hy;          // half sizes (rectangle), semi-axes (ellipse)
    double Radius;          // corner, circle or slot radius
    double Dx, Dy, Length2;  // slot: second end minus first, its squared length
    double Inner;           // gear: root radius
    double Pitch;           // gear: the angle from one tooth to the next
    double CosH, SinH;      // gear: of half a tooth's angle
};

struct SceneIndex {
    double X0 = 0.0, Y0 = 0.0;
    int Nx = 0, Ny = 0;
    std::vector<Primitive> Primitives;
    std::vector<uint8_t> Base;       // material per cell
    std::vector<uint32_t> Start;     // per cell, into Edges; one more at the end
    std::vector<uint16_t> Edges;     // primitive indices, in drawing order
};

Primitive MakePrimitive(const SimFeature& f)
{
    Primitive p{};
    p.Shape = f.Shape;
    p.Material = static_cast<int>(f.Material);
    p.Cx = f.X;
    p.Cy = f.Y;
    const double a = f.AngleDeg * Pi / 180.0;
    p.Cos = std::cos(a);
    p.Sin = std::sin(a);
    p.Radius = f.Radius;
    switch (f.Shape) {
    case SimShape::Rectangle:
        p.Hx = f.Width / 2.0;
        p.Hy = f.Height / 2.0;
        break;
    case SimShape::Ellipse:
        p.Hx = f.Width;
        p.Hy = f.Height;
        break;
    case SimShape::Slot:
        p.Dx = f.X2 - f.X;
        p.Dy = f.Y2 - f.Y;
        p.Length2 = p.Dx * p.Dx + p.Dy * p.Dy;
        break;
    case SimShape::Circle:
        break;
    case SimShape::Gear: {
        p.Inner = f.Width;
        p.Pitch = 2.0 * Pi / (f.Teeth > 0 ? f.Teeth : 1);
        p.CosH = std::cos(p.Pitch / 4.0);
        p.SinH = std::sin(p.Pitch / 4.0);
        break;
    }
    }
    return p;
}

// Bisection for the closest point of an ellipse (D. Eberly, "Distance from a
// point to an ellipse"): point (y0, y1) in the first quadrant, e0 >= e1.
double EllipseRoot(double r0, double z0, double z1, double g)
{
    const double n0 = r0 * z0;
    double s0 = z1 - 1.0;
    double s1 = g < 0.0 ? 0.0 : std::hypot(n0, z1) - 1.0;
    double s = 0.0;
    for (int i = 0; i < 160; ++i) {
        s = 0.5 * (s0 + s1);
        if (s == s0 || s == s1)
            break;
        const double ratio0 = n0 / (s + r0);
        const double ratio1 = z1 / (s + 1.0);
        g = ratio0 * ratio0 + ratio1 * ratio1 - 1.0;
        if (g > 0.0)
            s0 = s;
        else if (g < 0.0)
            s1 = s;
        else
            break;
    }
    return s;
}

double EllipseDistance(double e0, double e1, double y0, double y1)
{
    if (y1 > 0.0) {
        if (y0 > 0.0) {
            const double z0 = y0 / e0;
            const double z1 = y1 / e1;
            const double g = z0 * z0 + z1 * z1 - 1.0;
            if (g == 0.0)
                return 0.0;
            const double r0 = (e0 / e1) * (e0 / e1);
            const double s = EllipseRoot(r0, z0, z1, g);
            return std::hypot(r0 * y0 / (s + r0) - y0, y1 / (s + 1.0) - y1);
        }
        return std::fabs(y1 - e1);
    }
    const double numer0 = e0 * y0;
    const double denom0 = e0 * e0 - e1 * e1;
    if (numer0 < denom0) {
        const double xde0 = numer0 / denom0;
        return std::hypot(e0 * xde0 - y0, e1 * std::sqrt(1.0 - xde0 * xde0));
    }
    return std::fabs(y0 - e0);
}

// Into the primitive's own axes.
inline void ToLocal(const Primitive& p, double x, double y, double& lx, double& ly)
{
    const double dx = x - p.Cx;
    const double dy = y - p.Cy;
    lx = dx * p.Cos + dy * p.Sin;
    ly = -dx * p.Sin + dy * p.Cos;
}

// A gear: the union of the root disc and the nearest tooth, a sector of the
// tip radius. The point is taken into that tooth's axes (u along its middle,
// v across it, folded onto the upper half), where the sector's distance is
// that of its arc or of its flank, whichever lies farther out. The union's
// distance is exact outside and never deeper than the true one inside.
inline double GearDistance(const Primitive& p, double x, double y, double& nx, double& ny)
{
    double lx, ly;
    ToLocal(p, x, y, lx, ly);
    const double r = std::sqrt(lx * lx + ly * ly);
    const double k = std::round(std::atan2(ly, lx) / p.Pitch);
    const double phi = std::atan2(ly, lx) - k * p.Pitch;
    const double u = r * std::cos(phi);
    const double vs = r * std::sin(phi);
    const double v = std::fabs(vs);
    double ru = 1.0, rv = 0.0;  // radial direction
    if (r > 1e-12) {
        ru = u / r;
        rv = v / r;
    }
    double d = r - p.Inner;
    double nu = ru, nv = rv;
    const double arc = r - p.Radius;
    const double t = std::clamp(u * p.CosH + v * p.SinH, 0.0, p.Radius);
    const double mx = u - t * p.CosH;
    const double my = v - t * p.SinH;
    const double m = std::sqrt(mx * mx + my * my);
    const bool besideFlank = v * p.CosH - u * p.SinH > 0.0;
    const double flank = besideFlank ? m : -m;
    const double tooth = std::max(arc, flank);
    if (tooth < d) {
        d = tooth;
        if (arc >= flank) {
            nu = ru;
            nv = rv;
        } else if (besideFlank && m > 1e-12) {
            nu = mx / m;
            nv = my / m;
        } else {
            nu = -p.SinH;
            nv = p.CosH;
        }
    }
    if (vs < 0.0)
        nv = -nv;
    const double c = std::cos(k * p.Pitch), s = std::sin(k * p.Pitch);
    const double lnx = nu * c - nv * s;
    const double lny = nu * s + nv * c;
    nx = lnx * p.Cos - lny * p.Sin;
    ny = lnx * p.Sin + lny * p.Cos;
    return d;
}

// Signed distance (negative inside) and the outward normal at (x, y). Exact
// for every shape but the ellipse, which takes its first-order estimate:
// good to a small fraction of a pixel near the edge, and of the right sign
// everywhere, which is all the coverage needs.
inline double SignedDistance(const Primitive& p, double x, double y, double& nx, double& ny)
{
    switch (p.Shape) {
    case SimShape::Circle: {
        const double dx = x - p.Cx;
        const double dy = y - p.Cy;
        const double r = std::sqrt(dx * dx + dy * dy);
        if (r < 1e-12) {
            nx = 1.0;
            ny = 0.0;
        } else {
            nx = dx / r;
            ny = dy / r;
        }
        return r - p.Radius;
    }
    case SimShape::Slot: {
        const double ex = x - p.Cx;
        const double ey = y - p.Cy;
        const double t = std::clamp((ex * p.Dx + ey * p.Dy) / p.Length2, 0.0, 1.0);
        const double dx = ex - t * p.Dx;
        const double dy = ey - t * p.Dy;
        const double r = std::sqrt(dx * dx + dy * dy);
        if (r < 1e-12) {
            nx = -p.Dy / std::sqrt(p.Length2);
            ny = p.Dx / std::sqrt(p.Length2);
        } else {
            nx = dx / r;
            ny = dy / r;
        }
        return r - p.Radius;
    }
    case SimShape::Rectangle: {
        double lx, ly;
        ToLocal(p, x, y, lx, ly);
        const double kx = std::fabs(lx) - (p.Hx - p.Radius);
        const double ky = std::fabs(ly) - (p.Hy - p.Radius);
        double mx, my, d;
        if (kx > 0.0 && ky > 0.0) {
            const double len = std::sqrt(kx * kx + ky * ky);
            mx = std::copysign(kx / len, lx);
            my = std::copysign(ky / len, ly);
            d = len - p.Radius;
        } else if (kx > ky) {
            mx = std::copysign(1.0, lx);
            my = 0.0;
            d = kx - p.Radius;
        } else {
            mx = 0.0;
            my = std::copysign(1.0, ly);
            d = ky - p.Radius;
        }
        nx = mx * p.Cos - my * p.Sin;
        ny = mx * p.Sin + my * p.Cos;
        return d;
    }
    case SimShape::Ellipse: {
        double lx, ly;
        ToLocal(p, x, y, lx, ly);
        const double qx = lx / p.Hx;
        const double qy = ly / p.Hy;
        const double k = std::sqrt(qx * qx + qy * qy);
        if (k < 0.25) {
            nx = 1.0;
            ny = 0.0;
            return -p.Hy;  // well inside
        }
        const double gx = qx / (p.Hx * k);
        const double gy = qy / (p.Hy * k);
        const double g = std::sqrt(gx * gx + gy * gy);
        const double mx = gx / g;
        const double my = gy / g;
        nx = mx * p.Cos - my * p.Sin;
        ny = mx * p.Sin + my * p.Cos;
        return (k - 1.0) / g;
    }
    case SimShape::Gear:
        return GearDistance(p, x, y, nx, ny);
    }
    return 1e9;
}

// True signed distance, for sorting cells into whole, edge and empty.
double ExactSignedDistance(const Primitive& p, double x, double y)
{
    if (p.Shape != SimShape::Ellipse) {
        double nx, ny;
        return SignedDistance(p, x, y, nx, ny);
    }
    double lx, ly;
    ToLocal(p, x, y, lx, ly);
    const bool inside = (lx / p.Hx) * (lx / p.Hx) + (ly / p.Hy) * (ly / p.Hy) < 1.0;
    const double d = EllipseDistance(p.Hx, p.Hy, std::fabs(lx), std::fabs(ly));
    return inside ? -d : d;
}

SceneIndex BuildScene()
{
    SceneIndex s;
    for (const SimFeature& f : SimTestPartFeatures)
        s.Primitives.push_back(MakePrimitive(f));
    using namespace SimTestPartLayout;
    s.X0 = PlateLeft - 1.0;
    s.Y0 = PlateBottom - 1.0;
    s.Nx = static_cast<int>(std::ceil((PlateWidth + 2.0) / CellSize));
    s.Ny = static_cast<int>(std::ceil((PlateHeight + 2.0) / CellSize));
    const double reach = CellSize * std::sqrt(0.5) + CellMargin;
    const size_t cells = static_cast<size_t>(s.Nx) * static_cast<size_t>(s.Ny);
    s.Base.assign(cells, GlassMaterial);
    s.Start.assign(cells + 1, 0);
    std::vector<uint16_t> edges;
    for (int cy = 0; cy < s.Ny; ++cy)
        for (int cx = 0; cx < s.Nx; ++cx) {
            const size_t cell = static_cast<size_t>(cy) * static_cast<size_t>(s.Nx) + static_cast<size_t>(cx);
            const double x = s.X0 + (cx + 0.5) * CellSize;
            const double y = s.Y0 + (cy + 0.5) * CellSize;
            s.Start[cell] = static_cast<uint32_t>(s.Edges.size());
            edges.clear();
            for (size_t k = 0; k < s.Primitives.size(); ++k) {
                const double d = ExactSignedDistance(s.Primitives[k], x, y);
                if (d < -reach) {
                    s.Base[cell] = static_cast<uint8_t>(s.Primitives[k].Material);
                    edges.clear();  // covered: what lies below no longer shows
                } else if (d <= reach) {
                    edges.push_back(static_cast<uint16_t>(k));
                }
            }
            s.Edges.insert(s.Edges.end(), edges.begin(), edges.end());
        }
    s.Start[cells] = static_cast<uint32_t>(s.Edges.size());
    return s;
}

const SceneIndex& Scene()
{
    static const SceneIndex scene = BuildScene();
    return scene;
}

// The share of a pixel's footprint (a square of side p, sides along the
// axes) that lies inside an edge at signed distance d from its centre with
// normal (nx, ny): the footprint seen along the normal spreads as a
// trapezoid of width (|nx| + |ny|) p, and the share is its integral up to
// the edge.
inline double Coverage(double d, double nx, double ny, double p)
{
    double a = std::fabs(nx) * p;
    double b = std::fabs(ny) * p;
    if (a < b)
        std::swap(a, b);
    const double w = a + b;
    const double t = w / 2.0 - d;
    if (t <= 0.0)
        return 0.0;
    if (t >= w)
        return 1.0;
    if (b < 1e-9 * p)
        return t / a;
    if (t < b)
        return t * t / (2.0 * a * b);
    if (t <= a)
        return (t - b / 2.0) / a;
    const double u = w - t;
    return 1.0 - u * u / (2.0 * a * b);
}

// Colours turned about the grey axis by the hue and drawn toward grey by the
// saturation; the grey of every colour stays.
struct ColourMix {
    double Cos = 1.0, Sin = 0.0, Saturation = 1.0;

    explicit ColourMix(const SimPictureLevels& levels)
        : Cos(std::cos(levels.HueDeg * Pi / 180.0)), Sin(std::sin(levels.HueDeg * Pi / 180.0)),
          Saturation(levels.Saturation)
    {
    }
    std::array<double, 3> operator()(const std::array<double, 3>& rgb) const
    {
        const double grey = (rgb[0] + rgb[1] + rgb[2]) / 3.0;
        const double vr = rgb[0] - grey, vg = rgb[1] - grey, vb = rgb[2] - grey;
        const double s3 = 1.0 / std::sqrt(3.0);
        const double cr = (vb - vg) * s3, cg = (vr - vb) * s3, cb = (vg - vr) * s3;
        return {grey + Saturation * (Cos * vr + Sin * cr), grey + Saturation * (Cos * vg + Sin * cg),
                grey + Saturation * (Cos * vb + Sin * cb)};
    }
};

// A fast reproducible generator; each call gives two samples of roughly
// normal noise (sums of four uniform bytes).
struct NoiseSource {
    uint64_t State;

    explicit NoiseSource(uint64_t seed) : State(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t Next()
    {
        State ^= State >> 12;
        State ^= State << 25;
        State ^= State >> 27;
        return State * 0x2545F4914F6CDD1Dull;
    }
    static double Sum(uint32_t bits)
    {
        const int s = static_cast<int>(bits & 0xFF) + static_cast<int>((bits >> 8) & 0xFF) +
                      static_cast<int>((bits >> 16) & 0xFF) + static_cast<int>(bits >> 24);
        return (s - 510) / 147.8;
    }
};

uint64_t SplitMix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

bool UsableLayout(const SimFrameLayout& layout)
{
    return layout.Width > 0 && layout.Height > 0 && (layout.Channels == 1 || layout.Channels == 3) &&
           layout.RowBytes >= layout.Width * layout.Channels;
}

inline uint8_t* RowOf(const SimFrameLayout& layout, uint8_t* pixels, int y)
{
    const int row = layout.BottomUp ? layout.Height - 1 - y : y;
    return pixels + static_cast<size_t>(row) * static_cast<size_t>(layout.RowBytes);
}

inline uint8_t Quantise(double v)
{
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

inline uint8_t QuantiseFast(float v)
{
    return v <= 0.0f ? 0 : v >= 254.5f ? 255 : static_cast<uint8_t>(v + 0.5f);
}

// Separable Gaussian blur of a frame of floats, channels interleaved; the
// frame's edge pixels stand in for what lies beyond it.
void Blur(std::vector<float>& frame, std::vector<float>& scratch, int width, int height, int channels)
{
    constexpr int R = 2;
    std::array<float, 2 * R + 1> w{};
    double sum = 0.0;
    for (int k = -R; k <= R; ++k)
        sum += std::exp(-(k * k) / (2.0 * SimCamera::BlurSigma * SimCamera::BlurSigma));
    for (int k = -R; k <= R; ++k)
        w[k + R] = static_cast<float>(std::exp(-(k * k) / (2.0 * SimCamera::BlurSigma * SimCamera::BlurSigma)) / sum);
    scratch.resize(frame.size());
    const int stride = width * channels;
    const int C = channels;
    for (int y = 0; y < height; ++y) {
        const float* in = frame.data() + static_cast<size_t>(y) * stride;
        float* out = scratch.data() + static_cast<size_t>(y) * stride;
        auto edgePixel = [&](int x) {
            for (int c = 0; c < C; ++c) {
                float v = 0.0f;
                for (int k = -R; k <= R; ++k)
                    v += w[k + R] * in[std::clamp(x + k, 0, width - 1) * C + c];
                out[x * C + c] = v;
            }
        };
        for (int x = 0; x < std::min(R, width); ++x)
            edgePixel(x);
        for (int i = R * C; i < (width - R) * C; ++i)
            out[i] = w[0] * in[i - 2 * C] + w[1] * in[i - C] + w[2] * in[i] + w[3] * in[i + C] + w[4] * in[i + 2 * C];
        for (int x = std::max(R, width - R); x < width; ++x)
            edgePixel(x);
    }
    for (int y = 0; y < height; ++y) {
        const float* rows[2 * R + 1];
        for (int k = -R; k <= R; ++k)
            rows[k + R] = scratch.data() + static_cast<size_t>(std::clamp(y + k, 0, height - 1)) * stride;
        float* out = frame.data() + static_cast<size_t>(y) * stride;
        for (int i = 0; i < stride; ++i)
            out[i] = w[0] * rows[0][i] + w[1] * rows[1][i] + w[2] * rows[2][i] + w[3] * rows[3][i] + w[4] * rows[4][i];
    }
}

// The materials as the device delivers them, grey levels before offset and
// noise: grey (one value) or red, green, blue.
std::array<std::array<float, 3>, MaterialCount> DeviceColours(const SimCameraView& view,
                                                             const SimPictureLevels& levels, int channels)
{
    const ColourMix mix(levels);
    const double scale = 255.0 * Exposure * std::clamp(view.Light, 0.0, 1.0) * levels.Gain;
    std::array<std::array<float, 3>, MaterialCount> colours{};
    for (int m = 0; m < MaterialCount; ++m) {
        const auto& rgb = MaterialColours[static_cast<size_t>(m)];
        if (channels == 1) {
            colours[m][0] = static_cast<float>(scale * (rgb[0] + rgb[1] + rgb[2]) / 3.0);
        } else {
            const auto mixed = mix(rgb);
            for (int c = 0; c < 3; ++c)
                colours[m][c] = static_cast<float>(scale * mixed[c]);
        }
    }
    return colours;
}

// The part under the camera, into a frame of floats (grey, or red, green,
// blue interleaved).
template <int C>
void RenderPart(const SimCameraView& view, const std::array<std::array<float, 3>, MaterialCount>& colours,
                int width, int height, std::vector<float>& frame)
{
    const SceneIndex& scene = Scene();
    const double p = SimCamera::PixelSize(view.Zoom);
    const SimImagePoint centre = SimCamera::LensCentre(width, height);
    frame.resize(static_cast<size_t>(width) * height * C);
    std::vector<double> xs(static_cast<size_t>(width));
    std::vector<int> cellXs(static_cast<size_t>(width));
    for (int i = 0; i < width; ++i) {
        xs[i] = view.Stage.X + (i - centre.U) * p;
        cellXs[i] = static_cast<int>(std::floor((xs[i] - scene.X0) / CellSize));
    }
    // A part laid down elsewhere: each pixel's machine point taken back
    // into the part's own layout (the turn undone about the pivot).
    const SimPartPlacement& part = view.Part;
    const bool placed = part.Dx != 0.0 || part.Dy != 0.0 || part.Degrees != 0.0;
    const double turn = part.Degrees * Pi / 180.0;
    const double cosT = std::cos(turn);
    const double sinT = std::sin(turn);
    const double pivotX = SimMachine::StartPosition.X;
    const double pivotY = SimMachine::StartPosition.Y;
    const auto& glass = colours[GlassMaterial];
    for (int j = 0; j < height; ++j) {
        const double rowY = view.Stage.Y - (j - centre.V) * p;
        const int rowCy = static_cast<int>(std::floor((rowY - scene.Y0) / CellSize));
        float* out = frame.data() + static_cast<size_t>(j) * width * C;
        for (int i = 0; i < width; ++i, out += C) {
            double x = xs[i];
            double y = rowY;
            int cx = cellXs[i];
            int cy = rowCy;
            if (placed) {
                const double qx = xs[i] - part.Dx - pivotX;
                const double qy = rowY - part.Dy - pivotY;
                x = pivotX + cosT * qx + sinT * qy;
                y = pivotY - sinT * qx + cosT * qy;
                cx = static_cast<int>(std::floor((x - scene.X0) / CellSize));
                cy = static_cast<int>(std::floor((y - scene.Y0) / CellSize));
            }
            if (cy < 0 || cy >= scene.Ny || cx < 0 || cx >= scene.Nx) {
                for (int c = 0; c < C; ++c)
                    out[c] = glass[c];
                continue;
            }
            const size_t cell = static_cast<size_t>(cy) * scene.Nx + static_cast<size_t>(cx);
            const auto& base = colours[scene.Base[cell]];
            float v[C];
            for (int c = 0; c < C; ++c)
                v[c] = base[c];
            for (uint32_t e = scene.Start[cell]; e < scene.Start[cell + 1]; ++e) {
                const Primitive& prim = scene.Primitives[scene.Edges[e]];
                double nx, ny;
                const double d = SignedDistance(prim, x, y, nx, ny);
                const float a = static_cast<float>(Coverage(d, nx, ny, p));
                if (a <= 0.0f)
                    continue;
                const auto& m = colours[prim.Material];
                for (int c = 0; c < C; ++c)
                    v[c] += a * (m[c] - v[c]);
            }
            for (int c = 0; c < C; ++c)
                out[c] = v[c];
        }
    }
}

// The frame of floats into the device's bytes: offset and noise added.
// Colour rows hold red, green, blue here and go out blue first.
void WriteFrame(const std::vector<float>& frame, const SimFrameLayout& layout, const SimPictureLevels& levels,
                double noise, uint64_t seed, uint8_t* pixels)
{
    const int C = layout.Channels;
    const float offset = static_cast<float>(levels.Offset * 255.0);
    const float amplitude = static_cast<float>(noise * levels.Gain);
    NoiseSource source(seed);
    const int n = layout.Width * C;
    std::vector<float> shake(static_cast<size_t>(n), 0.0f);
    for (int j = 0; j < layout.Height; ++j) {
        const float* in = frame.data() + static_cast<size_t>(j) * n;
        uint8_t* row = RowOf(layout, pixels, j);
        if (amplitude > 0.0f)
            for (int k = 0; k < n; k += 2) {
                const uint64_t bits = source.Next();
                shake[k] = amplitude * static_cast<float>(NoiseSource::Sum(static_cast<uint32_t>(bits)));
                if (k + 1 < n)
                    shake[k + 1] = amplitude * static_cast<float>(NoiseSource::Sum(static_cast<uint32_t>(bits >> 32)));
            }
        if (C == 1) {
            for (int k = 0; k < n; ++k)
                row[k] = QuantiseFast(in[k] + offset + shake[k]);
        } else {
            for (int k = 0; k < n; k += 3) {
                row[k] = QuantiseFast(in[k + 2] + offset + shake[k + 2]);
                row[k + 1] = QuantiseFast(in[k + 1] + offset + shake[k + 1]);
                row[k + 2] = QuantiseFast(in[k] + offset + shake[k]);
            }
        }
    }
}

thread_local std::vector<float> FrameBuffer;
thread_local std::vector<float> ScratchBuffer;

}  // namespace

// --- SimCamera ----------------------------------------------------------------

SimCamera::SimCamera(SimMachine& machine) : machine_(machine) {}

double SimCamera::PixelSize(double zoom)
{
    return LowestZoomPixelSize / (1.0 + std::clamp(zoom, 0.0, MaxZoom) / MaxZoom);
}

SimImagePoint SimCamera::LensCentre(int width, int height)
{
    return {width / 2.0 + 2.5, height / 2.0 - 1.5};
}

SimImagePoint SimCamera::MachineToImage(double x, double y, const SimCameraView& view, int width, int height)
{
    const double p = PixelSize(view.Zoom);
    const SimImagePoint c = LensCentre(width, height);
    return {c.U + (x - view.Stage.X) / p, c.V - (y - view.Stage.Y) / p};
}

void SimCamera::ImageToMachine(const SimImagePoint& point, const SimCameraView& view, int width, int height,
                               double& x, double& y)
{
    const double p = PixelSize(view.Zoom);
    const SimImagePoint c = LensCentre(width, height);
    x = view.Stage.X + (point.U - c.U) * p;
    y = view.Stage.Y - (point.V - c.V) * p;
}

void SimCamera::Reset()
{
    {
        std::lock_guard lock(mutex_);
        still_ = {};
        showingStill_ = false;
        stillError_.clear();
        noise_ = DefaultNoise;
        seed_ = DefaultNoiseSeed;
        frames_ = 0;
    }
    LoadSettings();
}

void SimCamera::LoadSettings()
{
    AnsiString still;
    try {
        const AnsiString file = ProgramFile("DravoSim.ini");
        if (!FileExists(file))
            return;
        TIniFile ini(file);
        still = Trim(ini.ReadString("Camera", "StillImage", ""));
    } catch (const Exception&) {
        return;
    }
    if (!still.IsEmpty())
        ShowStillImage(ProgramFile(still).str());
}

bool SimCamera::ShowStillImage(const std::string& path)
{
    StillImage image;
    try {
        // The picture loaders refuse pictures beyond the picture bound from
        // their headers; the loaded picture goes before the copy is made, so
        // at most two forms of the picture are held at once.
        TBitmap bitmap;
        {
            TPicture picture;
            picture.LoadFromFile(path);
            bitmap.Assign(picture.Graphic());
        }
        bitmap.SetPixelFormat(pf24bit);
        image.Width = bitmap.Width();
        image.Height = bitmap.Height();
        if (image.Width <= 0 || image.Height <= 0)
            throw Exception("The picture " + AnsiString(path) + " is empty");
        const size_t rowBytes = static_cast<size_t>(image.Width) * 3;
        image.Bgr.resize(rowBytes * static_cast<size_t>(image.Height));
        for (int y = 0; y < image.Height; ++y)
            std::copy_n(bitmap.ScanLine(y), rowBytes, image.Bgr.begin() + static_cast<ptrdiff_t>(y * rowBytes));
    } catch (const Exception& e) {
        std::lock_guard lock(mutex_);
        stillError_ = e.Message.str();
        return false;
    }
    std::lock_guard lock(mutex_);
    still_ = std::move(image);
    showingStill_ = true;
    stillError_.clear();
    return true;
}

void SimCamera::ShowTestPart()
{
    std::lock_guard lock(mutex_);
    still_ = {};
    showingStill_ = false;
}

bool SimCamera::ShowingStillImage() const
{
    std::lock_guard lock(mutex_);
    return showingStill_;
}

std::string SimCamera::StillImageError() const
{
    std::lock_guard lock(mutex_);
    return stillError_;
}

void SimCamera::SetNoise(double greyLevels)
{
    std::lock_guard lock(mutex_);
    noise_ = std::max(0.0, greyLevels);
}

double SimCamera::Noise() const
{
    std::lock_guard lock(mutex_);
    return noise_;
}

void SimCamera::SetNoiseSeed(uint64_t seed)
{
    std::lock_guard lock(mutex_);
    seed_ = seed;
    frames_ = 0;
}

uint64_t SimCamera::FrameCount() const
{
    std::lock_guard lock(mutex_);
    return frames_;
}

uint64_t SimCamera::NextFrameSeed()
{
    std::lock_guard lock(mutex_);
    return SplitMix(seed_ ^ SplitMix(frames_++));
}

SimCameraView SimCamera::CurrentView() const
{
    return {machine_.Position(), machine_.Zoom(), machine_.LightLevel(), machine_.PartPlacement()};
}

void SimCamera::Shoot(const SimPictureLevels& levels, const SimFrameLayout& layout, uint8_t* pixels)
{
    Render(CurrentView(), levels, layout, pixels);
}

void SimCamera::Render(const SimCameraView& view, const SimPictureLevels& levels, const SimFrameLayout& layout,
                       uint8_t* pixels)
{
    if (!pixels || !UsableLayout(layout))
        return;
    bool still;
    double noise;
    {
        std::lock_guard lock(mutex_);
        still = showingStill_;
        noise = noise_;
    }
    if (still) {
        NextFrameSeed();
        std::lock_guard lock(mutex_);
        const ColourMix mix(levels);
        const double offset = levels.Offset * 255.0;
        const int ox = (layout.Width - still_.Width) / 2;
        const int oy = (layout.Height - still_.Height) / 2;
        for (int j = 0; j < layout.Height; ++j) {
            uint8_t* row = RowOf(layout, pixels, j);
            const int sy = j - oy;
            for (int i = 0; i < layout.Width; ++i) {
                const int sx = i - ox;
                std::array<double, 3> rgb{0.0, 0.0, 0.0};
                if (sx >= 0 && sx < still_.Width && sy >= 0 && sy < still_.Height) {
                    const uint8_t* s = still_.Bgr.data() + (static_cast<size_t>(sy) * still_.Width + sx) * 3;
                    rgb = {double(s[2]), double(s[1]), double(s[0])};
                }
                if (layout.Channels == 1) {
                    const int grey = (static_cast<int>(rgb[0]) + static_cast<int>(rgb[1]) + static_cast<int>(rgb[2])) / 3;
                    row[i] = Quantise(grey * levels.Gain + offset);
                } else {
                    const auto mixed = mix(rgb);
                    for (int c = 0; c < 3; ++c)
                        row[i * 3 + c] = Quantise(mixed[2 - c] * levels.Gain + offset);
                }
            }
        }
        return;
    }
    const auto colours = DeviceColours(view, levels, layout.Channels);
    if (layout.Channels == 1)
        RenderPart<1>(view, colours, layout.Width, layout.Height, FrameBuffer);
    else
        RenderPart<3>(view, colours, layout.Width, layout.Height, FrameBuffer);
    Blur(FrameBuffer, ScratchBuffer, layout.Width, layout.Height, layout.Channels);
    WriteFrame(FrameBuffer, layout, levels, noise, NextFrameSeed(), pixels);
}

void SimCamera::RenderNoSignal(const SimPictureLevels& levels, const SimFrameLayout& layout, uint8_t* pixels)
{
    if (!pixels || !UsableLayout(layout))
        return;
    FrameBuffer.assign(static_cast<size_t>(layout.Width) * layout.Height * layout.Channels, 0.0f);
    WriteFrame(FrameBuffer, layout, levels, Noise(), NextFrameSeed(), pixels);
}

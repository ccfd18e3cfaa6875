#pragma once
// Shared steps of the overlay drawings: pixel rounding that never leaves the
// int range, crosses, the label fonts and texts, and the outline tracing of
// circles, arcs and ellipses.

#include "geometry/Calibrate.h"
#include "geometry/ImageElement.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Types.h"

#include <array>
#include <span>

class TCanvas;
class TMeasureUI;

namespace overlay {

// pi of the drawings.
inline constexpr double Pi = 3.1415926;
inline constexpr double TwoPi = 6.283185307;
inline constexpr double DegToRad = 0.017453292222222222;
inline constexpr double MmToInch = 0.03937007874015748;
inline constexpr int ArrowSize = 5;

// A pixel coordinate as a canvas coordinate: truncated toward zero, or
// rounded as truncate(v + 0.5); held at a range where a cross arm or an
// arrow cannot overflow; NaN gives 0.
int Trunc(double v);
int Round(double v);

// Plus of the half-size about (x, y): the horizontal stroke, then the vertical.
void Cross(TCanvas* canvas, int x, int y, int half);

// A label font handed to the canvas, which owns it from then on: face
// "Tahoma", default character set, escapement and orientation in tenths of a
// degree.
void SetLabelFont(TCanvas* canvas, int height, int tenths);

// Removes as many characters from the front as there are spaces among all
// characters but the last (the padding FormatPaddedNumber puts in front).
AnsiString StripPadding(const AnsiString& text);

// A length as a value text: inches or millimetres by the unit, the display
// number format, the unit, then the prefix.
AnsiString LengthText(const char* prefix, double millimetres, bool inches);

// Machine positions mapped to pixels through one point kept for every
// position: only its machine position and pixels are read, as of a point
// made afresh there, so a run of mappings makes no point of its own.
struct TPixelMapper {
    const TCalibrate& Calibrate;
    TImgPoint At;

    explicit TPixelMapper(const TCalibrate& calibrate) : Calibrate(calibrate) {}
    const TImgPoint& operator()(double x, double y)
    {
        At.X = x;
        At.Y = y;
        At.PixelX = 0.0;
        At.PixelY = 0.0;
        Calibrate.MachineToImage(At);
        return At;
    }
};

// Outline tracing in the canvas's pen as it stands. Each gives false when the
// segment-length guard stops it (segment length equal to the radius or
// semi-axis within 1e-6, or either at most 1e-6).
// TraceCircle draws the segments of after ({x0, y0, x1, y1} each) once the
// outline is drawn, in the same pen.
bool TraceCircle(const TMeasureUI& ui, TCanvas* canvas, const TImgCircle& circle,
                 std::span<const std::array<int, 4>> after = {});
// The circle in pixels, 300 steps, no closing segment (image calibrations).
void TraceCalibrationCircle(const TMeasureUI& ui, TCanvas* canvas, const TImgCircle& circle);
// The pen moves to the start point first, whatever the guard says.
bool TraceArc(const TMeasureUI& ui, TCanvas* canvas, const TImgArc& arc);
bool TraceEllipse(const TMeasureUI& ui, TCanvas* canvas, const TImgEllipse& ellipse);

}  // namespace overlay

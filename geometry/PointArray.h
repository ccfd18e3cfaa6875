// The work the elements that hold their points in a counted array (circle,
// arc, ellipse, B-spline, point cloud) do alike: sizing and copying the
// array, handing a conversion to the centre and every point, hit tests and
// numbering, the coordinates a fit takes, the picks taken into the array,
// repeated picks, and the centre of a circle-shaped element.
#pragma once

#include "geometry/DocumentServices.h"
#include "geometry/DoubleRect.h"
#include "geometry/Grid.h"
#include "geometry/Point2D.h"
#include "geometry/Line.h"
#include "geometry/PointLineDis.h"
#include "geometry/RegressionLine.h"
#include "geometry/StandardValueTolerance.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

class TCalibrate;
class TLine;

// Discards the points and makes n default ones (none for n <= 0).
inline void ResizePointArray(std::unique_ptr<TPoint2D[]>& points, int& count, int n)
{
    count = std::max(n, 0);
    points = count > 0 ? std::make_unique<TPoint2D[]>(static_cast<size_t>(count)) : nullptr;
}

// The array becomes a copy of the n points from `from`.
inline void AssignPointArray(std::unique_ptr<TPoint2D[]>& points, int& count, const TPoint2D* from, int n)
{
    ResizePointArray(points, count, n);
    for (int i = 0; i < count; ++i) points[i] = from[i];
}

template <class F>
void ForEachArrayPoint(TPoint2D* points, int count, F f)
{
    for (int i = 0; i < count; ++i) f(points[i]);
}

// f on the centre first, then on every point.
template <class F>
void ForCentreAndPoints(TPoint2D& centre, TPoint2D* points, int count, F f)
{
    f(centre);
    ForEachArrayPoint(points, count, f);
}

// The first point the probe hits; hit's PointIndex becomes that point's
// index plus firstIndex.
inline bool HitArrayPoint(TPoint2D* points, int count, const TPoint2D& probe, TPoint2D& hit, int firstIndex)
{
    for (int i = 0; i < count; ++i)
        if (points[i].HitTest(probe, hit)) {
            hit.PointIndex = i + firstIndex;
            return true;
        }
    return false;
}

// Point i gets the index i + firstIndex.
inline void NumberArrayPoints(TPoint2D* points, int count, int firstIndex)
{
    for (int i = 0; i < count; ++i) points[i].PointIndex = i + firstIndex;
}

// The label of the first point, and its box as the element's label box;
// nothing without points.
inline void DrawFirstPointLabel(TPoint2D* points, int count, TCanvas* canvas, int index, TRect& labelRect)
{
    if (count == 0) return;
    points[0].DrawLabel(canvas, index);
    labelRect = points[0].LabelRect;
}

// Machine X and Y of the points, as the fits take them.
inline void MachineCoordinates(const TPoint2D* points, int count, std::vector<double>& xs, std::vector<double>& ys)
{
    xs.assign(static_cast<size_t>(count), 0.0);
    ys.assign(static_cast<size_t>(count), 0.0);
    for (int i = 0; i < count; ++i) {
        xs[i] = points[i].X;
        ys[i] = points[i].Y;
    }
}

// Pixel positions of the points, likewise.
inline void PixelCoordinates(const TPoint2D* points, int count, std::vector<double>& xs, std::vector<double>& ys)
{
    xs.assign(static_cast<size_t>(count), 0.0);
    ys.assign(static_cast<size_t>(count), 0.0);
    for (int i = 0; i < count; ++i) {
        xs[i] = points[i].PixelX;
        ys[i] = points[i].PixelY;
    }
}

// The first `wanted` picks (all of them when fewer) become the array, each
// placed in the current image: picks made at other stage positions land
// where they are seen now. How many were taken.
inline int TakePickedPoints(const std::vector<TPoint2D>& picked, int wanted, std::unique_ptr<TPoint2D[]>& points,
                            int& count, TImgPoint& imagePoint, const TCalibrate& calibration)
{
    const int taken = static_cast<int>(std::min(picked.size(), static_cast<size_t>(std::max(wanted, 0))));
    ResizePointArray(points, count, taken);
    for (int i = 0; i < taken; ++i) {
        points[i] = picked[static_cast<size_t>(i)];
        PointMachineToPixel(imagePoint, points[i], calibration);
    }
    return taken;
}

// Machine positions closer than this in X and in Y are the same pick.
constexpr double SamePickEps = 1e-10;

// How many of the first `count` points differ from one another: in machine
// X or Y by more than SamePickEps, or (pixel) in pixel position. A point
// that repeats an earlier point still counted is not counted.
inline int DistinctPointCount(const TPoint2D* points, int count, bool pixel)
{
    auto same = [pixel](const TPoint2D& a, const TPoint2D& b) {
        if (pixel) return a.IsSamePixel(b);
        return std::fabs(a.X - b.X) <= SamePickEps && std::fabs(a.Y - b.Y) <= SamePickEps;
    };
    std::vector<bool> removed(static_cast<size_t>(std::max(count, 0)), false);
    int duplicates = 0;
    for (int i = 0; i < count; ++i) {
        if (removed[i]) continue;
        for (int j = i + 1; j < count; ++j)
            if (!removed[j] && same(points[i], points[j])) {
                removed[j] = true;
                ++duplicates;
            }
    }
    return count - duplicates;
}

// Every point within the on-line distance of the line (true without points).
inline bool AllArrayPointsOnLine(const TPoint2D* points, int count, const TLine& line)
{
    for (int i = 0; i < count; ++i)
        if (!PointOnLine(points[i], line)) return false;
    return true;
}

// Whether distinct picks spread far enough to fix a curve through them. The
// document's regression line is fitted to them: picks that give no line lie
// too close together, picks that all lie on the line give no curve either.
enum class TPickSpread { Spread, TooClose, OnOneLine };
inline TPickSpread PickSpread(TDocumentServices& document, const TPoint2D* points, int count)
{
    TRegressionLine& collinearity = document.RegressionLinePrototype;
    collinearity.Points.assign(points, points + std::max(count, 0));
    if (!collinearity.Fit()) return TPickSpread::TooClose;
    collinearity.Refresh(document.Grid);
    const TLine reference(collinearity);
    return AllArrayPointsOnLine(points, count, reference) ? TPickSpread::OnOneLine : TPickSpread::Spread;
}

// Centre deviations from the nominal position into the X and Y records,
// true position 2 * sqrt(dx^2 + dy^2) into the position record.
inline void EvaluateCentrePosition(const TPoint2D& centre, TStandardValue_Tolerance& xRecord,
                                   TStandardValue_Tolerance& yRecord, TStandardValue_Tolerance& positionRecord)
{
    const double dx = centre.LocalX - xRecord.Nominal;
    const double dy = centre.LocalY - yRecord.Nominal;
    xRecord.Deviation = dx;
    yRecord.Deviation = dy;
    positionRecord.EvaluateZone(2.0 * std::sqrt(dx * dx + dy * dy));
}

// The box on the view of the circle with the centre's pixel position and the
// pixel radius given.
inline TRect CirclePixelBox(const TPoint2D& centre, double pixelRadius)
{
    const double cx = centre.PixelX;
    const double cy = centre.PixelY;
    return TRect(TruncToPixel(cx - pixelRadius), TruncToPixel(cy - pixelRadius), TruncToPixel(cx + pixelRadius),
                 TruncToPixel(cy + pixelRadius));
}

// The machine bounds of the circle about the centre (top the larger Y).
inline void CircleWorldBounds(const TPoint2D& centre, double radius, TDoubleRect& bounds)
{
    bounds.Left = centre.X - radius;
    bounds.Right = centre.X + radius;
    bounds.Top = centre.Y + radius;
    bounds.Bottom = centre.Y - radius;
}

// The element's pen style with the colour and width given, brush clear.
inline void SetOutlinePen(TCanvas* canvas, TPenStyle style, TColor color, int width)
{
    canvas->Pen()->SetStyle(style);
    canvas->Pen()->SetColor(color);
    canvas->Pen()->SetWidth(width);
    canvas->Brush()->SetStyle(bsClear);
}

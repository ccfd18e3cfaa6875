// The overlay of every live frame, in four layers: the points clicked with a
// geometry tool, the selected image tool, the calibration marks, and the
// document's elements, each also painted into the identification map
// (PlotImage) in the colour value of its index over white.

#include "measureui/MeasureUI.h"
#include "measureui/OverlaySupport.h"

#include "document/GeometricSet.h"
#include "geometry/Arc.h"
#include "geometry/BSpline.h"
#include "geometry/Circle.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "geometry/Point2DCollect.h"
#include "geometry/Rectangle.h"
#include "geometry/RegressionLine.h"
#include "imaging/MLArcMeasure.h"
#include "imaging/MLCircleMeasure.h"
#include "imaging/MLEdgePointMeasure.h"
#include "imaging/MLEllipseMeasure.h"
#include "imaging/MLLineMeasure.h"
#include "imaging/MLPointGroupMeasure.h"
#include "imaging/MLPointMeasure.h"
#include "platform/vcl/ExtCtrls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

using namespace overlay;

namespace {

constexpr uint32_t NoHover = 0xFFFFFF;
constexpr int HoverWidth = 5;

// Geometry tools whose clicked points are marked.
bool CollectsClicks(uint16_t code)
{
    return code == ToolPointCode || code == ToolLineCode || code == ToolCircleCode || code == ToolEllipseCode ||
           code == ToolArcCode || code == ToolPointGroupCode;
}

// Which length of a converted element is held against MaxElementPixels.
enum class TGuard : uint8_t { None, Radius, Ellipse };

// What a row of the element table is given for one element.
struct TElementPaint {
    TMeasureUI& Ui;
    int LiveWidth;
    TColor MapColour;
    int MapWidth;
    TGuard Guard;
};

bool Fits(const TMeasureUI& ui, double millimetres)
{
    return !(ui.Calibrate->MachineLengthToPixel(millimetres) > TMeasureUI::MaxElementPixels);
}

// The guard of a row for an element of a known kind, without asking its kind.
bool Passes(const TElementPaint& a, const TImgCircle& circle)
{
    return a.Guard != TGuard::Radius || Fits(a.Ui, circle.Radius);
}

bool Passes(const TElementPaint& a, const TImgArc& arc) { return a.Guard != TGuard::Radius || Fits(a.Ui, arc.Radius); }

bool Passes(const TElementPaint& a, const TImageElement& image)
{
    switch (a.Guard) {
    case TGuard::Radius:
        if (auto* c = dynamic_cast<const TImgCircle*>(&image))
            return Fits(a.Ui, c->Radius);
        if (auto* r = dynamic_cast<const TImgArc*>(&image))
            return Fits(a.Ui, r->Radius);
        return true;
    case TGuard::Ellipse:
        if (auto* e = dynamic_cast<const TImgEllipse*>(&image)) {
            // The focal distance, and the larger semi-axis: a large, nearly
            // round ellipse has a small focal distance.
            return Fits(a.Ui, e->FocalDistance) && Fits(a.Ui, std::max(e->SemiAxisA, e->SemiAxisB));
        }
        return true;
    case TGuard::None: break;
    }
    return true;
}

// One row per document element kind: conversion, guard, the drawing on the
// live image and the drawing into the map. Paint gives false when the guard
// stopped the element.
struct TElementRow {
    std::string_view TypeName;
    TGuard Guard;
    int MapWidth;
    bool (*Paint)(const TElement& element, const TElementPaint& a);
};

template <class T>
const T& As(const TElement& e)
{
    return static_cast<const T&>(e);
}

const std::array<TElementRow, 9> ElementRows{{
    {"Line", TGuard::None, 10,
     [](const TElement& e, const TElementPaint& a) {
         const TImgLine line = a.Ui.LineAsImage(&As<TLine>(e));
         a.Ui.DrawLineDimension(a.LiveWidth, line);
         a.Ui.DrawImgLine(a.MapColour, a.Ui.PlotImage, a.MapWidth, line);
         return true;
     }},
    {"Circle", TGuard::Radius, 10,
     [](const TElement& e, const TElementPaint& a) {
         TImgCircle circle = a.Ui.CircleAsImage(&As<TCircle>(e));
         if (!Passes(a, circle))
             return false;
         // During an image calibration the circle is drawn in pixels.
         if (a.Ui.Calibrate->Calibrating || a.Ui.Calibrate->RatioCalibrating)
             a.Ui.Calibrate->CircleToImage(circle);
         // Traced once for both pictures: the same circle, the same frame.
         struct TKeep {
             TMeasureUI::TTracedOutline& Kept;
             explicit TKeep(TMeasureUI::TTracedOutline& kept) : Kept(kept) { Kept.Keeping = true, Kept.Held = false; }
             ~TKeep() { Kept.Keeping = false, Kept.Held = false; }
         } keep(a.Ui.TracedCircle);
         // Wholly off both pictures: no tracing, the same state after.
         if (a.Ui.SkipOffPicture && a.Ui.IsCircleOffPicture(circle)) {
             a.Ui.DrawCircleOffPicture(a.LiveWidth, a.MapColour, a.MapWidth, circle);
             return true;
         }
         a.Ui.DrawCircleDimension(a.LiveWidth, circle);
         a.Ui.DrawImgCircle(a.MapColour, a.Ui.PlotImage, a.MapWidth, circle);
         return true;
     }},
    {"Rectangle", TGuard::None, 10,
     [](const TElement& e, const TElementPaint& a) {
         const TImgRect rect = a.Ui.RectangleAsImage(&As<TRectangle>(e));
         a.Ui.DrawImgRectMarked(a.LiveWidth, rect);
         a.Ui.DrawImgRect(a.MapColour, a.Ui.PlotImage, a.MapWidth, rect);
         return true;
     }},
    {"Point2D", TGuard::None, 10,
     [](const TElement& e, const TElementPaint& a) {
         const TImgPoint point = a.Ui.PointAsImage(&As<TPoint2D>(e));
         a.Ui.DrawPointMark(a.LiveWidth, point);
         a.Ui.DrawPointCross(a.MapColour, a.Ui.PlotImage, a.MapWidth, point);
         return true;
     }},
    {"Arc", TGuard::Radius, 10,
     [](const TElement& e, const TElementPaint& a) {
         const TImgArc arc = a.Ui.ArcAsImage(&As<TArc>(e));
         if (!Passes(a, arc))
             return false;
         a.Ui.DrawArcDimension(a.LiveWidth, arc);
         a.Ui.DrawImgArc(a.MapColour, a.Ui.PlotImage, a.MapWidth, arc);
         return true;
     }},
    {"Ellipse", TGuard::Ellipse, 10,
     [](const TElement& e, const TElementPaint& a) {
         const TImgEllipse ellipse = a.Ui.EllipseAsImage(&As<TEllipse>(e));
         if (!Passes(a, ellipse))
             return false;
         a.Ui.DrawEllipseDimension(a.LiveWidth, ellipse);
         a.Ui.DrawImgEllipse(a.MapColour, a.Ui.PlotImage, a.MapWidth, ellipse);
         return true;
     }},
    {"BSpline", TGuard::None, 10,
     [](const TElement& e, const TElementPaint& a) {
         TImgBSpline spline;
         spline = a.Ui.BSplineAsImage(&As<TBSpline>(e));
         a.Ui.DrawImgBSplineLive(a.LiveWidth, spline);
         a.Ui.DrawImgBSpline(a.MapColour, a.Ui.PlotImage, a.MapWidth, spline);
         return true;
     }},
    {"RegressionLine", TGuard::None, 10,
     [](const TElement& e, const TElementPaint& a) {
         const TImgLine line = a.Ui.RegressionLineAsImage(&As<TRegressionLine>(e));
         a.Ui.DrawLineDimension(a.LiveWidth, line);
         a.Ui.DrawImgLine(a.MapColour, a.Ui.PlotImage, a.MapWidth, line);
         return true;
     }},
    {"Point2DCollect", TGuard::None, 5,
     [](const TElement& e, const TElementPaint& a) {
         const TImgPointGroup group = a.Ui.PointCollectAsImage(&As<TPoint2DCollect>(e));
         a.Ui.DrawPointGroupLive(group, a.LiveWidth);
         a.Ui.DrawPointGroup(group, a.MapColour, a.MapWidth, a.Ui.PlotImage);
         return true;
     }},
}};

const TElementRow* FindRow(const AnsiString& typeName)
{
    const std::string_view name = typeName.str();
    for (const TElementRow& row : ElementRows)
        if (name == row.TypeName)
            return &row;
    return nullptr;
}

}  // namespace

bool TMeasureUI::IsReady(const TElement*) const { return true; }

void TMeasureUI::DrawDragRectangle(TImage* image)
{
    if (!bMouseDown || !image)
        return;
    TCanvas* canvas = image->Canvas();
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetMode(pmCopy);
    canvas->Pen()->SetColor(clYellow);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(MouseDownPoint.x, MouseDownPoint.y, DragPoint.x, DragPoint.y);
}

void TMeasureUI::DrawEdgePointMark(TImgPoint point)
{
    // A negative coordinate (and one that is no number) draws nothing.
    if (!RawImage || !(point.PixelX >= 0.0) || !(point.PixelY >= 0.0))
        return;
    const auto pixel = [](double v) {
        const int whole = Trunc(v);
        return v - whole > 0.5 ? whole + 1 : whole;
    };
    const int x = pixel(point.PixelX), y = pixel(point.PixelY);
    TCanvas* canvas = RawImage->Canvas();
    canvas->Pen()->SetColor(clYellow);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetMode(pmCopy);
    canvas->Brush()->SetStyle(bsClear);
    Cross(canvas, x, y, 5);
}

void TMeasureUI::DrawOverlay(uint32_t hoverIndex, bool callMode)
{
    if (!RawImage || !Calibrate)
        return;
    TCanvas* canvas = RawImage->Canvas();

    // Layer 1: the points clicked with a geometry tool.
    if (!bImageToolArmed && bGeometryToolArmed && CollectsClicks(GeometryToolCode)) {
        SetOverlayPen(RawImage, 1, clRed);
        for (TImgPoint p : ClickedPoints) {
            Calibrate->MachineToImage(p);
            Cross(canvas, Trunc(p.PixelX), Trunc(p.PixelY), 3);
        }
    }

    // Layer 2: the selected image tool.
    if (bImageToolArmed && !bGeometryToolArmed) {
        if (RectToolState == 1)
            RectTool.DrawVariant();
        else if (RectToolState == 2)
            RectTool.Draw();
        const int kind = Measure.ToolKind;
        if (Measure.BinarizeMode) {
            // The edge points gathered by the locked runs, once a run is over.
            if (Measure.AlternateVariant && Measure.CollectPoints) {
                for (TImgPoint p : Measure.CollectedPoints) {
                    Calibrate->MachineToImage(p);
                    canvas->SetPixels(Round(p.PixelX), Round(p.PixelY), clRed);
                }
            }
            if (kind >= FirstWindowKind && kind <= LastRectangleKind && kind != NoWindowToolKind)
                DrawDragRectangle(RawImage);
            else if (kind == ObjectOfCircleKind && !Measure.CircleResults.empty())
                DrawCircleDimension(1, Measure.CircleResults.front());
        } else if (Measure.AutoMode) {
            if (kind == AutoPointKind) {
                Calibrate->MachineToImage(Measure.AutoPoint);
                DrawEdgePointMark(Measure.AutoPoint);
            } else if (kind == AutoLineKind || kind == AutoCircleKind || kind == AutoEllipseKind ||
                       kind == AutoArcKind) {
                SetOverlayPen(RawImage, 1, clRed);
                for (TImgPoint p : Measure.AutoPoints) {
                    Calibrate->MachineToImage(p);
                    DrawEdgePointMark(p);
                }
                if (kind == AutoLineKind)
                    DrawLineDimension(1, Measure.FittedLine);
            }
        } else if (Measure.MlToolActive) {
            if (MLMeasureTool* tool = Measure.GaugingTool(kind))
                tool->DrawLive();
        }
    }

    // Layer 3: the marks of the image calibrations, in the pixels the points hold.
    if (Calibrate->RatioCalibrating && !Measure.CircleResults.empty())
        DrawCrossMark(10, clRed, Measure.CircleResults.front().Centre);
    if (Calibrate->LensCenterCalibrating && !Measure.CircleResults.empty())
        DrawCrossMark(10, clRed, Measure.CircleResults.front().Centre);
    if (bShowLensCenter) {
        Calibrate->bLenCenter = true;
        DrawCrossMark(10, clYellow, Calibrate->LenCenter);
        const size_t shown = std::min<size_t>(4, Calibrate->CenterCircles.size());
        for (size_t i = 0; i < shown; ++i)
            DrawCrossMark(3, clRed, Calibrate->CenterCircles[i]);
    }

    // Layer 4: the document's elements, on the live image and into the map.
    if (!bPlotRealObject || !Document || !PlotImage)
        return;
    const size_t n = Document->Elements.size();
    TCanvas* map = PlotImage->Canvas();
    map->Pen()->SetWidth(0);
    map->Pen()->SetColor(clWhite);
    map->Brush()->SetStyle(bsSolid);
    map->Brush()->SetColor(clWhite);
    map->Rectangle(0, 0, PlotImage->Width(), PlotImage->Height());
    DrawPickedMarker(hoverIndex, callMode);
    // The map is shown once, with every element in it, not after each one.
    bool painted = false;
    // Drawing changes nothing of the calibration: its scale is worked once.
    const TCalibrate::TScaleHold scale(*Calibrate);
    for (const uint32_t idx : ElementIndices) {
        if (idx >= n)
            continue;
        const TElement* element = Document->Elements[idx].get();
        if (!element)
            continue;
        const int w = (idx == hoverIndex && hoverIndex != NoHover && callMode) ? HoverWidth : 1;
        if (const TElementRow* row = FindRow(element->GetTypeName())) {
            const TElementPaint paint{*this, w, static_cast<TColor>(idx), row->MapWidth, row->Guard};
            // An element too large to trace is left out of this frame alone.
            if (!row->Paint(*element, paint))
                continue;
        }
        painted = true;
    }
    if (painted)
        PlotImage->Refresh();
    DrawRelationMarkerPoints();
}

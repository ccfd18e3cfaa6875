// Shared ground of the DXF tests: drawings written as text pair by pair in
// the dialects other programs write, the import driven in the order of the
// import command, and written files split into their lines.
#pragma once

#include "geometry/Arc.h"
#include "geometry/BSpline.h"
#include "geometry/Circle.h"
#include "geometry/Ellipse.h"
#include "geometry/FakeDocument.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "geometry/Point2DCollect.h"
#include "reports/dxf/DxfObj.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// How a fixture file is laid out.
struct DxfDialect {
    bool CrLf = false;        // carriage return and line feed
    bool PaddedCodes = false; // group codes right-aligned in three columns ("  0")
};

using DxfPairs = std::vector<std::pair<int, std::string>>;

inline std::string DxfText(const DxfPairs& pairs, DxfDialect dialect = {})
{
    const char* end = dialect.CrLf ? "\r\n" : "\n";
    std::string out;
    for (const auto& [code, value] : pairs) {
        std::string c = std::to_string(code);
        if (dialect.PaddedCodes && c.size() < 3) c.insert(0, 3 - c.size(), ' ');
        out += c + end + value + end;
    }
    return out;
}

inline DxfPairs Concat(std::initializer_list<DxfPairs> parts)
{
    DxfPairs all;
    for (const DxfPairs& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A HEADER section with $INSUNITS (when code >= 0) and $DIMLFAC (when > -1e300).
inline DxfPairs HeaderSection(int unitCode, const std::string& dimlfac = "")
{
    DxfPairs p = {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}};
    if (unitCode >= 0) p.insert(p.end(), {{9, "$INSUNITS"}, {70, std::to_string(unitCode)}});
    if (!dimlfac.empty()) p.insert(p.end(), {{9, "$DIMLFAC"}, {40, dimlfac}});
    p.push_back({0, "ENDSEC"});
    return p;
}

inline DxfPairs EntitiesSection(const DxfPairs& records)
{
    return Concat({{{0, "SECTION"}, {2, "ENTITIES"}}, records, {{0, "ENDSEC"}}});
}

inline const DxfPairs EndOfFile = {{0, "EOF"}};

inline DxfPairs LineRecord(double x1, double y1, double x2, double y2)
{
    auto s = [](double v) { return std::to_string(v); };
    return {{0, "LINE"}, {8, "0"}, {10, s(x1)}, {20, s(y1)}, {30, "0"}, {11, s(x2)}, {21, s(y2)}, {31, "0"}};
}

inline DxfPairs ArcRecord(double cx, double cy, double r, double start, double end)
{
    auto s = [](double v) { return std::to_string(v); };
    return {{0, "ARC"}, {8, "0"}, {10, s(cx)}, {20, s(cy)}, {30, "0"}, {40, s(r)}, {50, s(start)}, {51, s(end)}};
}

// The import command's steps: header, unit factor, the scale checked, the
// flag around the entities.
inline void ImportDxf(const std::string& text, TDxfObj& dxf, FakeDocument& document)
{
    std::istringstream in(text);
    dxf.Document = &document;
    dxf.ReadHeader(in);
    float factor = 1.0f;
    DxfUnitFactor(factor, dxf.UnitCode);
    dxf.Scale *= factor;
    dxf.ApplyScale();
    document.DxfInputActive = true;
    dxf.ReadEntities(in);
    document.DxfInputActive = false;
}

inline std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

inline std::string Written(const TdxfEntity& entity)
{
    std::ostringstream out;
    entity.Write(out);
    return out.str();
}

// Document elements as the measurements leave them, for the writer.
inline std::unique_ptr<TPoint2D> PointAt(double x, double y)
{
    auto p = std::make_unique<TPoint2D>();
    p->X = x;
    p->Y = y;
    return p;
}

inline std::unique_ptr<TLine> LineFrom(double x1, double y1, double x2, double y2)
{
    auto line = std::make_unique<TLine>();
    line->Start.X = x1;
    line->Start.Y = y1;
    line->End.X = x2;
    line->End.Y = y2;
    return line;
}

inline std::unique_ptr<TCircle> CircleAt(double x, double y, double r)
{
    auto circle = std::make_unique<TCircle>();
    circle->Center.X = x;
    circle->Center.Y = y;
    circle->Radius = r;
    return circle;
}

// An arc through its ends and a third point, fitted as a measurement leaves it.
inline std::unique_ptr<TArc> ArcThrough(double cx, double cy, double r, double start, double end, double third)
{
    auto arc = std::make_unique<TArc>();
    arc->SetPointCount(3);
    const double angles[] = {start, end, third};
    for (int i = 0; i < 3; ++i) {
        arc->Points[i].X = cx + r * std::cos(angles[i] * std::numbers::pi / 180.0);
        arc->Points[i].Y = cy + r * std::sin(angles[i] * std::numbers::pi / 180.0);
    }
    arc->Center.X = cx;
    arc->Center.Y = cy;
    arc->Radius = r;
    arc->Compute();
    return arc;
}

// An ellipse at (cx, cy) whose first semi-axis a lies along the angle.
inline std::unique_ptr<TEllipse> EllipseAt(double cx, double cy, double a, double b, double angle)
{
    TImgEllipse image;
    image.Centre.X = cx;
    image.Centre.Y = cy;
    const double c = std::cos(angle), s = std::sin(angle);
    auto place = [&](double u, double v) {
        TImgPoint p;
        p.X = cx + u * c - v * s;
        p.Y = cy + u * s + v * c;
        return p;
    };
    image.AxisPoints = {place(a, 0), place(-a, 0), place(0, b), place(0, -b)};
    image.SemiAxisA = a;
    image.SemiAxisB = b;
    image.Angle = angle;
    image.Area = std::numbers::pi * a * b;
    auto ellipse = std::make_unique<TEllipse>();
    ellipse->SetFromImgEllipse(image);
    return ellipse;
}

inline std::unique_ptr<TBSpline> SplineThrough(const std::vector<std::pair<double, double>>& points)
{
    auto spline = std::make_unique<TBSpline>();
    spline->SetCount(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        spline->Points[i].X = points[i].first;
        spline->Points[i].Y = points[i].second;
    }
    spline->BuildCurve();
    return spline;
}

inline std::unique_ptr<TPoint2DCollect> GroupOf(int n)
{
    auto group = std::make_unique<TPoint2DCollect>();
    group->SetCount(n);
    for (int i = 0; i < n; ++i) {
        group->GetPoints()[i].X = i;
        group->GetPoints()[i].Y = 2.0 * i;
    }
    return group;
}

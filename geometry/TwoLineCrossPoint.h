// TTwoLineCrossPoint: the crossing point of two lines, a point element that
// also measures the angle between the lines in one of the four sectors about
// the crossing point and draws it as an arc. Written to measurement files as
// "TwoLineCrossPoint". Its Intersect serves on its own elsewhere (the angle of
// a parallel line pair, the central line), on a scratch object.
#pragma once

#include "geometry/DoubleRect.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "geometry/StandardValueTolerance.h"

#include <array>

class TDocumentServices;

// One sector point: a point on one of the two lines at ArcRadius from the
// crossing point, and its direction seen from there (radians, [0, 2 pi)).
struct TPointAngle {
    TPoint2D Point;
    double Angle = 0.0;
};

class TTwoLineCrossPoint : public TPoint2D {
public:
    // The point defaults (red, "Point2D" for the point record), two default
    // lines, SectorMode 1, Angle and ArcRadius 0, empty angle record.
    TTwoLineCrossPoint();
    TTwoLineCrossPoint(const TTwoLineCrossPoint& other);
    TTwoLineCrossPoint& operator=(const TTwoLineCrossPoint& other);
    // The point's assignment, then the common bounds, both lines, Angle, the
    // sector points with their angles, ArcRadius, the arc's corners,
    // SectorMode, the four records and Checked. TypeName and ShowAllSectors
    // stay the target's own.
    void Assign(const TTwoLineCrossPoint& other);
    // The X, Y, position and angle records from the other crossing point.
    void CopyTolerances(const TTwoLineCrossPoint& other);

    // Copies the lines into Line1 and Line2 (kept also on failure) and puts
    // their crossing into X and Y. False for a line of length 0, parallel
    // lines and the cases the line crossing cannot solve; X and Y then stay.
    bool Intersect(const TLine& line1, const TLine& line2);
    // BuildSectors and ComputeAngle on Line1 and Line2, unless one of the
    // arguments has length 0. Follows an Intersect with the same lines.
    void MeasureAngle(const TLine& line1, const TLine& line2);
    // Extends a line whose segment does not reach the crossing point up to
    // it, chooses ArcRadius, and puts the sector points on the lines at that
    // distance: 0 and 1 toward the segments of Line1 and Line2 (2 and 3
    // opposite), ordered so that sector point 0 has the smaller angle.
    void BuildSectors();
    // Angle (degrees, [0, 360)) of the sector SectorMode: 1 from sector point
    // 0 to 1, 2 from 1 to 0, 3 from 1 to 2, 4 from 2 to 1, counter-clockwise.
    void ComputeAngle();
    // Intersect and MeasureAngle, then a copy of this element is refreshed
    // with the document's grid, drawn and appended to its element list.
    bool Construct(const TLine& line1, const TLine& line2, TCanvas* canvas, TDocumentServices& document);

    // Steps of BuildSectors.
    // CommonBounds := the union of the lines' machine bounds.
    void UpdateCommonBounds();
    // 3 when the crossing is not strictly inside CommonBounds, 0 when strictly
    // inside both lines' bounds, 1 when outside Line1's bounds, else 2.
    int ClassifyCrossing() const;
    // Whether (x, y) lies within the line's machine bounds, border included.
    static bool IsWithinLineBounds(double x, double y, const TLine& line);

    // The point's marker, then the arc of the chosen sector (or, with
    // ShowAllSectors, both lines and the four arcs) in aqua.
    void Draw(TCanvas* canvas) override;
    // The full-radius arc from sector point 0 to 1 on the first canvas only.
    void DrawOnBoth(TCanvas* viewCanvas, TCanvas* secondCanvas) override;
    // As Draw in the given colour and width; with ShowAllSectors the lines
    // are left out and the four arcs take the colours color + 1 to color + 4,
    // so that the picking image names the sector.
    void DrawWithPen(TCanvas* canvas, TColor color, int width) override;
    std::unique_ptr<TElement> CreateNew() const override;
    AnsiString GetTypeName() const override { return TypeName; }
    // Lengths change, angles do not.
    void ToInch() override;
    void ToMillimetre() override;
    // Type name, the point record, ArcRadius, SectorMode, the four sector
    // points each with its angle, Angle, the angle record, Number (the point
    // record holds it too). The lines are not stored.
    void WriteToStream(std::ostream& out) const override;
    void ReadFromStream(std::istream& in) override;
    void AddTreeNode(TCanvas* canvas, TControl* control, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                     int index) override;
    // Rows X, Y, Angle and position tolerance.
    void FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                          const ExportItemFlags& flags) override;
    void MachineToLocal(const TGrid& grid) override;
    // The arc's square about the crossing point.
    void UpdateWorldBounds() override;
    void UpdatePixelBounds() override;
    void Refresh(const TGrid& grid) override;
    // The crossing point is not moved by translations or rotations.
    void Translate(double dx, double dy) override;
    void Rotate(double angle) override;
    void RotateInGrid(const TGrid& grid, double angle) override;
    // The point's nominals, and the angle record takes Angle when it has no
    // nominal.
    void SetDefaultNominals() override;

    // First of the crossing point's output flags.
    static constexpr int OutputFlagsFirst = 39;
    // Radians to degrees as the angle computes it (180 / 3.1415926535).
    static constexpr double DegreesPerRadian = 57.29577951471995;

    TDoubleRect CommonBounds;
    TLine Line1;
    TLine Line2;
    bool ShowAllSectors;  // draw all four sectors (while the operator chooses one)
    double Angle;         // degrees, of the chosen sector
    AnsiString TypeName;  // "TwoLineCrossPoint"
    std::array<TPointAngle, 4> SectorPoints;
    double ArcRadius;  // machine length unit
    TPoint2D ArcTopLeft;
    TPoint2D ArcBottomRight;
    int SectorMode;  // 1 to 4
    TStandardValue_Tolerance AngleTolerance;  // nominal in degrees
    // Pick state of the document's crossing-point tool: first and second
    // line built from points, first and second line picked as elements,
    // indexed by PickFlag. Not copied: a copy starts with no picks.
    enum PickFlag { FirstLineFromPoints, SecondLineFromPoints, FirstLinePicked, SecondLinePicked };
    std::array<bool, 4> PickFlags{};

private:
    void SetArcPen(TCanvas* canvas, TColor color, int width) const;
    // The arc of sector mode 1 to 4 (inset 0, 0.2, 0.4, 0.6 of the radius).
    void DrawSectorArc(TCanvas* canvas, int mode, int pixelRadius) const;
    void DrawFigure(TCanvas* canvas, bool ownPen, TColor color, int width);
    void ConvertUnit(double factor, bool toInch);
};

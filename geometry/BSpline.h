// TBSpline: the free-form curve: a cubic B-spline interpolated through a list
// of points in machine coordinates and sampled into a polyline for display
// and export. It keeps the points it passes through, the control points and
// knot vector computed from them, the sampled curve and the smoothing percent
// that sets how densely the curve is sampled. It has no tolerance records.
#pragma once

#include "geometry/Element.h"
#include "geometry/ImageElement.h"
#include "geometry/Point2D.h"

#include <memory>
#include <vector>

class TBSpline : public TElement {
public:
    // No points, empty curve, control points and knots, SmoothDegree 100,
    // type name "BSpline".
    TBSpline();
    TBSpline(const TBSpline& other);
    // Takes the points, the curve, both bounds, SmoothDegree, Checked, the
    // control points and the knots; the type name becomes "BSpline". The
    // label box, pen, Number and the second-result and selected flags stay
    // the target's own.
    TBSpline& operator=(const TBSpline& other);

    // The first point; nullptr while there is none.
    TPoint2D* GetPoints() { return Points.get(); }
    const TPoint2D* GetPoints() const { return Points.get(); }
    int GetPointCount() const { return PointCount; }
    // Discards the points and makes n default ones (none for n <= 0).
    void SetCount(int n);

    // The points from the image B-spline's defining points and the curve
    // from its curve points (machine coordinates); control points, knots and
    // SmoothDegree stay.
    void SetFromImgBSpline(const TImgBSpline& spline);
    // Points and curve (machine or part-system coordinates) into the image
    // B-spline's defining and curve points, which are emptied first.
    void CopyToImgBSpline(TImgBSpline& spline, bool usePartSystem) const;

    // Knots, control points and curve from the points. A point at the
    // position of the one before it (closer than SamePointDistance) is left
    // out, so that repeated fit points give the curve through the distinct
    // ones. Fewer than two distinct points leave all three empty.
    void BuildCurve();
    // Appends to the curve the samples of the B-spline of the control points,
    // Knots and the degree: max(1, SmoothDegree) equal steps from 0 while
    // below the last knot. Nothing unless Knots has exactly control points +
    // degree + 1 finite, non-decreasing entries and there are more control
    // points than the degree.
    void ComputeCurvePoints(const PointVector& controlPoints, int degree);
    // Appends to the curve max(1, SmoothDegree) + 1 samples, in equal steps
    // with both ends, of the B-spline of the control points, Knots and the
    // degree over its domain [U(degree), U(control points)]; rational when
    // weights holds one weight per control point (an empty list means all
    // 1). Nothing unless the degree lies in 1 to MaxDegree, there are more
    // control points than the degree, Knots has exactly control points +
    // degree + 1 finite, non-decreasing entries, the domain is not empty and
    // every weight is finite and above 0.
    void ComputeCurvePointsOverDomain(const PointVector& controlPoints, const std::vector<double>& weights,
                                      int degree);
    // The curve points onto the view, then UpdateWorldBounds.
    void RefreshCurve(const TGrid& grid);

    // u0 = 0, ui = ui-1 + |Di - Di-1|.
    static std::vector<double> ChordLengthParameters(const PointVector& data);
    // degree + 1 zeros, the inner parameters u1 ... un-2, degree + 1 copies of
    // the last; empty without parameters.
    static std::vector<double> BuildKnotVector(const std::vector<double>& parameters, int degree);
    // The (knots - 1 - degree) basis functions of the Cox-de Boor recursion at
    // t, spans [Ui, Ui+1) half open, a term whose knot span is at most 1e-6
    // counted as 0; all 0 for knots that are not in ascending order.
    static std::vector<double> BasisFunctions(double t, const std::vector<double>& knots, int degree);
    // The n + 2 control points of the cubic B-spline through the n data
    // points at their chord-length parameters, leaving the first and
    // reaching the last with zero derivative; sets Knots. The banded system
    // is solved as such. False, with no control points and no knots, for
    // fewer than two points, a degree other than 3 or a singular system.
    bool InterpolateControlPoints(const PointVector& data, PointVector& controlPoints, int degree);

    // Points, then the curve in cyan.
    void Draw(TCanvas* canvas) override;
    // The curve on the view canvas only.
    void DrawOnBoth(TCanvas* viewCanvas, TCanvas* secondCanvas) override;
    void DrawWithPen(TCanvas* canvas, TColor color, int width) override;
    std::unique_ptr<TElement> CreateNew() const override;
    AnsiString GetTypeName() const override { return TypeName; }
    // PointsToPick picks, none on the previous pick's position; the last
    // builds the curve and appends a copy to the document.
    bool SetFromPixel(int x, int y, TDocumentServices& document, const TCalibrate& calibration) override;
    void PixelToWorld(const TGrid& grid) override;
    void WorldToPixel(const TGrid& grid) override;
    // Points and curve; control points and knots stay in the old unit.
    void ToInch() override;
    void ToMillimetre() override;
    // Type name, the point count, SmoothDegree, the points, the curve, the
    // control points, the knot count, the knots on one line each followed by
    // a blank with Number after them, Checked.
    void WriteToStream(std::ostream& out) const override;
    // A SmoothDegree outside 0 to 100 fails the record.
    void ReadFromStream(std::istream& in) override;
    // The label of the first point, with two points or more.
    void DrawLabel(TCanvas* canvas, int index) override;
    void AddTreeNode(TCanvas* canvas, TControl* control, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                     int index) override;
    void FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                          const ExportItemFlags& flags) override;
    void MachineToLocal(const TGrid& grid) override;
    // Point i (index i); the curve is never hit.
    bool HitTest(const TPoint2D& probe, TPoint2D& hit) override;
    // Bounds of the points (not of the curve); unchanged without points.
    void UpdateWorldBounds() override;
    void UpdatePixelBounds() override;
    void Refresh(const TGrid& grid) override;
    void NumberPoints() override;
    void LocalToMachine(const TGrid& grid) override;
    void Translate(double dx, double dy) override;
    void Rotate(double angle) override;
    void RotateInGrid(const TGrid& grid, double angle) override;

    static constexpr int Degree = 3;
    static constexpr int MaxSmoothDegree = 100;
    // Highest degree ComputeCurvePointsOverDomain evaluates.
    static constexpr int MaxDegree = 10;
    // First of the B-spline's output flags.
    static constexpr int OutputFlagsFirst = 61;
    // Consecutive points no farther apart than this are one point (the basis
    // treats knot spans this short as empty).
    static constexpr double SamePointDistance = 1e-6;

    int PointCount;
    std::unique_ptr<TPoint2D[]> Points;  // the points the curve passes through
    std::vector<TPoint2D> Curve;         // sampled curve points
    PointVector ControlPoints;           // machine X and Y used
    std::vector<double> Knots;
    int SmoothDegree;  // sampling steps, percent
    AnsiString TypeName;

private:
    void SetPen(TCanvas* canvas, TColor color, int width) const;
    void DrawCurve(TCanvas* canvas) const;
    template <class F>
    void ForEachPoint(F f);
};

// TArc: the measured circular arc: a centre and radius fitted to measured
// points, the start, end and included angle, the arc length and nine
// tolerance records. Points 0 and 1 are the arc's ends, point 2 a point on the
// arc between them, which tells on which side of the chord the arc bulges;
// further points only take part in the fit. Angles are decimal degrees
// counter-clockwise from the machine X axis (machine Y up).
#pragma once

#include "geometry/Element.h"
#include "geometry/Point2D.h"
#include "geometry/StandardValueTolerance.h"

#include <array>
#include <memory>

class TImgArc;

class TArc : public TElement {
public:
    // Indices of the tolerance records (also their order in the record and
    // of the output items).
    enum ToleranceIndex {
        PositionTolerance,  // true position of the centre, a zone
        CenterXTolerance,
        CenterYTolerance,
        DiameterTolerance,
        RadiusTolerance,
        StartAngleTolerance,
        EndAngleTolerance,
        IncludedAngleTolerance,
        ArcLengthTolerance,
        ToleranceCount
    };

    // Every value 0, type name "Arc", a default centre, no points, empty
    // records.
    TArc();
    TArc(const TArc& other);
    TArc& operator=(const TArc& other);
    // Takes the centre, radius, pixel radius, diameter, the machine angles,
    // included angle, arc length, a copy of every point, both bounds, the
    // nine records and Checked; the type name becomes "Arc". The part-system
    // angles, label box, pen, Number and the second-result and selected flags
    // stay the target's own.
    void Assign(const TArc& other);
    // The nine records from another arc.
    void CopyTolerances(const TArc& other);

    TPoint2D& GetCenter() { return Center; }
    const TPoint2D& GetCenter() const { return Center; }
    double GetRadius() const { return Radius; }
    double GetPixelRadius() const { return PixelRadius; }
    // The first point; nullptr while the arc has none.
    TPoint2D* GetPoints() { return Points.get(); }
    const TPoint2D* GetPoints() const { return Points.get(); }
    int GetPointCount() const { return PointCount; }
    // Discards the points and makes n default ones (none for n <= 0).
    void SetPointCount(int n);

    // Least-squares circle through the machine coordinates of the points
    // (FitCircleCentre): centre, radius, diameter, pixel radius, then the
    // angles (Compute). False, with "Data Structure Error!!", for points that
    // fix no circle or a radius of 0 or above 1e7; false without a message
    // while ViewScale is below MinViewScale.
    bool FitLeastSquares();
    // The same fit on the points' pixel positions: the centre's pixel
    // position and the pixel radius.
    bool FitPixelArc();
    // Start, end and included angle and the arc length from points 0 to 2
    // and the centre, in machine coordinates: the arc runs from one end
    // through the third point to the other; afterwards the start angle is not
    // greater than the end angle, both lie in (-180, 180] and the included
    // angle in [0, 360). Nothing with fewer than three points.
    void Compute();

    // Three points: the image arc's ends and third point; centre, radius,
    // diameter, arc length, pixel radius and the angles as the image arc has
    // them.
    void SetFromImgArc(const TImgArc& arc);
    // Centre and points (machine or part-system coordinates), the lengths and
    // the machine angles into the image arc.
    void CopyToImgArc(TImgArc& arc, bool usePartSystem) const;

    // Centre deviations from the nominal position into records 1 and 2, true
    // position 2 * sqrt(dx^2 + dy^2) into record 0.
    void EvaluatePosition();
    // Records 1 to 8 without a nominal take the value the grid shows as
    // nominal (the part-system angles for the start and end angle).
    void SetDefaultNominals() override;

    // The arc curve, the points and the centre, in cyan.
    void Draw(TCanvas* canvas) override;
    // On the view canvas only; the second canvas is not drawn on.
    void DrawOnBoth(TCanvas* firstCanvas, TCanvas* secondCanvas) override;
    void DrawWithPen(TCanvas* canvas, TColor color, int width) override;
    std::unique_ptr<TElement> CreateNew() const override;
    AnsiString GetTypeName() const override { return TypeName; }
    // PointsToPick picks (at least three): the second may not repeat the
    // first, the third may not lie on their line; the last fits the arc and
    // appends a copy of it to the document.
    bool SetFromPixel(int x, int y, TDocumentServices& document, const TCalibrate& calibration) override;
    // The points' machine coordinates, then a refit.
    void PixelToWorld(const TGrid& grid) override;
    void WorldToPixel(const TGrid& grid) override;
    // Lengths and length records change; angles do not.
    void ToInch() override;
    void ToMillimetre() override;
    // Type name, the centre's record, radius, diameter, start, end and
    // included angle, arc length, the point count and points, the nine
    // records, Number, Checked.
    void WriteToStream(std::ostream& out) const override;
    void ReadFromStream(std::istream& in) override;
    // The label of the first point; none without points.
    void DrawLabel(TCanvas* canvas, int index) override;
    void AddTreeNode(TCanvas* canvas, TControl* control, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                     int index) override;
    void FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                          const ExportItemFlags& flags) override;
    // Centre and points, the part-system angles, then SetDefaultNominals.
    void MachineToLocal(const TGrid& grid) override;
    // The centre (index 0), else point i (index i + 1).
    bool HitTest(const TPoint2D& probe, TPoint2D& hit) override;
    void UpdateWorldBounds() override;
    void UpdatePixelBounds() override;
    void Refresh(const TGrid& grid) override;
    void NumberPoints() override;
    void LocalToMachine(const TGrid& grid) override;
    void Translate(double dx, double dy) override;
    void Rotate(double angle) override;
    void RotateInGrid(const TGrid& grid, double angle) override;

    // First of the arc's output flags.
    static constexpr int OutputFlagsFirst = 24;
    // pi of the degree conversion, and 2 pi of the arc length.
    static constexpr double Pi = 3.1415926535;
    static constexpr double TwoPi = 6.283185307;
    static constexpr double MaxFitRadius = 1e7;

    bool NormaliseAngles;  // fold the angles into (-180, 180]; always true
    double Diameter;
    double StartAngle;  // machine system, degrees
    double EndAngle;
    double LocalStartAngle;  // in the current part system
    double LocalEndAngle;
    double IncludedAngle;  // swept through the third point
    double ArcLength;
    AnsiString TypeName;
    TPoint2D Center;
    std::unique_ptr<TPoint2D[]> Points;  // ends, third point, further measured points
    double Radius;
    double PixelRadius;  // radius in pixels of the view the pixel positions belong to
    int PointCount;
    std::array<TStandardValue_Tolerance, ToleranceCount> Tolerances;

private:
    // The curve through the three defining points in the box on the canvas.
    void DrawCurve(TCanvas* canvas, const TRect& box) const;
    // The box of the arc's circle on the view with the pixel radius given.
    TRect PixelBox(double pixelRadius) const;
    void SetPen(TCanvas* canvas, TColor color, int width) const;
    void ConvertUnit(double factor);
};

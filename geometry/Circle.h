// TCircle: the measured or constructed circle: a centre point, a radius and
// the points it was fitted to, with the derived quantities the operator
// reports (diameter, area, largest and smallest radius, roundness) and ten
// tolerance records. Circles come from circles found in the camera image,
// from points clicked on the image, from the construction tools (which fill
// the points and call the checks and the fit) and from measurement files.
#pragma once

#include "geometry/Element.h"
#include "geometry/Point2D.h"
#include "geometry/StandardValueTolerance.h"

#include <array>
#include <memory>
#include <vector>

class TImgCircle;
class TLine;

class TCircle : public TElement {
public:
    // Indices of the tolerance records (also their order in the record and
    // of the output items).
    enum ToleranceIndex {
        CenterXTolerance,
        CenterYTolerance,
        DiameterTolerance,
        RadiusTolerance,
        MaxRadiusTolerance,
        MinRadiusTolerance,
        AreaTolerance,
        PositionTolerance,     // true position of the centre, a zone
        RoundnessTolerance,    // a zone
        ConcentricityTolerance,  // to the datum's centre, a zone
        ToleranceCount
    };

    // Every value 0, type name "Circle", a default centre, no points, empty
    // records.
    TCircle();
    TCircle(const TCircle& other);
    TCircle& operator=(const TCircle& other);
    // Takes the centre, radius, pixel radius, diameter, a copy of every
    // point, area, largest and smallest radius, roundness, both bounds, the
    // ten records and Checked; the type name becomes "Circle". The label
    // box, pen, Number, the second-result and selected flags, the large and
    // small diameter and the refit result stay the target's own.
    void Assign(const TCircle& other);
    // The ten records from another circle.
    void CopyTolerances(const TCircle& other);

    TPoint2D& GetCenter() { return Center; }
    const TPoint2D& GetCenter() const { return Center; }
    double GetRadius() const { return Radius; }
    void SetRadius(double radius) { Radius = radius; }
    double GetPixelRadius() const { return PixelRadius; }
    // The first point; nullptr while the circle has none.
    TPoint2D* GetPoints() { return Points.get(); }
    const TPoint2D* GetPoints() const { return Points.get(); }
    int GetPointCount() const { return PointCount; }
    // Discards the points and makes n default ones (none for n <= 0).
    void SetPointCount(int n);

    // One point and the centre at the image circle's centre; radius,
    // diameter, area, largest and smallest radius from it; roundness their
    // difference.
    void SetFromImgCircle(const TImgCircle& circle);
    // Centre (machine or part-system coordinates), radius, diameter, area,
    // largest and smallest radius and roundness into the image circle.
    void CopyToImgCircle(TImgCircle& circle, bool usePartSystem) const;

    // Least-squares circle through the machine coordinates of the points
    // (FitCircleCentre): centre, radius, diameter, pixel radius, largest and
    // smallest radius, roundness and area. False, with "Data Structure
    // Error!!", for fewer than three points, points that fix no circle, or a
    // radius of 0 or above 1e7; false without a message while ViewScale is
    // below MinViewScale.
    bool FitLeastSquares();
    // The same fit on the points' pixel positions: the centre's pixel
    // position and the pixel radius.
    bool FitPixelCircle();
    // At least three of the first PointsToPick points differ in machine X or
    // Y by more than 1e-10.
    bool HasThreeDistinctPoints() const;
    // At least three of the first PointsToPick points differ in pixel
    // position.
    bool HasThreePixelDistinctPoints() const;
    // Every point within 5e-5 of the line (true without points).
    bool AllPointsOnLine(const TLine& line) const;

    // Records 0 to 6 against their quantities, true position, roundness and,
    // with a datum in the element list, concentricity.
    void EvaluateTolerances(const std::vector<std::unique_ptr<TElement>>& elements);
    // Centre deviations from the nominal position into records 0 and 1, true
    // position 2 * sqrt(dx^2 + dy^2) into record 7.
    void EvaluatePosition();
    void EvaluateRoundness();
    // Twice the distance of the centre from the datum's point or centre
    // (point, crossing point, circle, arc, ellipse); nothing for another kind
    // of datum.
    void EvaluateConcentricity();
    // Records 0 to 6 without a nominal take the measured value as nominal.
    void SetDefaultNominals() override;

    void Draw(TCanvas* canvas) override;
    void DrawOnBoth(TCanvas* firstCanvas, TCanvas* secondCanvas) override;
    void DrawWithPen(TCanvas* canvas, TColor color, int width) override;
    std::unique_ptr<TElement> CreateNew() const override;
    AnsiString GetTypeName() const override { return TypeName; }
    // PointsToPick picks; the last one checks the points, fits the circle and
    // hands it to the document through its scratch image circle.
    bool SetFromPixel(int x, int y, TDocumentServices& document, const TCalibrate& calibration) override;
    // The points' machine coordinates, then a refit; on success the centre
    // is refreshed.
    void PixelToWorld(const TGrid& grid) override;
    void WorldToPixel(const TGrid& grid) override;
    void ToInch() override;
    void ToMillimetre() override;
    // Type name, the centre's record, radius, area, largest and smallest
    // radius, roundness, diameter, the point count and points, the ten
    // records, Number, Checked.
    void WriteToStream(std::ostream& out) const override;
    void ReadFromStream(std::istream& in) override;
    // The label of the first point; none without points.
    void DrawLabel(TCanvas* canvas, int index) override;
    void AddTreeNode(TCanvas* canvas, TControl* control, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                     int index) override;
    void FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                          const ExportItemFlags& flags) override;
    // Centre and points, then SetDefaultNominals and EvaluateRoundness.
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

    // First of the circle's output flags.
    static constexpr int OutputFlagsFirst = 14;
    // pi as the circle computes areas with it.
    static constexpr double Pi = 3.1415926535;
    static constexpr double MaxFitRadius = 1e7;

    double Area;
    double MaxRadius;  // largest distance of a point from the centre
    double MinRadius;  // smallest distance of a point from the centre
    double Roundness;  // MaxRadius - MinRadius
    double Diameter;
    double PixelRadius;  // radius in pixels of the view (or image) the pixel positions belong to
    AnsiString TypeName;
    TPoint2D Center;
    std::unique_ptr<TPoint2D[]> Points;  // PointCount measured or picked points
    double Radius;
    double LargeDiameter;  // 2 * MaxRadius, set when the value grid is filled
    double SmallDiameter;  // 2 * MinRadius, set when the value grid is filled
    int PointCount;
    bool RefitResult;  // result of the refit of the last PixelToWorld
    std::array<TStandardValue_Tolerance, ToleranceCount> Tolerances;

private:
    // The box of the circle on the view from the centre's pixel position and
    // the pixel radius.
    TRect PixelBox() const;
    // The element's pen style with the colour and width given, brush clear.
    void SetPen(TCanvas* canvas, TColor color, int width) const;
    void ConvertUnit(double factor);
};

// Same centre (machine X and Y) and radius, exactly.
bool IsSameCircle(const TCircle& a, const TCircle& b);

// The least-squares circle through the positions, algebraic fit: the
// centre (cx, cy) and the squared radius r2 of x^2 + y^2 + D x + E y + F = 0,
// solved by the normal equations on positions taken about their mean. False
// for fewer than three positions, or positions that fix no circle (all in
// one place, or on one line).
bool FitCircleCentre(const std::vector<double>& x, const std::vector<double>& y, double& cx, double& cy,
                     double& r2);

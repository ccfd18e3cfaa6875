// TEllipse: the ellipse: a centre, two semi-axes, the angle of the first
// semi-axis, the area, the four ends of the two axes, an outline of 30 points
// for drawing, the measured points it was fitted to and six tolerance
// records. Ellipses come from ellipses found in the camera image, from points
// picked on the image, from copies of the document's prototype and from
// measurement files.
#pragma once

#include "geometry/Element.h"
#include "geometry/Point2D.h"
#include "geometry/StandardValueTolerance.h"

#include <array>
#include <memory>
#include <vector>

class TImgEllipse;
class TLine;

class TEllipse : public TElement {
public:
    // Indices of the tolerance records (also their order in the record and
    // of the output items).
    enum ToleranceIndex {
        CenterXTolerance,
        CenterYTolerance,
        MATolerance,
        MBTolerance,
        AreaTolerance,
        PositionTolerance,  // true position of the centre, a zone
        ToleranceCount
    };

    // Every number 0, type name "Ellipse", default points, no outline, no
    // measured points, empty records.
    TEllipse();
    TEllipse(const TEllipse& other);
    // Takes the centre, the points, the outline, the numbers, both bounds,
    // the principal centre and axis ends, the six records and Checked; the
    // type name becomes "Ellipse". The label box, pen, Number and the
    // second-result and selected flags stay the target's own.
    TEllipse& operator=(const TEllipse& other);
    // The six records from another ellipse.
    void CopyTolerances(const TEllipse& other);

    TPoint2D& GetCenter() { return Center; }
    const TPoint2D& GetCenter() const { return Center; }
    TPoint2D* GetPoints() { return Points.get(); }
    const TPoint2D* GetPoints() const { return Points.get(); }
    int GetPointCount() const { return PointCount; }
    TPoint2D& GetOutlinePoint(int index) { return Outline[static_cast<size_t>(index)]; }
    // Discards the points and makes n default ones (none for n <= 0).
    void SetPointCount(int n);

    // One point and the centre at the image ellipse's centre; principal
    // centre, axis ends, area, semi-axes, focal distance and angle from it.
    // The outline is left to BuildCurve.
    void SetFromImgEllipse(const TImgEllipse& ellipse);
    // Centre, principal centre and axis ends (machine or part-system
    // coordinates) and the numbers into the image ellipse.
    void CopyToImgEllipse(TImgEllipse& ellipse, bool usePartSystem) const;

    // Least-squares ellipse through the machine coordinates of the points
    // (FitEllipse): centre, principal centre, semi-axes, focal distance,
    // angle, axis ends and area. A conic that is no ellipse or a semi-axis
    // that is not positive fails with "Data Structure Error!!"; fewer than
    // five points or points that fix no conic fail without a message and
    // change nothing.
    bool FitLeastSquares();
    // The 30 outline points from the centre in the principal frame, the
    // semi-axes and the angle, each brought onto the view with the grid.
    void BuildCurve(const TGrid& grid);
    void BuildCurve(const TDocumentServices& document);
    // At least five of the first PointsToPick points (no more than the
    // ellipse holds) differ in machine X or Y by more than 1e-10.
    bool HasFiveDistinctPoints() const;
    // At least five of those differ in pixel position.
    bool HasFiveDistinctPixelPoints() const;
    // Every point within 5e-5 of the line (true without points).
    bool AllPointsOnLine(const TLine& line) const;

    // Centre deviations from the nominal position into records 0 and 1, true
    // position 2 * sqrt(dx^2 + dy^2) into record 5.
    void EvaluatePosition();
    // Records 0 to 4 without a nominal take the measured value as nominal.
    void SetDefaultNominals() override;

    void Draw(TCanvas* canvas) override;
    void DrawOnBoth(TCanvas* viewCanvas, TCanvas* secondCanvas) override;
    // As Draw with the colour and width given; the first measured point is
    // not drawn.
    void DrawWithPen(TCanvas* canvas, TColor color, int width) override;
    std::unique_ptr<TElement> CreateNew() const override;
    AnsiString GetTypeName() const override { return TypeName; }
    // PointsToPick picks; the last one checks the points, fits the ellipse
    // and hands it to the document through its scratch image ellipse.
    bool SetFromPixel(int x, int y, TDocumentServices& document, const TCalibrate& calibration) override;
    // The points' machine coordinates, then a refit; the outline is not
    // rebuilt.
    void PixelToWorld(const TGrid& grid) override;
    void WorldToPixel(const TGrid& grid) override;
    void ToInch() override;
    void ToMillimetre() override;
    // Type name, the centre's and the principal centre's records, MA, MB,
    // focal distance, angle, area, the point count and points, the four axis
    // ends, the six records, Number, Checked. The outline is not stored.
    void WriteToStream(std::ostream& out) const override;
    void ReadFromStream(std::istream& in) override;
    // The label of the first point; none without points.
    void DrawLabel(TCanvas* canvas, int index) override;
    void AddTreeNode(TCanvas* canvas, TControl* control, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                     int index) override;
    void FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                          const ExportItemFlags& flags) override;
    void MachineToLocal(const TGrid& grid) override;
    // The centre (index unchanged), point i (index i + 1), then the axis
    // ends by AxisEndPointIndex; the outline is never hit.
    bool HitTest(const TPoint2D& probe, TPoint2D& hit) override;
    // The point index of axis end i (MAEnd1, MAEnd2, MBEnd1, MBEnd2): the
    // second axis end and the ends of the other axis PointCount + 1 to + 3,
    // the first axis end PointCount + 4, so that none shares its number with
    // the last measured point.
    int AxisEndPointIndex(int i) const;
    // The point a point index names, as the hit test gives them; null for
    // an index it never gives. An ellipse taken from an image has one point,
    // its centre, which the centre's own hit always shadows: index 1 there
    // can only have come from its first axis end, and names that.
    TPoint2D* PointOfIndex(int index);
    // Bounds of the outline; unchanged while there is none.
    void UpdateWorldBounds() override;
    void UpdatePixelBounds() override;
    void Refresh(const TGrid& grid) override;
    void NumberPoints() override;
    void LocalToMachine(const TGrid& grid) override;
    void Translate(double dx, double dy) override;
    void Rotate(double angle) override;
    void RotateInGrid(const TGrid& grid, double angle) override;

    // First of the ellipse's output flags.
    static constexpr int OutputFlagsFirst = 33;
    static constexpr int OutlinePointCount = 30;
    // pi of the area and of the outline steps.
    static constexpr double Pi = 3.1415926535;

    double Area;
    double MA;  // semi-axis along Angle; not necessarily the larger
    double MB;  // semi-axis across Angle
    double FocalDistance;
    double Angle;  // of the MA axis against the machine X axis, radians
    TPoint2D PrincipalCenter;  // the centre in the frame turned by Angle
    TPoint2D MAEnd1;  // centre + MA along Angle
    TPoint2D MAEnd2;  // centre - MA along Angle
    TPoint2D MBEnd1;  // centre + MB across Angle
    TPoint2D MBEnd2;  // centre - MB across Angle
    std::vector<TPoint2D> Outline;
    AnsiString TypeName;
    TPoint2D Center;
    std::unique_ptr<TPoint2D[]> Points;  // measured points
    int PointCount;
    std::array<TStandardValue_Tolerance, ToleranceCount> Tolerances;

private:
    // The principal centre, axis ends, outline, centre and points, in that
    // order, for the operations that treat them alike.
    template <class F>
    void ForEachPoint(F f);
    TPoint2D* AxisEnds(int i);
    void SetPen(TCanvas* canvas, TColor color, int width) const;
    void DrawOutline(TCanvas* canvas) const;
    void ConvertUnit(double factor);
};

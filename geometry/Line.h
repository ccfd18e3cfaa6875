// TLine: the straight-line element, a segment from a start to an end point in
// machine coordinates with its length, its X and Y extents, its mid point and
// eleven tolerance records: length, the four end coordinates in the part
// system, the two extents, and the form and orientation tolerances
// straightness, parallelism, angularity and perpendicularity.
//
// TLine is also the base of every line-shaped element (depth, regression
// line, the distance relations, tangents, central line), which override the
// four form-tolerance evaluations.
#pragma once

#include "geometry/Element.h"
#include "geometry/Matrix.h"
#include "geometry/Point2D.h"
#include "geometry/StandardValueTolerance.h"

#include <array>
#include <memory>
#include <vector>

class TImgLine;

class TLine : public TElement {
public:
    // Indices of the tolerance records.
    enum ToleranceIndex {
        LengthTolerance,
        StartXTolerance,
        StartYTolerance,
        EndXTolerance,
        EndYTolerance,
        DeltaXTolerance,
        DeltaYTolerance,
        StraightnessTolerance,
        ParallelismTolerance,
        AngularityTolerance,
        PerpendicularityTolerance,
        ToleranceCount
    };

    // Type name "Line", pen colour blue, start index 0, end index 1, all
    // numbers 0, all records empty.
    TLine();
    // A default line, then the assignment.
    TLine(const TLine& other);
    // Takes the start and end point, pen colour, Length, DeltaX, DeltaY, both
    // bounds, the border crossings, the eleven records and Checked; the type
    // name becomes "Line" and the pen width 1. The mid point, Number and the
    // pen style stay the target's own (the mid point follows at the next
    // UpdateMidPoint or pixel conversion).
    TLine& operator=(const TLine& other);

    TPoint2D& GetStart() { return Start; }
    TPoint2D& GetEnd() { return End; }
    TPoint2D& GetMidPoint() { return Mid; }
    const TPoint2D& GetStart() const { return Start; }
    const TPoint2D& GetEnd() const { return End; }
    const TPoint2D& GetMidPoint() const { return Mid; }
    // Point assignment; nothing is recomputed.
    void SetStart(const TPoint2D& point) { Start = point; }
    void SetEnd(const TPoint2D& point) { End = point; }
    double GetLength() const { return Length; }
    void SetLength(double value) { Length = value; }

    // Length, DeltaX and DeltaY from the machine coordinates of the ends.
    void UpdateLength();
    // The mid point's pixel position (sums halved, truncated) and machine
    // position from the ends; its part-system position is not touched.
    void UpdateMidPoint();
    // Slope k and intercept c of y = k x + c through the ends (machine
    // coordinates), as a 2 x 1 matrix. A vertical line has no such form;
    // callers treat vertical lines before asking. When solved is given it
    // tells whether the values are a slope form (false for a line too close
    // to vertical).
    Matrix SlopeIntercept(bool* solved = nullptr) const;
    // With equal X (within 1e-10) whether the start lies higher, otherwise
    // whether it lies at a greater X. On a point-to-line distance (start the
    // point, end its foot) it tells the side of the line the point is on.
    bool StartIsAfterEnd() const;

    // Records 0 to 6 against their quantities, then straightness, and each of
    // parallelism, angularity and perpendicularity that has a datum: its
    // datum is looked up in the element list by DatumIndex first. A datum
    // index outside the list leaves that record without a datum and
    // unevaluated.
    void EvaluateTolerances(const std::vector<std::unique_ptr<TElement>>& elements);
    // The eleven records from another line.
    void CopyTolerances(const TLine& other);
    // Start and end machine position from the image line, then UpdateLength.
    void SetFromImgLine(const TImgLine& line);
    // Start, end and mid point (machine or part-system coordinates) and the
    // length into the image line.
    void CopyToImgLine(TImgLine& line, bool usePartSystem) const;
    // The crossings of the line's infinite extension with the view border
    // into ClipStart and ClipEnd; false when the extension passes farther
    // than twice the view width from the view centre.
    bool ClipToImage();
    // The reference line of the angularity record: the datum turned by the
    // record's reference angle about its end of smaller X. Made with this
    // line's CreateNew and kept, owned, by the record; nullptr when no line
    // could be made.
    TLine* BuildAngularityReference(const TLine& datum);

    // Whether a form-tolerance row of the value grid shows its zone:
    // straightness always, the orientation tolerances only against a datum
    // (angularity also needs its reference angle).
    static bool FormRowShown(int tolerance, const TStandardValue_Tolerance& record);

    void Draw(TCanvas* canvas) override;
    void DrawOnBoth(TCanvas* viewCanvas, TCanvas* sheetCanvas) override;
    void DrawWithPen(TCanvas* canvas, TColor color, int width) override;
    std::unique_ptr<TElement> CreateNew() const override;
    AnsiString GetTypeName() const override { return TypeName; }
    // Two picks: the first places the start, the second the end; the
    // document then makes the line from its scratch image line.
    bool SetFromPixel(int x, int y, TDocumentServices& document, const TCalibrate& calibration) override;
    void PixelToWorld(const TGrid& grid) override;
    void WorldToPixel(const TGrid& grid) override;
    void ToInch() override;
    void ToMillimetre() override;
    // Type name, Length, DeltaX, DeltaY, the start, end and mid point
    // records, the eleven tolerance records, Number, Checked.
    void WriteToStream(std::ostream& out) const override;
    void ReadFromStream(std::istream& in) override;
    // The label sits at the mid point.
    void DrawLabel(TCanvas* canvas, int index) override;
    void AddTreeNode(TCanvas* canvas, TControl* control, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                     int index) override;
    void FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                          const ExportItemFlags& flags) override;
    // The three points' part-system coordinates, DeltaX and DeltaY from them,
    // then SetDefaultNominals.
    void MachineToLocal(const TGrid& grid) override;
    // Only the ends can be hit, the start first.
    bool HitTest(const TPoint2D& probe, TPoint2D& hit) override;
    void UpdateWorldBounds() override;
    void UpdatePixelBounds() override;
    void Refresh(const TGrid& grid) override;
    void NumberPoints() override;
    void LocalToMachine(const TGrid& grid) override;
    void Translate(double dx, double dy) override;
    void Rotate(double angle) override;
    void RotateInGrid(const TGrid& grid, double angle) override;
    // Records 0 to 6 without a nominal take the measured value as nominal.
    void SetDefaultNominals() override;

    // Form and orientation tolerances, zone values in the records' nominal
    // fields. Straightness of a plain line is 0.
    virtual void EvaluateStraightness();
    // Spread of the signed distances of the ends from the datum line.
    virtual void EvaluateParallelism();
    // Spread of the signed distances of the ends from the angularity
    // reference line.
    virtual void EvaluateAngularity();
    // Distance of the end from the perpendicular to the datum through the
    // start (also when the start lies on the datum).
    virtual void EvaluatePerpendicularity();

    // First of the line's output flags.
    static constexpr int OutputFlagsFirst = 3;

    TPoint ClipStart;  // crossings of the extension with the view border, pixels
    TPoint ClipEnd;
    double DeltaX;  // |end X - start X|, machine or part system, whichever ran last
    double DeltaY;
    AnsiString TypeName;  // "Line"; line-shaped subclasses store their own name here
    TPoint2D Start;
    TPoint2D End;
    TPoint2D Mid;  // derived from start and end
    double Length;
    std::array<TStandardValue_Tolerance, ToleranceCount> Tolerances;

protected:
    // The line drawn in the pen and colour given, clipped to the view, with
    // the markers of the ends that lie in it.
    void DrawClipped(TCanvas* canvas, TColor color, int width, bool ownPen);
    // The line's datum for a form-tolerance record: its Datum when that is a
    // line of any class, else nullptr.
    static const TLine* DatumLine(const TStandardValue_Tolerance& record);
    void ConvertUnit(double factor);
};

// Whether the two lines have the same ends in either order (machine X and Y,
// exactly).
bool IsSameLine(const TLine& a, const TLine& b);

// The crossing of the infinite lines through the ends of two lines (machine
// coordinates). False for a line of stored length 0 or coincident ends, for
// parallel lines, and where the slope form gives no crossing; x and y change
// only on success.
bool LineCrossing(const TLine& line1, const TLine& line2, double& x, double& y);

// The line from a's machine position to b's. Only its ends are set: its
// stored length stays 0 until it is updated.
TLine ChordLine(const TPoint2D& a, const TPoint2D& b);

// The perpendicular to the datum's infinite extension through the point:
// from the point along the datum's direction turned a quarter turn. A datum
// of length 0 gives a line of length 0.
TLine PerpendicularThrough(const TPoint2D& point, const TLine& datum);

// Distance of a point from a line, negative when the point does not lie at a
// greater X than its foot on the line (or, with the same X within 1e-10, not
// higher).
double SignedDistanceToLine(const TPoint2D& point, const TLine& line);

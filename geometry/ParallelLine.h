// TParallelLine: the width between two (nearly) parallel lines, for example
// the two flanks of a slot. It holds both lines, measures how far the shorter
// line's ends lie from the longer line (largest, smallest and mean distance)
// and the angle between the lines, with a tolerance record for each. Written
// to measurement files as "ParallelLine". Made by four picks on the image, or
// from two lines by the document's construction tools.
#pragma once

#include "geometry/Element.h"
#include "geometry/Line.h"
#include "geometry/StandardValueTolerance.h"

#include <array>

class TParallelLine : public TElement {
public:
    // Indices of the tolerance records.
    enum ToleranceIndex { AverageTolerance, MaxTolerance, MinTolerance, AngleTolerance, ToleranceCount };

    // Type name "ParallelLine", pen colour blue, default lines, values 0,
    // empty records.
    TParallelLine();
    // Default, then the two lines (each with its step number), Update and
    // both bounds.
    TParallelLine(const TLine& first, const TLine& second);
    TParallelLine(const TParallelLine& other);
    // The three lines (each whole, with its mid point and step number), the
    // four values, both bounds, the records and Checked; the pen width and
    // style, the pair's Number, the label box and the selected and
    // second-result flags stay the target's own.
    TParallelLine& operator=(const TParallelLine& other);
    // The four records from another pair.
    void CopyTolerances(const TParallelLine& other);

    // The distances, the join line between the mid points and the angle.
    // False when the lines do not cross (parallel or of length 0): Angle is
    // then 0; the distances are computed all the same.
    bool Update();
    // MaxLength, MinLength and AverageLength: the distances of the ends of
    // the measured line (the shorter one; the first on equal lengths) from
    // the infinite line through the other one.
    void ComputeDistances();
    // Angle between the lines in degrees, 0 to 180; false and 0 when they do
    // not cross.
    bool ComputeAngle();
    // The line (FirstLine on a tie) nearer to the point into line; true.
    bool NearerLine(const TPoint2D& point, TLine& line) const;
    // The lines' nominals, and each record without a nominal takes its value.
    void SetDefaultNominals() override;

    // The join line in silver with white end marks; the two lines are not
    // drawn.
    void Draw(TCanvas* canvas) override;
    // Draws nothing.
    void DrawOnBoth(TCanvas* viewCanvas, TCanvas* secondCanvas) override;
    void DrawWithPen(TCanvas* canvas, TColor color, int width) override;
    std::unique_ptr<TElement> CreateNew() const override;
    AnsiString GetTypeName() const override { return TypeName; }
    // Four picks, two per line. A second (fourth) pick at the machine
    // position of the first (third) shows "Same Input Point!!" and is taken
    // again; the fourth completes the pair and appends a copy to the
    // document.
    bool SetFromPixel(int x, int y, TDocumentServices& document, const TCalibrate& calibration) override;
    void PixelToWorld(const TGrid& grid) override;
    void WorldToPixel(const TGrid& grid) override;
    // Lengths and the length records change; the angle and its record do not.
    void ToInch() override;
    void ToMillimetre() override;
    // Type name, the three line records, Angle, MaxLength, MinLength,
    // AverageLength, the four records, Number, Checked. Reading restores the
    // values as stored.
    void WriteToStream(std::ostream& out) const override;
    void ReadFromStream(std::istream& in) override;
    // The first line's label.
    void DrawLabel(TCanvas* canvas, int index) override;
    void AddTreeNode(TCanvas* canvas, TControl* control, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                     int index) override;
    // Eighteen rows: both lines' length, ends and extents, then the average,
    // largest and smallest distance and the angle.
    void FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                          const ExportItemFlags& flags) override;
    void MachineToLocal(const TGrid& grid) override;
    // The first line's ends (index 0, 1), then the second line's (2, 3).
    bool HitTest(const TPoint2D& probe, TPoint2D& hit) override;
    // The union of the two lines' bounds; the join line does not count.
    void UpdateWorldBounds() override;
    void UpdatePixelBounds() override;
    void Refresh(const TGrid& grid) override;
    void NumberPoints() override;
    void LocalToMachine(const TGrid& grid) override;
    // The lines move; the values stay.
    void Translate(double dx, double dy) override;
    void Rotate(double angle) override;
    void RotateInGrid(const TGrid& grid, double angle) override;

    // First of the pair's output flags.
    static constexpr int OutputFlagsFirst = 43;

    AnsiString TypeName;  // "ParallelLine"
    TLine FirstLine;
    TLine SecondLine;
    TLine JoinLine;  // first line's mid point to the second's; the part that is drawn
    double Angle;    // degrees, 0 to 180
    double MaxLength;
    double MinLength;
    double AverageLength;
    std::array<TStandardValue_Tolerance, ToleranceCount> Tolerances;
    // Pick state of the document's width tool: first and second line built
    // from points, first and second line picked as elements, indexed by
    // PickFlag. Not copied: a copy starts with no picks.
    enum PickFlag { FirstLineFromPoints, SecondLineFromPoints, FirstLinePicked, SecondLinePicked };
    std::array<bool, 4> PickFlags{};

private:
    void DrawFigure(TCanvas* canvas, bool ownPen, TColor color, int width);
    // Filled circles of radius 3 pixels about the join line's ends.
    void DrawEndMarks(TCanvas* canvas, TColor color);
    void ConvertUnit(double factor);
};

// TRegressionLine: a line fitted by least squares through measured points.
// Its start and end lie at the extremes of the point cloud along the fitted
// line; it reports the mean, largest and smallest distance of the points from
// the line, each with a tolerance record, and evaluates straightness,
// parallelism, angularity and perpendicularity as zones over all its points.
// The document's regression-line prototype also serves the collinearity test
// of the circle and ellipse pick inputs.
#pragma once

#include "geometry/Line.h"

#include <vector>

class TImgRegressionLine;

class TRegressionLine : public TLine {
public:
    // The line part (blue), no points, shifts 0, empty records, type name
    // "RegressionLine".
    TRegressionLine();
    TRegressionLine(const TRegressionLine& other);
    // The line assignment, then the type name, points, shifts, the fourteen
    // records and Checked.
    TRegressionLine& operator=(const TRegressionLine& other);

    // Least-squares line through the machine coordinates of the points,
    // regressed along the axis of larger spread (x on y on a tie); start and
    // end at the smallest and largest coordinate along that axis, then length,
    // mid point and the straightness of the points. False, with nothing changed, for fewer than two points
    // or points that do not spread along the axis (all in one place).
    bool Fit();
    // Mean, smallest and largest distance of the points from the line through
    // start and end; nothing for no points.
    void ComputeShifts();
    // The line's records, then the three shift records.
    void EvaluateTolerances(const std::vector<std::unique_ptr<TElement>>& elements);
    // Start and end from the image line, the shifts from its deviations and
    // one point per image point (machine X and Y), then the straightness of
    // the points.
    void SetFromImgRegressionLine(const TImgRegressionLine& line);
    // The line's eleven and the three shift records from the other.
    void CopyTolerances(const TRegressionLine& other);

    void Draw(TCanvas* canvas) override;
    // Draws nothing.
    void DrawOnBoth(TCanvas* viewCanvas, TCanvas* sheetCanvas) override;
    void DrawWithPen(TCanvas* canvas, TColor color, int width) override;
    std::unique_ptr<TElement> CreateNew() const override;
    // PointsToPick picks on the document's prototype; the last one fits the
    // line and adds a copy of it to the document.
    bool SetFromPixel(int x, int y, TDocumentServices& document, const TCalibrate& calibration) override;
    void PixelToWorld(const TGrid& grid) override;
    void WorldToPixel(const TGrid& grid) override;
    void ToInch() override;
    void ToMillimetre() override;
    // The line record, the point count and points, the three shifts and
    // their records, Number once more.
    void WriteToStream(std::ostream& out) const override;
    void ReadFromStream(std::istream& in) override;
    void AddTreeNode(TCanvas* canvas, TControl* control, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                     int index) override;
    void FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                          const ExportItemFlags& flags) override;
    void MachineToLocal(const TGrid& grid) override;
    // The ends first, then the points: point i is reported as index i + 2.
    bool HitTest(const TPoint2D& probe, TPoint2D& hit) override;
    void UpdateWorldBounds() override;
    void UpdatePixelBounds() override;
    void Refresh(const TGrid& grid) override;
    void NumberPoints() override;
    void LocalToMachine(const TGrid& grid) override;
    void Translate(double dx, double dy) override;
    void Rotate(double angle) override;
    void RotateInGrid(const TGrid& grid, double angle) override;
    void SetDefaultNominals() override;

    // Zone of the signed distances of the points from the line.
    void EvaluateStraightness() override;
    // Zone of the points, start and end from the datum line.
    void EvaluateParallelism() override;
    // Zone of the points, start and end from the angularity reference line.
    void EvaluateAngularity() override;
    // Zone about the perpendicular to the datum through the first point (the
    // start when there are no points).
    void EvaluatePerpendicularity() override;

    // First of the regression line's output flags.
    static constexpr int OutputFlagsFirst = 63;

    std::vector<TPoint2D> Points;  // measured points; computations use their machine coordinates
    double AverageShift;           // mean distance of the points from the line
    double MaxShift;
    double MinShift;
    TStandardValue_Tolerance AverageShiftTolerance;
    TStandardValue_Tolerance MaxShiftTolerance;
    TStandardValue_Tolerance MinShiftTolerance;

private:
    void ConvertShifts(double factor);
    // Zone (largest minus smallest) of the signed distances of the points,
    // then start and end, from the line; the points alone when withEnds is
    // false. Nothing when there is nothing to measure.
    bool Zone(const TLine& line, bool withEnds, double& zone) const;
};

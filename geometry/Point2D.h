// TPoint2D: the point element, and the building block of every other
// element, which holds its defining points (ends, centres, corners, measured
// points) as TPoint2D values. A point carries three positions at once:
// machine coordinates, part-system coordinates and a pixel position on the
// drawing view; and three tolerance records: X, Y and true position.
#pragma once

#include "geometry/Element.h"
#include "geometry/StandardValueTolerance.h"

class TImgPoint;

class TPoint2D : public TElement {
public:
    // Pen colour 255 (red), everything else 0 or empty.
    TPoint2D();
    // A default point at a pixel position, in a colour.
    TPoint2D(int pixelX, int pixelY, TColor color);
    // Copies the positions, bounds, pen colour, point index, records, Number
    // and Checked; pen width 1. The copy keeps its own label box, pen style,
    // second-result and selected flags.
    TPoint2D(const TPoint2D& other);
    TPoint2D& operator=(const TPoint2D& other) { Assign(other); return *this; }
    void Assign(const TPoint2D& other);
    // The three records from another point.
    void CopyTolerances(const TPoint2D& other);

    int GetPixelX() const { return PixelX; }
    int GetPixelY() const { return PixelY; }
    void SetPixelX(int x) { PixelX = x; }
    void SetPixelY(int y) { PixelY = y; }
    double GetX() const { return X; }
    double GetY() const { return Y; }
    void SetX(double x) { X = x; }
    void SetY(double y) { Y = y; }

    // A default point at the sums of the pixel and machine positions.
    static TPoint2D Add(const TPoint2D& a, const TPoint2D& b);
    // Same pixel position; machine coordinates are not compared.
    bool IsSamePixel(const TPoint2D& other) const;
    // Machine X and Y from the image point; nothing else changes.
    void SetFromImgPoint(const TImgPoint& point);
    // Machine X, Y (or the part-system ones) into the image point's machine X, Y.
    void CopyToImgPoint(TImgPoint& point, bool usePartSystem) const;

    // True position, then X and Y against their records.
    void EvaluateTolerances();
    // X and Y deviations from the nominals (given or not) into the X and Y
    // records; the true position 2 * sqrt(dx^2 + dy^2) into its zone record.
    void EvaluatePositionTolerance();

    void Draw(TCanvas* canvas) override;
    void DrawOnBoth(TCanvas* viewCanvas, TCanvas* secondCanvas) override;
    void DrawWithPen(TCanvas* canvas, TColor color, int width) override;
    std::unique_ptr<TElement> CreateNew() const override;
    AnsiString GetTypeName() const override { return TypeName; }
    // One pick completes a point: the clicked pixel goes through the
    // calibration and the document makes and appends a point element from
    // it; this point takes its machine coordinates. PickCount := 0.
    bool SetFromPixel(int x, int y, TDocumentServices& document, const TCalibrate& calibration) override;
    void PixelToWorld(const TGrid& grid) override;
    void WorldToPixel(const TGrid& grid) override;
    void ToInch() override;
    void ToMillimetre() override;
    // Type name, X, Y, the X, Y and true-position records, Number, Checked.
    void WriteToStream(std::ostream& out) const override;
    void ReadFromStream(std::istream& in) override;
    void DrawLabel(TCanvas* canvas, int index) override;
    void AddTreeNode(TCanvas* canvas, TControl* control, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                     int index) override;
    void FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                          const ExportItemFlags& flags) override;
    // Part-system coordinates, then SetDefaultNominals.
    void MachineToLocal(const TGrid& grid) override;
    // A hit lies less than HitDistance pixels from the point.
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

    // First of the point's three output flags (X, Y, true position).
    static constexpr int OutputFlagsFirst = 0;
    static constexpr double HitDistance = 5.0;
    // Half the length of a cross stroke, pixels.
    static constexpr int CrossArm = 4;

    double LocalX;   // X in the part coordinate system
    double LocalY;   // Y in the part coordinate system
    int PointIndex;  // ordinal within the element that holds the point
    AnsiString TypeName;
    int PixelX;  // on the drawing view, pixels, y downward
    int PixelY;
    double X;  // machine coordinates in the document unit
    double Y;
    TStandardValue_Tolerance XTolerance;         // guards LocalX
    TStandardValue_Tolerance YTolerance;         // guards LocalY
    TStandardValue_Tolerance PositionTolerance;  // true position, a zone record

private:
    void SetPen(TCanvas* canvas, TColor color, int width) const;
    // A cross of two strokes, or the single pixel in the given colour.
    void DrawMark(TCanvas* canvas, bool cross, TColor pixelColor) const;
    void ConvertUnit(double factor);
};

// Same place on the machine: machine X and Y equal exactly.
bool IsSamePosition(const TPoint2D& a, const TPoint2D& b);
// The point's pixel position through the calibration into its machine X, Y
// (the image point carries the conversion).
void PointPixelToMachine(TImgPoint& imagePoint, TPoint2D& point, const TCalibrate& calibration);
// The point's machine X, Y through the calibration into its pixel position,
// truncated toward zero.
void PointMachineToPixel(TImgPoint& imagePoint, TPoint2D& point, const TCalibrate& calibration);

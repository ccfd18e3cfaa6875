// TRectangle: a rectangle measured on the part: the five points it was found
// from (two on the first side, one on each other side), its four corners,
// its width and height and a tolerance record for each size. It comes from
// an image rectangle of the rectangle gauging tool or from five picked points
// through Compute.
#pragma once

#include "geometry/Element.h"
#include "geometry/Point2D.h"
#include "geometry/StandardValueTolerance.h"

#include <array>

class TImgRect;

class TRectangle : public TElement {
public:
    // Type name "Rectangle", default points, sizes 0, empty records.
    TRectangle();
    TRectangle(const TRectangle& other);
    // Takes the nine points and both sizes; the type name becomes
    // "Rectangle". The records and the element's own fields stay the
    // target's.
    TRectangle& operator=(const TRectangle& other);

    // Corners from the side points, in machine coordinates: each corner is
    // the foot of its side point on the first side's direction through the
    // neighbouring side (corner 0 between sides 1 and 2, 1 between 2 and 3,
    // 2 between 3 and 4, 3 between 4 and 1); then Width = |C3 - C0| and
    // Height = |C1 - C0|. False, with nothing changed, when the first side's
    // two points coincide.
    bool Compute();
    // Side points, corners and sizes from the image rectangle.
    void SetFromImgRect(const TImgRect& rect);
    // Both records from another rectangle.
    void CopyTolerances(const TRectangle& other);

    // Corners in red, the edges in blue. Nothing without a canvas.
    void Draw(TCanvas* canvas) override;
    void DrawOnBoth(TCanvas* viewCanvas, TCanvas* secondCanvas) override;
    void DrawWithPen(TCanvas* canvas, TColor color, int width) override;
    std::unique_ptr<TElement> CreateNew() const override;
    AnsiString GetTypeName() const override { return TypeName; }
    // The rectangle takes no picks of its own: false, nothing changes.
    bool SetFromPixel(int x, int y, TDocumentServices& document, const TCalibrate& calibration) override;
    void PixelToWorld(const TGrid& grid) override;
    void WorldToPixel(const TGrid& grid) override;
    void ToInch() override;
    void ToMillimetre() override;
    // Type name, the five side points, the four corners, the height and the
    // width record, Number, Checked. The sizes are not stored: reading sets
    // them from the corners.
    void WriteToStream(std::ostream& out) const override;
    void ReadFromStream(std::istream& in) override;
    // The label of corner 0.
    void DrawLabel(TCanvas* canvas, int index) override;
    void AddTreeNode(TCanvas* canvas, TControl* control, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                     int index) override;
    void FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                          const ExportItemFlags& flags) override;
    void MachineToLocal(const TGrid& grid) override;
    // Corner i (index i).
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

    // First of the rectangle's output flags (width, height).
    static constexpr int OutputFlagsFirst = 79;

    AnsiString TypeName;
    std::array<TPoint2D, 5> SidePoints;  // 0 and 1 on the first side, 2, 3, 4 on the others
    std::array<TPoint2D, 4> Corners;
    double Width;   // corner 0 to corner 3, along the first side
    double Height;  // corner 0 to corner 1
    TStandardValue_Tolerance HeightTolerance;
    TStandardValue_Tolerance WidthTolerance;

private:
    template <class F>
    void ForEachPoint(F f);
    void DrawEdges(TCanvas* canvas) const;
    // Width and height from the corners.
    void UpdateSizes();
    void ConvertUnit(double factor);
};

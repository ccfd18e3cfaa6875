// TPoint2DCollect: a group of points kept as one element (a point cloud):
// the points found by the point-group gauging tool, or a set number of points
// picked one by one on the live image. It has no tolerance records of its
// own; its points keep theirs.
#pragma once

#include "geometry/Element.h"
#include "geometry/Point2D.h"

#include <memory>

class TImgPointGroup;

class TPoint2DCollect : public TElement {
public:
    // No points, type name "Point2DCollect".
    TPoint2DCollect();
    TPoint2DCollect(const TPoint2DCollect& other);
    // Takes the points, both bounds and Checked; the type name becomes
    // "Point2DCollect". Number, pen and flags stay the target's own.
    TPoint2DCollect& operator=(const TPoint2DCollect& other);

    // Discards the points and makes n default ones (none for n <= 0).
    void SetCount(int n);
    int GetCount() const { return Count; }
    TPoint2D* GetPoints() { return Points.get(); }
    const TPoint2D* GetPoints() const { return Points.get(); }

    // One point per image point of the group, at its machine X and Y.
    void SetFromImgPointGroup(const TImgPointGroup& group);
    // The group's points become one image point per point, with the point's
    // machine (or part-system) X and Y.
    void CopyToImgPointGroup(TImgPointGroup& group, bool usePartSystem) const;

    void Draw(TCanvas* canvas) override;
    void DrawOnBoth(TCanvas* viewCanvas, TCanvas* secondCanvas) override;
    void DrawWithPen(TCanvas* canvas, TColor color, int width) override;
    std::unique_ptr<TElement> CreateNew() const override;
    AnsiString GetTypeName() const override { return TypeName; }
    // PointsToPick picks; the last hands them to the document through its
    // scratch image point group.
    bool SetFromPixel(int x, int y, TDocumentServices& document, const TCalibrate& calibration) override;
    void PixelToWorld(const TGrid& grid) override;
    void WorldToPixel(const TGrid& grid) override;
    void ToInch() override;
    void ToMillimetre() override;
    // Type name, the count, the points, Number, Checked.
    void WriteToStream(std::ostream& out) const override;
    void ReadFromStream(std::istream& in) override;
    // The label of point 0; none for an empty collection.
    void DrawLabel(TCanvas* canvas, int index) override;
    void AddTreeNode(TCanvas* canvas, TControl* control, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                     int index) override;
    void FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                          const ExportItemFlags& flags) override;
    void MachineToLocal(const TGrid& grid) override;
    // Point i (index i).
    bool HitTest(const TPoint2D& probe, TPoint2D& hit) override;
    // Extremes over all points; unchanged without points.
    void UpdateWorldBounds() override;
    void UpdatePixelBounds() override;
    void Refresh(const TGrid& grid) override;
    void NumberPoints() override;
    void LocalToMachine(const TGrid& grid) override;
    void Translate(double dx, double dy) override;
    void Rotate(double angle) override;
    void RotateInGrid(const TGrid& grid, double angle) override;

    // The collection's output flag.
    static constexpr int OutputFlag = 77;

    AnsiString TypeName;
    std::unique_ptr<TPoint2D[]> Points;
    int Count;

private:
    template <class F>
    void ForEachPoint(F f);
};

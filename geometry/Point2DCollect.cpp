/*
 * Holds the point cloud's own work: owning the point array, gathering clicks into it, keeping two
 * bounding boxes, and passing drawing, conversions and movements on to the points one after
 * another. Points and Count describe one array and change together through the PointArray.h
 * helpers, which discard the old points before making new ones. Points arrive from an image point
 * group, a stream, another collection, or clicks collected in the document's PickedPoints.
 * PixelToWorld and WorldToPixel convert the points first and then take the matching bounds, so the
 * bounds follow the converted values.
 */
#include "geometry/Point2DCollect.h"

#include "geometry/Calibrate.h"
#include "geometry/DocumentServices.h"
#include "geometry/ImageElement.h"
#include "geometry/PointArray.h"
#include "geometry/PointBounds.h"
#include "geometry/PointListRecord.h"
#include "geometry/RecordStream.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/SysUtils.h"
#include "geometry/ExportItemFlags.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <istream>

namespace {

constexpr int SlotCaption = 583;        // "Point Cloud"
constexpr int SlotNumberOfInput = 584;  // " Number of Input"
constexpr int GridRowCount = 2;

}  // namespace

TPoint2DCollect::TPoint2DCollect() : TypeName("Point2DCollect"), Count(0) {}

// Starts from the default constructor because the assignment leaves Number, pen and flags alone;
// the copy therefore has default values there, not those of the source.
TPoint2DCollect::TPoint2DCollect(const TPoint2DCollect& other) : TPoint2DCollect()
{
    *this = other;
}

TPoint2DCollect& TPoint2DCollect::operator=(const TPoint2DCollect& other)
{
    // Needed for correctness, not just speed: AssignPointArray frees the target's array before it
    // copies, so assigning a collection to itself would read points already gone.
    if (&other == this) return *this;
    TypeName = "Point2DCollect";
    AssignPointArray(Points, Count, other.Points.get(), other.Count);
    PixelBounds = other.PixelBounds;
    WorldBounds = other.WorldBounds;
    Checked = other.Checked;
    return *this;
}

void TPoint2DCollect::SetCount(int n)
{
    ResizePointArray(Points, Count, n);
}

void TPoint2DCollect::SetFromImgPointGroup(const TImgPointGroup& group)
{
    // SetCount makes fresh default points even when the size stays the same, so nothing of the
    // earlier points survives; the loop then fills in machine X and Y only.
    SetCount(static_cast<int>(group.Points.size()));
    for (int i = 0; i < Count; ++i) Points[i].SetFromImgPoint(group.Points[static_cast<size_t>(i)]);
}

void TPoint2DCollect::CopyToImgPointGroup(TImgPointGroup& group, bool usePartSystem) const
{
    // The group's former points are dropped first, so an empty collection leaves an empty group.
    group.Points.clear();
    for (int i = 0; i < Count; ++i) {
        TImgPoint q;
        Points[i].CopyToImgPoint(q, usePartSystem);
        group.Points.push_back(q);
    }
}

// Private template, defined here beside its callers. With Count 0 the array is null and f is not
// called.
template <class F>
void TPoint2DCollect::ForEachPoint(F f)
{
    ForEachArrayPoint(Points.get(), Count, f);
}

void TPoint2DCollect::Draw(TCanvas* canvas)
{
    // Checked once ahead of the loop: a null canvas brings one message from here, even when the
    // collection is empty, and no point is drawn.
    if (!canvas) {
        ShowNoCanvasMessage();
        return;
    }
    ForEachPoint([canvas](TPoint2D& p) { p.Draw(canvas); });
}

void TPoint2DCollect::DrawOnBoth(TCanvas* viewCanvas, TCanvas* secondCanvas)
{
    if (!viewCanvas) {
        ShowNoCanvasMessage();
        return;
    }
    ForEachPoint([viewCanvas, secondCanvas](TPoint2D& p) { p.DrawOnBoth(viewCanvas, secondCanvas); });
}

void TPoint2DCollect::DrawWithPen(TCanvas* canvas, TColor color, int width)
{
    if (!canvas) {
        ShowNoCanvasMessage();
        return;
    }
    ForEachPoint([canvas, color, width](TPoint2D& p) { p.DrawWithPen(canvas, color, width); });
}

std::unique_ptr<TElement> TPoint2DCollect::CreateNew() const
{
    return std::make_unique<TPoint2DCollect>();
}

// PickCount must already include this click. With three points wanted, counts 1 and 2 store the
// click and return false, and count 3 builds the collection and returns true; a count of 0 stores
// nothing.
bool TPoint2DCollect::SetFromPixel(int x, int y, TDocumentServices& document, const TCalibrate& calibration)
{
    const int wanted = PointsToPick;
    std::vector<TPoint2D>& picked = document.PickedPoints;
    // No picks wanted: the input ends without a collection.
    if (wanted < 1) {
        picked.clear();
        PickCount = 0;
        return false;
    }
    TImgPoint imagePoint;
    TPoint2D clicked(x, y, clRed);
    // The click is turned into machine coordinates at once, under the calibration of this moment,
    // because the stage may stand elsewhere at the next pick.
    PointPixelToMachine(imagePoint, clicked, calibration);
    if (PickCount >= 1 && PickCount <= wanted - 1) {
        picked.push_back(clicked);
        return false;
    }
    // A count that has run past the wanted number is treated as the last pick, so the input still
    // completes.
    if (PickCount > wanted) PickCount = wanted;
    if (PickCount != wanted) return false;

    picked.push_back(clicked);
    // The pick list belongs to the document, so its size need not equal the wanted number: a
    // shorter list is taken whole, and from a longer one only the first entries are used.
    const int taken = static_cast<int>(std::min(picked.size(), static_cast<size_t>(wanted)));
    SetCount(taken);
    for (int i = 0; i < taken; ++i) {
        Points[i] = picked[static_cast<size_t>(i)];
        TImgPoint q;
        // Goes back from machine coordinates to pixels with the present calibration, so earlier
        // picks land where they are seen now; the same image point then joins the document's
        // group.
        q.X = Points[i].X;
        q.Y = Points[i].Y;
        calibration.MachineToImage(q);
        Points[i].PixelX = TruncToPixel(q.PixelX);
        Points[i].PixelY = TruncToPixel(q.PixelY);
        document.ImgPointGroup.Points.push_back(q);
    }
    // The list is shared through the document, so it is emptied here to let the next input start
    // without these picks.
    picked.clear();
    document.AddImageElement(&document.ImgPointGroup);
    PickCount = 0;
    return true;
}

void TPoint2DCollect::PixelToWorld(const TGrid& grid)
{
    ForEachPoint([&grid](TPoint2D& p) { p.PixelToWorld(grid); });
    UpdateWorldBounds();
}

void TPoint2DCollect::WorldToPixel(const TGrid& grid)
{
    ForEachPoint([&grid](TPoint2D& p) { p.WorldToPixel(grid); });
    UpdatePixelBounds();
}

void TPoint2DCollect::ToInch()
{
    ForEachPoint([](TPoint2D& p) { p.ToInch(); });
}

void TPoint2DCollect::ToMillimetre()
{
    ForEachPoint([](TPoint2D& p) { p.ToMillimetre(); });
}

void TPoint2DCollect::WriteToStream(std::ostream& out) const
{
    // The order must match ReadFromStream. The count precedes the points because the reader needs
    // it to know how many point records follow.
    WriteRecordWord(out, TypeName);
    WriteRecordValue(out, Count);
    for (int i = 0; i < Count; ++i) Points[i].WriteToStream(out);
    WriteRecordValue(out, Number);
    WriteRecordFlag(out, Checked);
}

void TPoint2DCollect::ReadFromStream(std::istream& in)
{
    // Everything is read before anything changes: a damaged record leaves
    // the collection as it was.
    if (!ReadRecordTypeName(in, TypeName)) return;
    int count = 0;
    std::vector<TPoint2D> points;
    if (!ReadRecordCount(in, count) || !ReadPointRecords(in, count, points)) return;
    int number = 0;
    bool checked = false;
    ReadRecordValue(in, number);
    ReadRecordFlag(in, checked);
    // One test covers both reads above; if Number or Checked could not be read, the points already
    // parsed are dropped with the local vector.
    if (!in) return;
    AssignPointArray(Points, Count, points.data(), count);
    Number = number;
    Checked = checked;
}

void TPoint2DCollect::DrawLabel(TCanvas* canvas, int index)
{
    DrawFirstPointLabel(Points.get(), Count, canvas, index, LabelRect);
}

void TPoint2DCollect::AddTreeNode(TCanvas* canvas, TControl*, TCustomTreeView* treeView,
                                  std::vector<TTreeNode*>& nodeList, int index)
{
    AddCaptionedTreeNode(canvas, treeView, nodeList, index, VmMessage->Slot(SlotCaption));
}

void TPoint2DCollect::FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                                       const ExportItemFlags& flags)
{
    if (!BeginPropertyGrid(grid, stringGrid, caption, index, flags, GridRowCount, OutputFlag,
                           VmMessage->Slot(SlotCaption)))
        return;
    // Row 1 holds the caption in column 0 and the point count in column 1; the format "0" prints a
    // count of 12 as "12".
    stringGrid->SetCell(0, 1, VmMessage->Slot(SlotNumberOfInput));
    stringGrid->SetCell(1, 1, FormatFloat("0", Count));
}

void TPoint2DCollect::MachineToLocal(const TGrid& grid)
{
    ForEachPoint([&grid](TPoint2D& p) { p.MachineToLocal(grid); });
}

bool TPoint2DCollect::HitTest(const TPoint2D& probe, TPoint2D& hit)
{
    // The first index 0 matches NumberPoints, so the index reported in hit is the point's place in
    // the array. Where points overlap, the lowest index wins.
    return HitArrayPoint(Points.get(), Count, probe, hit, 0);
}

void TPoint2DCollect::UpdateWorldBounds()
{
    WorldBoundsOf(Points.get(), Points.get() + Count, WorldBounds);
}

void TPoint2DCollect::UpdatePixelBounds()
{
    PixelBoundsOf(Points.get(), Points.get() + Count, PixelBounds);
}

void TPoint2DCollect::Refresh(const TGrid& grid)
{
    WorldToPixel(grid);
    // Runs after WorldToPixel has set the pixel positions; the pixel bounds are then taken a
    // second time so that they reflect the points as their own Refresh leaves them.
    ForEachPoint([&grid](TPoint2D& p) { p.Refresh(grid); });
    UpdatePixelBounds();
}

void TPoint2DCollect::NumberPoints()
{
    NumberArrayPoints(Points.get(), Count, 0);
}

void TPoint2DCollect::LocalToMachine(const TGrid& grid)
{
    ForEachPoint([&grid](TPoint2D& p) { p.LocalToMachine(grid); });
}

void TPoint2DCollect::Translate(double dx, double dy)
{
    ForEachPoint([dx, dy](TPoint2D& p) { p.Translate(dx, dy); });
}

void TPoint2DCollect::Rotate(double angle)
{
    ForEachPoint([angle](TPoint2D& p) { p.Rotate(angle); });
}

void TPoint2DCollect::RotateInGrid(const TGrid& grid, double angle)
{
    ForEachPoint([&grid, angle](TPoint2D& p) { p.RotateInGrid(grid, angle); });
}

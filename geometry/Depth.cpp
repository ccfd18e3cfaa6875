/*
 * Implements a line element that also carries two heights and their absolute difference, which is
 * the one value it tolerances and reports. Copying, unit conversion and streaming run the TLine
 * part first and then handle the heights, the depth and its tolerance record. Depth is stored, not
 * derived on demand: within this code only ComputeDepth works it out, so it has to run again after
 * FirstZ or SecondZ changes.
 */
#include "geometry/Depth.h"

#include "geometry/RecordStream.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/SysUtils.h"
#include "geometry/ExportItemFlags.h"
#include "texts/VmMessage.h"

#include <cmath>
#include <istream>

namespace {

constexpr int SlotHeight = 630;  // " Height": tree node, grid caption and row label
constexpr int GridRowCount = 2;
constexpr int TreeImageIndex = 2;
constexpr TColor DepthColor = 0xFFFFFF;

}  // namespace

TDepth::TDepth() : FirstZ(0.0), SecondZ(0.0), Depth(0.0)
{
    TypeName = "Depth";
    PenStyle = psSolid;
    PenColor = DepthColor;
}

TDepth::TDepth(const TDepth& other) : TDepth()
{
    *this = other;
}

TDepth& TDepth::operator=(const TDepth& other)
{
    if (&other == this) return *this;
    TLine::operator=(other);
    TypeName = "Depth";
    FirstZ = other.FirstZ;
    SecondZ = other.SecondZ;
    Depth = other.Depth;
    DepthTolerance = other.DepthTolerance;
    Checked = other.Checked;
    return *this;
}

void TDepth::ComputeDepth()
{
    // The order of the heights does not matter: 2 and -3 give 5, as do -3 and 2.
    Depth = std::fabs(SecondZ - FirstZ);
}

void TDepth::CopyTolerance(const TDepth& other)
{
    DepthTolerance = other.DepthTolerance;
}

std::unique_ptr<TElement> TDepth::CreateNew() const
{
    return std::make_unique<TDepth>();
}

void TDepth::ToInch()
{
    TLine::ToInch();
    FirstZ *= MillimetreToInch;
    SecondZ *= MillimetreToInch;
    // Scaled by the same factor as both heights, so Depth still equals their difference without a
    // call to ComputeDepth.
    Depth *= MillimetreToInch;
    DepthTolerance.ConvertUnit(MillimetreToInch);
}

void TDepth::ToMillimetre()
{
    TLine::ToMillimetre();
    FirstZ *= InchToMillimetre;
    SecondZ *= InchToMillimetre;
    Depth *= InchToMillimetre;
    DepthTolerance.ConvertUnit(InchToMillimetre);
}

void TDepth::WriteToStream(std::ostream& out) const
{
    TLine::WriteToStream(out);
    WriteRecordValue(out, FirstZ);
    WriteRecordValue(out, SecondZ);
    WriteRecordValue(out, Depth);
    DepthTolerance.WriteToStream(out);
    WriteRecordValue(out, Number);
}

void TDepth::ReadFromStream(std::istream& in)
{
    // The reads must follow the order of WriteToStream exactly. Depth comes from the record and is
    // not recomputed from the heights.
    TLine::ReadFromStream(in);
    ReadRecordValue(in, FirstZ);
    ReadRecordValue(in, SecondZ);
    ReadRecordValue(in, Depth);
    DepthTolerance.ReadFromStream(in);
    ReadRecordValue(in, Number);
}

void TDepth::AddTreeNode(TCanvas* canvas, TControl*, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                         int index)
{
    // Drawn before the tree check, so the label appears even without a tree view.
    DrawLabel(canvas, index);
    if (!treeView) return;
    TTreeNode* node = treeView->Items()->Add(nullptr, "[ " + IntToStr(index + 1) + " ] " + VmMessage->Slot(SlotHeight));
    nodeList.push_back(node);
    node->SetImageIndex(TreeImageIndex);
    node->SetSelectedIndex(TreeImageIndex);
    node->SetStateIndex(2);
    node->SetSelected(true);
}

void TDepth::FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                              const ExportItemFlags& flags)
{
    if (!BeginPropertyGrid(grid, stringGrid, caption, index, flags, GridRowCount, OutputFlag,
                           VmMessage->Slot(SlotHeight)))
        return;
    stringGrid->SetCell(0, 1, VmMessage->Slot(SlotHeight));
    FillValueRow(stringGrid, 1, Depth, DepthTolerance);
}

void TDepth::MachineToLocal(const TGrid& grid)
{
    Start.MachineToLocal(grid);
    End.MachineToLocal(grid);
    Mid.MachineToLocal(grid);
    // Taken from the local coordinates, so both ends must be converted first. The heights and
    // Depth are not touched by the grid.
    DeltaX = std::fabs(End.LocalX - Start.LocalX);
    DeltaY = std::fabs(End.LocalY - Start.LocalY);
    SetDefaultNominals();
}

void TDepth::SetDefaultNominals()
{
    // HasNominal stays false, so each later call replaces the nominal with the Depth of that
    // moment.
    if (!DepthTolerance.HasNominal) DepthTolerance.Nominal = Depth;
}

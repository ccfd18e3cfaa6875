// TDepth: a depth (height difference) measured with the Z axis: the stage
// positions and Z readings of two focusings and their absolute difference,
// with one tolerance record. The line part runs from the XY position of the
// first reading to that of the second, so the element is drawn, picked and
// moved like a line.
#pragma once

#include "geometry/Line.h"
#include "geometry/StandardValueTolerance.h"

class TDepth : public TLine {
public:
    // The line part, type name "Depth", a white solid pen, values 0, an
    // empty record.
    TDepth();
    TDepth(const TDepth& other);
    // The line assignment, then the type name, both readings, the depth, its
    // record and Checked.
    TDepth& operator=(const TDepth& other);

    // Depth = |SecondZ - FirstZ|.
    void ComputeDepth();
    // The depth record from another depth.
    void CopyTolerance(const TDepth& other);

    std::unique_ptr<TElement> CreateNew() const override;
    // The line part, then both readings and the depth.
    void ToInch() override;
    void ToMillimetre() override;
    // The line record, FirstZ, SecondZ, Depth, the depth record, Number once
    // more. Depth is read as stored.
    void WriteToStream(std::ostream& out) const override;
    void ReadFromStream(std::istream& in) override;
    // The label at the mid point and the node " Height"; the points are not
    // numbered.
    void AddTreeNode(TCanvas* canvas, TControl* control, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                     int index) override;
    // One row: the depth, its nominal and excess.
    void FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                          const ExportItemFlags& flags) override;
    // The ends' and mid point's part-system coordinates, then the default
    // nominal of the depth; the line's own records are not touched.
    void MachineToLocal(const TGrid& grid) override;
    // The depth record without a nominal takes the depth.
    void SetDefaultNominals() override;

    // The depth's output flag.
    static constexpr int OutputFlag = 78;

    double FirstZ;   // Z at the first position (the start point)
    double SecondZ;  // Z at the second position (the end point)
    double Depth;
    TStandardValue_Tolerance DepthTolerance;
};

// The point tools: a regression line (tool 14), a B-spline (tool 16) and a
// point group (tool 17), each made from PointsToPick points picked one press
// each. The three share one press; the table below says what each makes of
// its points.
#include "document/GeometricSet.h"

#include "geometry/BSpline.h"
#include "geometry/Point2DCollect.h"
#include "geometry/RegressionLine.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/SysUtils.h"

#include <algorithm>
#include <iterator>

const TGeometricSet::TPointFigure& TGeometricSet::PointFigureOf(int16_t code)
{
    static constexpr TPointFigure Figures[] = {
        {ToolRegressionLineCode, OpRegressionLine, &TGeometricSet::BuildRegressionLine},
        {ToolBSplineCode, OpBSpline, &TGeometricSet::BuildBSpline},
        {ToolPointGroupCode, OpPointGroup, &TGeometricSet::BuildPointGroup},
    };
    const auto* row = std::ranges::find(Figures, code, &TPointFigure::Code);
    return row != std::end(Figures) ? *row : Figures[0];
}

void TGeometricSet::ToolRegressionLine(int x, int y) { TakeFigurePoint(x, y, ToolRegressionLineCode); }
void TGeometricSet::ToolBSpline(int x, int y) { TakeFigurePoint(x, y, ToolBSplineCode); }
void TGeometricSet::ToolPointGroup(int x, int y) { TakeFigurePoint(x, y, ToolPointGroupCode); }

void TGeometricSet::TakeFigurePoint(int x, int y, int16_t code)
{
    const TPointFigure& figure = PointFigureOf(code);
    const int n = PointsToPick;
    const auto step = [this, n] {
        if (StepPanel) StepPanel->SetCaption(IntToStr(PickCount) + "/" + IntToStr(n) + ":0/1");
    };
    const auto idle = [this, &step] {
        PickedPoints.clear();
        PickCount = 0;
        step();
    };
    // No point wanted: nothing to build, and nothing is kept.
    if (n < 1) {
        idle();
        return;
    }

    // Every pick is a point of the figure, a point element's too: its
    // reference names the point (a point element by its own index), so
    // that a replay presses on it and counts it.
    ++PickCount;
    TPoint2D pick;
    if (PickCount >= 1 && PickCount <= n - 1) {
        if (TakePickedPoint(x, y, false, pick)) {
            PickedPoints.push_back(pick);
            NotePickedPoint(false);
        } else {
            --PickCount;
        }
    }
    // A count above a lowered number builds at once.
    if (PickCount > n) PickCount = n;
    step();
    if (PickCount != n) return;
    if (!TakePickedPoint(x, y, false, pick)) {
        PickCount = n - 1;
        step();
        return;
    }
    PickedPoints.push_back(pick);
    NotePickedPoint(false);
    // The figure takes the first n picks (more are listed when the number
    // was lowered on the way), and so do its references. Fewer listed than
    // counted (the count was moved elsewhere) make no figure.
    if (static_cast<int>(PickedPoints.size()) >= n) {
        PickedPoints.resize(static_cast<size_t>(n));
        if (std::unique_ptr<TElement> made = (this->*figure.Build)(n))
            AppendFittedElement(std::move(made), figure.Op);
    }
    idle();
}

std::unique_ptr<TElement> TGeometricSet::BuildRegressionLine(int n)
{
    TRegressionLine& work = RegressionLinePrototype;
    work.Points.assign(PickedPoints.begin(), PickedPoints.begin() + n);
    // Fewer than two points, or all at one place, give no line.
    if (!work.Fit()) return nullptr;
    work.Refresh(Grid);
    std::unique_ptr<TElement> made = work.CreateNew();
    auto* line = dynamic_cast<TRegressionLine*>(made.get());
    if (!line) return nullptr;
    *line = work;
    line->ComputeShifts();
    return made;
}

std::unique_ptr<TElement> TGeometricSet::BuildBSpline(int n)
{
    TBSpline& work = BSplinePrototype;
    work.SetCount(n);
    std::copy_n(PickedPoints.begin(), n, work.GetPoints());
    work.BuildCurve();
    work.RefreshCurve(Grid);
    std::unique_ptr<TElement> made = work.CreateNew();
    auto* spline = dynamic_cast<TBSpline*>(made.get());
    if (!spline) return nullptr;
    *spline = work;
    return made;
}

std::unique_ptr<TElement> TGeometricSet::BuildPointGroup(int n)
{
    TPoint2DCollect& work = Point2DCollectPrototype;
    work.SetCount(n);
    std::copy_n(PickedPoints.begin(), n, work.GetPoints());
    std::unique_ptr<TElement> made = work.CreateNew();
    auto* group = dynamic_cast<TPoint2DCollect*>(made.get());
    if (!group) return nullptr;
    *group = work;
    return made;
}

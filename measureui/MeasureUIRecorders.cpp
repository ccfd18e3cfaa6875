// The steps the gauging tools, the automatic tools and the rectangle tool
// record while the measuring program is taught, each after its element
// joined the document.

#include "measureui/MeasureUI.h"

#include "imaging/MLArcMeasure.h"
#include "imaging/MLCircleMeasure.h"
#include "imaging/MLEdgePointMeasure.h"
#include "imaging/MLEllipseMeasure.h"
#include "imaging/MLLineMeasure.h"
#include "imaging/MLPointGroupMeasure.h"
#include "imaging/MLPointMeasure.h"
#include "program/MeasuringProgram.h"

#include <algorithm>
#include <cstddef>

TImgPoint TMeasureUI::PressStage() const
{
    TImgPoint stage;
    if (Calibrate) {
        stage.X = Calibrate->StagePosition.X;
        stage.Y = Calibrate->StagePosition.Y;
        stage.Z = Calibrate->StagePosition.Z;
    }
    return stage;
}

size_t TMeasureUI::WindowResultCount(int kind) const
{
    switch (kind) {
    case 2: case 8: return Measure.LineResults.size();
    case 3: return Measure.ArcResults.size();
    case 5: case 9: return Measure.CircleResults.size();
    case 6: case 10: return Measure.EllipseResults.size();
    // The point tools add one point group, the centroid tool one point.
    case 1: case 7: case 11: return 1;
    default: return 0;
    }
}

void TMeasureUI::RecordGaugingStep(int kind)
{
    if (!RecordingSteps() || kind < 25 || kind > 31)
        return;
    // Kinds 25 to 31 are the steps 10 to 16.
    TAutoMethodInspection step = ImageStep(static_cast<uint16_t>(kind - 15), PressStage());
    TImgPoint* handles = step.ImagePoints1;
    TImgPoint& middle = step.ImagePoints2[0];
    const auto takeHandles = [handles](const PointVector& points, size_t count) {
        for (size_t i = 0; i < std::min(count, points.size()); ++i)
            handles[i] = points[i];
    };
    PointVector points;
    switch (kind) {
    case 25:
        Measure.PointTool.GetResult(handles[0], handles[1]);
        middle = (handles[0] + handles[1]) / 2.0;
        step.ToolFlag = Measure.PointTool.Reversed ? 1 : 0;
        break;
    case 26:
        Measure.LineTool.GetResult(handles[0], handles[1], step.ToolParameter1);
        middle = (handles[0] + handles[1]) / 2.0;
        step.ToolFlag = Measure.LineTool.Reversed ? 1 : 0;
        break;
    case 27:
        Measure.CircleTool.GetResult(points, step.ToolParameter2, step.ToolParameter3);
        takeHandles(points, 3);
        middle = Measure.CircleTool.ResultCircle.Centre;
        step.ToolFlag = Measure.CircleTool.SearchSide;
        break;
    case 28: {
        Measure.ArcTool.GetResult(points, step.ToolParameter2, step.ToolParameter3);
        takeHandles(points, 3);
        const TImgArc& arc = Measure.ArcTool.ResultArc;
        middle = (arc.Point1 + arc.Point2) / 2.0;
        step.ToolFlag = Measure.ArcTool.SearchSide ? 1 : 0;
        break;
    }
    case 29:
        Measure.EllipseTool.GetResult(points, step.ToolParameter2, step.ToolParameter3);
        takeHandles(points, 5);
        middle = Measure.EllipseTool.ResultEllipse.Centre;
        step.ToolFlag = Measure.EllipseTool.SearchSide;
        break;
    case 30:
        Measure.PointGroupTool.GetResult(handles[0], handles[1], step.ToolParameter1);
        middle = (handles[0] + handles[1]) / 2.0;
        step.ToolFlag = Measure.PointGroupTool.Reversed ? 1 : 0;
        break;
    default:
        Measure.EdgePointTool.GetResult(handles[0], handles[1], step.ToolParameter1);
        middle = (handles[0] + handles[1]) / 2.0;
        break;
    }
    RecordImageStep(step);
}

void TMeasureUI::RecordAutoStep(uint16_t opCode, int x, int y, const TImgPoint& stage)
{
    if (!RecordingSteps())
        return;
    TAutoMethodInspection step = ImageStep(opCode, stage);
    step.ClickX = x;
    step.ClickY = y;
    // The point tool's step makes no object; the collected points and the
    // fit belong to the object being built.
    if (opCode != 22)
        step.ToolObjectId = RecordedObjectId;
    RecordImageStep(step);
    if (opCode != 21 && opCode != 22)
        ++RecordedObjectId;
}

void TMeasureUI::RecordMatchStep(int x, int y, const TImgPoint& stage)
{
    if (!RecordingSteps() || (RectToolState != 1 && RectToolState != 2))
        return;
    TAutoMethodInspection step = ImageStep(RectToolState == 1 ? 1022 : 1023, stage);
    step.ClickX = x;
    step.ClickY = y;
    if (RectToolState == 1) {
        // The circle's centre and its rim point.
        double radius = 0.0;
        RectTool.GetResultPoints(step.MatchPoints[0], step.MatchPoints[1], radius);
        if (Calibrate) {
            Calibrate->ImageToMachine(step.MatchPoints[0]);
            Calibrate->ImageToMachine(step.MatchPoints[1]);
        }
    } else {
        TImgRect rect = RectFromOverlay();
        if (Calibrate)
            Calibrate->RectToMachine(rect);
        for (size_t i = 0; i < 4; ++i)
            step.MatchPoints[2 + i] = rect.Corners[i];
    }
    RecordImageStep(step);
}

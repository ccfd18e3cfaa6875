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
#include <iterator>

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
    case LineInRectangleKind: case ObjectOfLineKind: return Measure.LineResults.size();
    case ArcInRectangleKind: return Measure.ArcResults.size();
    case CircleInRectangleKind: case ObjectOfCircleKind: return Measure.CircleResults.size();
    case EllipseInRectangleKind: case ObjectOfEllipseKind: return Measure.EllipseResults.size();
    // The point tools add one point group, the centroid tool one point.
    case PointInRectangleKind: case ObjectOfPointKind: case ObjectOfCentroidKind: return 1;
    default: return 0;
    }
}

MLToolHandles TMeasureUI::StepHandles(const TAutoMethodInspection& step)
{
    MLToolHandles handles;
    std::copy(std::begin(step.ImagePoints1), std::end(step.ImagePoints1), handles.Points.begin());
    handles.Middle = step.ImagePoints2[0];
    handles.Width = step.ToolParameter1;
    handles.InnerWidth = step.ToolParameter2;
    handles.OuterWidth = step.ToolParameter3;
    handles.Flag = step.ToolFlag;
    return handles;
}

void TMeasureUI::RecordGaugingStep(int kind)
{
    MLMeasureTool* tool = Measure.GaugingTool(kind);
    if (!RecordingSteps() || !tool)
        return;
    // The gauging ops follow the order of the interactive kinds.
    static_assert(OpGaugingEdgePoint - OpGaugingPoint == MLEdgePointKind - MLPointKind);
    TAutoMethodInspection step = ImageStep(static_cast<uint16_t>(OpGaugingPoint + (kind - MLPointKind)), PressStage());
    // The tool writes the fields it has; the others keep the step's values.
    MLToolHandles handles = StepHandles(step);
    tool->GetHandles(handles);
    std::copy(handles.Points.begin(), handles.Points.end(), std::begin(step.ImagePoints1));
    step.ImagePoints2[0] = handles.Middle;
    step.ToolParameter1 = handles.Width;
    step.ToolParameter2 = handles.InnerWidth;
    step.ToolParameter3 = handles.OuterWidth;
    step.ToolFlag = handles.Flag;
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
    if (opCode != OpAutoPoint)
        step.ToolObjectId = RecordedObjectId;
    RecordImageStep(step);
    if (opCode != OpAutoSubsetPoint && opCode != OpAutoPoint)
        ++RecordedObjectId;
}

void TMeasureUI::RecordMatchStep(int x, int y, const TImgPoint& stage)
{
    if (!RecordingSteps() || (RectToolState != 1 && RectToolState != 2))
        return;
    TAutoMethodInspection step = ImageStep(RectToolState == 1 ? OpMatchCircle : OpMatchRectangle, stage);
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

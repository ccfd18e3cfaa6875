// Choosing an image tool or starting an image calibration.

#include "measureui/MeasureUI.h"

#include "imaging/MLArcMeasure.h"
#include "imaging/MLCircleMeasure.h"
#include "imaging/MLEdgePointMeasure.h"
#include "imaging/MLEllipseMeasure.h"
#include "imaging/MLLineMeasure.h"
#include "imaging/MLPointGroupMeasure.h"
#include "imaging/MLPointMeasure.h"
#include "platform/vcl/ExtCtrls.h"

using F = TMeasureUI::TToolFamily;
using R = TMeasureUI::TResetTool;

const std::array<TMeasureUI::TToolKindEntry, 22> TMeasureUI::ToolKinds{{
    {1, "SelectPointInRectangle", F::Window, R::None},
    {2, "SelectLineInRectangle", F::Window, R::None},
    {3, "SelectArcInRectangle", F::Window, R::None},
    {5, "SelectCircleInRectangle", F::Window, R::None},
    {6, "SelectEllipseInRectangle", F::Window, R::None},
    {7, "SelectObjectOfPoint", F::Window, R::None},
    {8, "SelectObjectOfLine", F::Window, R::None},
    {9, "SelectObjectOfCircle", F::Window, R::None},
    {10, "SelectObjectOfEllipse", F::Window, R::None},
    {11, "SelectObjectOfCentroid", F::Window, R::None},
    {19, "SelectToolOfPointAuto", F::Automatic, R::None},
    {20, "SelectToolOfLineAuto", F::Automatic, R::None},
    {21, "SelectToolOfCircleAuto", F::Automatic, R::None},
    {23, "SelectToolOfEllipseAuto", F::Automatic, R::None},
    {24, "SelectToolOfArcAuto", F::Automatic, R::None},
    {25, "SelectToolOfPoint", F::Interactive, R::Point},
    {26, "SelectToolOfLine", F::Interactive, R::Line},
    {27, "SelectToolOfCircle", F::Interactive, R::Circle},
    {28, "SelectToolOfArc", F::Interactive, R::Arc},
    {29, "SelectToolOfEllipse", F::Interactive, R::Ellipse},
    {30, "SelectToolOfPointGroup", F::Interactive, R::PointGroup},
    {31, "SelectEdgePoint", F::Interactive, R::EdgePoint},
}};

const TMeasureUI::TToolKindEntry* TMeasureUI::FindToolKind(int kind)
{
    for (const auto& entry : ToolKinds)
        if (entry.Kind == kind)
            return &entry;
    return nullptr;
}

void TMeasureUI::SelectKind(int8_t kind)
{
    const TToolKindEntry* entry = FindToolKind(kind);
    if (!entry)
        return;
    bImageToolArmed = true;
    bGeometryToolArmed = false;
    GeometryToolCode = NoGeometryTool;
    Measure.ToolKind = kind;
    switch (entry->Reset) {
    case R::Point: Measure.PointTool.Select(); break;
    case R::Line: Measure.LineTool.Select(); break;
    case R::Circle: Measure.CircleTool.Select(); break;
    case R::Arc: Measure.ArcTool.Select(); break;
    case R::Ellipse: Measure.EllipseTool.Select(); break;
    case R::PointGroup: Measure.PointGroupTool.Select(); break;
    case R::EdgePoint: Measure.EdgePointTool.Select(); break;
    case R::None: break;
    }
    Measure.BinarizeMode = entry->Family == F::Window;
    Measure.AutoMode = entry->Family == F::Automatic;
    Measure.UseMask = false;
    Measure.MlToolActive = entry->Family == F::Interactive;
    bShowLensCenter = false;
    RectToolState = 0;
}

void TMeasureUI::SelectPointInRectangle() { SelectKind(1); }
void TMeasureUI::SelectLineInRectangle() { SelectKind(2); }
void TMeasureUI::SelectArcInRectangle() { SelectKind(3); }
void TMeasureUI::SelectCircleInRectangle() { SelectKind(5); }
void TMeasureUI::SelectEllipseInRectangle() { SelectKind(6); }
void TMeasureUI::SelectObjectOfPoint() { SelectKind(7); }
void TMeasureUI::SelectObjectOfLine() { SelectKind(8); }
void TMeasureUI::SelectObjectOfCircle() { SelectKind(9); }
void TMeasureUI::SelectObjectOfEllipse() { SelectKind(10); }
void TMeasureUI::SelectObjectOfCentroid() { SelectKind(11); }
void TMeasureUI::SelectToolOfPointAuto() { SelectKind(19); }
void TMeasureUI::SelectToolOfLineAuto() { SelectKind(20); }
void TMeasureUI::SelectToolOfCircleAuto() { SelectKind(21); }
void TMeasureUI::SelectToolOfEllipseAuto() { SelectKind(23); }
void TMeasureUI::SelectToolOfArcAuto() { SelectKind(24); }
void TMeasureUI::SelectToolOfPoint() { SelectKind(25); }
void TMeasureUI::SelectToolOfLine() { SelectKind(26); }
void TMeasureUI::SelectToolOfCircle() { SelectKind(27); }
void TMeasureUI::SelectToolOfArc() { SelectKind(28); }
void TMeasureUI::SelectToolOfEllipse() { SelectKind(29); }
void TMeasureUI::SelectToolOfPointGroup() { SelectKind(30); }
void TMeasureUI::SelectEdgePoint() { SelectKind(31); }

void TMeasureUI::StartCalibration(BYTE method)
{
    bImageToolArmed = true;
    bGeometryToolArmed = false;
    if (Calibrate) {
        Calibrate->CalibrationPoints.clear();
        Calibrate->Calibrating = true;
        Calibrate->Method = method;
    }
    // The object tool's seed: the lens centre once it is known, otherwise
    // the centre of the live image.
    if (Calibrate && (Calibrate->MotorizedZoom || Calibrate->bLenCenter))
        Measure.SetObjectPoint(Calibrate->LenCenter.PixelX, Calibrate->LenCenter.PixelY);
    else if (RawImage)
        Measure.SetObjectPoint(RawImage->Width() * 0.5, RawImage->Height() * 0.5);
    Measure.BinarizeMode = true;
    Measure.AutoMode = false;
    Measure.UseMask = false;
    GeometryToolCode = NoGeometryTool;
    Measure.ToolKind = 9;
    Measure.MlToolActive = false;
    RectToolState = 0;
}

void TMeasureUI::StartLinearCalibration() { StartCalibration(TCalibrate::MethodLinear); }
void TMeasureUI::StartMatrixCalibration() { StartCalibration(TCalibrate::MethodMatrix); }
void TMeasureUI::StartNonlinearCalibration() { StartCalibration(TCalibrate::MethodNonLinear); }

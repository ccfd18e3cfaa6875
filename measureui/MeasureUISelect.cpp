// Choosing an image tool or starting an image calibration.

#include "measureui/MeasureUI.h"

#include "platform/vcl/ExtCtrls.h"

using F = TMeasureUI::TToolFamily;

const std::array<TMeasureUI::TToolKindEntry, 22> TMeasureUI::ToolKinds{{
    {1, "SelectPointInRectangle", F::Window},
    {2, "SelectLineInRectangle", F::Window},
    {3, "SelectArcInRectangle", F::Window},
    {5, "SelectCircleInRectangle", F::Window},
    {6, "SelectEllipseInRectangle", F::Window},
    {7, "SelectObjectOfPoint", F::Window},
    {8, "SelectObjectOfLine", F::Window},
    {9, "SelectObjectOfCircle", F::Window},
    {10, "SelectObjectOfEllipse", F::Window},
    {11, "SelectObjectOfCentroid", F::Window},
    {19, "SelectToolOfPointAuto", F::Automatic},
    {20, "SelectToolOfLineAuto", F::Automatic},
    {21, "SelectToolOfCircleAuto", F::Automatic},
    {23, "SelectToolOfEllipseAuto", F::Automatic},
    {24, "SelectToolOfArcAuto", F::Automatic},
    {25, "SelectToolOfPoint", F::Interactive},
    {26, "SelectToolOfLine", F::Interactive},
    {27, "SelectToolOfCircle", F::Interactive},
    {28, "SelectToolOfArc", F::Interactive},
    {29, "SelectToolOfEllipse", F::Interactive},
    {30, "SelectToolOfPointGroup", F::Interactive},
    {31, "SelectEdgePoint", F::Interactive},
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
    if (MLMeasureTool* tool = Measure.GaugingTool(kind))
        tool->Select();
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

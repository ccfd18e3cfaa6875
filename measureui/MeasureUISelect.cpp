// Choosing an image tool or starting an image calibration.

#include "measureui/MeasureUI.h"

#include "platform/vcl/ExtCtrls.h"

using F = TMeasureUI::TToolFamily;
using R = TMeasureUI::TResetTool;

const std::array<TMeasureUI::TToolKindEntry, 22> TMeasureUI::ToolKinds{{
    {PointInRectangleKind, "SelectPointInRectangle", F::Window, R::None},
    {LineInRectangleKind, "SelectLineInRectangle", F::Window, R::None},
    {ArcInRectangleKind, "SelectArcInRectangle", F::Window, R::None},
    {CircleInRectangleKind, "SelectCircleInRectangle", F::Window, R::None},
    {EllipseInRectangleKind, "SelectEllipseInRectangle", F::Window, R::None},
    {ObjectOfPointKind, "SelectObjectOfPoint", F::Window, R::None},
    {ObjectOfLineKind, "SelectObjectOfLine", F::Window, R::None},
    {ObjectOfCircleKind, "SelectObjectOfCircle", F::Window, R::None},
    {ObjectOfEllipseKind, "SelectObjectOfEllipse", F::Window, R::None},
    {ObjectOfCentroidKind, "SelectObjectOfCentroid", F::Window, R::None},
    {AutoPointKind, "SelectToolOfPointAuto", F::Automatic, R::None},
    {AutoLineKind, "SelectToolOfLineAuto", F::Automatic, R::None},
    {AutoCircleKind, "SelectToolOfCircleAuto", F::Automatic, R::None},
    {AutoEllipseKind, "SelectToolOfEllipseAuto", F::Automatic, R::None},
    {AutoArcKind, "SelectToolOfArcAuto", F::Automatic, R::None},
    {MLPointKind, "SelectToolOfPoint", F::Interactive, R::Point},
    {MLLineKind, "SelectToolOfLine", F::Interactive, R::Line},
    {MLCircleKind, "SelectToolOfCircle", F::Interactive, R::Circle},
    {MLArcKind, "SelectToolOfArc", F::Interactive, R::Arc},
    {MLEllipseKind, "SelectToolOfEllipse", F::Interactive, R::Ellipse},
    {MLPointGroupKind, "SelectToolOfPointGroup", F::Interactive, R::PointGroup},
    {MLEdgePointKind, "SelectEdgePoint", F::Interactive, R::EdgePoint},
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

void TMeasureUI::SelectPointInRectangle() { SelectKind(PointInRectangleKind); }
void TMeasureUI::SelectLineInRectangle() { SelectKind(LineInRectangleKind); }
void TMeasureUI::SelectArcInRectangle() { SelectKind(ArcInRectangleKind); }
void TMeasureUI::SelectCircleInRectangle() { SelectKind(CircleInRectangleKind); }
void TMeasureUI::SelectEllipseInRectangle() { SelectKind(EllipseInRectangleKind); }
void TMeasureUI::SelectObjectOfPoint() { SelectKind(ObjectOfPointKind); }
void TMeasureUI::SelectObjectOfLine() { SelectKind(ObjectOfLineKind); }
void TMeasureUI::SelectObjectOfCircle() { SelectKind(ObjectOfCircleKind); }
void TMeasureUI::SelectObjectOfEllipse() { SelectKind(ObjectOfEllipseKind); }
void TMeasureUI::SelectObjectOfCentroid() { SelectKind(ObjectOfCentroidKind); }
void TMeasureUI::SelectToolOfPointAuto() { SelectKind(AutoPointKind); }
void TMeasureUI::SelectToolOfLineAuto() { SelectKind(AutoLineKind); }
void TMeasureUI::SelectToolOfCircleAuto() { SelectKind(AutoCircleKind); }
void TMeasureUI::SelectToolOfEllipseAuto() { SelectKind(AutoEllipseKind); }
void TMeasureUI::SelectToolOfArcAuto() { SelectKind(AutoArcKind); }
void TMeasureUI::SelectToolOfPoint() { SelectKind(MLPointKind); }
void TMeasureUI::SelectToolOfLine() { SelectKind(MLLineKind); }
void TMeasureUI::SelectToolOfCircle() { SelectKind(MLCircleKind); }
void TMeasureUI::SelectToolOfArc() { SelectKind(MLArcKind); }
void TMeasureUI::SelectToolOfEllipse() { SelectKind(MLEllipseKind); }
void TMeasureUI::SelectToolOfPointGroup() { SelectKind(MLPointGroupKind); }
void TMeasureUI::SelectEdgePoint() { SelectKind(MLEdgePointKind); }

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
    Measure.ToolKind = ObjectOfCircleKind;
    Measure.MlToolActive = false;
    RectToolState = 0;
}

void TMeasureUI::StartLinearCalibration() { StartCalibration(TCalibrate::MethodLinear); }
void TMeasureUI::StartMatrixCalibration() { StartCalibration(TCalibrate::MethodMatrix); }
void TMeasureUI::StartNonlinearCalibration() { StartCalibration(TCalibrate::MethodNonLinear); }

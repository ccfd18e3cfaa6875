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

// The declared size must match the number of rows: an extra row does not compile, and a missing
// one leaves a zeroed entry that FindToolKind could still return for kind 0. A kind without a row
// here is refused by SelectKind. The family column decides which of the three engine modes the
// kind runs in.
const std::array<TMeasureUI::TToolKindEntry, 22> TMeasureUI::ToolKinds{{
    {PointInRectangleKind, "SelectPointInRectangle", F::Window},
    {LineInRectangleKind, "SelectLineInRectangle", F::Window},
    {ArcInRectangleKind, "SelectArcInRectangle", F::Window},
    {CircleInRectangleKind, "SelectCircleInRectangle", F::Window},
    {EllipseInRectangleKind, "SelectEllipseInRectangle", F::Window},
    {ObjectOfPointKind, "SelectObjectOfPoint", F::Window},
    {ObjectOfLineKind, "SelectObjectOfLine", F::Window},
    {ObjectOfCircleKind, "SelectObjectOfCircle", F::Window},
    {ObjectOfEllipseKind, "SelectObjectOfEllipse", F::Window},
    {ObjectOfCentroidKind, "SelectObjectOfCentroid", F::Window},
    {AutoPointKind, "SelectToolOfPointAuto", F::Automatic},
    {AutoLineKind, "SelectToolOfLineAuto", F::Automatic},
    {AutoCircleKind, "SelectToolOfCircleAuto", F::Automatic},
    {AutoEllipseKind, "SelectToolOfEllipseAuto", F::Automatic},
    {AutoArcKind, "SelectToolOfArcAuto", F::Automatic},
    {MLPointKind, "SelectToolOfPoint", F::Interactive},
    {MLLineKind, "SelectToolOfLine", F::Interactive},
    {MLCircleKind, "SelectToolOfCircle", F::Interactive},
    {MLArcKind, "SelectToolOfArc", F::Interactive},
    {MLEllipseKind, "SelectToolOfEllipse", F::Interactive},
    {MLPointGroupKind, "SelectToolOfPointGroup", F::Interactive},
    {MLEdgePointKind, "SelectEdgePoint", F::Interactive},
}};

// Walks the table in order, so with duplicate kinds the first row would win. The pointer refers to
// the static table and stays valid; an unknown kind gives null, which the caller must test.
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
    // The lookup comes before any state is changed, so an unknown kind leaves the current tool
    // armed as it was.
    if (!entry)
        return;
    // DrawOverlay shows an image tool just when this flag is set and the geometry flag is clear,
    // so the two are switched together.
    bImageToolArmed = true;
    bGeometryToolArmed = false;
    GeometryToolCode = NoGeometryTool;
    Measure.ToolKind = kind;
    // Kinds without a gauging tool give null here and need no preparation of their own.
    if (MLMeasureTool* tool = Measure.GaugingTool(kind))
        tool->Select();
    // The three mode flags are derived from one family, so at most one is true. MLCircleKind is
    // Interactive and gives false, false, true; AutoLineKind sets AutoMode alone. DrawOverlay
    // tests BinarizeMode first, so a stale true there would hide the other modes.
    Measure.BinarizeMode = entry->Family == F::Window;
    Measure.AutoMode = entry->Family == F::Automatic;
    Measure.UseMask = false;
    Measure.MlToolActive = entry->Family == F::Interactive;
    bShowLensCenter = false;
    // States 1 and 2 make DrawOverlay draw the rectangle tool; 0 draws none.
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

// Arms the circle object tool directly instead of through SelectKind, and leaves bShowLensCenter
// as it is. Without a Calibrate object the tool is still armed, but no calibration is started. A
// live image of 1280 by 1024 gives the seed 640, 512 when no lens centre applies.
void TMeasureUI::StartCalibration(BYTE method)
{
    bImageToolArmed = true;
    bGeometryToolArmed = false;
    if (Calibrate) {
        // Points of an earlier calibration must not mix with those of the new one.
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
    // The same flags SelectKind would derive for ObjectOfCircleKind, which belongs to the Window
    // family. They have to agree with the ToolKind set below.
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

// The tool lock of the window and object tools, and the automatic tools.

#include "measureui/MeasureUI.h"

#include "document/GeometricSet.h"
#include "platform/vcl/Forms.h"
#include "texts/VmMessage.h"

#include <cstddef>

namespace {

// Points an automatic tool needs before it can fit its element.
size_t AutoPointsNeeded(int kind)
{
    switch (kind) {
    case AutoLineKind: return 2;  // line
    case AutoCircleKind: return 3;  // circle
    case AutoEllipseKind: return 5;  // ellipse
    case AutoArcKind: return 3;  // arc
    default: return 0;
    }
}

}  // namespace

void TMeasureUI::RunLockedTool(int, int, TShiftState, TMouseButton, TImgPoint)
{
    const int kind = Measure.ToolKind;
    if (kind != LineInRectangleKind && kind != CircleInRectangleKind && kind != EllipseInRectangleKind &&
        kind != ObjectOfLineKind && kind != ObjectOfCircleKind && kind != ObjectOfEllipseKind)
        return;
    if (!Measure.Calibrate)
        return;
    // Only a fit of this run is added: the fitting variants put their result
    // into the kind's list on success, so an empty list means nothing was
    // fitted and the record still holds an earlier result.
    switch (kind) {
    case LineInRectangleKind: case ObjectOfLineKind: Measure.LineResults.clear(); break;
    case CircleInRectangleKind: case ObjectOfCircleKind: Measure.CircleResults.clear(); break;
    default: Measure.EllipseResults.clear(); break;
    }
    Measure.CollectPoints = false;
    Measure.RunTool();
    switch (kind) {
    case LineInRectangleKind:
        if (!Measure.LineResults.empty()) {
            TImgRegressionLine line;
            line.Line = Measure.FittedLine;
            AddElementToDocument(line);
        }
        break;
    case ObjectOfLineKind:
        if (!Measure.LineResults.empty())
            AddElementToDocument(Measure.FittedLine);
        break;
    case CircleInRectangleKind:
    case ObjectOfCircleKind:
        if (!Measure.CircleResults.empty())
            AddElementToDocument(Measure.FittedCircle);
        break;
    default:
        if (!Measure.EllipseResults.empty())
            AddElementToDocument(Measure.AccumulatedEllipse);
        break;
    }
    Measure.CollectPoints = true;
}

void TMeasureUI::AutoToolClick(int x, int y, TShiftState shift, TMouseButton, TImgPoint stage)
{
    if (!Measure.AutoMode || !Measure.Calibrate)
        return;
    // With an automatic tool the engine only takes the frame as it is.
    if (ColorFrame)
        Measure.BinarizeWindow(*ColorFrame, bBlackWhiteExchange);
    Measure.BeginDrag(x, y);
    const int kind = Measure.ToolKind;
    const size_t needed = AutoPointsNeeded(kind);

    // A foot-switch press carries no button in its shift state (so that it
    // starts no drag); for an automatic tool it is the left press it stands for.
    if (shift.Contains(ssLeft) || bFootSwitchClick) {
        if (kind == AutoPointKind) {
            if (!Measure.AutoMeasurePoint()) {
                if (Document)
                    Document->bLastMeasureOk = false;
            } else {
                const size_t before = Document ? Document->Elements.size() : 0;
                AddElementToDocument(Measure.AutoPoint);
                if (Document)
                    Document->bLastMeasureOk = true;
                if (Document && Document->Elements.size() > before)
                    RecordAutoStep(OpAutoPoint, x, y, stage);
            }
        } else if (needed > 0) {
            const size_t collected = Measure.AutoPoints.size();
            Measure.AutoMeasurePointEx();
            if (Measure.AutoPoints.size() > collected)
                RecordAutoStep(OpAutoSubsetPoint, x, y, stage);
        }
    }

    if (shift.Contains(ssRight) && needed > 0) {
        if (Measure.AutoPoints.size() < needed) {
            Application->MessageBox(AnsiString(VmMessage->CalibrationResultTexts[3]), VmMessage->EditionCaption, 0);
            return;
        }
        const size_t before = Document ? Document->Elements.size() : 0;
        bool fitted = false;
        switch (kind) {
        case AutoLineKind:
            fitted = Measure.AutoMeasureLine();
            if (Document)
                Document->bLastMeasureOk = fitted;
            if (fitted) {
                TImgRegressionLine line;
                line.Line = Measure.FittedLine;
                line.Points = Measure.AutoPoints;
                AddElementToDocument(line);
            }
            break;
        case AutoCircleKind:
            fitted = Measure.AutoMeasureCircle();
            if (Document)
                Document->bLastMeasureOk = fitted;
            if (fitted)
                AddElementToDocument(Measure.FittedCircle);
            break;
        case AutoEllipseKind:
            fitted = Measure.AutoMeasureEllipse();
            if (fitted)
                AddElementToDocument(Measure.AccumulatedEllipse);
            break;
        default:
            fitted = Measure.AutoMeasureArc();
            if (fitted)
                AddElementToDocument(Measure.AutoArc);
            break;
        }
        // A failed fit keeps the points, so more can be added and fitted.
        if (fitted)
            Measure.AutoPoints.clear();
        if (Document && Document->Elements.size() > before) {
            const uint16_t op = kind == AutoLineKind      ? OpAutoLine
                                : kind == AutoCircleKind  ? OpAutoCircle
                                : kind == AutoEllipseKind ? OpAutoEllipse
                                                          : OpAutoArc;
            RecordAutoStep(op, x, y, stage);
        }
    }
}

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
    case 20: return 2;  // line
    case 21: return 3;  // circle
    case 23: return 5;  // ellipse
    case 24: return 3;  // arc
    default: return 0;
    }
}

}  // namespace

void TMeasureUI::RunLockedTool(int, int, TShiftState, TMouseButton, TImgPoint)
{
    const int kind = Measure.ToolKind;
    if (kind != 2 && kind != 5 && kind != 6 && kind != 8 && kind != 9 && kind != 10)
        return;
    if (!Measure.Calibrate)
        return;
    // Only a fit of this run is added: the fitting variants put their result
    // into the kind's list on success, so an empty list means nothing was
    // fitted and the record still holds an earlier result.
    switch (kind) {
    case 2: case 8: Measure.LineResults.clear(); break;
    case 5: case 9: Measure.CircleResults.clear(); break;
    default: Measure.EllipseResults.clear(); break;
    }
    Measure.CollectPoints = false;
    Measure.RunTool();
    switch (kind) {
    case 2:
        if (!Measure.LineResults.empty()) {
            TImgRegressionLine line;
            line.Line = Measure.FittedLine;
            AddElementToDocument(line);
        }
        break;
    case 8:
        if (!Measure.LineResults.empty())
            AddElementToDocument(Measure.FittedLine);
        break;
    case 5:
    case 9:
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

    if (shift.Contains(ssLeft)) {
        if (kind == 19) {
            if (!Measure.AutoMeasurePoint()) {
                if (Document)
                    Document->bLastMeasureOk = false;
            } else {
                const size_t before = Document ? Document->Elements.size() : 0;
                AddElementToDocument(Measure.AutoPoint);
                if (Document)
                    Document->bLastMeasureOk = true;
                if (Document && Document->Elements.size() > before)
                    RecordAutoStep(22, x, y, stage);
            }
        } else if (needed > 0) {
            const size_t collected = Measure.AutoPoints.size();
            Measure.AutoMeasurePointEx();
            if (Measure.AutoPoints.size() > collected)
                RecordAutoStep(21, x, y, stage);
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
        case 20:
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
        case 21:
            fitted = Measure.AutoMeasureCircle();
            if (Document)
                Document->bLastMeasureOk = fitted;
            if (fitted)
                AddElementToDocument(Measure.FittedCircle);
            break;
        case 23:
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
            // Kinds 20, 21, 23 and 24 fit the steps 23, 24, 26 and 27.
            const uint16_t op = kind == 20 ? 23 : kind == 21 ? 24 : kind == 23 ? 26 : 27;
            RecordAutoStep(op, x, y, stage);
        }
    }
}

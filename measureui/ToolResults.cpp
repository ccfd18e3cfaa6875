/*
 * Takes the results of one tool kind from the measuring engine and adds them to the document one
 * by one, except points, which go in as a single group. Calibration converts the engine's own
 * result lists in place, so after the call they hold machine coordinates where a conversion was
 * made.
 */
#include "measureui/ToolResults.h"

#include "measureui/MeasureUI.h"

#include <algorithm>

void AddToolResultsToDocument(TMeasureUI& ui, int family, bool convertEllipses)
{
    TMeasure& measure = ui.Measure;
    TCalibrate* calibrate = ui.Calibrate;
    switch (family) {
    case PointInRectangleKind: {
        TImgPointGroup group;
        // A step of 0 would divide by zero in the modulo below, so anything under 1 counts as 1.
        // With step 3 and seven points, those at 0, 3 and 6 join the group.
        const size_t step = static_cast<size_t>(std::max(1, measure.SampleStep));
        for (size_t i = 0; i < measure.PointResults.size(); ++i) {
            if (calibrate)
                calibrate->ImageToMachine(measure.PointResults[i]);
            if (i % step == 0)
                group.Points.push_back(measure.PointResults[i]);
        }
        // Added even when no point was found; the group is then empty.
        ui.AddElementToDocument(group);
        break;
    }
    case LineInRectangleKind:
        for (TImgRegressionLine& line : measure.LineResults) {
            if (calibrate)
                calibrate->LineToMachine(line.Line);
            ui.AddElementToDocument(line);
        }
        break;
    case ArcInRectangleKind:
        for (const TImgArc& arc : measure.ArcResults)
            ui.AddElementToDocument(arc);
        break;
    case CircleInRectangleKind:
        for (TImgCircle& circle : measure.CircleResults) {
            if (calibrate)
                calibrate->CircleToMachine(circle);
            ui.AddElementToDocument(circle);
        }
        break;
    case EllipseInRectangleKind:
        for (TImgEllipse& ellipse : measure.EllipseResults) {
            if (calibrate && convertEllipses)
                calibrate->EllipseToMachine(ellipse);
            ui.AddElementToDocument(ellipse);
        }
        break;
    default: break;
    }
}

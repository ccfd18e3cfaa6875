// Points and features from single clicks on the live image, for the picks
// of a measuring program's workpiece fundamental: the clicked pixel or an
// edge point near it is collected per click; circles and lines are fitted
// from what was collected, or the circle object under one click is taken.
#include "app/MainForm.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "geometry/PointLineDis.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

namespace {

constexpr int NotEnoughPointsText = 3;  // CalibrationResultTexts: "Not Enough Points!!"

bool EnoughEdgePoints(const TMeasure& engine, size_t needed)
{
    if (engine.AutoPoints.size() >= needed)
        return true;
    Application->MessageBox(VmMessage->CalibrationResultTexts[NotEnoughPointsText], VmMessage->EditionCaption,
                            MB_OK);
    return false;
}

}  // namespace

void TMainForm::AddClickedPoint(int X, int Y)
{
    TImgPoint point(X, Y);
    Calibrate.ImageToMachine(point);
    MeasureUI.ClickedPoints.push_back(point);
}

bool TMainForm::AddEdgePointAtClick(int X, int Y)
{
    MeasureUI.SelectToolOfCircleAuto();
    TMeasure& engine = MeasureUI.Measure;
    engine.BinarizeWindow(ColourImage, false);
    engine.BeginDrag(X, Y);
    return engine.AutoMeasurePointEx();
}

bool TMainForm::CircleFromEdgePoints(int, int, TImgCircle& circle)
{
    TMeasure& engine = MeasureUI.Measure;
    if (!EnoughEdgePoints(engine, 3))
        return false;
    engine.ToolKind = AutoCircleKind;
    if (!engine.AutoMeasureCircle())
        return false;
    circle = engine.FittedCircle;
    engine.AutoPoints.clear();
    return true;
}

bool TMainForm::LineFromEdgePoints(int, int, TImgLine& line)
{
    TMeasure& engine = MeasureUI.Measure;
    if (!EnoughEdgePoints(engine, 2))
        return false;
    engine.ToolKind = AutoLineKind;
    if (!engine.AutoMeasureLine())
        return false;
    line = engine.FittedLine;
    engine.AutoPoints.clear();
    return true;
}

TImgCircle TMainForm::CircleAtClick(int X, int Y)
{
    MeasureUI.SelectObjectOfCircle();
    TMeasure& engine = MeasureUI.Measure;
    engine.CircleResults.clear();
    engine.SetToolOption(-1);
    engine.SetWindow(TPoint{X, Y}, TPoint{X, Y});
    if (MeasureUI.ColorFrame) {
        engine.BinarizeWindow(*MeasureUI.ColorFrame, MeasureUI.bBlackWhiteExchange);
        engine.RunTool();
    }
    TImgCircle result;  // "Circle", centre "Point", every value 0
    if (!engine.CircleResults.empty()) {
        result = engine.CircleResults.front();
        Calibrate.CircleToMachine(result);
    }
    return result;
}

bool TMainForm::PointLineDistanceFromClicks(int, int, TImgLine& line, TImgCircle& circle)
{
    if (!MeasureUI.FitRegressionLine(MeasureUI.ClickedPoints, MeasureUI.FitLine))
        return false;
    TPoint2D centre;
    centre.SetX(circle.Centre.X);
    centre.SetY(circle.Centre.Y);
    TLine fitted;
    fitted.GetStart().SetX(MeasureUI.FitLine.Start.X);
    fitted.GetStart().SetY(MeasureUI.FitLine.Start.Y);
    fitted.GetEnd().SetX(MeasureUI.FitLine.End.X);
    fitted.GetEnd().SetY(MeasureUI.FitLine.End.Y);
    TPointLineDis distance;
    const size_t before = GeometricSet.Elements.size();
    if (!distance.Construct(centre, fitted, InspectImg->Canvas(), GeometricSet))
        return false;
    // A full document takes the distance back with its message; the line
    // is still the fundamental's feature, as a refused measured one is.
    const bool added = GeometricSet.Elements.size() > before;
    if (!added || !GeometricSet.TakeBackOverBound()) {
        // Computed in millimetres; a document that shows inches holds the
        // element in inches, as it does every measured element.
        if (GeometricSet.InchFlag && added)
            GeometricSet.Elements.back()->ToInch();
        GeometricSet.ShowNewElement();
    }
    line.Start.X = distance.GetStart().GetX();
    line.Start.Y = distance.GetStart().GetY();
    line.End.X = distance.GetEnd().GetX();
    line.End.Y = distance.GetEnd().GetY();
    return true;
}

#include "measureui/MeasureUI.h"

#include "document/GeometricSet.h"
#include "machine/CounterCard.h"
#include "platform/vcl/ExtCtrls.h"

TMeasureUI::TMeasureUI() = default;

// Every pointer here is borrowed from the main window; nothing is freed.
TMeasureUI::~TMeasureUI() = default;

void TMeasureUI::SetRawImage(TImage* image)
{
    RawImage = image;
    RectTool.View = image;
    if (image) {
        RectTool.LimitX = image->Width();
        RectTool.LimitY = image->Height();
    }
}

void TMeasureUI::SetImageBuffers(QevImageC24* colour, QevImageBW8* gray)
{
    ColorFrame = colour;
    GrayFrame = gray;
}

void TMeasureUI::SetCalibration(TCalibrate* calibrate, TScreen* cursor)
{
    Calibrate = calibrate;
    Measure.Calibrate = calibrate;
    Measure.PointTool.Init(ColorFrame, RawImage, calibrate, cursor);
    Measure.LineTool.Init(ColorFrame, RawImage, calibrate, cursor);
    Measure.CircleTool.Init(ColorFrame, RawImage, calibrate, cursor);
    Measure.ArcTool.Init(ColorFrame, RawImage, calibrate, cursor);
    Measure.EllipseTool.Init(ColorFrame, RawImage, calibrate, cursor);
    Measure.PointGroupTool.Init(ColorFrame, RawImage, calibrate, cursor);
    Measure.EdgePointTool.Init(ColorFrame, RawImage, calibrate, cursor);
}

void TMeasureUI::SetDocument(TGeometricSet* document) { Document = document; }

void TMeasureUI::SetAutoInspection(TAutoInspection* program) { AutoInspection = program; }

void TMeasureUI::SetCNC(TCNC* cnc) { CNC = cnc; }

TImgPoint TMeasureUI::ReadStagePosition()
{
    TImgPoint stage;
    // The card's readings in single precision, as the card computes them.
    if (CounterCard)
        CounterCard->ReadStagePosition(stage, true);
    if (Calibrate)
        Calibrate->SetStagePosition(stage);
    return stage;
}

void TMeasureUI::AddElementToDocument(const TImageElement& element)
{
    if (!Document)
        return;
    const size_t before = Document->Elements.size();
    Document->AddImageElement(&element);
    if (Document->Elements.size() > before)
        ElementIndices.push_back(static_cast<uint32_t>(before));
}

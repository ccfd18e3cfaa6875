#pragma once
// The rig of the overlay tests: a 640 x 480 live image and identification
// map, a linear calibration of a given scale (pixel (u, v) -> machine
// (s u, s v), no stage offset) and an empty document.
#include "measureui/MeasureUI.h"

#include "LiveImageWiring.h"
#include "support/CanvasCallLog.h"

#include "document/GeometricSet.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class OverlayRig : public ::testing::Test {
protected:
    OverlayRig() : form(nullptr)
    {
        live = new TImage(&form, &form);
        live->SetBounds(0, 0, 640, 480);
        plot = new TImage(&form, &form);
        plot->SetBounds(0, 0, 640, 480);
        ui.SetRawImage(live);
        ui.SetImageBuffers(&colour, &gray);
        ui.SetCalibration(&calibration, Screen);
        ui.SetDocument(&doc);
        ui.PlotImage = plot;
        SetScale(0.25);
        savedFormat = VmMessage->DroFormat;
        VmMessage->DroFormat = "0.000";
        Clear(live);
        Clear(plot);
    }
    ~OverlayRig() override { VmMessage->DroFormat = savedFormat; }

    void SetScale(double s)
    {
        SetLinearScale(calibration, s);
        scale = s;
    }
    // A point at the machine position of the pixel.
    TImgPoint AtPixel(double u, double v) const
    {
        TImgPoint p;
        p.X = u * scale;
        p.Y = v * scale;
        return p;
    }
    static void Clear(TImage* image)
    {
        TCanvas* c = image->Canvas();
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clWhite);
        c->FillRect(TRect(0, 0, image->Width(), image->Height()));
        c->ClearCalls();
    }
    TColor Live(int x, int y) { return live->Canvas()->Pixels(x, y); }
    TColor Map(int x, int y) { return plot->Canvas()->Pixels(x, y); }
    std::vector<TCanvasCall> Calls(TImage* image, const char* name)
    {
        std::vector<TCanvasCall> out;
        for (const TCanvasCall& c : image->Canvas()->Calls())
            if (c.Name == name) out.push_back(c);
        return out;
    }
    // The end points of the line-to calls as "x,y" texts.
    std::vector<std::string> LineEnds(TImage* image)
    {
        std::vector<std::string> out;
        for (const TCanvasCall& c : Calls(image, "LineTo"))
            out.push_back(std::to_string(c.Args[0]) + "," + std::to_string(c.Args[1]));
        return out;
    }
    std::vector<std::string> Strokes(TImage* image)
    {
        std::vector<std::string> out;
        for (const TCanvasCall& c : image->Canvas()->Calls())
            if (c.Name == "MoveTo" || c.Name == "LineTo")
                out.push_back(std::string(c.Name == "MoveTo" ? "M" : "L") + std::to_string(c.Args[0]) + "," +
                              std::to_string(c.Args[1]));
        return out;
    }

    CanvasCallLog callLog;  // the tests read the drawing calls
    TForm form;
    TImage* live;
    TImage* plot;
    QevImageC24 colour;
    QevImageBW8 gray;
    TCalibrate calibration;
    TGeometricSet doc;
    TMeasureUI ui;
    double scale = 0.25;
    AnsiString savedFormat;
};

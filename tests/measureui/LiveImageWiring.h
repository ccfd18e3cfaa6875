// Pieces the measuring-object test fixtures share: a 640 x 480 live image
// on the form wired to the measuring object with its image buffers and
// calibration, a linear calibration of a given scale, and a black canvas.
#pragma once

#include "measureui/MeasureUI.h"

#include "document/GeometricSet.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

// A new 640 x 480 live image owned by the form, set as the measuring
// object's raw image with the buffers and the calibration (and the
// document where one is given). Returns the live image.
inline TImage* WireLiveImage(TMeasureUI& ui, TForm& form, QevImageC24& colour, QevImageBW8& gray,
                             TCalibrate& calibration, TGeometricSet* doc)
{
    auto* live = new TImage(&form, &form);
    live->SetBounds(0, 0, 640, 480);
    ui.SetRawImage(live);
    ui.SetImageBuffers(&colour, &gray);
    ui.SetCalibration(&calibration, Screen);
    if (doc) ui.SetDocument(doc);
    return live;
}

// Pixel (u, v) -> machine (s u, s v), no stage offset.
inline void SetLinearScale(TCalibrate& calibration, double s)
{
    double* a = calibration.CoeffLinear.Data;
    for (int i = 0; i < 6; ++i) a[i] = 0.0;
    a[0] = s;
    a[4] = s;
}

// The whole image black, the pen one pixel wide.
inline void PaintBlack(TImage* image, int w, int h)
{
    TCanvas* c = image->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(0);
    c->FillRect(TRect(0, 0, w, h));
    c->Pen()->SetWidth(1);
}

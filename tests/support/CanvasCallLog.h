// Keeps the canvases' record of drawing calls for as long as it lives (the
// program keeps none): tests that read TCanvas::Calls hold one.
#pragma once

#include "platform/vcl/Graphics.h"

class CanvasCallLog {
public:
    CanvasCallLog() : was_(TCanvas::CallLogging()) { TCanvas::SetCallLogging(true); }
    ~CanvasCallLog() { TCanvas::SetCallLogging(was_); }
    CanvasCallLog(const CanvasCallLog&) = delete;
    CanvasCallLog& operator=(const CanvasCallLog&) = delete;

private:
    bool was_;
};

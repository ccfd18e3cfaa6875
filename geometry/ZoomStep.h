// A zoom position and the magnification measured there: one row of the
// calibration's zoom table, and the zoom setting a program step records.
#pragma once

struct TZoomStep {
    int ZoomPulse = 0;  // zoom motor position as the zoom control reports it
    double Ratio = 0.0;  // larger for a larger magnification
};

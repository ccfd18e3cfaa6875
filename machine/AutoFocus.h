// The autofocus holder of the main window, its work buffer, the frame
// marker, and the sign test of the line element.
//
// No focus search exists: the holder keeps the stage controller, the counter
// card and the main window's acquisition record it is bound to, and owns an
// 80 x 80 complex work buffer and two image regions, which nothing reads.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "imaging/QevImageBW8.h"
#include "imaging/QevImageC24.h"
#include "imaging/QevROI.h"
#include "platform/vcl/Types.h"

class TCNC;
class TCounterCard;
class TImage;
struct TDdeResultLink;

// True when value >= 0 (also for -0.0), false below 0 and for a NaN.
bool IsNotNegative(double value);

// The work buffer: a grey image and two complex matrices of Rows x Columns,
// all 0 + 0i at construction.
class TFT {
public:
    using TComplexRow = std::vector<std::complex<double>>;

    TFT();

    int32_t Rows = 80;
    int32_t Columns = 80;
    double RowReciprocal = 1.0 / 80;
    double ColumnReciprocal = 1.0 / 80;
    QevImageBW8 Image;
    std::vector<TComplexRow> Matrix[2];
};

class TAutoFocus {
public:
    TAutoFocus() = default;
    TAutoFocus(const TAutoFocus&) = delete;
    TAutoFocus& operator=(const TAutoFocus&) = delete;

    // Bound once, when the main window is first shown.
    void SetAcquisition(TDdeResultLink* acquisition) { Acquisition = acquisition; }
    void SetDevices(TCNC* stage, TCounterCard* counterCard)
    {
        Stage = stage;
        CounterCard = counterCard;
    }

    TCNC* Stage = nullptr;
    TCounterCard* CounterCard = nullptr;
    TDdeResultLink* Acquisition = nullptr;
    TFT WorkBuffer;
    QevROI<unsigned char> GrayRegion;
    QevROI<QevC24> ColourRegion;
    TPoint Points[2];
    bool Flag = false;
    double Level = 50.0;
    int32_t Limit = 65535;
};

// A marker whose outline can be drawn over the live image: the first
// corner from the first two coordinates, the third for both values of the
// opposite corner.
struct TFrameMarker {
    // Keeps the current colour image and clears both flags.
    void Init(QevImageC24* image);
    // A green (0x00FF00) outline, width 1, nothing filled, on the control's
    // canvas; then the control is refreshed.
    void Draw(TImage* control) const;

    QevImageC24* Image = nullptr;
    int32_t Coordinates[3] = {0, 0, 0};
    bool Flags[2] = {false, false};
};

// The counter card: the device that reads the machine's linear scales. The
// program holds one, made at start-up by CreateCounterCard from the machine
// parameters, and everything that needs the stage position asks it.
//
// Axes are 0 = X, 1 = Y, 2 = Z; positions are millimetres. Every card follows
// one readout pipeline, computed in single precision as the devices deliver:
//   1. the device reading of the axis in millimetres (count × axis
//      resolution);
//   2. negated when the axis's AxisSign flag is set;
//   3. corrected by the compensation table when the axis's ActiveAxes flag
//      of Compensation is set;
//   4. with the plane transform enabled and valid: X, Y and Z are all read
//      through steps 1 to 3, the plane reference is subtracted and the
//      position is expressed in the plane's frame; LastReadout keeps the
//      untransformed positions.
// Readout always gives millimetres; InchDisplay is a setting of the position
// display, which converts with ReadoutInch.
//
// Messages go to a modal box titled with the edition caption.
#pragma once

#include "machine/OpticalRulerTableManager.h"
#include "machine/PlaneTransform.h"

#include <cstdint>
#include <functional>
#include <initializer_list>

class TImgPoint;
class TMotionCard;

class TCounterCard {
public:
    // Millimetres to inches.
    static constexpr double InchPerMillimetre = 0.0393700787401574;
    // How long a reference search waits for one axis's mark before it gives
    // up, and how long it sleeps between two polls of the reading.
    static constexpr unsigned ReferenceSearchTimeoutMs = 180000;
    static constexpr unsigned ReferenceSearchPollMs = 10;

    TCounterCard() = default;
    TCounterCard(const TCounterCard&) = delete;
    TCounterCard& operator=(const TCounterCard&) = delete;
    virtual ~TCounterCard() = default;

    // Opens the device session; on success hands the display resolution and
    // the multiplier 1.0 to the device and returns true. On failure shows
    // "Please check if scale ruler in correctly connected" and returns false;
    // a later Open may succeed.
    virtual bool Open(float displayResolution) = 0;
    virtual bool Close() = 0;
    // Store the value (and hand it to the device library where it converts).
    virtual void SetDisplayResolution(float resolution) = 0;
    virtual void SetResolutionMulFactor(float factor) = 0;
    // Zero the axis counter here; arm its zeroing at the reference mark; arm
    // X, Y and Z.
    virtual void ZeroAxis(int axis) = 0;
    virtual void RefZeroAxis(int axis) = 0;
    virtual void RefZeroAll() = 0;
    // The current position of the axis through the pipeline above.
    virtual double Readout(int axis) = 0;
    // The position latched at the last external trigger (foot switch or
    // probe), with sign and compensation, never through the plane transform.
    virtual double ExternalReadValue(int axis) = 0;
    // Interactive reference-mark searches: X then Y, and Z.
    virtual bool FindReferenceXY() = 0;
    virtual bool FindReferenceZ() = 0;
    // External inputs: latching on or off; the input's state (1 while active,
    // 0 otherwise) written to state when the input could be read.
    virtual bool ExternalReadEnable0() = 0;
    virtual bool ExternalReadDisable0() = 0;
    virtual bool ExternalPinValue0(uint8_t* state) = 0;
    virtual bool ExternalReadEnable1() = 0;
    virtual bool ExternalReadDisable1() = 0;
    virtual bool ExternalPinValue1(uint8_t* state) = 0;
    // Writes a raw count into the axis counter, where the device can.
    virtual void PresetCounter(int axis, int32_t count) = 0;

    // Readout of the axis in inches, not rounded to single precision.
    double ReadoutInch(int axis) { return Readout(axis) * InchPerMillimetre; }
    // The X, Y and Z readings (millimetres) into the point's stage position;
    // its other fields stay. singlePrecision rounds each reading to float,
    // as the card's own arithmetic does.
    void ReadStagePosition(TImgPoint& point, bool singlePrecision = false);

    int8_t CardType = 0;  // the CounterCardType the card was made for
    bool InchDisplay = false;
    bool AxisSign[3] = {true, true, true};
    // The main window's relative zeros; stored here, used by the display.
    bool RelativeZeroSet[3] = {false, false, false};
    float RelativeZero[6] = {0, 0, 0, 0, 0, 0};  // X mm, X inch, Y mm, Y inch, Z mm, Z inch
    float DisplayResolution = 0.001f;  // millimetres per count, for the device library
    float AxisResolution[3] = {0.001f, 0.001f, 0.001f};  // millimetres per count of each scale
    float MulFactor = 1.0f;
    TPlaneTransform PlaneTransform;
    TOpticalRulerTableManager Compensation;
    TMotionCard* MotionCard = nullptr;  // not owned
    float LastReadout[3] = {0, 0, 0};   // last position computed per axis, millimetres

    // The reference search of the cards that count the scales themselves:
    // what each step calls, kept as data per card. Every call answers a
    // code, 0 for success.
    struct TCountReferenceSteps {
        int (*Preset)(TCounterCard& card, int axis, int32_t count);
        // Arms and disarms the clearing of the counter by the index mark.
        int (*Arm)(TCounterCard& card, int axis);
        int (*RawCount)(TCounterCard& card, int axis, int32_t& count);
        // The mark has cleared the counter once the raw count is below this.
        int32_t Threshold;
        int (*Disarm)(TCounterCard& card, int axis);
        bool ClearsSigns;            // X, Y (and Z for a Z search) unsigned meanwhile
        bool SuspendsCompensation;   // off meanwhile when it started enabled
        bool FailsOnCode;            // a non-zero code ends the search with false
    };
protected:
    // One device reading of an axis in millimetres (step 1 of the pipeline);
    // false when the device delivered none.
    using TAxisReader = std::function<bool(int axis, float& millimetres)>;

    static bool ValidAxis(int axis) { return axis >= 0 && axis <= 2; }

    // The whole pipeline for one axis, reading through readAxis. An axis
    // outside 0..2 reads 0. An axis whose device delivers nothing keeps its
    // last position. A plane transform that is enabled but not valid is
    // passed by, as if it were disabled.
    double PipelineReadout(int axis, const TAxisReader& readAxis);
    // Steps 2 and 3 for one axis.
    float SignAndCompensate(int axis, float reading) const;
    // A length the device library converted with DisplayResolution, turned
    // into the axis's own scale: (axis resolution / display resolution) ×
    // length.
    float RescaleLibraryLength(int axis, float length) const;

    // The reference search of the cards whose library zeroes an axis at its
    // mark: compensation suspended when it started enabled, signs cleared,
    // per axis RefZeroAxis, the operator's prompt, polling Readout until it
    // turns positive, the completion message; signs and compensation are
    // restored on every way out. An axis whose reading stays at or below 0
    // for ReferenceSearchTimeoutMs ends the search with the axis's "Can not
    // find phase Z index" message and false.
    bool SearchReferenceMarks(std::initializer_list<int> axes);

    // Where the counter is preset before the mark clears it.
    static constexpr int32_t ReferencePreset = 7000000;
    // Per axis: preset, arm, the operator's prompt, polling the raw count
    // until the mark has cleared the counter, disarm, the completion
    // message. The counter counts on from the mark, so a crossing in the
    // positive direction leaves it small and positive and one in the
    // negative direction leaves it negative; a count below the threshold
    // or below half the preset (which within the travel only a clear can
    // give) ends the wait. A failed raw read is no reading. An axis not
    // cleared within ReferenceSearchTimeoutMs is disarmed and ends the
    // search with its "Can not find phase Z index" message and false. Signs
    // and compensation are restored on every way out.
    bool SearchCountMarks(const TCountReferenceSteps& steps, std::initializer_list<int> axes);
};

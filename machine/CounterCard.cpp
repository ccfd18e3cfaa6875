#include "machine/CounterCard.h"

#include "geometry/ImageElement.h"
#include "machine/MachineMessage.h"
#include "platform/vcl/Forms.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

namespace {

// Message-table slots of the reference search, per axis X, Y, Z.
struct TReferenceTexts {
    int Prompt;    // StatusTexts: how to move the axis over its mark
    int Done;      // StatusTexts: the axis is set
    int NotFound;  // MessageBoxTexts: the mark was not found
};
constexpr TReferenceTexts ReferenceTexts[3] = {
    {48, 49, 13},
    {50, 51, 14},
    {98, 99, 15},
};

}  // namespace

float TCounterCard::SignAndCompensate(int axis, float reading) const
{
    if (AxisSign[axis]) reading = -reading;
    if (Compensation.ActiveAxes[axis]) Compensation.Correct(reading, axis);
    return reading;
}

float TCounterCard::RescaleLibraryLength(int axis, float length) const
{
    const float ratio = AxisResolution[axis] / DisplayResolution;
    return ratio * length;
}

double TCounterCard::PipelineReadout(int axis, const TAxisReader& readAxis)
{
    if (!ValidAxis(axis)) return 0.0;
    auto readFinished = [&](int a) {
        float millimetres = 0.0f;
        if (readAxis(a, millimetres)) LastReadout[a] = SignAndCompensate(a, millimetres);
    };
    if (!(PlaneTransform.Enabled && PlaneTransform.Valid)) {
        readFinished(axis);
        return LastReadout[axis];
    }
    for (int a = 0; a < 3; ++a)
        readFinished(a);
    TImgPoint point;
    point.X = static_cast<double>(LastReadout[0]) - PlaneTransform.Reference.X;
    point.Y = static_cast<double>(LastReadout[1]) - PlaneTransform.Reference.Y;
    point.Z = static_cast<double>(LastReadout[2]) - PlaneTransform.Reference.Z;
    PlaneTransform.Apply(point);
    const double transformed[3] = {point.X, point.Y, point.Z};
    return static_cast<float>(transformed[axis]);
}

bool TCounterCard::SearchReferenceMarks(std::initializer_list<int> axes)
{
    const bool suspend = Compensation.StartEnabled;
    if (suspend) Compensation.SetEnabled(false);
    bool savedSigns[3];
    for (int a = 0; a < 3; ++a) {
        savedSigns[a] = AxisSign[a];
        AxisSign[a] = false;
    }
    auto restore = [&] {
        for (int a = 0; a < 3; ++a)
            AxisSign[a] = savedSigns[a];
        if (suspend) Compensation.SetEnabled(true);
    };

    for (int axis : axes) {
        const TReferenceTexts& texts = ReferenceTexts[axis];
        RefZeroAxis(axis);
        ShowMachineMessage(VmMessage->StatusTexts[texts.Prompt]);
        // The operator moves the axis over its mark; the reading stays at 0
        // until the mark has zeroed the counter and turns positive on the
        // mark's far side. Pending window messages run meanwhile, so the
        // position display keeps showing the (unsigned) readings.
        const DWORD start = GetTickCount();
        for (;;) {
            Application->ProcessMessages();
            if (Readout(axis) > 0.0) break;
            if (GetTickCount() - start >= ReferenceSearchTimeoutMs) {
                ShowMachineMessage(VmMessage->MessageBoxTexts[texts.NotFound]);
                restore();
                return false;
            }
            Sleep(ReferenceSearchPollMs);
        }
        ShowMachineMessage(VmMessage->StatusTexts[texts.Done]);
    }
    restore();
    return true;
}

bool TCounterCard::SearchCountMarks(const TCountReferenceSteps& steps, std::initializer_list<int> axes)
{
    const bool suspend = steps.SuspendsCompensation && Compensation.StartEnabled;
    if (suspend) Compensation.SetEnabled(false);
    bool savedSigns[3];
    bool searchesZ = false;
    for (int axis : axes)
        searchesZ = searchesZ || axis == 2;
    for (int a = 0; a < 3; ++a) {
        savedSigns[a] = AxisSign[a];
        if (steps.ClearsSigns && (a < 2 || searchesZ)) AxisSign[a] = false;
    }
    auto finish = [&](bool result) {
        for (int a = 0; a < 3; ++a)
            AxisSign[a] = savedSigns[a];
        if (suspend) Compensation.SetEnabled(true);
        return result;
    };
    auto failed = [&](int code) { return steps.FailsOnCode && code != 0; };

    for (int axis : axes) {
        const TReferenceTexts& texts = ReferenceTexts[axis];
        if (failed(steps.Preset(*this, axis, ReferencePreset))) return finish(false);
        if (failed(steps.Arm(*this, axis))) return finish(false);
        ShowMachineMessage(VmMessage->StatusTexts[texts.Prompt]);
        const DWORD start = GetTickCount();
        for (;;) {
            Application->ProcessMessages();
            int32_t count = 0;
            if (steps.RawCount(*this, axis, count) == 0 &&
                (count < steps.Threshold || count < ReferencePreset / 2))
                break;
            if (GetTickCount() - start >= ReferenceSearchTimeoutMs) {
                steps.Disarm(*this, axis);
                ShowMachineMessage(VmMessage->MessageBoxTexts[texts.NotFound]);
                return finish(false);
            }
            Sleep(ReferenceSearchPollMs);
        }
        if (failed(steps.Disarm(*this, axis))) return finish(false);
        ShowMachineMessage(VmMessage->StatusTexts[texts.Done]);
    }
    return finish(true);
}

void TCounterCard::ReadStagePosition(TImgPoint& point, bool singlePrecision)
{
    double* axes[3] = {&point.X, &point.Y, &point.Z};
    for (int axis = 0; axis < 3; ++axis) {
        const double reading = Readout(axis);
        *axes[axis] = singlePrecision ? static_cast<float>(reading) : reading;
    }
}

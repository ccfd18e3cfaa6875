// The thirteen stored coefficient sets of the calibration in the program's
// INI file, and the twelve zoom calibration slots of the Calibration menu
// and of the choice box cbCalibrateFile: store, recall and the slot names.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int CalibrationFailText = 5;  // CalibrationFileTexts: "Calibration fail"
constexpr int ZoomSlots = 12;

// The families of one set, in the order their keys are written.
struct TCoeffFamily {
    const char* Key;
    Matrix TCalibrateCoeff::*Values;
    int Count;
};
constexpr TCoeffFamily CoeffFamilies[] = {
    {"CoeffLinear", &TCalibrateCoeff::CoeffLinear, 6},
    {"CoeffLinearMatrix", &TCalibrateCoeff::CoeffLinearMatrix, 8},
    {"CoeffNonLinear", &TCalibrateCoeff::CoeffNonLinear, 12},
    {"InverCoeffLinearMatrix", &TCalibrateCoeff::InverCoeffLinearMatrix, 8},
    {"InverCoeffNonLinear", &TCalibrateCoeff::InverCoeffNonLinear, 12},
};

AnsiString SetSection(int index) { return AnsiString("SpeedCalibrate" + std::to_string(index)); }
AnsiString IndexedKey(const char* key, int index) { return AnsiString(key + std::to_string(index)); }

// A number of the file; a key that is missing, no number, or not finite
// ("nan", "inf") reads as 0.
double ReadNumber(const TIniFile& ini, const AnsiString& section, const AnsiString& key)
{
    const double value = ini.ReadFloat(section, key, 0.0);
    return std::isfinite(value) ? value : 0.0;
}

// The set's 47 keys, each value as the INI file's number writer gives it,
// written with one replacement of the file.
void WriteSet(TIniFile& ini, int index, const TCalibrateCoeff& set)
{
    std::vector<std::pair<AnsiString, AnsiString>> values;
    values.emplace_back("CalibrateMethod", FloatToStr(set.CalibrateMethod));
    for (const TCoeffFamily& family : CoeffFamilies)
        for (int i = 0; i < family.Count; ++i)
            values.emplace_back(IndexedKey(family.Key, i), FloatToStr((set.*family.Values).Data[i]));
    ini.WriteStrings(SetSection(index), values);
}

void ReadSet(const TIniFile& ini, int index, TCalibrateCoeff& set)
{
    const AnsiString section = SetSection(index);
    // Truncated toward zero, the low eight bits kept.
    const double method = std::trunc(ReadNumber(ini, section, "CalibrateMethod"));
    set.CalibrateMethod = std::fabs(method) < 9.0e18
                              ? static_cast<BYTE>(static_cast<int64_t>(method) & 0xFF)
                              : BYTE{0};
    for (const TCoeffFamily& family : CoeffFamilies)
        for (int i = 0; i < family.Count; ++i)
            (set.*family.Values).Data[i] = ReadNumber(ini, section, IndexedKey(family.Key, i));
}

// The forward vector of the set's model, the one that maps pixels onto the
// machine; null for a model that is none of the three.
const Matrix* ForwardVector(const TCalibrateCoeff& set)
{
    switch (set.CalibrateMethod) {
    case TCalibrate::MethodLinear: return &set.CoeffLinear;
    case TCalibrate::MethodMatrix: return &set.CoeffLinearMatrix;
    case TCalibrate::MethodNonLinear: return &set.CoeffNonLinear;
    default: return nullptr;
    }
}

bool AllFinite(const Matrix& m)
{
    for (int i = 0; i < m.Rows * m.Cols; ++i)
        if (!std::isfinite(m.Data[i]))
            return false;
    return true;
}

// Whether term i of a forward vector multiplies the pixel position (a scale,
// turn or curvature term), rather than being an offset (x and y of the
// origin) or the projective model's denominator terms.
bool IsScaleTerm(BYTE method, int i)
{
    switch (method) {
    case TCalibrate::MethodLinear:
    case TCalibrate::MethodMatrix: return i == 0 || i == 1 || i == 3 || i == 4;
    case TCalibrate::MethodNonLinear: return i != 5 && i != 11;
    default: return false;
    }
}

// A set names one of the three models, holds finite numbers only, and maps
// the pixels onto more than one point: a set whose scale terms are all 0
// (one never stored is all zero; one with only its offsets left is no
// better) would put every pixel at its offset.
bool UsableSet(const TCalibrateCoeff& set)
{
    const Matrix* forward = ForwardVector(set);
    if (!forward)
        return false;
    bool anyScale = false;
    for (int i = 0; i < forward->Rows * forward->Cols; ++i)
        anyScale = anyScale || (IsScaleTerm(set.CalibrateMethod, i) && forward->Data[i] != 0.0);
    if (!anyScale)
        return false;
    if (set.CalibrateMethod == TCalibrate::MethodLinear)
        return AllFinite(set.CoeffLinear);
    if (set.CalibrateMethod == TCalibrate::MethodMatrix)
        return AllFinite(set.CoeffLinearMatrix) && AllFinite(set.InverCoeffLinearMatrix);
    return AllFinite(set.CoeffNonLinear) && AllFinite(set.InverCoeffNonLinear);
}

// The recall question of slot n: slots 1 to 4 have it whole, 5 to 12 get
// the question mark appended.
AnsiString RecallQuestion(int slot)
{
    if (slot <= 4)
        return VmMessage->StatusTexts[100 + slot - 1];
    return AnsiString(VmMessage->StatusTexts[121 + slot - 5] + "?");
}

}  // namespace

void TMainForm::ReadCalibrationCoefficients()
{
    if (!IniFile)
        return;
    for (int i = 0; i < TCalibrate::CoefficientSetCount; ++i)
        ReadSet(*IniFile, i, Calibrate.CoefficientSets[static_cast<size_t>(i)]);
}

void TMainForm::WriteCalibrationCoefficients()
{
    if (!IniFile)
        return;
    for (int i = 0; i < TCalibrate::CoefficientSetCount; ++i)
        WriteSet(*IniFile, i, Calibrate.CoefficientSets[static_cast<size_t>(i)]);
}

void TMainForm::StoreZoomLensName(int slot)
{
    if (slot < 1 || slot > ZoomSlots)
        return;
    const AnsiString name = InputBox("Input Box", "zoom lens", "");
    const AnsiString key = IndexedKey("ZoomLens", slot);
    AnsiString shown = name;
    if (IniFile) {
        IniFile->WriteString("ZoomLens", key, name);
        shown = IniFile->ReadString("ZoomLens", key, "0");
    }
    TStrings* items = cbCalibrateFile->Items();
    if (slot - 1 < items->Count())
        items->SetString(slot - 1, shown);
}

void TMainForm::StoreCalibrationSlot(int slot)
{
    if (slot < 1 || slot > ZoomSlots)
        return;
    StoreZoomLensName(slot);
    Calibrate.StoreCoefficients(slot - 1);
    // The set reaches the file now, not only at close, so that a program
    // ending any other way keeps it.
    if (IniFile)
        WriteSet(*IniFile, slot - 1, Calibrate.CoefficientSets[static_cast<size_t>(slot - 1)]);
}

void TMainForm::RecallCalibrationSlot(int slot)
{
    if (slot < 1 || slot > ZoomSlots)
        return;
    if (Application->MessageBox(RecallQuestion(slot), VmMessage->EditionCaption, MB_YESNO) != IDYES)
        return;
    if (!UsableSet(Calibrate.CoefficientSets[static_cast<size_t>(slot - 1)])) {
        Application->MessageBox(VmMessage->CalibrationFileTexts[CalibrationFailText], VmMessage->EditionCaption,
                                MB_OK);
        return;
    }
    TImgPoint stage;
    ReadStagePosition(stage);
    Calibrate.SetStagePosition(stage);
    Calibrate.RecallCoefficients(slot - 1);
}

#define DRAVO_CALIBRATION_SLOT_DEFINITIONS(n) \
    void TMainForm::C_SaveCalibratedFile##n##Click(TObject*) { StoreCalibrationSlot(n); } \
    void TMainForm::C_LoadCalibratedFile##n##Click(TObject*) { RecallCalibrationSlot(n); }
DRAVO_CALIBRATION_SLOT_DEFINITIONS(1)
DRAVO_CALIBRATION_SLOT_DEFINITIONS(2)
DRAVO_CALIBRATION_SLOT_DEFINITIONS(3)
DRAVO_CALIBRATION_SLOT_DEFINITIONS(4)
DRAVO_CALIBRATION_SLOT_DEFINITIONS(5)
DRAVO_CALIBRATION_SLOT_DEFINITIONS(6)
DRAVO_CALIBRATION_SLOT_DEFINITIONS(7)
DRAVO_CALIBRATION_SLOT_DEFINITIONS(8)
DRAVO_CALIBRATION_SLOT_DEFINITIONS(9)
DRAVO_CALIBRATION_SLOT_DEFINITIONS(10)
DRAVO_CALIBRATION_SLOT_DEFINITIONS(11)
DRAVO_CALIBRATION_SLOT_DEFINITIONS(12)
#undef DRAVO_CALIBRATION_SLOT_DEFINITIONS

void TMainForm::cbCalibrateFileChange(TObject*)
{
    const int index = cbCalibrateFile->ItemIndex();
    if (index >= 0 && index < ZoomSlots)
        RecallCalibrationSlot(index + 1);
}

void RegisterCalibrationSlotHandlers(THandlerRegistry& handlers)
{
    using Handler = void (TMainForm::*)(TObject*);
    struct TSlotHandlers {
        Handler Save;
        Handler Load;
    };
    static constexpr TSlotHandlers Slots[ZoomSlots] = {
        {&TMainForm::C_SaveCalibratedFile1Click, &TMainForm::C_LoadCalibratedFile1Click},
        {&TMainForm::C_SaveCalibratedFile2Click, &TMainForm::C_LoadCalibratedFile2Click},
        {&TMainForm::C_SaveCalibratedFile3Click, &TMainForm::C_LoadCalibratedFile3Click},
        {&TMainForm::C_SaveCalibratedFile4Click, &TMainForm::C_LoadCalibratedFile4Click},
        {&TMainForm::C_SaveCalibratedFile5Click, &TMainForm::C_LoadCalibratedFile5Click},
        {&TMainForm::C_SaveCalibratedFile6Click, &TMainForm::C_LoadCalibratedFile6Click},
        {&TMainForm::C_SaveCalibratedFile7Click, &TMainForm::C_LoadCalibratedFile7Click},
        {&TMainForm::C_SaveCalibratedFile8Click, &TMainForm::C_LoadCalibratedFile8Click},
        {&TMainForm::C_SaveCalibratedFile9Click, &TMainForm::C_LoadCalibratedFile9Click},
        {&TMainForm::C_SaveCalibratedFile10Click, &TMainForm::C_LoadCalibratedFile10Click},
        {&TMainForm::C_SaveCalibratedFile11Click, &TMainForm::C_LoadCalibratedFile11Click},
        {&TMainForm::C_SaveCalibratedFile12Click, &TMainForm::C_LoadCalibratedFile12Click},
    };
    for (int n = 1; n <= ZoomSlots; ++n) {
        const std::string number = std::to_string(n);
        handlers.Add("C_SaveCalibratedFile" + number + "Click", Slots[n - 1].Save);
        handlers.Add("C_LoadCalibratedFile" + number + "Click", Slots[n - 1].Load);
    }
    handlers.Add("cbCalibrateFileChange", &TMainForm::cbCalibrateFileChange);
}

// The main window's SPC commands: the SPC window and its setup form made at
// start-up and freed at close, the Windows menu's "SPC" (F4) that shows and
// hides the window, and the value grid's double click that, while a program
// is taught, makes the selected value an SPC item (or feeds an item of the
// same name again) and records an output-item step for it.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "app/Pictograms.h"
#include "geometry/Element.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "program/StepCodes.h"
#include "spc/SpcDefineForm.h"
#include "spc/SpcFm.h"
#include "spc/SpcStatistic.h"
#include "texts/VmMessage.h"

#include <cmath>
#include <utility>

namespace {

// Slots of SpcItemTexts.
constexpr int TextBSplineNotIncluded = 40;
constexpr int TextPointCloudNotIncluded = 41;
constexpr int TextSequenceError = 72;

// Message slots: a minus sign typed in the negative limit; the lower limit
// above the upper one.
constexpr int SlotNegativeLimitSigned = 653;
constexpr int SlotLimitsInverted = 654;

constexpr const char* TooManyItemsText = "An SPC project holds at most 2048 items.";
constexpr const char* TooManyItemsCaption = "SPC";
// "The SPC Project Is Full: ...".
constexpr int SlotSpcProjectFull = 658;

// The pictures of the SPC window's tool bar, drawn by the program's own
// pictogram code. SpeedButton3 shows its caption; SpeedButton1 has no
// command and no picture.
struct TSpcButtonPicture {
    TSpeedButton* TSpcFm::*Button;
    const char* Pictogram;
};
constexpr TSpcButtonPicture SpcButtonPictures[] = {
    {&TSpcFm::SpcClearSBtn, "NewFile"},
    {&TSpcFm::SpcOpenFileSBtn, "OpenFile"},
    {&TSpcFm::SpcSaveFileSBtn, "SaveFile"},
    {&TSpcFm::SpcOutToExcelSBtn, "Excel"},
    {&TSpcFm::SpeedButton2, "Text"},
    {&TSpcFm::SpcOutToWordSBtn, "Word"},
    {&TSpcFm::SpeedButton4, "SpcDeleteRow"},
    {&TSpcFm::SpeedButton5, "SpcDeleteValue"},
    {&TSpcFm::SpcXRSBtn, "SpcXR"},
    {&TSpcFm::SpcXmRSBtn, "SpcXmR"},
    {&TSpcFm::SpcXRmSBtn, "SpcXRm"},
    {&TSpcFm::SpcXSSBtn, "SpcXS"},
    {&TSpcFm::Btn_SPChistogram, "SpcHistogram"},
    {&TSpcFm::Btn_MicroVUSPC, "Text"},
    {&TSpcFm::Btn_GC, "SpcSurveySheet"},
};
// The glyph leaves a margin of three pixels in the button on each side.
constexpr int GlyphMargin = 6;

void PaintSpcToolBar(TSpcFm& window)
{
    for (const TSpcButtonPicture& p : SpcButtonPictures) {
        TSpeedButton* button = window.*p.Button;
        if (!button)
            continue;
        TBitmap glyph;
        DrawPictogram(p.Pictogram, std::min(button->Width(), button->Height()) - GlyphMargin, glyph);
        button->SetGlyph(&glyph);
        button->SetCaption("");
    }
}

void ShowSpcItemMessage(int slot)
{
    Application->MessageBox(VmMessage->SpcItemTexts[slot], VmMessage->EditionCaption, MB_OK);
}

bool Recording(const TAutoInspection& program) { return program.RecordingOn && program.RecordMode == 1; }

// The setup form's answer is read once per use: cleared however the double
// click ends, a refused definition included.
struct TConfirmedClear {
    ~TConfirmedClear()
    {
        if (SpcDefineForm)
            SpcDefineForm->Confirmed = 0;
    }
};

}  // namespace

void TMainForm::CreateSpcForms()
{
    // The SPC window lies below this window: it knows it only through the
    // hand-over, as its owner, to uncheck W_SPC when it closes.
    SpcMainWindow.IsMainWindow = [](TComponent* owner) { return dynamic_cast<TMainForm*>(owner) != nullptr; };
    SpcMainWindow.UncheckSpcCommand = [](TComponent& window) {
        if (auto* main = dynamic_cast<TMainForm*>(&window))
            main->W_SPC->SetChecked(false);
    };
    // Owned by this window (so that it remembers it), although this window
    // frees it itself at close.
    SpcFm = CreatedSpcFm = new TSpcFm(this);
    PaintSpcToolBar(*SpcFm);
    SpcDefineForm = CreatedSpcDefineForm = new TSpcDefineForm(nullptr);
    // The layout has the item disabled, in a menu hidden at design time; F4
    // reaches it through the menu's shortcut dispatch, hidden or not.
    W_SPC->SetEnabled(true);
}

void TMainForm::FreeSpcWindow()
{
    if (!CreatedSpcFm)
        return;
    if (SpcFm == CreatedSpcFm)
        SpcFm = nullptr;
    delete CreatedSpcFm;
    CreatedSpcFm = nullptr;
}

void TMainForm::FreeSpcSetupForm()
{
    if (!CreatedSpcDefineForm)
        return;
    if (SpcDefineForm == CreatedSpcDefineForm)
        SpcDefineForm = nullptr;
    delete CreatedSpcDefineForm;
    CreatedSpcDefineForm = nullptr;
}

void TMainForm::W_SPCClick(TObject*)
{
    if (!SpcFm)
        return;
    if (W_SPC->Checked()) {
        SpcFm->Close();
        W_SPC->SetChecked(false);
        return;
    }
    SpcFm->SetLanguageTexts(Language);
    SpcFm->SetGridTexts();
    SpcFm->Show();
    // The SPC file commands wait while the program records, teaches or runs,
    // as it stood when the window was shown.
    SpcFm->FileCommandLocks[0] = AutoInspection.RecordMode == 1;
    SpcFm->FileCommandLocks[1] = AutoInspection.LearningMode != 0;
    SpcFm->FileCommandLocks[2] = AutoInspection.RunMode != 0;
    W_SPC->SetChecked(true);
}

void TMainForm::ObjectStringGridDblClick(TObject*)
{
    TAutoInspection& program = AutoInspection;
    TGeometricSet& document = GeometricSet;
    // Only while the program records steps, as the measuring tools record
    // theirs.
    if (document.Elements.empty() || !Recording(program) || !SpcFm || !SpcDefineForm)
        return;
    // The element the grid shows becomes the current one.
    const int i = document.ShownIndex;
    if (i < 0 || i >= static_cast<int>(document.Elements.size()))
        return;
    const TElement* element = document.Elements[static_cast<size_t>(i)].get();
    document.CurrentIndex = i;
    if (i < static_cast<int>(document.TreeNodes.size()))
        if (TTreeNode* node = document.TreeNodes[static_cast<size_t>(i)])
            node->SetSelected(true);
    const int valueIndex = GridRow - 1;

    const AnsiString type = element->GetTypeName();
    if (type == "BSpline") {
        ShowSpcItemMessage(TextBSplineNotIncluded);
        return;
    }
    if (type == "Point2DCollect") {
        ShowSpcItemMessage(TextPointCloudNotIncluded);
        return;
    }
    // Inserting: only an element that the steps up to the insertion point
    // make can be named by a step there.
    if (program.InsertMode && i >= program.CountStepElements(program.CurrentStepIndex, 0)) {
        ShowSpcItemMessage(TextSequenceError);
        return;
    }

    TSpcDefineForm& form = *SpcDefineForm;
    form.SpcItemNameEdit->SetText(IntToStr(i + 1));
    form.ShowModal();
    const TConfirmedClear clearAnswer;
    if (!form.Confirmed)
        return;

    TAutoMethodInspection step;
    step.OpCode = OpOutputItem;
    const AnsiString name = form.SpcItemNameEdit->Text();
    TAutoMethodInspection found;
    if (program.FindNamedStep(name, found)) {
        // The item of that name is fed again, with the quantity it was made
        // for (not the clicked row's), from this element; no new item.
        step = found;
        step.NamedStepFound = 1;
        step.SpcItem.ElementNumber = i + 1;
        program.SendOutputItemValue(step);
    } else {
        AnsiString key;
        double value = 0.0;
        if (!document.GetElementValue(i, valueIndex, key, value))
            return;
        TSpcStatistic& work = SpcFm->WorkStatistic;
        const int previousNumber = work.ElementNumber;
        work.ElementNumber = i + 1;
        bool defined = false;
        try {
            defined = DefineSpcItem(key, value);
        } catch (...) {
            work.ElementNumber = previousNumber;
            throw;
        }
        if (!defined) {
            work.ElementNumber = previousNumber;
            return;
        }
        step.SpcItem = SpcFm->Items.back();
        step.SpcIndex = static_cast<int32_t>(SpcFm->Items.size()) - 1;
    }
    program.RecordStep(&step);
}

bool TMainForm::DefineSpcItem(const AnsiString& key, double value)
{
    TSpcFm& window = *SpcFm;
    const TSpcDefineForm& form = *SpcDefineForm;
    if (window.Items.size() >= static_cast<size_t>(SpcMaxItems)) {
        Application->MessageBox(TooManyItemsText, TooManyItemsCaption, MB_OK);
        return false;
    }
    // Every text converted and checked first, in the form's order, so that a
    // refused definition leaves the work item as it was.
    const AnsiString name = form.SpcItemNameEdit->Text();
    const AnsiString nominalText = form.Edit1->Text();
    const AnsiString positiveText = form.Edit2->Text();
    const AnsiString negativeText = form.Edit3->Text();
    const double nominal = StrToFloat(nominalText);
    const double positive = StrToFloat(positiveText);
    const double upper = nominal + positive;
    const double negative = StrToFloat(negativeText);
    const double lower = nominal - negative;
    const AnsiString sizeText = form.cbSampleNum->Text();
    const int size = StrToInt(sizeText);
    if (size < 1 || size > SpcMaxSubgroupSize)
        throw EConvertError("'" + sizeText + "' is not a valid sample number (1 to 6)");
    // A standard value or limit beyond the range the item's figures hold
    // would make them overflow, and the item could not be read back from its
    // file: refused as no number, the first such text in the form's order.
    for (const auto& [number, text] : {std::pair{nominal, &nominalText}, std::pair{positive, &positiveText},
                                       std::pair{negative, &negativeText}})
        if (!(std::fabs(number) <= SpcMaxLimitMagnitude))
            throw EConvertError("'" + *text + "' is not a valid floating point value");
    // So would a band above zero narrower than the figures can divide by:
    // refused the same way, naming the limit that made it.
    if (const double band = upper - lower; band > 0.0 && band < SpcMinBand)
        throw EConvertError("'" + (positive != 0.0 ? positiveText : negativeText) +
                            "' is not a valid floating point value");
    // A value that is no finite number would make every statistic of the
    // item NaN.
    if (!std::isfinite(value))
        throw EConvertError("The measured value is not a finite number");
    // The negative limit is a distance below the nominal, typed without a
    // sign; a band whose lower limit lies above its upper one judges every
    // value out. Both are refused with a box that says why. Two zero limits
    // (a band of one value) are kept.
    if (negative < 0.0) {
        Application->MessageBox(VmMessage->Slot(SlotNegativeLimitSigned), VmMessage->EditionCaption, MB_OK);
        return false;
    }
    if (lower > upper) {
        Application->MessageBox(VmMessage->Slot(SlotLimitsInverted), VmMessage->EditionCaption, MB_OK);
        return false;
    }

    // An item whose first value completes a subgroup (size 1) does not fit
    // a full project: its file could not be opened again.
    TSpcStatistic fresh;
    fresh.SubgroupSize = size;
    if (!window.TakesValue(fresh)) {
        Application->MessageBox(VmMessage->Slot(SlotSpcProjectFull), TooManyItemsCaption, MB_OK);
        return false;
    }

    TSpcStatistic& work = window.WorkStatistic;
    work.Name = name;
    work.Nominal = nominal;
    work.UpperLimit = upper;
    work.LowerLimit = lower;
    work.SubgroupSize = size;
    work.Key = key;
    work.AddValue(value);
    window.Items.push_back(work);
    window.ShowObjectRow(static_cast<int>(window.Items.size()) - 1);
    window.ShowNewSample();
    work.Reset();
    return true;
}

void RegisterSpcHandlers(THandlerRegistry& handlers)
{
    handlers.Add("W_SPCClick", &TMainForm::W_SPCClick);
    handlers.Add("ObjectStringGridDblClick", &TMainForm::ObjectStringGridDblClick);
}

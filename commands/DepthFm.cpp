#include "commands/DepthFm.h"

#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "app/ProgramEntry.h"
#include "document/GeometricSet.h"
#include "geometry/Point2D.h"
#include "machine/CounterCard.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "program/StepCodes.h"
#include "program/StepRunners.h"
#include "texts/VmMessage.h"

namespace {

// MessageBoxTexts
constexpr int TextNoCounter = 4;  // "Please check if scale ruler in correctly connected"
constexpr int TextOk = 25;
constexpr int TextBack = 26;
constexpr int TextNext = 27;
// The page texts of both focusing modes: DLabel1, DLabel2, DLabel3 (page 1),
// DLabel5, DLabel4 (page 2).
constexpr int MotorisedTexts[5] = {34, 35, 36, 37, 38};
constexpr int ManualTexts[5] = {39, 40, 41, 42, 43};

// A replayed depth step: the wizard, modally, the operator focusing as
// taught; its OK adds the step's one element, Cancel fails the step.
bool RunDepthStep(TAutoInspection&, int32_t, const TAutoMethodInspection&)
{
    TDepthFm* wizard = DepthFm;
    if (!wizard)
        return false;
    wizard->ShowModal();
    return wizard->DepthAdded;
}

}  // namespace

TDepthFm::TDepthFm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Depth Measuring Wizard");
    SetBorderStyle(bsToolWindow);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 420, 170);

    auto page = [this](TPanel*& panel) {
        panel = new TPanel(this, this);
        panel->SetBounds(0, 0, 420, 120);
    };
    auto label = [this](TLabel*& made, TPanel* panel, int top) {
        made = new TLabel(this, panel);
        made->SetBounds(12, top, 396, 34);
    };
    page(Panel2);
    label(DLabel1, Panel2, 6);
    label(DLabel2, Panel2, 42);
    label(DLabel3, Panel2, 78);
    page(Panel3);
    label(DLabel5, Panel3, 20);
    label(DLabel4, Panel3, 62);
    Panel3->SetVisible(false);
    Panel1 = new TPanel(this, this);
    Panel1->SetBounds(0, 120, 420, 44);
    auto button = [this](TSpeedButton*& made, int left, const char* caption) {
        made = new TSpeedButton(this, Panel1);
        made->SetBounds(left, 8, 100, 28);
        made->SetCaption(caption);
    };
    button(CancelSbtn, 12, "Cancel");
    button(LastSbtn, 196, "Back");
    button(NextSbtn, 308, "Next");

    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& action) { FormClose(s, action); };
    NextSbtn->OnClick = [this](TObject* s) { NextSbtnClick(s); };
    LastSbtn->OnClick = [this](TObject* s) { LastSbtnClick(s); };
    CancelSbtn->OnClick = [this](TObject* s) { CancelSbtnClick(s); };
    // The replayed depth steps show this wizard.
    SetStepRunner(OpHeight, &RunDepthStep);
    AfterConstruction();
}

TMainForm& TDepthFm::MainWindow() const { return Window ? *Window : *MainForm; }

void TDepthFm::FormShow(TObject*)
{
    SetCaption(VmMessage->DepthWizardTexts[0]);
    CancelSbtn->SetCaption(VmMessage->CancelText);
    LastSbtn->SetCaption(VmMessage->MessageBoxTexts[TextBack]);
    DepthAdded = false;
    ShowFirstPage();
}

void TDepthFm::ShowFirstPage()
{
    TMainForm& window = MainWindow();
    Panel2->SetVisible(true);
    Panel3->SetVisible(false);
    const bool motorised = window.CNC.Motorised;
    const int* texts = motorised ? MotorisedTexts : ManualTexts;
    TLabel* labels[5] = {DLabel1, DLabel2, DLabel3, DLabel5, DLabel4};
    for (int i = 0; i < 5; ++i)
        labels[i]->SetCaption(VmMessage->MessageBoxTexts[texts[i]]);
    if (!motorised)
        window.cbEnableManulFocus->SetChecked(true);
    NextSbtn->SetCaption(VmMessage->MessageBoxTexts[TextNext]);
    LastSbtn->SetVisible(false);
    Step = 0;
}

bool TDepthFm::CounterMissing()
{
    if (MainWindow().CounterCard)
        return false;
    Application->MessageBox(VmMessage->MessageBoxTexts[TextNoCounter], VmMessage->EditionCaption, MB_OK);
    return true;
}

void TDepthFm::NextSbtnClick(TObject*)
{
    TMainForm& window = MainWindow();
    if (CounterMissing())
        return;
    // A depth while the fundamental is being taught would be an element of
    // no step.
    if (Step >= 1 && window.RefuseWhileDefiningFundamental())
        return;
    ++Step;
    window.sbFocusIndicatorResetClick(window.sbFocusIndicatorReset);
    const bool motorised = window.CNC.Motorised;
    if (Step == 1) {
        Panel2->SetVisible(false);
        Panel3->SetVisible(true);
        NextSbtn->SetCaption(VmMessage->MessageBoxTexts[TextOk]);
        LastSbtn->SetVisible(true);
        if (motorised) {
            window.cbAFShowArea->SetChecked(true);
            window.sbAFStartClick(window.sbAFStart);
        }
        window.CounterCard->ReadStagePosition(FirstReading);
        return;
    }
    if (Step != 2)
        return;
    if (motorised)
        window.sbAFStartClick(window.sbAFStart);
    TImgPoint second;
    window.CounterCard->ReadStagePosition(second);
    TPoint2D start;
    start.SetX(FirstReading.X);
    start.SetY(FirstReading.Y);
    TPoint2D end;
    end.SetX(second.X);
    end.SetY(second.Y);
    // A depth the full document refused is neither added nor taught.
    DepthAdded = window.GeometricSet.AddDepthFromPrototype(start, FirstReading.Z, end, second.Z);
    // Taught with the first point's stage position, so that a run brings
    // the operator there.
    if (DepthAdded && window.MeasureUI.RecordingSteps()) {
        TAutoMethodInspection step = window.MeasureUI.ImageStep(OpHeight, FirstReading);
        window.MeasureUI.RecordImageStep(step);
    }
    window.cbAFShowArea->SetChecked(false);
    window.cbEnableManulFocus->SetChecked(false);
    Close();
}

void TDepthFm::LastSbtnClick(TObject*)
{
    --Step;
    if (Step == 0)
        ShowFirstPage();
}

void TDepthFm::CancelSbtnClick(TObject*) { Close(); }

void TDepthFm::FormClose(TObject*, TCloseAction&) {}

// The Image menu's "Depth Measuring": the wizard, without waiting, since it
// stays on top while the operator focuses. A run under way takes no press:
// its own depth steps show the wizard.
void TMainForm::P_DepthMeasuringClick(TObject*)
{
    if (AutoInspection.RunMode || !DepthFm)
        return;
    DepthFm->Window = this;
    DepthFm->Show();
}

void RegisterDepthWizardHandlers(THandlerRegistry& handlers)
{
    handlers.Add("P_DepthMeasuringClick", &TMainForm::P_DepthMeasuringClick);
}

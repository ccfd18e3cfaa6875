/*
 * Runs a gear measurement as a small stay-on-top wizard whose state is the single counter Step.
 * The forward and back buttons only change Step and call ShowStep, which swaps three panels lying
 * on the same spot; the third forward press runs the analysis, reports and closes. Showing the
 * form goes through ResetWizard, which also starts a new document, so Window has to be set before
 * Show. The analysis reads the document's latest point cloud, works in millimetres and gives back
 * two circles and a status line.
 */
#include "commands/GearFm.h"

#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "app/ProgramEntry.h"
#include "document/GeometricSet.h"
#include "geometry/Element.h"
#include "geometry/ImageElement.h"
#include "geometry/Point2DCollect.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"

#include <vector>

namespace {

constexpr const char* MessageCaption = "Dravo";

// The newest point cloud of the document, or null.
const TPoint2DCollect* NewestCloud(const TGeometricSet& document)
{
    // Searched from the back, so with several clouds the last one in the list wins. The type name
    // is compared before the static_cast, which checks nothing itself. The pointer still belongs
    // to the document.
    for (auto it = document.Elements.rbegin(); it != document.Elements.rend(); ++it)
        if ((*it)->GetTypeName() == "Point2DCollect")
            return static_cast<const TPoint2DCollect*>(it->get());
    return nullptr;
}

// One measured circle as the circle tools hand theirs to the document, in
// millimetres of the machine.
void AddCircle(TGeometricSet& document, double cx, double cy, double radius)
{
    TImgCircle circle;
    circle.Centre.X = cx;
    circle.Centre.Y = cy;
    circle.Radius = radius;
    circle.Diameter = 2.0 * radius;
    circle.Area = 3.14159265358979 * radius * radius;
    // An ideal circle has no form error, so the largest and smallest distance both equal the
    // radius. A radius of 1.75 gives a diameter of 3.5 and an area of about 9.6211.
    circle.MaxDistance = radius;
    circle.MinDistance = radius;
    document.AddImageElement(&circle);
}

}  // namespace

TGearFm::TGearFm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption(GearWizardCaption);
    SetBorderStyle(bsToolWindow);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetAutoSize(true);
    SetBounds(0, 0, 320, 120);

    // The three step panels share the same bounds, so only one may be visible at a time. The
    // references let the lambda fill the form's own pointers.
    auto stepPanel = [this](TPanel*& panel, TLabel*& label, const char* text) {
        panel = new TPanel(this, this);
        panel->SetBounds(0, 0, 320, 60);
        label = new TLabel(this, panel);
        label->SetBounds(12, 20, 296, 20);
        label->SetCaption(text);
    };
    stepPanel(Panel1, Label1, "Step1. 定義工件基準面(座標轉換)");
    stepPanel(Panel2, Label2, "Step2. 影像點群量測");
    stepPanel(Panel3, Label3, "Step3:Analysis  Gear Material");
    Panel4 = new TPanel(this, this);
    Panel4->SetBounds(0, 60, 320, 40);
    SpeedButton2 = new TSpeedButton(this, Panel4);
    SpeedButton2->SetBounds(12, 6, 90, 28);
    SpeedButton2->SetCaption("++");
    SpeedButton1 = new TSpeedButton(this, Panel4);
    SpeedButton1->SetBounds(114, 6, 90, 28);
    SpeedButton1->SetCaption(GearForwardText);
    SpeedButton3 = new TSpeedButton(this, Panel4);
    SpeedButton3->SetBounds(216, 6, 90, 28);
    SpeedButton3->SetCaption("Cancel");

    OnShow = [this](TObject* s) { FormShow(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
    AfterConstruction();
}

// Window or the global MainForm has to be set by the first call, since the result is dereferenced
// unchecked.
TMainForm& TGearFm::MainWindow() const { return Window ? *Window : *MainForm; }

void TGearFm::ResetWizard()
{
    TMainForm& window = MainWindow();
    // No result is looked at: the panels and Step go back to the start whatever came of the
    // command.
    window.NewClick(window.New);
    Panel1->SetVisible(true);
    Panel2->SetVisible(false);
    Panel3->SetVisible(false);
    SpeedButton1->SetVisible(true);
    SpeedButton1->SetCaption(GearForwardText);
    SpeedButton2->SetVisible(false);
    Step = 0;
}

void TGearFm::ShowStep()
{
    switch (Step) {
    case 0:
        // Back from step 1 lands here too, so it runs the main window's New once more.
        ResetWizard();
        break;
    case 1:
        Panel1->SetVisible(false);
        Panel2->SetVisible(true);
        Panel3->SetVisible(false);
        SpeedButton1->SetVisible(true);
        SpeedButton2->SetVisible(true);
        break;
    case 2:
        Panel1->SetVisible(false);
        Panel2->SetVisible(false);
        Panel3->SetVisible(true);
        SpeedButton1->SetVisible(true);
        SpeedButton1->SetCaption(GearFinishText);
        SpeedButton2->SetVisible(true);
        break;
    case 3: {
        // The wizard stays open while Learn goes down or a run starts: its
        // circles would belong to no step, so the analysis is refused then
        // and the wizard waits on its last step.
        if (MainWindow().RefuseWhileTeachingOrRunning()) {
            // Undoes the forward press. Left at 3, the next press would count to 4 and fall into
            // the default branch, which does nothing.
            Step = 2;
            break;
        }
        const bool finished = AnalyseGear();
        Application->MessageBox(finished ? GearFinishedText : GearErrorText, MessageCaption, MB_OK);
        // A failed analysis ends the wizard just as a finished one does; only the message differs.
        Step = 0;
        Close();
        break;
    }
    default:
        break;
    }
}

bool TGearFm::AnalyseGear()
{
    TMainForm& window = MainWindow();
    TGeometricSet& document = window.GeometricSet;
    const TPoint2DCollect* cloud = NewestCloud(document);
    if (!cloud)
        return false;
    // The analysis in millimetres of the machine, whatever the document shows.
    const double toMillimetre = document.InchFlag ? 1.0 / TElement::MillimetreToInch : 1.0;
    // The coordinates are copied out before any circle joins the document, so the cloud is not
    // needed once the element list changes. x[i] and y[i] belong to the same point.
    std::vector<double> x, y;
    x.reserve(static_cast<size_t>(cloud->GetCount()));
    y.reserve(static_cast<size_t>(cloud->GetCount()));
    for (int i = 0; i < cloud->GetCount(); ++i) {
        x.push_back(cloud->GetPoints()[i].GetX() * toMillimetre);
        y.push_back(cloud->GetPoints()[i].GetY() * toMillimetre);
    }
    TGearOutline gear;
    // Both ways to fail come before the first AddCircle, so the document gets both circles or
    // neither.
    if (!AnalyseGearOutline(x, y, gear))
        return false;
    AddCircle(document, gear.CentreX, gear.CentreY, gear.TipRadius);
    AddCircle(document, gear.CentreX, gear.CentreY, gear.RootRadius);
    // Only the status line is turned back into the document's unit; the circles are handed over in
    // millimetres. A tip radius of 1.75 mm in a metric document reads "da=3.5000".
    const double unit = document.InchFlag ? TElement::MillimetreToInch : 1.0;
    const AnsiString pattern = "0.0000";
    window.StatusBar1->SetSimpleText("z=" + IntToStr(gear.Teeth) + "  m=" + FormatFloat(pattern, gear.Module() * unit) +
                                     "  da=" + FormatFloat(pattern, 2.0 * gear.TipRadius * unit) +
                                     "  df=" + FormatFloat(pattern, 2.0 * gear.RootRadius * unit));
    return true;
}

void TGearFm::FormShow(TObject*) { ResetWizard(); }

void TGearFm::SpeedButton1Click(TObject*)
{
    ++Step;
    ShowStep();
}

void TGearFm::SpeedButton2Click(TObject*)
{
    --Step;
    ShowStep();
}

// Step and the panels stay as they are; the next showing resets them through FormShow.
void TGearFm::SpeedButton3Click(TObject*) { Close(); }

// The special-tools menu's "gear analysis": the wizard, without waiting, so
// that steps 1 and 2 are done in the main window. A run under way takes no
// press; while teaching, the wizard's elements would belong to no step.
void TMainForm::N2Click(TObject*)
{
    if (AutoInspection.RunMode || !GearFm)
        return;
    if (RefuseWhileRecording())
        return;
    // Comes before Show, because the show event runs ResetWizard, which already needs the right
    // main window.
    GearFm->Window = this;
    GearFm->Show();
}

void RegisterGearWizardHandlers(THandlerRegistry& handlers) { handlers.Add("N2Click", &TMainForm::N2Click); }

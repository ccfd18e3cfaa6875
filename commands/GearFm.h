// The gear analysis wizard: three steps in the main window while the wizard
// stays on top. Step 1 sets the part's coordinate system, step 2 measures a
// point cloud round the gear's outline, and the forward press on step 3
// analyses the newest point cloud of the document: its tooth count, its tip
// and root circles (added to the document) and its module. One wizard lives
// for the whole run; the special-tools menu's "gear analysis" shows it.
#pragma once

#include "commands/GearAnalysis.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>

class TGeometricSet;
class TMainForm;

class TGearFm : public TForm {
public:
    explicit TGearFm(TComponent* AOwner);

    // The main window whose document and commands the wizard uses; null
    // takes the program's main window.
    TMainForm* Window = nullptr;

    // Step 0: the main window's New (with its save question), step 1's panel,
    // the forward caption "下一步", back hidden.
    void ResetWizard();
    // The panels and buttons of the current Step; step 3 analyses, reports,
    // goes back to step 0 and closes.
    void ShowStep();
    // The analysis of the document's newest point cloud; on success the tip
    // and root circles join the document and the status bar shows
    // "z=12  m=0.2500  da=3.5000  df=2.6250" in the document's unit.
    bool AnalyseGear();

    void FormShow(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);  // forward
    void SpeedButton2Click(TObject* Sender);  // back
    void SpeedButton3Click(TObject* Sender);  // Cancel

    TPanel* Panel4;
    TSpeedButton* SpeedButton1;
    TSpeedButton* SpeedButton2;
    TSpeedButton* SpeedButton3;
    TPanel* Panel1;
    TLabel* Label1;
    TPanel* Panel2;
    TLabel* Label2;
    TPanel* Panel3;
    TLabel* Label3;

    int32_t Step = 0;

private:
    TMainForm& MainWindow() const;
};

// The wizard's texts, the same in every language.
inline constexpr const char* GearWizardCaption = "Analysis  Gear Material";
inline constexpr const char* GearForwardText = "下一步";
inline constexpr const char* GearFinishText = "確定";
inline constexpr const char* GearFinishedText = "Gear Analysis finished!!";
inline constexpr const char* GearErrorText = "Gear Analysis Error!!";

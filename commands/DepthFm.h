// The depth measuring wizard: a depth as the difference of two focus
// heights. The operator focuses on the first surface and presses Next,
// focuses on the second and presses OK; the wizard reads the counter card at
// both presses and adds the depth to the document through its depth
// prototype, the same way the probe makes its depths. One wizard lives for
// the whole run. The Image menu's "Depth Measuring" shows it without
// waiting; a replayed depth step shows it modally and takes its depth.
#pragma once

#include "geometry/ImageElement.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>

class TMainForm;

class TDepthFm : public TForm {
public:
    explicit TDepthFm(TComponent* AOwner);

    // The main window whose counter card, check boxes, document and program
    // the wizard uses; null takes the program's main window.
    TMainForm* Window = nullptr;

    // Page 1 with the texts of the focusing mode (the main window's
    // motorised mode or not; not motorised checks the manual focus
    // indicator), "Next", Back hidden, Step 0.
    void ShowFirstPage();

    void FormShow(TObject* Sender);
    // Next on page 1 reads the first point and turns to page 2; OK on page 2
    // reads the second and adds the depth. Without a counter card either says
    // so and stays on its page.
    void NextSbtnClick(TObject* Sender);
    void LastSbtnClick(TObject* Sender);
    void CancelSbtnClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    TPanel* Panel1;
    TSpeedButton* CancelSbtn;
    TSpeedButton* LastSbtn;
    TSpeedButton* NextSbtn;
    TPanel* Panel2;  // page 1
    TLabel* DLabel1;
    TLabel* DLabel2;
    TLabel* DLabel3;
    TPanel* Panel3;  // page 2
    TLabel* DLabel5;
    TLabel* DLabel4;

    int32_t Step = 0;
    // The stage position read at the last Next (millimetres).
    TImgPoint FirstReading;
    // Set by the OK that added a depth; cleared by every showing.
    bool DepthAdded = false;

private:
    TMainForm& MainWindow() const;
    // True, after the box that says so, without a counter card.
    bool CounterMissing();
};

// The compensation setup form: the operator moves the stage to one
// calibration position after the other and, at each, types the true position
// of the axis and presses the axis's Input button, which takes the scale
// reading at that moment. The pairs collect in a grid; OK writes them into
// the counter card's compensation tables and offers to save them as a
// compensation file.
//
// The main window makes one at program start and keeps it; the compensation
// command sets SectionCount, calls FillGrid and shows the form without
// waiting, on top of the main window, while the operator moves the stage.
//
// Units: the tables are millimetres, taken from Readout. The grid, the value
// boxes and the section editor work in the unit the position display shows:
// in inches a cell holds millimetres × 0.0393700787401574 with one decimal
// more than in millimetres, and OK turns the cells back into millimetres.
#pragma once

#include "machine/OpticalRulerTableManager.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>

class TCounterCard;

class TOpticalSetUpFm : public TForm {
public:
    explicit TOpticalSetUpFm(TComponent* AOwner);

    // Column count of the grid from the largest SectionCount, every column
    // cleared, section numbers in row 0 and the row labels in column 0.
    void InitGrid();
    // Sets the form up for one use: captions, the counter card and the
    // compensation state to go back to, an empty working table. With a
    // loaded file the counts and the grid come from the card's tables and
    // every axis is complete; otherwise each axis with sections waits for
    // its Input presses.
    void FillGrid(bool loaded, bool compensationOn, TCounterCard* counter);

    // The Input buttons: the true value from the axis's value box and the
    // card's reading of the axis go into the axis's next section.
    void XSbtnClick(TObject* Sender);
    void YSbtnClick(TObject* Sender);
    void ZSbtnClick(TObject* Sender);
    // Parses the whole grid first (a cell that is no number raises the
    // conversion error and changes nothing), then fills the card's tables,
    // marks the axes with sections configured, offers to save and switches
    // compensation back as it was.
    void Btn_OKClick(TObject* Sender);
    void Btn_CancelClick(TObject* Sender);
    // Hides or shows the grid panel.
    void SpeedButton1Click(TObject* Sender);
    void OpticalRealStrGridSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
    // Edits the double-clicked section of the axis of the selected row.
    void OpticalRealStrGridDblClick(TObject* Sender);
    // The save dialog; the name it gives is completed with ".ocf" when it
    // has no extension, and an existing file of the completed name is
    // replaced only when the operator says so.
    void SaveCompensationFile();

    // A length in millimetres as a cell shows it: with `decimals` decimals
    // in millimetres, in inches with one more.
    static AnsiString DisplayText(double millimetres, int decimals, bool inch);
    // A cell's number back in millimetres.
    static double ToMillimetres(double shown, bool inch);

    TLabel* Label1;
    TSpeedButton* XSbtn;
    TSpeedButton* YSbtn;
    TSpeedButton* ZSbtn;
    TEdit* XRealEdit;
    TEdit* YRealEdit;
    TEdit* ZRealEdit;
    TLabel* Label3;  // unit labels beside the value boxes
    TLabel* Label6;
    TLabel* Label7;
    TLabel* XLab;    // progress of each axis
    TLabel* YLab;
    TLabel* ZLab;
    TButton* Btn_OK;
    TButton* Btn_Cancel;
    TSpeedButton* SpeedButton1;
    TPanel* Panel2;
    TStringGrid* OpticalRealStrGrid;
    TSaveDialog* OpticalCpSaveDlg;

    TOpticalRulerTable WorkingTable;
    TCounterCard* Counter = nullptr;  // not owned
    bool RestoreCompensation = false;
    int32_t SectionCount[3] = {-1, -1, -1};
    int32_t InputIndex[3] = {0, 0, 0};
    bool AxisDone[3] = {false, false, false};
    int32_t SelectedCol = 0;
    int32_t SelectedRow = 0;
    int32_t SelectedAxis = 0;

private:
    void TakeSection(int axis);
    bool Inch() const;
    TSpeedButton* InputButton(int axis) const;
    TLabel* AxisLabel(int axis) const;
    bool gridShown_ = true;
};

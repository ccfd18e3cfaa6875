#include "machine/OpticalSetUpFm.h"

#include "machine/CounterCard.h"
#include "platform/vcl/HourGlass.h"
#include "machine/OpUnitSegSetupFm.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int GridWidth = 500;
constexpr const char* AxisLetters[3] = {"X : ", "Y : ", "Z : "};
// Decimals of the cells in millimetres: X readings and values of the Input
// buttons, Y and Z ones, and a loaded file's values.
constexpr int InputDecimals[3] = {5, 4, 4};
constexpr int LoadedDecimals = 4;

// Rows of an axis's readings and true values.
int ReadRow(int axis) { return 2 * axis + 1; }
int CalibratedRow(int axis) { return 2 * axis + 2; }

// "0.0000" and the like: decimals in millimetres, one more in inches.
AnsiString Pattern(int decimals, bool inch)
{
    return AnsiString("0." + std::string(static_cast<size_t>(decimals + (inch ? 1 : 0)), '0'));
}

AnsiString Progress(int axis, int taken, int count)
{
    return AnsiString(AxisLetters[axis]) + IntToStr(taken) + "/" + IntToStr(count);
}

}  // namespace

TOpticalSetUpFm::TOpticalSetUpFm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Compensation Setup");
    SetBounds(0, 0, 780, 300);
    SetFormStyle(fsStayOnTop);

    Label1 = new TLabel(this, this);
    Label1->SetBounds(16, 10, 240, 17);
    Label1->SetCaption("Compensation Setup");

    TSpeedButton** const buttons[3] = {&XSbtn, &YSbtn, &ZSbtn};
    TEdit** const edits[3] = {&XRealEdit, &YRealEdit, &ZRealEdit};
    TLabel** const units[3] = {&Label3, &Label6, &Label7};
    TLabel** const progress[3] = {&XLab, &YLab, &ZLab};
    for (int a = 0; a < 3; ++a) {
        const int top = 40 + 40 * a;
        *progress[a] = new TLabel(this, this);
        (*progress[a])->SetBounds(16, top + 4, 70, 17);
        (*progress[a])->SetCaption(AxisLetters[a]);
        *edits[a] = new TEdit(this, this);
        (*edits[a])->SetBounds(90, top, 80, 21);
        (*edits[a])->SetText("0.0");
        *units[a] = new TLabel(this, this);
        (*units[a])->SetBounds(176, top + 4, 32, 17);
        (*units[a])->SetCaption("mm");
        *buttons[a] = new TSpeedButton(this, this);
        (*buttons[a])->SetBounds(212, top - 2, 50, 25);
        (*buttons[a])->SetCaption("Input");
    }
    Btn_OK = new TButton(this, this);
    Btn_OK->SetBounds(16, 170, 80, 27);
    Btn_OK->SetCaption("OK");
    Btn_Cancel = new TButton(this, this);
    Btn_Cancel->SetBounds(110, 170, 80, 27);
    Btn_Cancel->SetCaption("Cancel");
    SpeedButton1 = new TSpeedButton(this, this);
    SpeedButton1->SetBounds(236, 170, 26, 27);
    SpeedButton1->SetCaption("<<");

    Panel2 = new TPanel(this, this);
    Panel2->SetBounds(270, 0, GridWidth, 270);
    Panel2->SetBevelOuter(bvNone);
    OpticalRealStrGrid = new TStringGrid(this, Panel2);
    OpticalRealStrGrid->SetBounds(0, 0, GridWidth, 270);
    OpticalRealStrGrid->SetRowCount(7);
    OpticalRealStrGrid->SetDefaultColWidth(80);
    OpticalCpSaveDlg = new TSaveDialog(this);
    OpticalCpSaveDlg->SetFilter("ocf|*.ocf");

    XSbtn->OnClick = [this](TObject* s) { XSbtnClick(s); };
    YSbtn->OnClick = [this](TObject* s) { YSbtnClick(s); };
    ZSbtn->OnClick = [this](TObject* s) { ZSbtnClick(s); };
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    Btn_Cancel->OnClick = [this](TObject* s) { Btn_CancelClick(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    OpticalRealStrGrid->OnSelectCell = [this](TObject* s, int c, int r, bool& can) {
        OpticalRealStrGridSelectCell(s, c, r, can);
    };
    OpticalRealStrGrid->OnDblClick = [this](TObject* s) { OpticalRealStrGridDblClick(s); };

    InitGrid();
    AfterConstruction();
}

AnsiString TOpticalSetUpFm::DisplayText(double millimetres, int decimals, bool inch)
{
    const double shown = inch ? millimetres * TCounterCard::InchPerMillimetre : millimetres;
    return FormatFloat(Pattern(decimals, inch), shown);
}

double TOpticalSetUpFm::ToMillimetres(double shown, bool inch)
{
    return inch ? shown / TCounterCard::InchPerMillimetre : shown;
}

bool TOpticalSetUpFm::Inch() const { return Counter && Counter->InchDisplay; }

TSpeedButton* TOpticalSetUpFm::InputButton(int axis) const
{
    TSpeedButton* const buttons[3] = {XSbtn, YSbtn, ZSbtn};
    return buttons[axis];
}

TLabel* TOpticalSetUpFm::AxisLabel(int axis) const
{
    TLabel* const labels[3] = {XLab, YLab, ZLab};
    return labels[axis];
}

void TOpticalSetUpFm::InitGrid()
{
    TStringGrid* grid = OpticalRealStrGrid;
    const int sections = std::max({SectionCount[0], SectionCount[1], SectionCount[2], 0});
    grid->SetColCount(sections + 1);
    // A grid of the label column only has lost its fixed column.
    if (grid->ColCount() > 1 && grid->FixedCols() != 1)
        grid->SetFixedCols(1);
    for (int c = 0; c < grid->ColCount(); ++c)
        grid->ClearCol(c);
    for (int k = 1; k <= sections; ++k)
        grid->SetCell(k, 0, IntToStr(k));
    for (int row = 1; row <= 6; ++row)
        grid->SetCell(0, row, VmMessage->StatusTexts[69 + row]);
    // The cell the grid shows as current is the one selected.
    SelectedCol = grid->Col();
    SelectedRow = grid->Row();
}

void TOpticalSetUpFm::FillGrid(bool loaded, bool compensationOn, TCounterCard* counter)
{
    SetCaption(VmMessage->CompensationTexts[4]);
    Label1->SetCaption(VmMessage->CompensationTexts[4]);
    for (int a = 0; a < 3; ++a)
        InputButton(a)->SetCaption(VmMessage->ManualInputTexts[4]);
    Btn_OK->SetCaption(VmMessage->OkText);
    Btn_Cancel->SetCaption(VmMessage->CancelText);

    RestoreCompensation = compensationOn;
    Counter = counter;
    const AnsiString unit = Inch() ? "Inch" : "mm";
    for (TLabel* label : {Label3, Label6, Label7})
        label->SetCaption(unit);

    WorkingTable = TOpticalRulerTable();
    std::fill(InputIndex, InputIndex + 3, 0);

    if (loaded && Counter) {
        const TOpticalRulerTableManager& tables = Counter->Compensation;
        for (int a = 0; a < 3; ++a)
            SectionCount[a] = static_cast<int32_t>(tables.RulerReadouts[a].size());
        InitGrid();
        for (int a = 0; a < 3; ++a) {
            const size_t n = std::min(tables.RulerReadouts[a].size(), tables.CalibratedValues[a].size());
            for (size_t i = 0; i < n; ++i) {
                const int col = static_cast<int>(i) + 1;
                OpticalRealStrGrid->SetCell(col, ReadRow(a),
                                            DisplayText(tables.RulerReadouts[a][i], LoadedDecimals, Inch()));
                OpticalRealStrGrid->SetCell(col, CalibratedRow(a),
                                            DisplayText(tables.CalibratedValues[a][i], LoadedDecimals, Inch()));
            }
            InputButton(a)->SetEnabled(false);
            AxisDone[a] = true;
            AxisLabel(a)->SetCaption(Progress(a, SectionCount[a], SectionCount[a]));
        }
        Btn_OK->SetEnabled(true);
        return;
    }

    Btn_OK->SetEnabled(false);
    for (int a = 0; a < 3; ++a) {
        AxisDone[a] = SectionCount[a] < 1;
        // Enabled anew for every use, however the last one was closed.
        InputButton(a)->SetEnabled(!AxisDone[a]);
        if (AxisDone[a])
            AxisLabel(a)->SetCaption(AnsiString(AxisLetters[a]) + "0");
        else
            AxisLabel(a)->SetCaption(AnsiString(AxisLetters[a]) + "0/" + IntToStr(SectionCount[a]));
    }
    InitGrid();
}

void TOpticalSetUpFm::XSbtnClick(TObject*) { TakeSection(0); }
void TOpticalSetUpFm::YSbtnClick(TObject*) { TakeSection(1); }
void TOpticalSetUpFm::ZSbtnClick(TObject*) { TakeSection(2); }

void TOpticalSetUpFm::TakeSection(int axis)
{
    const TEdit* const values[3] = {XRealEdit, YRealEdit, ZRealEdit};
    const double trueValue = StrToFloat(values[axis]->Text());
    const int n = SectionCount[axis];
    const int k = ++InputIndex[axis];
    AxisLabel(axis)->SetCaption(Progress(axis, k, n));

    // Readout is millimetres (uncorrected while the form is open: the
    // command switched compensation off); the cell shows the display unit.
    const double reading = Counter ? Counter->Readout(axis) : 0.0;
    const int decimals = InputDecimals[axis];
    const bool inch = Inch();
    OpticalRealStrGrid->SetCell(k, ReadRow(axis), DisplayText(reading, decimals, inch));
    // The true value was typed in the display unit already.
    OpticalRealStrGrid->SetCell(k, CalibratedRow(axis), FormatFloat(Pattern(decimals, inch), trueValue));

    if (k >= n) {
        AxisDone[axis] = true;
        InputButton(axis)->SetEnabled(false);
        InputIndex[axis] = 0;
        AxisLabel(axis)->SetCaption(Progress(axis, n, n));
    }
    if (AxisDone[0] && AxisDone[1] && AxisDone[2])
        Btn_OK->SetEnabled(true);
}

void TOpticalSetUpFm::Btn_OKClick(TObject*)
{
    // Every cell is parsed before anything changes, so a cell that is no
    // number stops here and the next OK starts from the grid again.
    TOpticalRulerTable parsed;
    const bool inch = Inch();
    for (int a = 0; a < 3; ++a)
        for (int k = 1; k <= SectionCount[a]; ++k) {
            const double reading = StrToFloat(OpticalRealStrGrid->Cells(k, ReadRow(a)));
            const double calibrated = StrToFloat(OpticalRealStrGrid->Cells(k, CalibratedRow(a)));
            parsed.RulerReadouts[a].push_back(static_cast<float>(ToMillimetres(reading, inch)));
            parsed.CalibratedValues[a].push_back(static_cast<float>(ToMillimetres(calibrated, inch)));
        }
    WorkingTable = std::move(parsed);

    for (int a = 0; a < 3; ++a)
        InputButton(a)->SetEnabled(true);
    if (Counter) {
        TOpticalRulerTableManager& tables = Counter->Compensation;
        tables.Clear();
        for (int a = 0; a < 3; ++a) {
            tables.RulerReadouts[a] = WorkingTable.RulerReadouts[a];
            tables.CalibratedValues[a] = WorkingTable.CalibratedValues[a];
            if (SectionCount[a] >= 1)
                tables.ConfiguredAxes[a] = true;
        }
    }
    if (Application->MessageBox(VmMessage->StatusTexts[56], VmMessage->EditionCaption, MB_YESNO) == IDYES)
        SaveCompensationFile();
    if (Counter)
        Counter->Compensation.SetEnabled(RestoreCompensation);
    Close();
}

void TOpticalSetUpFm::Btn_CancelClick(TObject*)
{
    for (int a = 0; a < 3; ++a) {
        InputButton(a)->SetEnabled(true);
        InputIndex[a] = 0;
    }
    if (Counter)
        Counter->Compensation.SetEnabled(RestoreCompensation);
    Close();
}

void TOpticalSetUpFm::SpeedButton1Click(TObject*)
{
    gridShown_ = !gridShown_;
    Panel2->SetWidth(gridShown_ ? GridWidth : 0);
    SpeedButton1->SetCaption(gridShown_ ? "<<" : ">>");
}

void TOpticalSetUpFm::OpticalRealStrGridSelectCell(TObject*, int ACol, int ARow, bool&)
{
    SelectedCol = ACol;
    SelectedRow = ARow;
}

void TOpticalSetUpFm::OpticalRealStrGridDblClick(TObject*)
{
    if (SelectedRow < 1 || SelectedRow > 6)
        return;
    const int axis = (SelectedRow - 1) / 2;
    SelectedAxis = axis;
    if (SelectedCol < 1 || SelectedCol > SectionCount[axis])
        return;
    const int col = SelectedCol;
    auto editor = std::make_unique<TOpUnitSegSetupFm>(nullptr);
    editor->Axis = axis;
    editor->Section = col;
    editor->Setup(Counter);
    if (editor->Accepted) {
        OpticalRealStrGrid->SetCell(col, ReadRow(axis), editor->Edit1->Text());
        OpticalRealStrGrid->SetCell(col, CalibratedRow(axis), editor->Edit2->Text());
    }
}

void TOpticalSetUpFm::SaveCompensationFile()
{
    if (!OpticalCpSaveDlg->Execute())
        return;
    const THourGlass hourGlass;
    const AnsiString chosen = OpticalCpSaveDlg->FileName();
    const AnsiString ext = ExtractFileExt(chosen);
    // A name without extension becomes a compensation file's name, and the
    // file of that name is the one asked about.
    const AnsiString fileName = ext.IsEmpty() ? chosen + ".ocf" : chosen;
    if (!Counter)
        return;
    if (FileExists(fileName)) {
        if (Application->MessageBox(fileName + VmMessage->GeneralMessages[2], VmMessage->EditionCaption, MB_YESNO) ==
            IDYES)
            Counter->Compensation.SaveToFile(fileName);
        return;
    }
    if (ext.IsEmpty() || ext == ".ocf" || ext == ".OCF")
        Counter->Compensation.SaveToFile(fileName);
}

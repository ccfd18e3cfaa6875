// The SPC window: its form and controls, the item grid, the analysis and
// grade grids, the data grid and the item selection.
#include "spc/SpcFm.h"

#include "platform/vcl/IniFiles.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/vcl/SysUtils.h"
#include "spc/SpcItemReport.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

TSpcFm* SpcFm = nullptr;
TSpcMainWindow SpcMainWindow;

namespace {

// The window holds the layout of the charts (781 wide) and the grids; its
// border is fixed, so nothing may reach past it.
constexpr int FormWidth = 800;
constexpr int FormHeight = 670;

constexpr int ButtonSize = 32;
constexpr int ToolBarHeight = ButtonSize + 6;
constexpr int GridRows = 2048;  // item and data grid rows, captions included

// The data grid's columns after the values of a subgroup.
constexpr int MeanColumn = 7;
constexpr int RangeColumn = 8;

// The tool bar's speed buttons in their order, each with what the form gives
// it: the chart-kind group, visibility, whether it can be used, a caption.
struct ToolButtonRow {
    TSpeedButton* TSpcFm::*Button;
    const char* Name;
    int GroupIndex;
    bool Visible;
    bool Enabled;
    const char* Caption;
};

constexpr int ChartKindGroup = 1;

constexpr ToolButtonRow ToolButtons[] = {
    {&TSpcFm::SpcClearSBtn, "SpcClearSBtn", 0, true, true, ""},
    {&TSpcFm::SpcOpenFileSBtn, "SpcOpenFileSBtn", 0, true, true, ""},
    {&TSpcFm::SpcSaveFileSBtn, "SpcSaveFileSBtn", 0, true, true, ""},
    {&TSpcFm::SpcOutToExcelSBtn, "SpcOutToExcelSBtn", 0, true, true, ""},
    {&TSpcFm::SpeedButton2, "SpeedButton2", 0, false, true, ""},
    {&TSpcFm::SpcOutToWordSBtn, "SpcOutToWordSBtn", 0, true, true, ""},
    {&TSpcFm::SpeedButton4, "SpeedButton4", 0, true, true, ""},
    {&TSpcFm::SpeedButton5, "SpeedButton5", 0, true, true, ""},
    {&TSpcFm::SpcXRSBtn, "SpcXRSBtn", ChartKindGroup, true, true, ""},
    {&TSpcFm::SpcXmRSBtn, "SpcXmRSBtn", ChartKindGroup, true, true, ""},
    {&TSpcFm::SpcXRmSBtn, "SpcXRmSBtn", ChartKindGroup, true, true, ""},
    {&TSpcFm::SpcXSSBtn, "SpcXSSBtn", ChartKindGroup, true, true, ""},
    {&TSpcFm::Btn_SPChistogram, "Btn_SPChistogram", ChartKindGroup, false, true, ""},
    {&TSpcFm::Btn_MicroVUSPC, "Btn_MicroVUSPC", 0, false, true, ""},
    {&TSpcFm::Btn_GC, "Btn_GC", 0, true, true, ""},
    {&TSpcFm::SpeedButton3, "SpeedButton3", 0, false, false, "CHK"},
    {&TSpcFm::SpeedButton1, "SpeedButton1", 0, true, false, ""},
};

// --- Grid layouts ----------------------------------------------------------------------

// One cell of a grid's layout: the caption (a text of SpcItemTexts) stands
// at (Col, Row); the value, when the cell has one, stands at an offset from
// it that the grid gives.
template <class Source>
struct LayoutCell {
    int Col;
    int Row;
    int CaptionSlot;
    AnsiString (*Value)(const Source&);
};

AnsiString Shown(double value) { return FormatFloat(VmMessage->DroFormat, value); }

// A figure the item has, in the display format; one it does not have yet
// stays empty.
AnsiString ShownIf(bool has, double value) { return has ? Shown(value) : AnsiString(); }

AnsiString ItemText(int slot) { return AnsiString(VmMessage->SpcItemTexts[slot]); }

// Writes the captions of a layout, or with a source its values at the
// offset (dc, dr) from their captions.
template <class Source>
void WriteLayout(TStringGrid* grid, std::span<const LayoutCell<Source>> cells, const Source* source, int dc = 0,
                 int dr = 0)
{
    for (const LayoutCell<Source>& cell : cells) {
        if (!source)
            grid->SetCell(cell.Col, cell.Row, ItemText(cell.CaptionSlot));
        else if (cell.Value)
            grid->SetCell(cell.Col + dc, cell.Row + dr, cell.Value(*source));
    }
}

// What the analysis grid shows of an item: the item, its newest complete
// subgroup (the item's own member part while it has none, whose figures then
// stay empty) and the limits of the chart kind chosen.
struct AnalysisSource {
    const TSpcStatistic& Item;
    const TSpcBasicMember& Newest;
    const TSpcLimits& Limits;
};

// Captions in columns 0, 2 and 4, each value in the column after its caption.
constexpr LayoutCell<AnalysisSource> AnalysisLayout[] = {
    {0, 0, 0, [](const AnalysisSource& s) { return s.Item.Name; }},
    {2, 0, 1, [](const AnalysisSource& s) { return IntToStr(s.Item.SubgroupSize); }},
    {0, 1, 2, [](const AnalysisSource& s) { return Shown(s.Item.Nominal); }},
    {2, 1, 3, [](const AnalysisSource& s) { return Shown(s.Item.UpperLimit); }},
    {4, 1, 4, [](const AnalysisSource& s) { return Shown(s.Item.LowerLimit); }},
    {0, 2, 5, [](const AnalysisSource& s) { return Shown(s.Item.UpperTolerance); }},
    {2, 2, 6, [](const AnalysisSource& s) { return Shown(s.Item.LowerTolerance); }},
    {0, 3, 7, [](const AnalysisSource& s) { return ShownIf(s.Item.HasSubgroupFigures(), s.Newest.Max); }},
    {2, 3, 8, [](const AnalysisSource& s) { return ShownIf(s.Item.HasSubgroupFigures(), s.Newest.Min); }},
    {4, 3, 9, [](const AnalysisSource& s) { return ShownIf(s.Item.HasSubgroupFigures(), s.Newest.Mean); }},
    {0, 5, 12, [](const AnalysisSource& s) { return ShownIf(s.Item.HasSubgroupFigures(), s.Limits.CLX); }},
    {2, 5, 13, [](const AnalysisSource& s) { return ShownIf(s.Item.HasSubgroupFigures(), s.Limits.UCLX); }},
    {4, 5, 14, [](const AnalysisSource& s) { return ShownIf(s.Item.HasSubgroupFigures(), s.Limits.LCLX); }},
    {0, 6, 15, [](const AnalysisSource& s) { return ShownIf(s.Item.HasSubgroupFigures(), s.Limits.CLR); }},
    {2, 6, 16, [](const AnalysisSource& s) { return ShownIf(s.Item.HasSubgroupFigures(), s.Limits.UCLR); }},
    {4, 6, 17, [](const AnalysisSource& s) { return ShownIf(s.Item.HasSubgroupFigures(), s.Limits.LCLR); }},
    {0, 7, 18, [](const AnalysisSource& s) { return ShownIf(s.Item.HasCapability(), s.Item.Ca); }},
    {2, 7, 19, [](const AnalysisSource& s) { return ShownIf(s.Item.HasCapability(), s.Item.Cp); }},
    {4, 7, 20, [](const AnalysisSource& s) { return ShownIf(s.Item.HasCapability(), s.Item.Cpk); }},
    {0, 8, 21, [](const AnalysisSource& s) { return ShownIf(s.Item.HasCapability(), s.Item.Pp); }},
    {2, 8, 22, [](const AnalysisSource& s) { return ShownIf(s.Item.HasCapability(), s.Item.Ppk); }},
};

// One row of the item grid: the item and its index.
struct ItemRowSource {
    int Index;
    const TSpcStatistic& Item;
};

// Captions in row 0, item i's values in row i + 1 below them.
constexpr LayoutCell<ItemRowSource> ItemLayout[] = {
    {0, 0, 26, [](const ItemRowSource& s) { return IntToStr(s.Index + 1); }},
    {1, 0, 27, [](const ItemRowSource& s) { return s.Item.Name; }},
    {2, 0, 28, [](const ItemRowSource& s) { return Shown(s.Item.Nominal); }},
    {3, 0, 29, [](const ItemRowSource& s) { return FormatFloat("0", s.Item.ValueCount); }},
    {4, 0, 30, [](const ItemRowSource& s) { return FormatFloat("0", s.Item.OutOfLimitCount); }},
    {5, 0, 31, [](const ItemRowSource& s) { return FormatFloat("0.00", s.Item.OutRatio * 100) + "%"; }},
};

// The data grid's captions; its rows are written subgroup by subgroup.
constexpr LayoutCell<TSpcStatistic> DataLayout[] = {
    {0, 0, 32, nullptr}, {1, 0, 33, nullptr}, {2, 0, 34, nullptr},
    {3, 0, 35, nullptr}, {4, 0, 36, nullptr}, {5, 0, 37, nullptr},
    {6, 0, 65, nullptr}, {MeanColumn, 0, 38, nullptr}, {RangeColumn, 0, 39, nullptr},
};

// The grade grid's captions; the grade texts stand beside them in column 1.
constexpr LayoutCell<TSpcStatistic> GradeLayout[] = {
    {0, 0, 23, nullptr},
    {0, 1, 24, nullptr},
    {0, 2, 52, nullptr},
};

// --- Grades ------------------------------------------------------------------------------

enum class GradedIndex { Ca, Cp, Cpk };  // also the grade grid's row

// The grades of each index, best first: Ca by its distance from 0 (at most
// the bound), Cp and Cpk from below (at least the bound). A negative Cp
// matches no row; a negative Cpk is grade E.
struct GradeRow {
    GradedIndex Index;
    double Bound;
    int TextSlot;  // SpcItemTexts
};

constexpr double Unbounded = std::numeric_limits<double>::infinity();

constexpr GradeRow GradeRows[] = {
    {GradedIndex::Ca, 0.0625, 42},   {GradedIndex::Ca, 0.125, 43},  {GradedIndex::Ca, 0.25, 44},
    {GradedIndex::Ca, 0.5, 45},      {GradedIndex::Ca, Unbounded, 46},
    {GradedIndex::Cp, 1.67, 47},     {GradedIndex::Cp, 1.33, 48},   {GradedIndex::Cp, 1.0, 49},
    {GradedIndex::Cp, 0.67, 50},     {GradedIndex::Cp, 0.0, 51},
    {GradedIndex::Cpk, 1.67, 53},    {GradedIndex::Cpk, 1.33, 54},  {GradedIndex::Cpk, 1.0, 55},
    {GradedIndex::Cpk, 0.67, 56},    {GradedIndex::Cpk, -Unbounded, 57},
};

bool InGrade(const GradeRow& grade, double value)
{
    return grade.Index == GradedIndex::Ca ? std::fabs(value) <= grade.Bound : value >= grade.Bound;
}

// Empties every cell of the grid from the row on (cells already empty are
// left alone: the grids are long and mostly empty).
void ClearRowsFrom(TStringGrid* grid, int firstRow)
{
    for (int c = 0; c < grid->ColCount(); ++c)
        for (int r = firstRow; r < grid->RowCount(); ++r)
            if (!grid->Cells(c, r).IsEmpty())
                grid->SetCell(c, r, "");
}

bool OutOfLimits(const TSpcStatistic& item, double value)
{
    return value > item.UpperLimit || value < item.LowerLimit;
}

bool ValidSubgroupSize(int n) { return n >= 1 && n <= SpcMaxSubgroupSize; }

TStringGrid* MakeGrid(TComponent* owner, TWinControl* parent, const char* name, int cols, int rows)
{
    auto* grid = new TStringGrid(owner, parent);
    grid->SetName(name);
    grid->SetColCount(cols);
    grid->SetRowCount(rows);
    return grid;
}

}  // namespace

// --- Construction -----------------------------------------------------------------------

TSpcFm::TSpcFm(TComponent* AOwner) : TForm(AOwner)
{
    if (AOwner && SpcMainWindow.IsMainWindow && SpcMainWindow.IsMainWindow(AOwner))
        mainWindow_ = AOwner;
    // The window's texts are read from the new table from here on; the main
    // window applies the operator's language to it afterwards.
    UseNewMessageTable(TVmMessage::English);
    SetName("SpcFm");
    BuildControls();
    BindEvents();
    BindFileCommands();
    BindEditingCommands();
    BindItemExports();
    BindValueReports();
    BindSurveySheet();
    SetLanguageTexts(0);
    AfterConstruction();
}

TSpcFm::~TSpcFm()
{
    BeginDestroy();
    if (SpcFm == this)
        SpcFm = nullptr;
}

void TSpcFm::BuildControls()
{
    SetBounds(0, 0, FormWidth, FormHeight);
    SetBorderStyle(bsToolWindow);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetShowHint(true);

    SpcToolPanel = new TPanel(this, this);
    SpcToolPanel->SetName("SpcToolPanel");
    SpcToolPanel->SetCaption("");
    SpcToolPanel->SetBounds(0, 0, FormWidth, ToolBarHeight);
    SpcToolPanel->SetAlign(alTop);
    for (size_t i = 0; i < std::size(ToolButtons); ++i) {
        const ToolButtonRow& row = ToolButtons[i];
        auto* button = new TSpeedButton(this, SpcToolPanel);
        button->SetName(row.Name);
        button->SetBounds(4 + static_cast<int>(i) * (ButtonSize + 1), 3, ButtonSize, ButtonSize);
        button->SetFlat(true);
        button->SetGroupIndex(row.GroupIndex);
        button->SetCaption(row.Caption);
        button->SetShowHint(true);
        button->SetVisible(row.Visible);
        button->SetEnabled(row.Enabled);
        this->*row.Button = button;
    }

    PageControl1 = new TPageControl(this, this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetBounds(4, ToolBarHeight + 2, FormWidth - 8, 452);
    auto sheet = [this](const char* name) {
        auto* page = new TTabSheet(this);
        page->SetName(name);
        page->SetPageControl(PageControl1);
        return page;
    };
    AnalysisTbSht = sheet("AnalysisTbSht");
    GraphTbSht = sheet("GraphTbSht");
    DataTbSht = sheet("DataTbSht");
    PageControl1->SetActivePage(AnalysisTbSht);

    SpcAnalysisStrGd = MakeGrid(this, AnalysisTbSht, "SpcAnalysisStrGd", 6, 10);
    SpcAnalysisStrGd->SetFixedCols(0);
    SpcAnalysisStrGd->SetFixedRows(0);
    SpcAnalysisStrGd->SetDefaultColWidth(129);
    SpcAnalysisStrGd->SetBounds(0, 0, 6 * 130 + 2, 10 * 25 + 2);

    SpcDesbribeStrGd = MakeGrid(this, AnalysisTbSht, "SpcDesbribeStrGd", 2, 4);
    SpcDesbribeStrGd->SetFixedCols(0);
    SpcDesbribeStrGd->SetFixedRows(0);
    SpcDesbribeStrGd->SetColWidth(0, 220);
    SpcDesbribeStrGd->SetBounds(0, 10 * 25 + 8, 6 * 130 + 2, 4 * 25 + 20);

    XPopupMenu = new TPopupMenu(this);
    XPopupMenu->SetName("XPopupMenu");
    auto item = [this](const char* name, const char* caption) {
        auto* menuItem = new TMenuItem(this);
        menuItem->SetName(name);
        menuItem->SetCaption(caption);
        XPopupMenu->Items()->Add(menuItem);
        return menuItem;
    };
    XFullView1 = item("XFullView1", "FullView");
    X3DView1 = item("X3DView1", "3DView");
    X2DView1 = item("X2DView1", "2DView");
    Back1 = item("Back1", "Back");
    Back1->SetVisible(false);

    SpcDataStrGd = MakeGrid(this, DataTbSht, "SpcDataStrGd", 9, GridRows);
    SpcDataStrGd->SetDefaultColWidth(83);
    SpcDataStrGd->SetDefaultRowHeight(24);
    SpcDataStrGd->SetBounds(0, 0, 9 * 84 + 20, 418);

    SpcObjectStrGd = MakeGrid(this, this, "SpcObjectStrGd", 6, GridRows);
    SpcObjectStrGd->SetFixedCols(0);
    SpcObjectStrGd->SetFixedRows(0);
    SpcObjectStrGd->SetDefaultColWidth(127);
    const int objectTop = PageControl1->Top() + PageControl1->Height() + 4;
    SpcObjectStrGd->SetBounds(4, objectTop, FormWidth - 8, FormHeight - objectTop - 4);

    SpcSaveDialog1 = new TSaveDialog(this);
    SpcSaveDialog1->SetName("SpcSaveDialog1");
    SpcOpenDialog1 = new TOpenDialog(this);
    SpcOpenDialog1->SetName("SpcOpenDialog1");
    SpcOpenDialog1->SetFilter("Spc Files(*.spf)|*.spf|All Files(*.*)|*.*");
    SPCMicroVUTXT = new TSaveDialog(this);
    SPCMicroVUTXT->SetName("SPCMicroVUTXT");

    // Last, so that the charts find every other control (their pop-up menu).
    BuildCharts();
}

void TSpcFm::BindEvents()
{
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    SpcObjectStrGd->OnSelectCell = [this](TObject* s, int c, int r, bool& can) { SpcObjectStrGdSelectCell(s, c, r, can); };
    SpcDataStrGd->OnDrawCell = [this](TObject* s, int c, int r, TRect rect, TGridDrawState st) {
        SpcDataStrGdDrawCell(s, c, r, rect, st);
    };
    SpcXRSBtn->OnClick = [this](TObject* s) { SpcXRSBtnClick(s); };
    SpcXmRSBtn->OnClick = [this](TObject* s) { SpcXmRSBtnClick(s); };
    SpcXRmSBtn->OnClick = [this](TObject* s) { SpcXRmSBtnClick(s); };
    SpcXSSBtn->OnClick = [this](TObject* s) { SpcXSSBtnClick(s); };
    Btn_SPChistogram->OnClick = [this](TObject* s) { Btn_SPChistogramClick(s); };
    XFullView1->OnClick = [this](TObject* s) { XFullView1Click(s); };
    X3DView1->OnClick = [this](TObject* s) { X3DView1Click(s); };
    X2DView1->OnClick = [this](TObject* s) { X2DView1Click(s); };
    Chart1->OnClickSeries = [this](TChart* c, TChartSeries* s, int i, TMouseButton b, TShiftState sh, int x, int y) {
        Chart1ClickSeries(c, s, i, b, sh, x, y);
    };
    Chart2->OnClickSeries = [this](TChart* c, TChartSeries* s, int i, TMouseButton b, TShiftState sh, int x, int y) {
        Chart2ClickSeries(c, s, i, b, sh, x, y);
    };
}

void TSpcFm::FormCreate(TObject*)
{
    SetGridTexts();
    PointCounter = 0;
    LastSubgroup = 0;
    CurrentItem = 0;
    SpcXRSBtn->SetDown(true);
    ChartFile = ProgramFile("Chart.bmp");
    SetWidth(FormWidth);
    SetHeight(FormHeight);
    // A missing or unreadable file, or a value that is no number, reads as 0.
    const TIniFile parameters(ProgramFile("DravoPAR.ini"));
    WorkStatistic.OverallCapability = parameters.ReadInteger("Plus", "Plus", 0) != 0;
}

// --- Grids -------------------------------------------------------------------------------

void TSpcFm::SetGridTexts()
{
    WriteLayout<ItemRowSource>(SpcObjectStrGd, ItemLayout, nullptr);
    WriteLayout<TSpcStatistic>(SpcDataStrGd, DataLayout, nullptr);
    WriteLayout<AnalysisSource>(SpcAnalysisStrGd, AnalysisLayout, nullptr);
    WriteLayout<TSpcStatistic>(SpcDesbribeStrGd, GradeLayout, nullptr);
    SpcDesbribeStrGd->SetColWidth(1, 3000);
}

void TSpcFm::ClearGrids()
{
    ClearRowsFrom(SpcDataStrGd, 1);
    MarkedCells.clear();
    ClearRowsFrom(SpcObjectStrGd, 1);
    ClearRowsFrom(SpcAnalysisStrGd, 0);
    ClearRowsFrom(SpcDesbribeStrGd, 0);
    SetGridTexts();
}

void TSpcFm::ShowObjectRow(int i)
{
    if (i < 0 || i >= static_cast<int>(Items.size()))
        return;
    const ItemRowSource source{i, Items[static_cast<size_t>(i)]};
    WriteLayout<ItemRowSource>(SpcObjectStrGd, ItemLayout, &source, 0, i + 1);
}

void TSpcFm::ShowNewSample()
{
    if (CurrentItem < 0 || CurrentItem >= static_cast<int>(Items.size()))
        return;
    const TSpcStatistic& item = Items[static_cast<size_t>(CurrentItem)];
    const int n = item.SubgroupSize;
    if (!ValidSubgroupSize(n) || item.ValueCount <= 0)
        return;
    const int k = static_cast<int>(item.Subgroups.size());
    const int p = item.ValueCount % n;
    auto putValue = [&](int col, int row, double value) {
        SpcDataStrGd->SetCell(col, row, Shown(value));
        if (OutOfLimits(item, value))
            MarkedCells.push_back({col, row});
    };
    if (p > 0) {
        const int row = k + 1;
        if (row >= SpcDataStrGd->RowCount())
            return;
        SpcDataStrGd->SetCell(0, row, IntToStr(row));
        for (int j = 0; j < p; ++j)
            putValue(j + 1, row, item.Values[static_cast<size_t>(j)]);
    } else {
        // The value completed subgroup k; the item's own member part holds
        // that subgroup's statistics.
        const int row = k;
        if (row < 1 || row >= SpcDataStrGd->RowCount())
            return;
        SpcDataStrGd->SetCell(0, row, IntToStr(row));
        putValue(n, row, item.Values[static_cast<size_t>(n - 1)]);
        SpcDataStrGd->SetCell(MeanColumn, row, Shown(item.Mean));
        SpcDataStrGd->SetCell(RangeColumn, row, Shown(item.Range));
    }
}

void TSpcFm::FillDataGrid(TSpcStatistic& item)
{
    // The grid shows the whole refill at once, and every number takes the
    // display format parsed once.
    const TGridUpdate update(SpcDataStrGd);
    const TFloatPattern shown(VmMessage->DroFormat);
    ClearRowsFrom(SpcDataStrGd, 1);
    MarkedCells.clear();
    item.OutOfLimitCount = 0;
    const int n = item.SubgroupSize;
    if (!ValidSubgroupSize(n))
        return;
    const int rows = SpcDataStrGd->RowCount();
    // Every value is counted; only the rows the grid has are written.
    auto putValue = [&](int col, int row, double value) {
        const bool out = OutOfLimits(item, value);
        if (out)
            ++item.OutOfLimitCount;
        if (row >= rows)
            return;
        SpcDataStrGd->SetCell(col, row, shown.Format(value));
        if (out)
            MarkedCells.push_back({col, row});
    };
    const int k = static_cast<int>(item.Subgroups.size());
    for (int s = 0; s < k; ++s) {
        const TSpcBasicStatistic& subgroup = item.Subgroups[static_cast<size_t>(s)];
        const int row = s + 1;
        if (row < rows)
            SpcDataStrGd->SetCell(0, row, IntToStr(row));
        for (int j = 0; j < n; ++j)
            putValue(j + 1, row, subgroup.Values[static_cast<size_t>(j)]);
        if (row < rows) {
            SpcDataStrGd->SetCell(MeanColumn, row, shown.Format(subgroup.Mean));
            SpcDataStrGd->SetCell(RangeColumn, row, shown.Format(subgroup.Range));
        }
    }
    const int open = std::clamp(item.ValueCount - k * n, 0, n - 1);
    if (open > 0) {
        const int row = k + 1;
        if (row < rows)
            SpcDataStrGd->SetCell(0, row, IntToStr(row));
        for (int j = 0; j < open; ++j)
            putValue(j + 1, row, item.Values[static_cast<size_t>(j)]);
    }
    item.OutRatio = item.ValueCount > 0 ? static_cast<double>(item.OutOfLimitCount) / item.ValueCount : 0.0;
}

void TSpcFm::FillStatistics(int i)
{
    if (i < 0 || i >= static_cast<int>(Items.size()))
        return;
    const TSpcStatistic& item = Items[static_cast<size_t>(i)];
    const TSpcBasicMember& newest = item.Subgroups.empty() ? static_cast<const TSpcBasicMember&>(item)
                                                           : item.Subgroups.back();
    // The limits of the chart kind whose button is down; none down shows zeros.
    const TSpcChartKind kind = ChosenChartKind(*this, item, newest);
    const AnalysisSource source{item, newest, kind.Limits};
    WriteLayout<AnalysisSource>(SpcAnalysisStrGd, AnalysisLayout, &source, 1, 0);
    if (!item.HasCapability()) {
        // No grade before the indices are worked out.
        for (const LayoutCell<TSpcStatistic>& cell : GradeLayout)
            SpcDesbribeStrGd->SetCell(1, cell.Row, "");
        return;
    }
    ShowCaGrade(item.Ca);
    ShowCpGrade(item.Cp);
    ShowCpkGrade(item.Cpk);
}

namespace {

AnsiString ShowGrade(TStringGrid* grid, GradedIndex index, double value)
{
    AnsiString text;
    for (const GradeRow& grade : GradeRows)
        if (grade.Index == index && InGrade(grade, value)) {
            text = ItemText(grade.TextSlot);
            break;
        }
    // A value that matches no grade empties the cell rather than leaving the
    // grade of the item shown before.
    grid->SetCell(1, static_cast<int>(index), text);
    return text;
}

}  // namespace

AnsiString TSpcFm::ShowCaGrade(double ca) { return ShowGrade(SpcDesbribeStrGd, GradedIndex::Ca, ca); }
AnsiString TSpcFm::ShowCpGrade(double cp) { return ShowGrade(SpcDesbribeStrGd, GradedIndex::Cp, cp); }
AnsiString TSpcFm::ShowCpkGrade(double cpk) { return ShowGrade(SpcDesbribeStrGd, GradedIndex::Cpk, cpk); }

double TSpcFm::RoundToFourDecimals(double value) { return StrToFloat(FormatFloat("0.####", value)); }

void TSpcFm::SpcObjectStrGdSelectCell(TObject*, int, int ARow, bool&)
{
    if (ARow < 1 || ARow > static_cast<int>(Items.size()))
        return;
    MarkedCells.clear();
    CurrentItem = ARow - 1;
    FillStatistics(CurrentItem);
    InitCharts();
    FillSeries(Items[static_cast<size_t>(CurrentItem)]);
    FillDataGrid(Items[static_cast<size_t>(CurrentItem)]);
}

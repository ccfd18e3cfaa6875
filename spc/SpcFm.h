// The "SPC Statistic" window: every SPC item of the project in the item grid,
// the selected item's statistics and grades on the analysis sheet, its
// control charts and histogram on the graph sheet and its values by subgroup
// on the data sheet.
//
// The window is made once by the main window and lives until the program
// ends; closing it only hides it. Its constructor puts a new English message
// table in use (the main window applies the operator's language to it right
// after). The window sits below the main window: it reaches the main window
// only through the hand-over SpcMainWindow.
//
// Sources by topic: SpcFm.cpp (the form, the item, analysis, grade and data
// grids), SpcFmCharts.cpp (the control charts and their view commands),
// SpcFmHistogram.cpp (the histogram), SpcFmMarks.cpp (the marked data cells
// and the renumbering of element numbers), SpcFmTexts.cpp (the window's
// language texts and its close handler).
#pragma once

#include "platform/chart/Chart.h"
#include "platform/chart/Series.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Menus.h"
#include "spc/SpcStatistic.h"

#include <array>
#include <cstdint>
#include <vector>

// A cell of a grid: column, then row.
struct TColRow {
    int32_t Col = 0;
    int32_t Row = 0;
    friend bool operator==(const TColRow&, const TColRow&) = default;
};

// The most items an SPC project holds: as many as its file may carry (the
// item grid shows one fewer, row 0 holding the captions).
constexpr int SpcMaxItems = 2048;

// What the window needs of the main window, which it cannot call directly:
// the main window fills this in before it makes the window. Without it the
// window remembers no main window and its close handler only hides it.
struct TSpcMainWindow {
    bool (*IsMainWindow)(TComponent* owner) = nullptr;        // the owner is the program's main window
    void (*UncheckSpcCommand)(TComponent& window) = nullptr;  // W_SPC unchecked
};
extern TSpcMainWindow SpcMainWindow;

// The window's controls, class and name, in the order of the form: the tool
// bar and its seventeen speed buttons, the page control with its three
// sheets and their grids and charts, the item grid, the charts' pop-up menu
// and the dialogs.
#define DRAVO_SPC_FORM_CONTROLS(X) \
    X(TPanel, SpcToolPanel) \
    X(TSpeedButton, SpcClearSBtn) X(TSpeedButton, SpcOpenFileSBtn) X(TSpeedButton, SpcSaveFileSBtn) \
    X(TSpeedButton, SpcOutToExcelSBtn) X(TSpeedButton, SpeedButton2) X(TSpeedButton, SpcOutToWordSBtn) \
    X(TSpeedButton, SpeedButton4) X(TSpeedButton, SpeedButton5) \
    X(TSpeedButton, SpcXRSBtn) X(TSpeedButton, SpcXmRSBtn) X(TSpeedButton, SpcXRmSBtn) X(TSpeedButton, SpcXSSBtn) \
    X(TSpeedButton, Btn_SPChistogram) X(TSpeedButton, Btn_MicroVUSPC) X(TSpeedButton, Btn_GC) \
    X(TSpeedButton, SpeedButton3) X(TSpeedButton, SpeedButton1) \
    X(TPageControl, PageControl1) \
    X(TTabSheet, AnalysisTbSht) X(TStringGrid, SpcAnalysisStrGd) X(TStringGrid, SpcDesbribeStrGd) \
    X(TTabSheet, GraphTbSht) \
    X(TChart, Chart1) X(TLineSeries, XSeriesX_R) X(TLineSeries, XSeriesXm_R) X(TLineSeries, XSeriesX_S) \
    X(TChartShape, CLXChartShape) X(TChartShape, UCLXChartShape) X(TChartShape, LCLXChartShape) \
    X(TChart, Chart2) X(TLineSeries, XSeriesX_Rm) \
    X(TChartShape, CLXChartShape1) X(TChartShape, UCLXChartShape1) X(TChartShape, LCLXChartShape1) \
    X(TChart, Chart3) X(TLineSeries, RSeriesX_R) X(TLineSeries, RSeriesXm_R) X(TLineSeries, RSeriesX_S) \
    X(TChartShape, CLRChartShape) X(TChartShape, UCLRChartShape) X(TChartShape, LCLRChartShape) \
    X(TChart, Chart4) X(TLineSeries, RSeriesX_Rm) \
    X(TChartShape, CLRChartShape1) X(TChartShape, UCLRChartShape1) X(TChartShape, LCLRChartShape1) \
    X(TChart, Chart5) X(TBarSeries, Series1) X(TFastLineSeries, Series2) \
    X(TTabSheet, DataTbSht) X(TStringGrid, SpcDataStrGd) \
    X(TStringGrid, SpcObjectStrGd) \
    X(TPopupMenu, XPopupMenu) X(TMenuItem, XFullView1) X(TMenuItem, X3DView1) X(TMenuItem, X2DView1) \
    X(TMenuItem, Back1) \
    X(TSaveDialog, SpcSaveDialog1) X(TOpenDialog, SpcOpenDialog1) X(TSaveDialog, SPCMicroVUTXT)

class TSpcFm : public TForm {
public:
    // Puts a new English message table in use, builds the form and fires
    // OnCreate (FormCreate). The owner is remembered as the main window when
    // the hand-over recognises it as such.
    explicit TSpcFm(TComponent* AOwner);
    ~TSpcFm() override;

#define DRAVO_SPC_FORM_FIELD(Class, Field) Class* Field = nullptr;
    DRAVO_SPC_FORM_CONTROLS(DRAVO_SPC_FORM_FIELD)
#undef DRAVO_SPC_FORM_FIELD

    // --- The window's data -----------------------------------------------------------

    // The item being defined: the main window fills it, copies it into Items
    // and resets it. Its OverallCapability carries the "Plus" setting.
    TSpcStatistic WorkStatistic;
    // All items in creation order; item i is row i + 1 of the item grid.
    std::vector<TSpcStatistic> Items;
    // Points handed to the X-Rm series by the last chart fill.
    int32_t PointCounter = 0;
    // Index of the newest subgroup handed to the subgroup series by the last fill.
    int32_t LastSubgroup = 0;
    // Index of the selected item in Items.
    int32_t CurrentItem = 0;
    // The chart picture, "Chart.bmp" in the program folder.
    AnsiString ChartFile;
    // Data-grid cells holding a value outside the shown item's limits, in
    // the order the values were written.
    std::vector<TColRow> MarkedCells;
    // The measuring program's states as they stood when the main window
    // showed the window: mode 1, learning, running. While any is set the new
    // and open project commands do nothing.
    std::array<bool, 3> FileCommandLocks{};
    // Text of the inspection report.
    AnsiString ReportText;

    // The main window remembered at construction; nullptr without one.
    TComponent* MainWindow() const { return mainWindow_; }

    // --- Creation and close ------------------------------------------------------------

    // Grid captions, counters 0, X-R down, the chart file, the window's size
    // and the "Plus" setting of "DravoPAR.ini".
    void FormCreate(TObject* Sender);
    // Unchecks the main window's SPC command; the window is hidden, its data kept.
    void FormClose(TObject* Sender, TCloseAction& Action);
    // The caption, the tool bar's hints and the sheets' captions from the
    // message table, which already holds the language (the main window's
    // language index is not needed for more).
    void SetLanguageTexts(int language);

    // --- Item, analysis, grade and data grids -----------------------------------------

    // Row i + 1 of the item grid for item i; nothing for an index outside Items.
    void ShowObjectRow(int i);
    // Writes the newest value of the current item into the data grid.
    void ShowNewSample();
    // The analysis and grade grids for item i; nothing for an index outside Items.
    void FillStatistics(int i);
    // Rewrites the whole data grid from the item and recounts its
    // out-of-limit values.
    void FillDataGrid(TSpcStatistic& item);
    // Empties the data grid below its captions (and MarkedCells), the item
    // grid below row 0 and the analysis and grade grids, then SetGridTexts.
    void ClearGrids();
    // The captions of the four grids from the message table.
    void SetGridTexts();
    // Write the grade text of the index into the grade grid and return it.
    AnsiString ShowCaGrade(double ca);
    AnsiString ShowCpGrade(double cp);
    AnsiString ShowCpkGrade(double cpk);
    // The value formatted with "0.####" and read back.
    double RoundToFourDecimals(double value);
    // "Chart.bmp": the visible X chart over the visible lower chart, as wide
    // as Chart1 and twice as high; a failure to write raises the platform's
    // file error.
    void SaveChartBitmap();
    // A cell of the item grid selected: row r selects item r - 1 and shows it.
    void SpcObjectStrGdSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);

    // --- Control charts ---------------------------------------------------------------

    // X-R pressed, the series emptied, automatic axes, Chart1 and Chart3 shown.
    void InitCharts();
    // The eight series and the limit lines from the item.
    void FillSeries(const TSpcStatistic& item);
    // The limit lines of the visible X chart (R chart) from subgroup `last`
    // of the current item.
    void DrawXLimits(int last);
    void DrawRLimits(int last);
    // Automatic bottom axes, the left axes' pattern "0.000", the twelve
    // limit lines inactive.
    void SetAxesAutomatic();
    // The value formatted with the display format and read back.
    double RoundToDisplay(double value);
    void SpcXRSBtnClick(TObject* Sender);
    void SpcXmRSBtnClick(TObject* Sender);
    void SpcXSSBtnClick(TObject* Sender);
    void SpcXRmSBtnClick(TObject* Sender);
    void XFullView1Click(TObject* Sender);
    void X3DView1Click(TObject* Sender);
    void X2DView1Click(TObject* Sender);
    // A click on a series point of Chart1 (Chart2): nothing happens.
    void Chart1ClickSeries(TChart* Sender, TChartSeries* Series, int ValueIndex, TMouseButton Button,
                           TShiftState Shift, int X, int Y);
    void Chart2ClickSeries(TChart* Sender, TChartSeries* Series, int ValueIndex, TMouseButton Button,
                           TShiftState Shift, int X, int Y);

    // --- Histogram --------------------------------------------------------------------

    // The current item's values in six classes between its limits, on Chart5.
    void Btn_SPChistogramClick(TObject* Sender);

    // --- Marks and renumbering --------------------------------------------------------

    // After the default drawing: a marked cell within twenty rows of the top
    // row is painted red.
    void SpcDataStrGdDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    // An element inserted at list index k: every item following an element
    // at index k or later follows it to its new number.
    void ShiftElementNumbers(int k);

private:
    void BuildControls();
    void BindEvents();
    // Makes and sets up the five charts with their series and limit shapes
    // on GraphTbSht. Called last while the form is built: every other
    // control (XPopupMenu among them) exists then; the events are bound after.
    void BuildCharts();

    TComponent* mainWindow_ = nullptr;

    // SPC project files
public:
    // New project: NewSpcProject unless a FileCommandLocks entry is set.
    void SpcClearSBtnClick(TObject* Sender);
    // Open: nothing while a lock is set; else the project is closed
    // (NewSpcProject), the open dialog shown and a chosen ".spf" or ".SPF"
    // file loaded under the hourglass; a missing file is reported.
    void SpcOpenFileSBtnClick(TObject* Sender);
    // Save: the save dialog, the extension rule and the replace question,
    // then SaveSpcFile.
    void SpcSaveFileSBtnClick(TObject* Sender);
    // Asks "Save File?" for a project with items (Yes saves through the save
    // command), then empties the project and its view. False, the project
    // untouched, when the operator cancelled or the save wrote nothing.
    bool NewSpcProject();
    // PointCounter, LastSubgroup and CurrentItem 0, the charts and grids
    // emptied, WorkStatistic reset; Items stays.
    void ResetSpcView();
    // Writes the count and every item's record to path, replacing an existing
    // file whole. False after a box naming the file when it was not written.
    bool SaveSpcFile(const AnsiString& path);
    // Replaces the project by the file's items and shows them, the last one
    // selected. A file that cannot be read, or is refused before its first
    // whole record, changes nothing and is reported; of a damaged file the
    // whole records before the damage are kept and the damage is reported.
    void LoadSpcFile(const AnsiString& path);

private:
    // The three project buttons bound, the file dialogs' filter set.
    void BindFileCommands();
    // The save command; true when a file was written.
    bool SaveSpcProjectAs();

    // Taking values back out
public:
    // A row of the data grid selected: a complete subgroup's row shows that
    // subgroup (its extremes, mean and X-R limits) with the item's figures in
    // the analysis grid; the grade grid stays. Never refuses the selection.
    void SpcDataStrGdSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
    // DeleteLastRow.
    void SpeedButton4Click(TObject* Sender);
    // DeleteLastValue.
    void SpeedButton5Click(TObject* Sender);
    // With items, "Delete this object?" (Yes, No); Yes deletes the current
    // item. The button is never enabled.
    void SpeedButton1Click(TObject* Sender);
    // The current item's newest value (DeleteLastValue), or its open values
    // and else its newest subgroup (DeleteLastRow), taken out: the item is
    // rebuilt from the values that remain as reading its record rebuilds it,
    // then the data grid, charts, analysis grid and every item row are
    // refreshed. Nothing on an empty list or an item without values.
    void DeleteLastValue();
    void DeleteLastRow();
    // Item index erased (later items move up), the view reset, then every
    // remaining item's row shown and the last one selected. Nothing for an
    // index outside Items.
    void DeleteItem(int index);

private:
    // The data grid's selection and the deletion buttons bound.
    void BindEditingCommands();
    void DeleteNewestValues(bool wholeRow);

    // Reports
public:
    // SaveChartBitmap, then ExportSpcToExcel (ExportSpcToWord).
    void SpcOutToExcelSBtnClick(TObject* Sender);
    void SpcOutToWordSBtnClick(TObject* Sender);
    // The current item with its figures, subgroups and the chart picture in
    // a new Excel workbook (Word document), left open and unsaved.
    void ExportSpcToExcel();
    void ExportSpcToWord();
    // Every value of every item as a tab-separated text file, through the
    // SPCMicroVUTXT dialog and its extension and replace rules.
    void Btn_MicroVUSPCClick(TObject* Sender);
    // Writes the text file of all values to name, replacing an existing file
    // whole. False after a box naming the file when it was not written.
    bool WriteSpcTextFile(const AnsiString& name);
    // WriteSpcInspectionSheet.
    void SpeedButton2Click(TObject* Sender);
    // Every item in one row with its nominal, limits and values under the
    // bilingual inspection header, in a visible Excel.
    void WriteSpcInspectionSheet();
    // The survey data sheet of all items: logo, title, header block, one row
    // per item with its latest value and verdict, remark and footer.
    void Btn_GCClick(TObject* Sender);
    // The item check report: per item its nominal, tolerance, newest open
    // value and OK / NG.
    void SpeedButton3Click(TObject* Sender);

private:
    // The report buttons bound; each report's file binds its own.
    void BindItemExports();
    void BindValueReports();
    void BindSurveySheet();
};

extern TSpcFm* SpcFm;

// The "Tolerance" window: the current element of the measurement document
// with its values, nominals and size tolerances in the detail grid, and its
// position, form and orientation tolerances on further pages.
//
// The window keeps no values: every input goes straight into the tolerance
// records of the element, and every refresh rebuilds the window from them.
// The texts the window writes into its own edits never reach the change
// handlers (they run for the operator's typing only), so looking at a page
// changes no record.
#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"

#include <span>
#include <vector>

class TAutoInspection;
class TElement;
class TGeometricSet;
class TStandardValue_Tolerance;

// The window's controls, class and name, in the order of the form.
#define DRAVO_SHAPE_FORM_CONTROLS(X) \
    X(TPanel, Panel1) X(TSpeedButton, Btn_OK) X(TPageControl, PageControl1) \
    X(TTabSheet, ContentTbs) X(TTabSheet, PositionTbs) X(TTabSheet, StraightnessTbs) \
    X(TTabSheet, ParallelismTbs) X(TTabSheet, AngularityTbs) X(TTabSheet, PerpendicularityTbs) \
    X(TTabSheet, CircularityTbs) X(TTabSheet, ConcentricityTbs) \
    X(TEdit, Edit1) X(TEdit, Edit2) X(TEdit, Edit3) X(TEdit, Edit4) X(TEdit, Edit5) X(TEdit, Edit6) \
    X(TEdit, Edit7) X(TEdit, Edit8) X(TEdit, Edit9) X(TEdit, Edit10) X(TEdit, Edit11) X(TEdit, Edit12) \
    X(TEdit, Edit13) X(TEdit, Edit14) X(TEdit, Edit15) X(TEdit, Edit16) X(TEdit, Edit17) X(TEdit, Edit18) \
    X(TEdit, Edit19) X(TEdit, Edit20) X(TEdit, Edit21) X(TEdit, Edit22) X(TEdit, Edit23) X(TEdit, Edit24) \
    X(TEdit, Edit25) X(TEdit, Edit26) X(TEdit, Edit27) X(TEdit, Edit28) \
    X(TComboBox, ParallelismCbx) X(TComboBox, AngularityCbx) X(TComboBox, PerpendicularityCbx) \
    X(TComboBox, ConcentricityCbx) \
    X(TSpeedButton, SpeedButton2) X(TSpeedButton, SpeedButton3) X(TSpeedButton, SpeedButton4) \
    X(TSpeedButton, SpeedButton5) \
    X(TLabel, Label1) X(TLabel, Label2) X(TLabel, Label3) X(TLabel, Label4) X(TLabel, Label5) X(TLabel, Label6) \
    X(TLabel, Label7) X(TLabel, Label8) X(TLabel, Label9) X(TLabel, Label10) X(TLabel, Label11) \
    X(TLabel, Label12) X(TLabel, Label13) X(TLabel, Label14) X(TLabel, Label15) X(TLabel, Label16) \
    X(TLabel, Label17) X(TLabel, Label18) X(TLabel, Label19) X(TLabel, Label20) X(TLabel, Label21) \
    X(TLabel, Label22) X(TLabel, Label23) X(TLabel, Label24) X(TLabel, Label25) X(TLabel, Label26) \
    X(TLabel, Label27) X(TLabel, Label28) X(TLabel, Label29) X(TLabel, Label30) X(TLabel, Label31) \
    X(TLabel, Label32) \
    X(TStringGrid, StringGrid1) X(TImageList, ImageListTolerance)

// One row of the detail grid: its label (a text of the message table's
// ResultTexts, or a fixed text), the measured value and the record that
// guards it. Rows without a record show a text in place of the value.
struct TDetailRow {
    int LabelSlot;           // index into ResultTexts; -1 for the fixed label
    const char* FixedLabel;  // used when LabelSlot is -1
    double (*Value)(const TElement&);
    TStandardValue_Tolerance* (*Record)(TElement&);
    AnsiString (*Text)(const TElement&);  // rows without a record
};

// The rows of one element type.
struct TDetailRows {
    const char* TypeName;
    std::span<const TDetailRow> Rows;
};

class TShapeFm : public TForm {
public:
    explicit TShapeFm(TComponent* AOwner);
    ~TShapeFm() override;

#define DRAVO_SHAPE_FORM_FIELD(Class, Field) Class* Field = nullptr;
    DRAVO_SHAPE_FORM_CONTROLS(DRAVO_SHAPE_FORM_FIELD)
#undef DRAVO_SHAPE_FORM_FIELD

    // --- Window state -------------------------------------------------------------------

    int32_t CurrentCol = 0;   // the grid cell passed to the selection last
    int32_t PreviousCol = 0;  // the cell passed before it
    int32_t CurrentRow = 0;
    int32_t PreviousRow = 0;
    int32_t CurrentIndex = 0;              // of the current element in the document's list
    TElement* CurrentElement = nullptr;    // not owned
    std::vector<int32_t> ReferenceIndices;  // document indices of the reference combo boxes' items
    TGeometricSet* Document = nullptr;     // not owned

    // --- Refresh, commit and the page change -------------------------------------------

    // Rebuilds the window for the document's current element; an empty list
    // closes it.
    void ShowElementTolerance();
    void HideTolerancePages();
    void ShowPointDetail();
    void ShowLineDetail();
    void ShowCircleDetail();
    void ListLineReferences();
    void ListCircleReferences();
    void ShowStraightness();
    void ShowRoundness();
    void ShowParallelism();
    void ShowAngularity();
    void ShowPerpendicularity();
    void ShowConcentricity();
    // The position evaluation of the current element, by its type name.
    void EvaluatePosition();
    void SyncPositionPage();
    void ShowPositionPage(double measuredX, double measuredY, TStandardValue_Tolerance& xRecord,
                          TStandardValue_Tolerance& yRecord, TStandardValue_Tolerance& positionRecord);
    // Commits a typed cell, takes the document's current element again and
    // lets the document show it.
    void CommitCurrentElement();

    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);
    void Btn_OKClick(TObject* Sender);
    void PageControl1Change(TObject* Sender);

    // --- Detail grid -------------------------------------------------------------------

    void StringGrid1SelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
    void StringGrid1DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void StringGrid1KeyPress(TObject* Sender, char& Key);
    void StringGrid1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void StringGrid1Click(TObject* Sender);

    void DrawPointCell(int ACol, int ARow, TRect Rect);
    void PointCellKeyPress(char& Key);
    void PointGridKeyDown();
    void PointGridClick();
    void ApplyPointCell(int ACol, int ARow);
    void DrawLineCell(int ACol, int ARow, TRect Rect);
    void LineCellKeyPress(char& Key);
    void LineGridKeyDown();
    void LineGridClick();
    void ApplyLineCell(int ACol, int ARow);
    void DrawCircleCell(int ACol, int ARow, TRect Rect);
    void CircleCellKeyPress(char& Key);
    void CircleGridKeyDown();
    void CircleGridClick();
    void ApplyCircleCell(int ACol, int ARow);
    void DrawRectangleCell(int ACol, int ARow, TRect Rect);
    void RectangleCellKeyPress(char& Key);
    void RectangleGridKeyDown();
    void RectangleGridClick();
    void ApplyRectangleCell(int ACol, int ARow);

    void ShowEllipseDetail();
    void DrawEllipseCell(int ACol, int ARow, TRect Rect);
    void EllipseCellKeyPress(char& Key);
    void EllipseGridKeyDown();
    void EllipseGridClick();
    void ApplyEllipseCell(int ACol, int ARow);
    void ShowArcDetail();
    void DrawArcCell(int ACol, int ARow, TRect Rect);
    void ArcCellKeyPress(char& Key);
    void ArcGridKeyDown();
    void ArcGridClick();
    void ApplyArcCell(int ACol, int ARow);
    void ShowParallelLineDetail();
    void DrawParallelLineCell(int ACol, int ARow, TRect Rect);
    void ParallelLineCellKeyPress(char& Key);
    void ParallelLineGridKeyDown();
    void ParallelLineGridClick();
    void ApplyParallelLineCell(int ACol, int ARow);

    // The shared cell operations.
    void FilterCellKey(double measured, TStandardValue_Tolerance& record, char& Key);
    void SeedEmptyCell(char Key);
    void PaintToleranceCell(int ACol, int ARow, TRect Rect, const AnsiString& label, double measured,
                            const TStandardValue_Tolerance& record);
    void ApplyToleranceCell(int ACol, int ARow, double measured, TStandardValue_Tolerance& record);

    // --- Pages -------------------------------------------------------------------------

    void Edit2Change(TObject* Sender);
    void Edit5Change(TObject* Sender);
    void Edit8Change(TObject* Sender);
    void Edit11Change(TObject* Sender);
    void Edit14Change(TObject* Sender);
    void Edit17Change(TObject* Sender);
    void Edit20Change(TObject* Sender);
    void Edit22Change(TObject* Sender);
    void Edit24Change(TObject* Sender);
    void Edit27Change(TObject* Sender);
    void ParallelismCbxChange(TObject* Sender);
    void AngularityCbxChange(TObject* Sender);
    void PerpendicularityCbxChange(TObject* Sender);
    void ConcentricityCbxChange(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void SpeedButton3Click(TObject* Sender);
    void SpeedButton4Click(TObject* Sender);
    void SpeedButton5Click(TObject* Sender);
    void Edit2KeyPress(TObject* Sender, char& Key);
    void Edit5KeyPress(TObject* Sender, char& Key);
    void Edit8KeyPress(TObject* Sender, char& Key);
    void Edit11KeyPress(TObject* Sender, char& Key);
    void Edit14KeyPress(TObject* Sender, char& Key);
    void Edit17KeyPress(TObject* Sender, char& Key);
    void Edit20KeyPress(TObject* Sender, char& Key);
    void Edit22KeyPress(TObject* Sender, char& Key);
    void Edit24KeyPress(TObject* Sender, char& Key);
    void Edit27KeyPress(TObject* Sender, char& Key);

    // which: 2 for the nominal X edit, 5 for the nominal Y edit.
    void PositionNominalChanged(int which);
    void StorePositionNominal(TStandardValue_Tolerance& xRecord, TStandardValue_Tolerance& yRecord,
                              TStandardValue_Tolerance& positionRecord, int which);
    void SetPositionTolerance(TStandardValue_Tolerance& positionRecord);
    void RefreshPositionPage();
    void ShowPositionResults(TStandardValue_Tolerance& xRecord, TStandardValue_Tolerance& yRecord,
                             TStandardValue_Tolerance& positionRecord);
    // The window's texts in the message table's language, and the document.
    // The language index and the measuring program are not used.
    void SetWindowTexts(int language, TAutoInspection* program, TGeometricSet* document);

    // The records of the position page and the controls of a reference page.
    struct PositionRecords;
    struct ReferencePage;

private:
    class WindowWrite;

    void BuildControls();
    void BindEvents();
    // Whether CurrentElement is still the element at CurrentIndex.
    bool CurrentIsValid() const;
    // A handler's entry: true when it may act; otherwise the window is
    // refreshed and the input dropped.
    bool HandlerMayAct();
    bool Is(const char* typeName) const;
    bool IsLine() const;
    // The number shown for a value, in the display format.
    static AnsiString Shown(double value);
    // Writes into one of the window's own edits (no change handler runs).
    void Write(TEdit* edit, const AnsiString& text);
    void SetCaptionFor(int slot, const char* fixed = nullptr);
    bool PositionRecordsOf(PositionRecords& records) const;
    void WritePositionInputs();
    void ShowReferencePage(const ReferencePage& page);
    void ReferenceChosen(const ReferencePage& page);
    void ClearReference(const ReferencePage& page);
    void ReferenceToleranceChanged(const ReferencePage& page);
    // A tolerance without a reference (position, straightness, roundness).
    void ZoneToleranceChanged(TStandardValue_Tolerance& record, TEdit* toleranceEdit, TEdit* excessEdit);
    TStandardValue_Tolerance* LineRecord(int index) const;
    // A typed cell is committed as Enter commits it.
    void CommitTypedCell();
    // After an input wrote a record of the current element: the copy of the
    // program's step that made the element takes the records too.
    void RecordsChanged();
    void RepaintGrid();

    // The per-family operations over the families' row tables.
    void DrawFamilyCell(std::span<const TDetailRows> family, int ACol, int ARow, TRect Rect);
    void FamilyKeyPress(std::span<const TDetailRows> family, char& Key);
    void ApplyFamilyCell(std::span<const TDetailRows> family, int ACol, int ARow);
    const TDetailRow* RowOf(std::span<const TDetailRows> family, int ARow) const;
    bool InFamily(std::span<const TDetailRows> family) const;

    int windowWrites_ = 0;
    bool cellTyped_ = false;  // the grid's current cell was typed into since its last commit
    int typedCol_ = -1;
    int typedRow_ = -1;
};

extern TShapeFm* ShapeFm;

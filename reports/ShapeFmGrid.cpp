// The detail grid of the tolerance window: one row per value of the current
// element with its label, measured value, nominal, upper and lower
// tolerance and deviation. The rows of every element type are data (label,
// value, record), read alike by the painter, the key filter and the commit,
// so a row's label, value and record never part.
#include "reports/ShapeFm.h"

#include "document/GeometricSet.h"
#include "geometry/Arc.h"
#include "geometry/BSpline.h"
#include "geometry/Circle.h"
#include "geometry/Depth.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/ParallelLine.h"
#include "geometry/Point2D.h"
#include "geometry/Point2DCollect.h"
#include "geometry/Rectangle.h"
#include "geometry/RegressionLine.h"
#include "geometry/StandardValueTolerance.h"
#include "geometry/TextHelpers.h"
#include "geometry/TwoLineCrossPoint.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <cctype>

namespace {

// A row with a record: the value and the record of class T, by expressions
// over `x`, the element as T. An element of another class has no row.
#define DETAIL_ROW(slot, fixed, T, value, record)                                                     \
    TDetailRow                                                                                        \
    {                                                                                                 \
        slot, fixed, [](const TElement& e) -> double {                                                \
            const T* x = dynamic_cast<const T*>(&e);                                                  \
            return x ? static_cast<double>(value) : 0.0;                                              \
        },                                                                                            \
            [](TElement& e) -> TStandardValue_Tolerance* {                                            \
                T* x = dynamic_cast<T*>(&e);                                                          \
                return x ? &(record) : nullptr;                                                       \
            },                                                                                        \
            nullptr                                                                                   \
    }
// A row without a record: a text in the value column.
#define TEXT_ROW(slot, T, text)                                                                       \
    TDetailRow                                                                                        \
    {                                                                                                 \
        slot, nullptr, nullptr, nullptr, [](const TElement& e) -> AnsiString {                        \
            const T* x = dynamic_cast<const T*>(&e);                                                  \
            return x ? AnsiString(text) : AnsiString();                                               \
        }                                                                                             \
    }

// --- Point family ------------------------------------------------------------------------

const TDetailRow PointRows[] = {
    DETAIL_ROW(-1, "X", TPoint2D, x->LocalX, x->XTolerance),
    DETAIL_ROW(-1, "Y", TPoint2D, x->LocalY, x->YTolerance),
};
// X and Y are read through TPoint2D, so they have records only as long as the cross point's class
// derives from it. Grid row 3 is the angle, read from the cross point class itself.
const TDetailRow CrossPointRows[] = {
    DETAIL_ROW(-1, "X", TPoint2D, x->LocalX, x->XTolerance),
    DETAIL_ROW(-1, "Y", TPoint2D, x->LocalY, x->YTolerance),
    DETAIL_ROW(5, nullptr, TTwoLineCrossPoint, x->Angle, x->AngleTolerance),
};
// A depth has this one row; its X and Y, if it has them, are not offered for tolerances here.
const TDetailRow DepthRows[] = {
    DETAIL_ROW(69, nullptr, TDepth, x->Depth, x->DepthTolerance),
};
// Both rows are plain texts: the first is the same for each spline, the second is read from the
// element. With no record behind them they are painted in columns 0 and 1 only, and keys typed on
// them are swallowed.
const TDetailRow BSplineRows[] = {
    TEXT_ROW(25, TBSpline, "4"),
    TEXT_ROW(26, TBSpline, IntToStr(x->SmoothDegree)),
};
// The count is shown as a text, so it takes neither a nominal nor a tolerance.
const TDetailRow PointCollectRows[] = {
    TEXT_ROW(23, TPoint2DCollect, IntToStr(x->GetCount())),
};
// The type name picks the table and the casts inside the rows then check the class. A name paired
// with a table of another class would give null records and empty texts, not a read through a
// wrong pointer.
const TDetailRows PointFamily[] = {
    {"Point2D", PointRows},     {"TwoLineCrossPoint", CrossPointRows}, {"Depth", DepthRows},
    {"BSpline", BSplineRows},   {"Point2DCollect", PointCollectRows},
};

// --- Line family ---------------------------------------------------------------------------

#define LINE_ROWS(T, prefix, l)                                                                       \
    DETAIL_ROW(prefix##Length, nullptr, T, l.Length, l.Tolerances[TLine::LengthTolerance]),           \
        DETAIL_ROW(prefix##StartX, nullptr, T, l.Start.LocalX, l.Tolerances[TLine::StartXTolerance]), \
        DETAIL_ROW(prefix##StartY, nullptr, T, l.Start.LocalY, l.Tolerances[TLine::StartYTolerance]), \
        DETAIL_ROW(prefix##EndX, nullptr, T, l.End.LocalX, l.Tolerances[TLine::EndXTolerance]),       \
        DETAIL_ROW(prefix##EndY, nullptr, T, l.End.LocalY, l.Tolerances[TLine::EndYTolerance]),       \
        DETAIL_ROW(-1, "DX", T, l.DeltaX, l.Tolerances[TLine::DeltaXTolerance]),                      \
        DETAIL_ROW(-1, "DY", T, l.DeltaY, l.Tolerances[TLine::DeltaYTolerance])

// LINE_ROWS pastes its prefix onto Length, StartX, StartY, EndX and EndY, so these enumerator
// names are part of the macro's contract. With the prefix Line the first row's slot becomes
// LineLength, which is 2. A new prefix needs all five names, with values that match the message
// table.
enum LineSlots { LineLength = 2, LineStartX = 41, LineStartY = 42, LineEndX = 43, LineEndY = 44 };
enum FirstSlots { FirstLength = 33, FirstStartX = 45, FirstStartY = 46, FirstEndX = 47, FirstEndY = 48 };
enum SecondSlots { SecondLength = 34, SecondStartX = 49, SecondStartY = 50, SecondEndX = 51, SecondEndY = 52 };

// The parentheses around *x are needed: the macro writes l.Length, and a bare *x would turn that
// into *(x.Length).
const TDetailRow LineRows[] = {LINE_ROWS(TLine, Line, (*x))};
// The seven shared line rows come first, so the three shift values land in grid rows 8 to 10.
// Their records are members of their own, not entries of the Tolerances array.
const TDetailRow RegressionLineRows[] = {
    LINE_ROWS(TRegressionLine, Line, (*x)),
    DETAIL_ROW(29, nullptr, TRegressionLine, x->AverageShift, x->AverageShiftTolerance),
    DETAIL_ROW(30, nullptr, TRegressionLine, x->MaxShift, x->MaxShiftTolerance),
    DETAIL_ROW(31, nullptr, TRegressionLine, x->MinShift, x->MinShiftTolerance),
};
// A regression line is matched by its own name and so gets ten rows where a plain line gets seven.
const TDetailRows LineFamily[] = {{"Line", LineRows}, {"RegressionLine", RegressionLineRows}};

// --- Circle, rectangle ----------------------------------------------------------------------

const TDetailRow CircleRows[] = {
    DETAIL_ROW(57, nullptr, TCircle, x->Center.LocalX, x->Tolerances[TCircle::CenterXTolerance]),
    DETAIL_ROW(58, nullptr, TCircle, x->Center.LocalY, x->Tolerances[TCircle::CenterYTolerance]),
    DETAIL_ROW(9, nullptr, TCircle, x->Diameter, x->Tolerances[TCircle::DiameterTolerance]),
    DETAIL_ROW(10, nullptr, TCircle, x->Radius, x->Tolerances[TCircle::RadiusTolerance]),
    DETAIL_ROW(11, nullptr, TCircle, x->MaxRadius, x->Tolerances[TCircle::MaxRadiusTolerance]),
    DETAIL_ROW(12, nullptr, TCircle, x->MinRadius, x->Tolerances[TCircle::MinRadiusTolerance]),
    DETAIL_ROW(14, nullptr, TCircle, x->Area, x->Tolerances[TCircle::AreaTolerance]),
};
const TDetailRows CircleFamily[] = {{"Circle", CircleRows}};

// The labels are fixed texts, so they stay the same in every language of the message table.
const TDetailRow RectangleRows[] = {
    DETAIL_ROW(-1, "Width", TRectangle, x->Width, x->WidthTolerance),
    DETAIL_ROW(-1, "Height", TRectangle, x->Height, x->HeightTolerance),
};
const TDetailRows RectangleFamily[] = {{"Rectangle", RectangleRows}};

// --- Ellipse, arc, line pair ----------------------------------------------------------------

// Row 3 is the larger axis; with equal axes the second one (MB) comes first.
bool MajorIsFirst(const TEllipse& e) { return e.MA > e.MB; }

// Value and record pick the axis by the same test, which keeps them paired. With MA 3 and MB 5,
// row 3 shows 5 with the MB record and row 4 shows 3 with the MA record. The test runs on each
// access, so if the axes change order a typed nominal stays with its axis and moves to the other
// row.
const TDetailRow EllipseRows[] = {
    DETAIL_ROW(71, nullptr, TEllipse, x->Center.LocalX, x->Tolerances[TEllipse::CenterXTolerance]),
    DETAIL_ROW(72, nullptr, TEllipse, x->Center.LocalY, x->Tolerances[TEllipse::CenterYTolerance]),
    DETAIL_ROW(73, nullptr, TEllipse, MajorIsFirst(*x) ? x->MA : x->MB,
               x->Tolerances[MajorIsFirst(*x) ? TEllipse::MATolerance : TEllipse::MBTolerance]),
    DETAIL_ROW(74, nullptr, TEllipse, MajorIsFirst(*x) ? x->MB : x->MA,
               x->Tolerances[MajorIsFirst(*x) ? TEllipse::MBTolerance : TEllipse::MATolerance]),
    DETAIL_ROW(75, nullptr, TEllipse, x->Area, x->Tolerances[TEllipse::AreaTolerance]),
};
const TDetailRows EllipseFamily[] = {{"Ellipse", EllipseRows}};

// The order here is the grid order. ShowArcDetail sets the row count by hand to these eight rows
// plus the header, so a row added here needs that number raised too.
const TDetailRow ArcRows[] = {
    DETAIL_ROW(59, nullptr, TArc, x->Center.LocalX, x->Tolerances[TArc::CenterXTolerance]),
    DETAIL_ROW(60, nullptr, TArc, x->Center.LocalY, x->Tolerances[TArc::CenterYTolerance]),
    DETAIL_ROW(16, nullptr, TArc, x->Diameter, x->Tolerances[TArc::DiameterTolerance]),
    DETAIL_ROW(17, nullptr, TArc, x->Radius, x->Tolerances[TArc::RadiusTolerance]),
    DETAIL_ROW(18, nullptr, TArc, x->LocalStartAngle, x->Tolerances[TArc::StartAngleTolerance]),
    DETAIL_ROW(19, nullptr, TArc, x->LocalEndAngle, x->Tolerances[TArc::EndAngleTolerance]),
    DETAIL_ROW(20, nullptr, TArc, x->IncludedAngle, x->Tolerances[TArc::IncludedAngleTolerance]),
    DETAIL_ROW(21, nullptr, TArc, x->ArcLength, x->Tolerances[TArc::ArcLengthTolerance]),
};
const TDetailRows ArcFamily[] = {{"Arc", ArcRows}};

// Grid rows 1 to 7 belong to the first line, 8 to 14 to the second and 15 to 18 to the pair as a
// whole. DX and DY appear twice with the same label, in rows 6 and 7 and again in 13 and 14; only
// their position tells the lines apart.
const TDetailRow ParallelLineRows[] = {
    LINE_ROWS(TParallelLine, First, x->FirstLine),
    LINE_ROWS(TParallelLine, Second, x->SecondLine),
    DETAIL_ROW(35, nullptr, TParallelLine, x->AverageLength, x->Tolerances[TParallelLine::AverageTolerance]),
    DETAIL_ROW(36, nullptr, TParallelLine, x->MaxLength, x->Tolerances[TParallelLine::MaxTolerance]),
    DETAIL_ROW(37, nullptr, TParallelLine, x->MinLength, x->Tolerances[TParallelLine::MinTolerance]),
    DETAIL_ROW(38, nullptr, TParallelLine, x->Angle, x->Tolerances[TParallelLine::AngleTolerance]),
};
const TDetailRows ParallelLineFamily[] = {{"ParallelLine", ParallelLineRows}};

#undef LINE_ROWS
#undef TEXT_ROW
#undef DETAIL_ROW

// The text is looked up at each paint, so a change of the message table shows at the next repaint
// without touching the rows. Slot 0 is a valid table text; only a negative slot takes the fixed
// label, which must then not be null.
AnsiString LabelOf(const TDetailRow& row)
{
    return row.LabelSlot >= 0 ? AnsiString(VmMessage->ResultTexts[row.LabelSlot]) : AnsiString(row.FixedLabel);
}

// A plain range test gives false for negative char values, which the isdigit family of functions
// does not accept.
bool IsDigitKey(char key) { return key >= '0' && key <= '9'; }

}  // namespace

// --- The families' operations over their tables -------------------------------------------

bool TShapeFm::InFamily(std::span<const TDetailRows> family) const
{
    // No type name stands in two families. The grid events rely on this: they call every family in
    // turn and let this test turn away the ones that do not match.
    for (const TDetailRows& rows : family)
        if (Is(rows.TypeName))
            return true;
    return false;
}

const TDetailRow* TShapeFm::RowOf(std::span<const TDetailRows> family, int ARow) const
{
    for (const TDetailRows& rows : family)
        if (Is(rows.TypeName)) {
            // Row 0 is the header, so grid row 1 is table entry 0. For a cross point with three
            // rows, row 3 gives entry 2 and row 4 gives null. The test for less than 1 comes first
            // because a negative row cast to size_t would become a huge number.
            if (ARow < 1 || static_cast<size_t>(ARow) > rows.Rows.size())
                return nullptr;
            return &rows.Rows[static_cast<size_t>(ARow - 1)];
        }
    return nullptr;
}

void TShapeFm::DrawFamilyCell(std::span<const TDetailRows> family, int ACol, int ARow, TRect Rect)
{
    if (!InFamily(family))
        return;
    TCanvas* canvas = StringGrid1->Canvas();
    // The canvas is shared by all cells of the grid, so its brush colour is put back at the end;
    // otherwise the next cell would inherit this one's background.
    const TColor kept = canvas->Brush()->Color();
    // Columns 0, 1 and 5 get the info background because they cannot be edited; 2 to 4 keep the
    // grid's own. The fill must come before the text, and it also covers cells for which no row is
    // found.
    if ((ACol < 2 || ACol > 4) && ARow > 0) {
        canvas->Brush()->SetColor(clInfoBk);
        canvas->FillRect(Rect);
    }
    // For the header row this finds nothing, so the caption already painted by StringGrid1DrawCell
    // stays.
    if (const TDetailRow* row = RowOf(family, ARow)) {
        if (row->Record) {
            if (TStandardValue_Tolerance* record = row->Record(*CurrentElement))
                PaintToleranceCell(ACol, ARow, Rect, LabelOf(*row), row->Value(*CurrentElement), *record);
        } else if (ACol == 0) {
            canvas->TextRect(Rect, Rect.Left, Rect.Top, LabelOf(*row));
        } else if (ACol == 1) {
            canvas->TextRect(Rect, Rect.Left, Rect.Top, row->Text(*CurrentElement));
        }
    }
    canvas->Brush()->SetColor(kept);
}

// Works on CurrentRow, the row last passed to StringGrid1SelectCell. If the table has no such row,
// the key passes through unchanged.
void TShapeFm::FamilyKeyPress(std::span<const TDetailRows> family, char& Key)
{
    if (!InFamily(family))
        return;
    const TDetailRow* row = RowOf(family, CurrentRow);
    if (!row)
        return;
    TStandardValue_Tolerance* record = row->Record ? row->Record(*CurrentElement) : nullptr;
    if (!record) {
        Key = 0;  // a row without a record takes no key
        return;
    }
    FilterCellKey(row->Value(*CurrentElement), *record, Key);
}

// A text row, or an element whose cast fails, is skipped silently, so the callers may commit any
// cell without checking its kind first.
void TShapeFm::ApplyFamilyCell(std::span<const TDetailRows> family, int ACol, int ARow)
{
    if (!InFamily(family))
        return;
    const TDetailRow* row = RowOf(family, ARow);
    if (!row || !row->Record)
        return;
    if (TStandardValue_Tolerance* record = row->Record(*CurrentElement))
        ApplyToleranceCell(ACol, ARow, row->Value(*CurrentElement), *record);
}

// The two commit paths differ in the cell they take. A key-down arrives before the grid moves, so
// the cell being left is still the current one. A click arrives after StringGrid1SelectCell has
// shifted the cells, so the cell being left is the previous one: going from (2,1) to (3,1) by
// mouse commits (2,1).
#define FAMILY_OPERATIONS(Name, Family)                                                                        \
    void TShapeFm::Draw##Name##Cell(int ACol, int ARow, TRect Rect) { DrawFamilyCell(Family, ACol, ARow, Rect); } \
    void TShapeFm::Name##CellKeyPress(char& Key) { FamilyKeyPress(Family, Key); }                               \
    void TShapeFm::Name##GridKeyDown() { Apply##Name##Cell(CurrentCol, CurrentRow); }                           \
    void TShapeFm::Name##GridClick() { Apply##Name##Cell(PreviousCol, PreviousRow); }                           \
    void TShapeFm::Apply##Name##Cell(int ACol, int ARow) { ApplyFamilyCell(Family, ACol, ARow); }

FAMILY_OPERATIONS(Point, PointFamily)
FAMILY_OPERATIONS(Line, LineFamily)
FAMILY_OPERATIONS(Circle, CircleFamily)
FAMILY_OPERATIONS(Rectangle, RectangleFamily)
FAMILY_OPERATIONS(Ellipse, EllipseFamily)
FAMILY_OPERATIONS(Arc, ArcFamily)
FAMILY_OPERATIONS(ParallelLine, ParallelLineFamily)

#undef FAMILY_OPERATIONS

// --- Show steps of the ellipse, arc and line pair --------------------------------------------

void TShapeFm::ShowEllipseDetail()
{
    if (!Is("Ellipse"))
        return;
    PositionTbs->SetTabVisible(true);
    SetCaptionFor(89);
    // Five rows of EllipseRows plus the header. The count is not derived from the table, so both
    // must change together.
    StringGrid1->SetRowCount(6);
    CurrentElement->SetDefaultNominals();
}

void TShapeFm::ShowArcDetail()
{
    if (!Is("Arc"))
        return;
    PositionTbs->SetTabVisible(true);
    SetCaptionFor(90);
    StringGrid1->SetRowCount(9);
    CurrentElement->SetDefaultNominals();
}

void TShapeFm::ShowParallelLineDetail()
{
    if (!Is("ParallelLine"))
        return;
    SetCaptionFor(91);
    // Eighteen rows plus the header. Unlike the ellipse and the arc, a line pair does not open the
    // position page.
    StringGrid1->SetRowCount(19);
    CurrentElement->SetDefaultNominals();
}

// --- Grid events ---------------------------------------------------------------------------

void TShapeFm::StringGrid1SelectCell(TObject*, int ACol, int ARow, bool& CanSelect)
{
    // The shift happens before CanSelect is decided, so the fields follow a refused cell as well.
    // The order matters: the old current cell must be saved before it is overwritten, because the
    // click commit needs it.
    PreviousCol = CurrentCol;
    PreviousRow = CurrentRow;
    CurrentCol = ACol;
    CurrentRow = ARow;
    // Only nominal, upper and lower tolerance can be entered; label, measured value, deviation and
    // the header row refuse the selection.
    CanSelect = ACol >= 2 && ACol <= 4 && ARow != 0;
}

void TShapeFm::StringGrid1DrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState)
{
    TCanvas* canvas = StringGrid1->Canvas();
    // The header is painted before the document is checked, so the captions stay visible when
    // there is no element to show.
    if (ARow == 0) {
        const TColor kept = canvas->Brush()->Color();
        canvas->Brush()->SetColor(clInactiveCaptionText);
        canvas->TextRect(Rect, Rect.Left, Rect.Top, StringGrid1->Cells(ACol, ARow));
        canvas->Brush()->SetColor(kept);
    }
    // A paint never refreshes the window: a stale element is just not drawn.
    if (!Document || Document->Elements.empty() || !CurrentIsValid())
        return;
    DrawPointCell(ACol, ARow, Rect);
    DrawLineCell(ACol, ARow, Rect);
    DrawCircleCell(ACol, ARow, Rect);
    DrawRectangleCell(ACol, ARow, Rect);
    DrawEllipseCell(ACol, ARow, Rect);
    DrawArcCell(ACol, ARow, Rect);
    DrawParallelLineCell(ACol, ARow, Rect);
}

namespace {

// The input error box of the grid, the same text in every language.
void ShowInputError() { Application->MessageBox("輸入有誤", "Dravo", MB_OK); }

}  // namespace

void TShapeFm::StringGrid1KeyPress(TObject*, char& Key)
{
    // When the handler may not act, the window has just been rebuilt. Clearing the key keeps the
    // character from landing in a cell of the new content.
    if (!HandlerMayAct()) {
        Key = 0;
        return;
    }
    try {
        PointCellKeyPress(Key);
        LineCellKeyPress(Key);
        CircleCellKeyPress(Key);
        RectangleCellKeyPress(Key);
        EllipseCellKeyPress(Key);
        ArcCellKeyPress(Key);
        ParallelLineCellKeyPress(Key);
    } catch (const std::exception&) {
        ShowInputError();
    }
    // Marks the cell as typed into, which makes the painter show the raw text until the commit. A
    // key the filter set to 0 changed nothing, and Enter, Escape and Tab are not text, so none of
    // them sets the mark.
    if (Key != 0 && Key != '\r' && Key != 27 && Key != '\t') {
        cellTyped_ = true;
        typedCol_ = StringGrid1->Col();
        typedRow_ = StringGrid1->Row();
    }
}

void TShapeFm::StringGrid1KeyDown(TObject*, WORD& Key, TShiftState)
{
    // These keys end the entry in a cell. Other keys leave before HandlerMayAct, so ordinary
    // typing does not trigger a refresh from here.
    if (Key != VK_RETURN && Key != VK_LEFT && Key != VK_UP && Key != VK_RIGHT && Key != VK_DOWN)
        return;
    if (!HandlerMayAct())
        return;
    try {
        PointGridKeyDown();
        LineGridKeyDown();
        CircleGridKeyDown();
        RectangleGridKeyDown();
        EllipseGridKeyDown();
        ArcGridKeyDown();
        ParallelLineGridKeyDown();
    } catch (const std::exception&) {
        ShowInputError();
    }
    // The mark is dropped even after an input error, so the repaint below shows what the record
    // holds, not the text that failed. A mark on another cell is kept.
    if (typedCol_ == CurrentCol && typedRow_ == CurrentRow)
        cellTyped_ = false;
    RepaintGrid();
}

void TShapeFm::StringGrid1Click(TObject*)
{
    // Leaving an empty cell by mouse commits nothing and so leaves its record alone. The key path
    // has no such test: Enter on an empty nominal cell falls back to the measured value.
    if (StringGrid1->Cells(PreviousCol, PreviousRow).IsEmpty())
        return;
    if (!HandlerMayAct())
        return;
    PointGridClick();
    LineGridClick();
    CircleGridClick();
    RectangleGridClick();
    EllipseGridClick();
    ArcGridClick();
    ParallelLineGridClick();
    if (typedCol_ == PreviousCol && typedRow_ == PreviousRow)
        cellTyped_ = false;
    RepaintGrid();
}

void TShapeFm::CommitTypedCell()
{
    // Acts only if the typed cell is still the current one, because the Enter path below commits
    // the current cell and would otherwise write the wrong record.
    if (!cellTyped_ || typedCol_ != CurrentCol || typedRow_ != CurrentRow)
        return;
    WORD key = VK_RETURN;
    StringGrid1KeyDown(StringGrid1, key, TShiftState());
    // Cleared here as well, since the key handler returns early without clearing it when it may
    // not act.
    cellTyped_ = false;
    RecordsChanged();
}

// --- The shared cell operations ---------------------------------------------------------------

void TShapeFm::SeedEmptyCell(char Key)
{
    // Puts the first key into the cell at once so that FilterCellKey already finds text there and
    // raises the tolerance flag. A minus sign or a decimal point does not seed the cell.
    if (StringGrid1->Cells(CurrentCol, CurrentRow).IsEmpty() && (Key == '\b' || IsDigitKey(Key)))
        StringGrid1->SetCell(CurrentCol, CurrentRow, AnsiString(Key));
}

void TShapeFm::FilterCellKey(double measured, TStandardValue_Tolerance& record, char& Key)
{
    // The filter judges the text the key is typed after: a key that seeds
    // an empty cell is its first character, so a typed "0" stays "0" and
    // only the key after it becomes the decimal point.
    const AnsiString typedAfter = StringGrid1->Cells(CurrentCol, CurrentRow);
    // Must run on the raw key, before the filter below can alter or clear it.
    SeedEmptyCell(Key);
    const AnsiString text = StringGrid1->Cells(CurrentCol, CurrentRow);
    FilterNumericKey(typedAfter, Key);
    // The flags follow the cell text while the operator types, and ApplyToleranceCell depends on
    // them: it ignores a tolerance column whose flag is off. Typing 5 into an empty upper cell
    // seeds "5", sets HasUpperTolerance here, and only then can Enter store the 5. Columns 3 and 4
    // only raise their flag; the commit takes it back when the text is not a number.
    switch (CurrentCol) {
    case 2:
        if (!text.IsEmpty()) {
            record.HasNominal = true;
        } else {
            record.HasNominal = false;
            record.Nominal = measured;
        }
        break;
    case 3:
        if (!text.IsEmpty())
            record.HasUpperTolerance = true;
        break;
    case 4:
        if (!text.IsEmpty())
            record.HasLowerTolerance = true;
        break;
    default: break;
    }
}

void TShapeFm::PaintToleranceCell(int ACol, int ARow, TRect Rect, const AnsiString& label, double measured,
                                  const TStandardValue_Tolerance& record)
{
    AnsiString text;
    // The nominal is painted even without HasNominal, because it then holds the fallback value. A
    // missing tolerance is left blank so that it cannot be mistaken for a tolerance of zero.
    switch (ACol) {
    case 0: text = label; break;
    case 1: text = Shown(measured); break;
    case 2: text = Shown(record.Nominal); break;
    case 3: text = record.HasUpperTolerance ? Shown(record.UpperTolerance) : AnsiString(); break;
    case 4: text = record.HasLowerTolerance ? Shown(record.LowerTolerance) : AnsiString(); break;
    case 5: text = Shown(record.Deviation); break;
    default: return;
    }
    // The cell being typed into shows what the operator typed until it is
    // committed.
    if (cellTyped_ && ACol == typedCol_ && ARow == typedRow_ && ACol >= 2 && ACol <= 4)
        text = StringGrid1->Cells(ACol, ARow);
    StringGrid1->Canvas()->TextRect(Rect, Rect.Left, Rect.Top, text);
}

void TShapeFm::ApplyToleranceCell(int ACol, int ARow, double measured, TStandardValue_Tolerance& record)
{
    using R = TStandardValue_Tolerance;
    double number = 0.0;
    // Reads the text stored in the grid's cell, which need not be the text painted there. Empty
    // text is not a number and so takes the removal branch of each column.
    const bool isNumber = TryStrToFloat(StringGrid1->Cells(ACol, ARow), number);
    // Measured value and limits are compared as rounded for display, so a value that shows the
    // same number as its limit passes. The deviation keeps the unrounded difference.
    const float v = R::RoundToDisplay(measured);
    switch (ACol) {
    case 2: {
        // Without a readable number the nominal falls back to the measured value.
        if (!isNumber) {
            record.HasNominal = false;
            record.Nominal = measured;
            return;
        }
        record.HasNominal = true;
        record.Nominal = number;
        record.Deviation = measured - record.Nominal;
        float u = 0.0f;
        float l = 0.0f;
        // The limits move with the nominal, so they are recomputed here. A missing side leaves u
        // or l at 0, which is why the comparisons below test the flags too: otherwise any positive
        // size would exceed an upper limit of 0.
        if (record.HasUpperTolerance) {
            record.UpperLimit = record.Nominal + record.UpperTolerance;
            u = R::RoundToDisplay(record.UpperLimit);
        }
        if (record.HasLowerTolerance) {
            // The lower tolerance is a distance below the nominal, entered as a positive number:
            // nominal 10 with 0.1 gives a limit of 9.9.
            record.LowerLimit = record.Nominal - record.LowerTolerance;
            l = R::RoundToDisplay(record.LowerLimit);
        }
        // Excess is signed by side. With nominal 10, upper 0.2 and lower 0.1, a measured 10.3 is
        // out by 0.1 and a measured 9.8 by -0.1.
        if (record.HasUpperTolerance && v > u) {
            record.OutOfTolerance = true;
            record.Excess = v - u;
        } else if (record.HasLowerTolerance && v < l) {
            record.OutOfTolerance = true;
            record.Excess = v - l;
        } else {
            record.OutOfTolerance = false;
            // Inside the limits; with no lower limit there is nothing to pass.
            record.Excess = record.HasLowerTolerance ? static_cast<double>(v - l) : 0.0;
        }
        return;
    }
    case 3: {
        // The commit also runs when the operator merely passes through the cell with the arrow
        // keys; this test keeps an untouched blank cell from creating a tolerance.
        if (!record.HasUpperTolerance)
            return;
        if (!isNumber) {
            record.HasUpperTolerance = false;
            record.OutOfTolerance = false;
            return;
        }
        record.UpperTolerance = number;
        record.UpperLimit = record.Nominal + record.UpperTolerance;
        const float u = R::RoundToDisplay(record.UpperLimit);
        // A first tolerance is mirrored to the missing side: nominal 10 and upper 0.2 give limits
        // of 9.8 and 10.2. A lower tolerance that exists is kept. From here on both limits are
        // set, so the comparisons need no flags.
        if (!record.HasLowerTolerance) {
            record.LowerTolerance = record.UpperTolerance;
            record.HasLowerTolerance = true;
        }
        record.LowerLimit = record.Nominal - record.LowerTolerance;
        const float l = R::RoundToDisplay(record.LowerLimit);
        if (v > u) {
            record.OutOfTolerance = true;
            record.Excess = v - u;
        } else if (v < l) {
            record.OutOfTolerance = true;
            record.Excess = v - l;
        } else {
            record.OutOfTolerance = false;
            // Excess is not zero inside the limits: it is the distance above the lower one, 0.3
            // for a measured 10.1 between 9.8 and 10.2. Whether the value passes is told by
            // OutOfTolerance alone.
            record.Excess = v - l;
        }
        return;
    }
    case 4: {
        if (!record.HasLowerTolerance)
            return;
        if (!isNumber) {
            record.HasLowerTolerance = false;
            record.OutOfTolerance = false;
            return;
        }
        record.LowerTolerance = number;
        record.LowerLimit = record.Nominal - record.LowerTolerance;
        const float l = R::RoundToDisplay(record.LowerLimit);
        // The same mirroring in the other direction, so entering either side first gives a
        // symmetric zone.
        if (!record.HasUpperTolerance) {
            record.UpperTolerance = record.LowerTolerance;
            record.HasUpperTolerance = true;
        }
        record.UpperLimit = record.Nominal + record.UpperTolerance;
        const float u = R::RoundToDisplay(record.UpperLimit);
        // The side just typed is tested first, here the lower one and in column 3 the upper one.
        // This matters only when a negative entry makes the limits cross and both tests would
        // hold.
        if (v < l) {
            record.OutOfTolerance = true;
            record.Excess = v - l;
        } else if (v > u) {
            record.OutOfTolerance = true;
            record.Excess = v - u;
        } else {
            record.OutOfTolerance = false;
            // Measured from the upper limit here, so inside the zone it is zero or negative: -0.1
            // for a measured 10.1 below a limit of 10.2.
            record.Excess = v - u;
        }
        return;
    }
    default: return;
    }
}

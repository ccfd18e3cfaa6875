// The Excel report of the whole element list: header row 1, the column
// labels of every kind in row 2, then a row per element (hidden ones and
// unchosen items included) with its values in its kind's columns, a row per
// point of a point group, and the report picture at A1. Excel is driven by
// member names; the workbook stays open, unsaved.
#include "document/GeometricSet.h"

#include "geometry/OutputItems.h"
#include "geometry/Point2DCollect.h"
#include "geometry/TextHelpers.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "platform/office/ExcelWorkbook.h"
#include "platform/office/OleCalls.h"
#include "texts/ReportTexts.h"
#include "texts/VmMessage.h"

#include <span>
#include <string_view>

namespace {

// How a column writes its value.
enum class TColumnForm : int8_t {
    Number,     // the pattern of the position display
    Angle,      // as Number, or degrees, minutes and seconds while angles are shown so
    Count,      // a whole number, pattern "0"
    Order,      // the text "4"
    Empty,      // nothing: the column has its label only
    PointList,  // the X or Y of each point of a point group, as numbers, on the rows below
};

struct TExcelColumn {
    const char* Column;
    int16_t HeaderSlot;        // index in TVmMessage::ResultTexts; -1 for the fixed header
    const char* FixedHeader;   // the same in every language
    TColumnForm Form;
    int8_t ItemFlag;           // the output item whose value the column shows; -1 for none
};

struct TExcelKind {
    TReportKind Kind;
    const char* First;  // the kind's first and last value column
    const char* Last;
    std::span<const TExcelColumn> Columns;
};

using F = TColumnForm;

constexpr TExcelColumn PointColumns[] = {
    {"C", -1, "X", F::Number, 0},
    {"D", -1, "Y", F::Number, 1},
};
constexpr TExcelColumn LineColumns[] = {
    {"E", 2, nullptr, F::Number, 3},   {"F", 41, nullptr, F::Number, 4}, {"G", 42, nullptr, F::Number, 5},
    {"H", 43, nullptr, F::Number, 6},  {"I", 44, nullptr, F::Number, 7}, {"J", -1, "DX", F::Number, 8},
    {"K", -1, "DY", F::Number, 9},
};
constexpr TExcelColumn CircleColumns[] = {
    {"L", 57, nullptr, F::Number, 14}, {"M", 58, nullptr, F::Number, 15}, {"N", 9, nullptr, F::Number, 16},
    {"O", 10, nullptr, F::Number, 17}, {"P", 11, nullptr, F::Number, 18}, {"Q", 12, nullptr, F::Number, 19},
    {"R", 13, nullptr, F::Empty, -1},  {"S", 14, nullptr, F::Number, 20},
};
constexpr TExcelColumn EllipseColumns[] = {
    {"T", 71, nullptr, F::Number, 33}, {"U", 72, nullptr, F::Number, 34}, {"V", 73, nullptr, F::Number, 35},
    {"W", 74, nullptr, F::Number, 36}, {"X", 75, nullptr, F::Number, 37},
};
constexpr TExcelColumn PointCloudColumns[] = {
    {"Y", 23, nullptr, F::Count, 77},
    {"Z", -1, "X", F::PointList, -1},
    {"AA", -1, "Y", F::PointList, -1},
};
constexpr TExcelColumn CrossPointColumns[] = {
    {"AB", -1, "X", F::Number, 39},
    {"AC", -1, "Y", F::Number, 40},
    {"AD", 5, nullptr, F::Angle, 41},
};
constexpr TExcelColumn ParallelLineColumns[] = {
    {"AE", 33, nullptr, F::Number, 43}, {"AF", 45, nullptr, F::Number, 44}, {"AG", 46, nullptr, F::Number, 45},
    {"AH", 47, nullptr, F::Number, 46}, {"AI", 48, nullptr, F::Number, 47}, {"AJ", 63, nullptr, F::Number, 48},
    {"AK", 64, nullptr, F::Number, 49}, {"AL", 34, nullptr, F::Number, 50}, {"AM", 49, nullptr, F::Number, 51},
    {"AN", 50, nullptr, F::Number, 52}, {"AO", 51, nullptr, F::Number, 53}, {"AP", 52, nullptr, F::Number, 54},
    {"AQ", 63, nullptr, F::Number, 55}, {"AR", 64, nullptr, F::Number, 56}, {"AS", 35, nullptr, F::Number, 57},
    {"AT", 36, nullptr, F::Number, 58}, {"AU", 37, nullptr, F::Number, 59}, {"AV", 38, nullptr, F::Angle, 60},
};
constexpr TExcelColumn BSplineColumns[] = {
    {"AW", 25, nullptr, F::Order, -1},
    {"AX", 26, nullptr, F::Number, 62},
};
constexpr TExcelColumn ArcColumns[] = {
    {"AY", 59, nullptr, F::Number, 24}, {"AZ", 60, nullptr, F::Number, 25}, {"BA", 16, nullptr, F::Number, 26},
    {"BB", 17, nullptr, F::Number, 27}, {"BC", 18, nullptr, F::Angle, 28},  {"BD", 19, nullptr, F::Angle, 29},
    {"BE", 20, nullptr, F::Angle, 30},  {"BF", 21, nullptr, F::Number, 31},
};
constexpr TExcelColumn RegressionLineColumns[] = {
    {"BG", 28, nullptr, F::Number, 63}, {"BH", 53, nullptr, F::Number, 64}, {"BI", 54, nullptr, F::Number, 65},
    {"BJ", 55, nullptr, F::Number, 66}, {"BK", 56, nullptr, F::Number, 67}, {"BL", 29, nullptr, F::Number, 70},
    {"BM", 30, nullptr, F::Number, 71}, {"BN", 31, nullptr, F::Number, 72}, {"BO", -1, "DX", F::Number, 68},
    {"BP", -1, "DY", F::Number, 69},
};
constexpr TExcelColumn DepthColumns[] = {
    {"BQ", 69, nullptr, F::Number, 78},
};

// In the order of their columns, C to BQ; the kind's label in B is its title
// text of the output items' kinds.
constexpr TExcelKind ExcelKinds[] = {
    {TReportKind::Point, "C", "D", PointColumns},
    {TReportKind::Line, "E", "K", LineColumns},
    {TReportKind::Circle, "L", "S", CircleColumns},
    {TReportKind::Ellipse, "T", "X", EllipseColumns},
    {TReportKind::PointCloud, "Y", "AA", PointCloudColumns},
    {TReportKind::TwoLineCrossPoint, "AB", "AD", CrossPointColumns},
    {TReportKind::ParallelLine, "AE", "AV", ParallelLineColumns},
    {TReportKind::BSpline, "AW", "AX", BSplineColumns},
    {TReportKind::Arc, "AY", "BF", ArcColumns},
    {TReportKind::RegressionLine, "BG", "BP", RegressionLineColumns},
    {TReportKind::Depth, "BQ", "BQ", DepthColumns},
};

constexpr bool ColumnsRunFromFirstToLast()
{
    for (const TExcelKind& k : ExcelKinds)
        if (std::string_view(k.Columns.front().Column) != k.First || std::string_view(k.Columns.back().Column) != k.Last)
            return false;
    return true;
}
static_assert(ColumnsRunFromFirstToLast(), "each kind's columns run from its first to its last column");

const TExcelKind* ExcelKindOf(TReportKind kind)
{
    for (const TExcelKind& k : ExcelKinds)
        if (k.Kind == kind) return &k;
    return nullptr;
}

AnsiString Header(const TExcelColumn& column)
{
    return column.HeaderSlot >= 0 ? AnsiString(VmMessage->ResultTexts[column.HeaderSlot])
                                  : AnsiString(column.FixedHeader);
}

// The column's cell text of the element; false for a column left empty.
bool CellText(const TExcelColumn& column, const TElement& element, AnsiString& text)
{
    const AnsiString& pattern = VmMessage->DroFormat;
    switch (column.Form) {
    case F::Number:
    case F::Angle: {
        const double value = OutputItems()[static_cast<size_t>(column.ItemFlag)].Value(element);
        text = column.Form == F::Angle && AngleAsDms ? FormatDegMinSec(value) : FormatFloat(pattern, value);
        return true;
    }
    case F::Count:
        text = FormatFloat("0", OutputItemCount(OutputItems()[static_cast<size_t>(column.ItemFlag)], element));
        return true;
    case F::Order:
        text = "4";
        return true;
    case F::Empty:
    case F::PointList:
        return false;
    }
    return false;
}


}  // namespace

void TGeometricSet::ExportToExcel()
{
    const TVmMessage& texts = *VmMessage;
    TExcelWorkbook book = OpenExcelWorkbook(texts.EditionCaption);
    Variant& excel = book.Excel;

    // Header row 1, cell by cell to the right of A1.
    Variant cell;
    OleFunctionStr(cell, excel, "Range", "A1");
    OleCallStr(cell, "Value", texts.SpcItemTexts[58]);
    cell = cell.OleFunction("Next");
    CentreExcelCell(cell);
    OleCallStr(cell, "Value", ReportInspectorName);
    cell = cell.OleFunction("Next");
    CentreExcelCell(cell);
    // The date where the operator is.
    GetLocalTime(&ReportTime);
    OleCallStr(cell, "Value", ReportDateText(ReportTime));
    cell = cell.OleFunction("Next");
    OleCallStr(cell, "Value", ReportUnitText(InchFlag));

    const AnsiString picture = SaveReportImage();

    for (const TExcelKind& kind : ExcelKinds)
        for (const TExcelColumn& column : kind.Columns)
            SetCellText(excel, cell, 2, column.Column, Header(column));

    int row = 2;
    for (int i = 0; i < static_cast<int>(Elements.size()); ++i) {
        const TElement& element = *Elements[static_cast<size_t>(i)];
        ++row;
        const TReportKindInfo* info = FindReportKind(element.GetTypeName());
        const TExcelKind* kind = info ? ExcelKindOf(info->Kind) : nullptr;
        if (!kind) continue;
        SetCellText(excel, cell, row, "A", IntToStr(i + 1));
        SetCellText(excel, cell, row, "B", texts.ResultTexts[info->TitleSlot]);
        for (const TExcelColumn& column : kind->Columns) {
            AnsiString text;
            if (CellText(column, element, text)) SetCellText(excel, cell, row, column.Column, text);
        }
        if (kind->Kind == TReportKind::PointCloud) {
            const auto& cloud = static_cast<const TPoint2DCollect&>(element);
            for (int p = 0; p < cloud.GetCount(); ++p) {
                const TPoint2D& point = cloud.GetPoints()[p];
                ++row;
                OleFunctionStr(cell, excel, "Range", "Z" + IntToStr(row));
                cell.OlePropertySet("Value", point.GetX());
                OleFunctionStr(cell, excel, "Range", "AA" + IntToStr(row));
                cell.OlePropertySet("Value", point.GetY());
            }
        }
    }

    FinishExcelWorkbook(book, cell, picture);
}

// The output items of each element kind: for every flag of ExportItemFlags
// that an element kind reports, the kind, the label, where its value and its
// tolerance record are read, and how the text listing writes its row. The
// reports walk the element kinds and, kind by kind, the items in flag order;
// the document reads an SPC item's value from the same getters (an element
// kind's output items stand in the order of its value grid rows).
#pragma once

#include "platform/vcl/AnsiString.h"

#include <cstdint>
#include <span>

class TElement;
class TStandardValue_Tolerance;

// The element kinds the reports write, each read as the class of its type name.
enum class TReportKind : int8_t {
    Point, Line, TwoLineCrossPoint, Circle, Ellipse, Arc, PointCloud, BSpline, RegressionLine, Depth, ParallelLine,
};

// How the text listing writes an item's row (the tail is the record's
// tolerances and, when out of tolerance, its excess and a line end).
enum class TTextRow : int8_t {
    Dimension,               // label, value, the record's nominal, tail
    GeometricTolerance,      // label, the record's nominal (the evaluated form or position), tail
    WideGeometricTolerance,  // as GeometricTolerance, one column further right
    PositionValue,           // label, the record's nominal; nothing after it
    Count,                   // label, the number, the number again; never a tail
    SplineOrder,             // label, 4; nothing after it
    Smoothing,               // label, the smoothing degree, "%"; nothing after it
};

// How the Word report and the element-list Excel report write an item's row.
enum class TReportRow : int8_t {
    Dimension,           // value, nominal, tolerances when set, excess when out of tolerance
    GeometricTolerance,  // the record's evaluated form or position, its tolerance and excess
    ReferenceTolerance,  // as GeometricTolerance, but only when the record has its datum
    Count,               // a whole number, shown without decimals
};

struct TOutputItem {
    int8_t Flag;  // index in ExportItemFlags
    TReportKind Kind;
    int16_t LabelSlot;       // index in TVmMessage::ResultTexts; -1 for the fixed label
    const char* FixedLabel;  // the same in every language
    // The item's value in the document's unit (angles in decimal degrees);
    // null for the rows that show only their record.
    double (*Value)(const TElement&);
    // The value's tolerance record; null for an item without one.
    const TStandardValue_Tolerance* (*Record)(const TElement&);
    TTextRow TextRow;
    bool Angle;  // the value is an angle
    TReportRow ReportRow = TReportRow::Dimension;
};

struct TReportKindInfo {
    TReportKind Kind;
    const char* TypeName;   // compared exactly with TElement::GetTypeName
    int16_t TitleSlot;      // index in TVmMessage::ResultTexts of the kind text
    const char* Separator;  // between the element number and the kind text
};

// The kinds, in the order the reports compare their type names.
std::span<const TReportKindInfo> ReportKinds();
// The kind of the type name, null for an element the reports skip.
const TReportKindInfo* FindReportKind(const AnsiString& typeName);
// Every item, kind by kind in flag order.
std::span<const TOutputItem> OutputItems();
// The items of one kind, in flag order.
std::span<const TOutputItem> OutputItemsOf(TReportKind kind);
// The item's label in the language of the message table.
AnsiString OutputItemLabel(const TOutputItem& item);
// The number a count row shows: the item's value, or 4 for the spline order.
double OutputItemCount(const TOutputItem& item, const TElement& element);
// The item's quantity as the value grid shows it, element read as the item's
// kind: its value, or for a row of its record only the record's evaluated
// form or position (0 for a tolerance against a datum the record does not
// have, whose row the grid leaves empty).
double OutputItemValue(const TOutputItem& item, const TElement& element);

/*
 * Brings the tolerance verdicts of a freshly loaded document up to date without disturbing records
 * whose result has not really changed. For one element at a time, the coordinates are converted to
 * the part system, copies of its records are set aside, and the records are evaluated in place.
 * Each record is then compared with its copy: one that differs in the file either gets its copy
 * back or keeps the new evaluation. Records and Evaluate walk the same element types in the same
 * order and have to be changed together.
 */
#include "document/LoadedRecords.h"

#include "document/GeometricSet.h"
#include "geometry/Arc.h"
#include "geometry/Circle.h"
#include "geometry/Depth.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/ParallelLine.h"
#include "geometry/Point2D.h"
#include "geometry/Rectangle.h"
#include "geometry/RecordStream.h"
#include "geometry/RegressionLine.h"
#include "geometry/StandardValueTolerance.h"
#include "geometry/TwoLineCrossPoint.h"

#include <sstream>
#include <vector>

namespace {

using Elements = std::vector<std::unique_ptr<TElement>>;
using Record = TStandardValue_Tolerance;

void Add(std::vector<Record*>& records, Record& record) { records.push_back(&record); }
template <class Array>
void AddAll(std::vector<Record*>& records, Array& array)
{
    // Taken by reference, since the address must be that of the element's own record; a copy would
    // be gone after its pass of the loop.
    for (Record& record : array) records.push_back(&record);
}

void AddLineRecords(TLine& line, std::vector<Record*>& records)
{
    AddAll(records, line.Tolerances);
    if (auto* regression = dynamic_cast<TRegressionLine*>(&line)) {
        Add(records, regression->AverageShiftTolerance);
        Add(records, regression->MaxShiftTolerance);
        Add(records, regression->MinShiftTolerance);
    }
    if (auto* depth = dynamic_cast<TDepth*>(&line)) Add(records, depth->DepthTolerance);
}

// The records of the element that its evaluation below may change.
std::vector<Record*> Records(TElement& element)
{
    std::vector<Record*> records;
    if (auto* line = dynamic_cast<TLine*>(&element)) {
        AddLineRecords(*line, records);
    } else if (auto* cross = dynamic_cast<TTwoLineCrossPoint*>(&element)) {
        // The cross point is asked for before the plain point, so that an element that is both
        // also has its angle record listed.
        Add(records, cross->XTolerance);
        Add(records, cross->YTolerance);
        Add(records, cross->PositionTolerance);
        Add(records, cross->AngleTolerance);
    } else if (auto* point = dynamic_cast<TPoint2D*>(&element)) {
        Add(records, point->XTolerance);
        Add(records, point->YTolerance);
        Add(records, point->PositionTolerance);
    } else if (auto* circle = dynamic_cast<TCircle*>(&element)) {
        AddAll(records, circle->Tolerances);
    } else if (auto* arc = dynamic_cast<TArc*>(&element)) {
        AddAll(records, arc->Tolerances);
    } else if (auto* ellipse = dynamic_cast<TEllipse*>(&element)) {
        AddAll(records, ellipse->Tolerances);
    } else if (auto* pair = dynamic_cast<TParallelLine*>(&element)) {
        AddAll(records, pair->Tolerances);
        AddAll(records, pair->FirstLine.Tolerances);
        AddAll(records, pair->SecondLine.Tolerances);
    } else if (auto* rectangle = dynamic_cast<TRectangle*>(&element)) {
        Add(records, rectangle->HeightTolerance);
        Add(records, rectangle->WidthTolerance);
    }
    return records;
}

void EvaluateLineRecords(TLine& line, const Elements& elements)
{
    if (auto* regression = dynamic_cast<TRegressionLine*>(&line)) {
        regression->EvaluateTolerances(elements);
        return;
    }
    line.EvaluateTolerances(elements);
    if (auto* depth = dynamic_cast<TDepth*>(&line)) depth->DepthTolerance.Evaluate(depth->Depth);
}

// Whatever is evaluated here must also be listed by Records; a record missing there would take the
// new evaluation without being compared with its stored copy.
void Evaluate(TElement& element, const Elements& elements)
{
    if (auto* line = dynamic_cast<TLine*>(&element)) {
        EvaluateLineRecords(*line, elements);
    } else if (auto* cross = dynamic_cast<TTwoLineCrossPoint*>(&element)) {
        cross->EvaluateTolerances();
        cross->AngleTolerance.Evaluate(cross->Angle);
    } else if (auto* point = dynamic_cast<TPoint2D*>(&element)) {
        point->EvaluateTolerances();
    } else if (auto* circle = dynamic_cast<TCircle*>(&element)) {
        circle->EvaluateTolerances(elements);
    } else if (auto* arc = dynamic_cast<TArc*>(&element)) {
        // In the order of the tolerance indices from CenterXTolerance on: the record at
        // CenterXTolerance + 2, for example, is evaluated against shown[2], the diameter. A new
        // index before ToleranceCount needs a value here too, or the loop reads past the array.
        const double shown[] = {arc->Center.LocalX,    arc->Center.LocalY,    arc->Diameter,      arc->Radius,
                                arc->LocalStartAngle, arc->LocalEndAngle, arc->IncludedAngle, arc->ArcLength};
        for (int i = TArc::CenterXTolerance; i < TArc::ToleranceCount; ++i)
            arc->Tolerances[i].Evaluate(shown[i - TArc::CenterXTolerance]);
        arc->EvaluatePosition();
    } else if (auto* ellipse = dynamic_cast<TEllipse*>(&element)) {
        // Here the tolerance index is used directly as the array index, so the order has to match
        // the indices from CenterXTolerance to AreaTolerance; the position is left to
        // EvaluatePosition.
        const double measured[] = {ellipse->Center.LocalX, ellipse->Center.LocalY, ellipse->MA, ellipse->MB,
                                   ellipse->Area};
        for (int i = TEllipse::CenterXTolerance; i <= TEllipse::AreaTolerance; ++i)
            ellipse->Tolerances[i].Evaluate(measured[i]);
        ellipse->EvaluatePosition();
    } else if (auto* pair = dynamic_cast<TParallelLine*>(&element)) {
        const double values[] = {pair->AverageLength, pair->MaxLength, pair->MinLength, pair->Angle};
        for (int i = 0; i < TParallelLine::ToleranceCount; ++i) pair->Tolerances[i].Evaluate(values[i]);
        pair->FirstLine.EvaluateTolerances(elements);
        pair->SecondLine.EvaluateTolerances(elements);
    } else if (auto* rectangle = dynamic_cast<TRectangle*>(&element)) {
        rectangle->HeightTolerance.Evaluate(rectangle->Height);
        rectangle->WidthTolerance.Evaluate(rectangle->Width);
    }
}

// Whether the fields a file keeps are equal; the values exactly.
bool StoredFieldsEqual(const Record& a, const Record& b)
{
    // A value counts only while its flag is set: two records without a nominal can be equal here
    // even if one holds 0 and the other 0.5 in Nominal. A NaN deviation is not equal even to
    // itself, so such records go on to the comparison of their text.
    return a.HasDatum == b.HasDatum && (!a.HasDatum || a.DatumIndex == b.DatumIndex) &&
           a.HasNominal == b.HasNominal && (!a.HasNominal || a.Nominal == b.Nominal) &&
           a.HasUpperTolerance == b.HasUpperTolerance && (!a.HasUpperTolerance || a.UpperTolerance == b.UpperTolerance) &&
           a.HasLowerTolerance == b.HasLowerTolerance && (!a.HasLowerTolerance || a.LowerTolerance == b.LowerTolerance) &&
           a.Deviation == b.Deviation && a.OutOfTolerance == b.OutOfTolerance &&
           (!a.OutOfTolerance || a.Excess == b.Excess) && a.HasReferenceAngle == b.HasReferenceAngle &&
           (!a.HasReferenceAngle || a.ReferenceAngle == b.ReferenceAngle) && a.HasOwnedElement == b.HasOwnedElement;
}

// Whether the two records give the same lines in a file.
bool WrittenSame(const Record& a, const Record& b)
{
    // Most records (all those nobody gave a nominal) are equal field by
    // field; only the others are written out to be compared.
    if (StoredFieldsEqual(a, b)) return true;
    std::ostringstream x, y;
    for (std::ostringstream* out : {&x, &y}) {
        UseClassicNumbers(*out);
        out->precision(12);
    }
    a.WriteToStream(x);
    b.WriteToStream(y);
    return x.str() == y.str();
}

// A record the operator gave nothing (no nominal, tolerance or datum) that
// holds no verdict.
bool Unused(const Record& r)
{
    return !r.HasNominal && !r.HasUpperTolerance && !r.HasLowerTolerance && !r.HasDatum && !r.OutOfTolerance;
}

// Rounded first, then compared exactly: at three decimals, say, 0.01234 and 0.01199 both become
// 0.012 and count as the same.
bool SameShown(double a, double b) { return Record::RoundToDisplay(a) == Record::RoundToDisplay(b); }

// Whether the stored evaluation tells what the new one tells, as shown.
bool Agrees(const Record& stored, const Record& fresh)
{
    // Nominal is compared even when none was given, because its field may then hold a zone value.
    // The excess matters only with a verdict out of tolerance.
    return stored.OutOfTolerance == fresh.OutOfTolerance && stored.HasNominal == fresh.HasNominal &&
           SameShown(stored.Deviation, fresh.Deviation) && SameShown(stored.Nominal, fresh.Nominal) &&
           (!fresh.OutOfTolerance || SameShown(stored.Excess, fresh.Excess));
}

}  // namespace

void EvaluateLoadedRecords(TGeometricSet& document)
{
    for (auto& element : document.Elements) {
        if (!element) continue;
        // The evaluation reads the element's part-system values, so they have to be set first.
        element->MachineToLocal(document.Grid);
        const std::vector<Record*> records = Records(*element);
        // The records are evaluated in place, so copies are needed to know what the file held;
        // stored[i] and records[i] belong to the same record.
        std::vector<Record> stored;
        stored.reserve(records.size());
        for (const Record* record : records) stored.push_back(*record);
        Evaluate(*element, document.Elements);
        // What the new evaluation changes in memory only (a zone value kept
        // in the field of a nominal not given) is taken; where the file would
        // change, only a verdict that tells something new.
        for (size_t i = 0; i < records.size(); ++i) {
            const Record& fresh = *records[i];
            if (WrittenSame(stored[i], fresh)) continue;
            // An unused record goes back to its copy only while the new evaluation finds nothing
            // out of tolerance. With a verdict that changed, Agrees is false and the new
            // evaluation stays.
            if ((Unused(stored[i]) && !fresh.OutOfTolerance) || Agrees(stored[i], fresh)) *records[i] = stored[i];
        }
    }
}

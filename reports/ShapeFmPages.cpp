// The pages of the tolerance window: the position tolerance, the form
// tolerances with and without a reference element, and the window's texts.
#include "reports/ShapeFm.h"

#include "document/GeometricSet.h"
#include "geometry/Arc.h"
#include "geometry/Circle.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "geometry/StandardValueTolerance.h"
#include "geometry/TextHelpers.h"
#include "platform/vcl/SysUtils.h"
#include "texts/VmMessage.h"

#include <string>

namespace {

// Angles are held in radians and shown in degrees, with the window's own
// value of pi for the input.
constexpr double DegreesPerRadian = 180.0 * 0.31830988619288864;
// This value and the factor in DegreesPerRadian belong together: 0.31830988619288864 is 1 /
// 3.1415926535. A typed 90 is stored as 90 * 3.1415926535 / 180 = 1.57079632675 and is shown as 90
// again. Changing one constant alone would make a typed angle come back slightly different.
constexpr double WindowPi = 3.1415926535;

using ZoneNominal = TStandardValue_Tolerance::ZoneNominal;

}  // namespace

// A view of the current element for the position page. The coordinates are copies, while the three
// pointers lead into the element itself, so writing through them changes the element. The pointers
// may be followed only after PositionRecordsOf has returned true, and only while that element
// exists.
struct TShapeFm::PositionRecords {
    double X = 0.0;
    double Y = 0.0;
    TStandardValue_Tolerance* XRecord = nullptr;
    TStandardValue_Tolerance* YRecord = nullptr;
    TStandardValue_Tolerance* PositionRecord = nullptr;
};

// The first three kinds judge a line against a reference line, while Concentricity judges a circle
// against an element from the IsCircleCandidate list. The kind decides which record, which
// reference types and which evaluation a page uses.
enum class ReferenceKind { Parallelism, Angularity, Perpendicularity, Concentricity };

// One reference page as data, so that showing, choosing, clearing and tolerance input are written
// once for the four kinds. PageOf builds it afresh for each call, and it only points at the form's
// controls.
struct TShapeFm::ReferencePage {
    ReferenceKind Kind;
    TComboBox* Combo;
    TEdit* Measured;
    TEdit* Tolerance;
    TEdit* Excess;
    TEdit* Angle;  // the nominal angle of the angularity; nullptr elsewhere
    TSpeedButton* Clear;
};

// --- Position page ------------------------------------------------------------------------

bool TShapeFm::PositionRecordsOf(PositionRecords& r) const
{
    // Both the Is test and the cast must succeed. When the name fits but the cast does not,
    // control runs on to the final return false.
    if (Is("Point2D") || Is("TwoLineCrossPoint")) {
        if (auto* p = dynamic_cast<TPoint2D*>(CurrentElement)) {
            // The values follow the field order of PositionRecords: X, Y, then the X, Y and
            // position records. The two coordinates and the three pointers have matching types
            // among themselves, so the compiler would not notice a swap.
            r = {p->LocalX, p->LocalY, &p->XTolerance, &p->YTolerance, &p->PositionTolerance};
            return true;
        }
    } else if (Is("Circle")) {
        if (auto* c = dynamic_cast<TCircle*>(CurrentElement)) {
            r = {c->Center.LocalX, c->Center.LocalY, &c->Tolerances[TCircle::CenterXTolerance],
                 &c->Tolerances[TCircle::CenterYTolerance], &c->Tolerances[TCircle::PositionTolerance]};
            return true;
        }
    } else if (Is("Ellipse")) {
        if (auto* e = dynamic_cast<TEllipse*>(CurrentElement)) {
            r = {e->Center.LocalX, e->Center.LocalY, &e->Tolerances[TEllipse::CenterXTolerance],
                 &e->Tolerances[TEllipse::CenterYTolerance], &e->Tolerances[TEllipse::PositionTolerance]};
            return true;
        }
    } else if (Is("Arc")) {
        if (auto* a = dynamic_cast<TArc*>(CurrentElement)) {
            r = {a->Center.LocalX, a->Center.LocalY, &a->Tolerances[TArc::CenterXTolerance],
                 &a->Tolerances[TArc::CenterYTolerance], &a->Tolerances[TArc::PositionTolerance]};
            return true;
        }
    }
    // On false, r is left as the caller made it, with null pointers. Callers therefore test the
    // result before they follow any of them.
    return false;
}

// Uses the same type choice as PositionRecordsOf. An element type added to one chain must be added
// to the other, or its page would show records that are never evaluated here. For other types this
// does nothing.
void TShapeFm::EvaluatePosition()
{
    if (Is("Point2D") || Is("TwoLineCrossPoint")) {
        if (auto* p = dynamic_cast<TPoint2D*>(CurrentElement))
            p->EvaluatePositionTolerance();
    } else if (Is("Circle")) {
        if (auto* c = dynamic_cast<TCircle*>(CurrentElement))
            c->EvaluatePosition();
    } else if (Is("Ellipse")) {
        if (auto* e = dynamic_cast<TEllipse*>(CurrentElement))
            e->EvaluatePosition();
    } else if (Is("Arc")) {
        if (auto* a = dynamic_cast<TArc*>(CurrentElement))
            a->EvaluatePosition();
    }
}

void TShapeFm::SyncPositionPage()
{
    PositionRecords r;
    if (PositionRecordsOf(r))
        ShowPositionPage(r.X, r.Y, *r.XRecord, *r.YRecord, *r.PositionRecord);
}

// The three records are references into the current element, not copies. An evaluation started in
// here can therefore change what the later lines read.
void TShapeFm::ShowPositionPage(double measuredX, double measuredY, TStandardValue_Tolerance& xRecord,
                                TStandardValue_Tolerance& yRecord, TStandardValue_Tolerance& positionRecord)
{
    if (PageControl1->ActivePage() == PositionTbs) {
        Write(Edit1, Shown(measuredX));
        Write(Edit2, Shown(xRecord.Nominal));
        Write(Edit3, Shown(xRecord.Deviation));
        Write(Edit4, Shown(measuredY));
        Write(Edit5, Shown(yRecord.Nominal));
        Write(Edit6, Shown(yRecord.Deviation));
        // Must run before the position fields are written, because those are read from the
        // position record afterwards.
        EvaluatePosition();
        Write(Edit7, Shown(positionRecord.Nominal));
        // An upper tolerance and its excess mean something only while HasUpperTolerance is set.
        // Otherwise both fields are emptied instead of showing a leftover number.
        Write(Edit8, positionRecord.HasUpperTolerance ? Shown(positionRecord.UpperTolerance) : AnsiString());
        Write(Edit9, positionRecord.HasUpperTolerance ? Shown(positionRecord.Excess) : AnsiString());
    } else if (PageControl1->ActivePage() == ContentTbs) {
        // The nominals went into the records as they were typed; a text the
        // operator left that is no number is reported here, and no record
        // changes.
        StrToFloat(Edit2->Text());
        // Reached only when Edit2 held a number, since StrToFloat raises an exception for a text
        // it cannot convert. When both fields are bad, only the first is reported.
        StrToFloat(Edit5->Text());
    }
}

// Writes results only. Edit2, Edit5 and Edit8 are left alone, because this runs while the operator
// is typing a nominal and rewriting the field would replace the text being typed.
void TShapeFm::RefreshPositionPage()
{
    PositionRecords r;
    if (PositionRecordsOf(r))
        ShowPositionResults(*r.XRecord, *r.YRecord, *r.PositionRecord);
}

void TShapeFm::ShowPositionResults(TStandardValue_Tolerance& xRecord, TStandardValue_Tolerance& yRecord,
                                   TStandardValue_Tolerance& positionRecord)
{
    Write(Edit3, Shown(xRecord.Deviation));
    Write(Edit6, Shown(yRecord.Deviation));
    Write(Edit7, Shown(positionRecord.Nominal));
    Write(Edit9, positionRecord.HasUpperTolerance ? Shown(positionRecord.Excess) : AnsiString());
}

// The measured coordinates, the nominals and the tolerance of the element
// just made current, so that the page never shows another element's.
void TShapeFm::WritePositionInputs()
{
    PositionRecords r;
    if (!PositionRecordsOf(r))
        return;
    Write(Edit1, Shown(r.X));
    Write(Edit2, Shown(r.XRecord->Nominal));
    Write(Edit4, Shown(r.Y));
    Write(Edit5, Shown(r.YRecord->Nominal));
    Write(Edit8, r.PositionRecord->HasUpperTolerance ? Shown(r.PositionRecord->UpperTolerance) : AnsiString());
}

// The parameter is the number of the edit that changed: 2 for the X nominal, 5 for the Y nominal.
void TShapeFm::PositionNominalChanged(int which)
{
    PositionRecords r;
    if (PositionRecordsOf(r))
        StorePositionNominal(*r.XRecord, *r.YRecord, *r.PositionRecord, which);
}

// Stores the typed nominal, evaluates the element and shows the results. A text that is no number,
// such as a lone minus sign, leaves the nominal and its HasNominal flag as they were, and the
// evaluation then runs with the earlier value.
void TShapeFm::StorePositionNominal(TStandardValue_Tolerance& xRecord, TStandardValue_Tolerance& yRecord,
                                    TStandardValue_Tolerance&, int which)
{
    double value = 0.0;
    if (which == 2 && TryStrToFloat(Edit2->Text(), value)) {
        xRecord.Nominal = value;
        xRecord.HasNominal = true;
    } else if (which == 5 && TryStrToFloat(Edit5->Text(), value)) {
        yRecord.Nominal = value;
        yRecord.HasNominal = true;
    }
    EvaluatePosition();
    // Comes after the evaluation so that the deviations and the position value shown belong to the
    // nominal just stored.
    RefreshPositionPage();
}

void TShapeFm::SetPositionTolerance(TStandardValue_Tolerance& positionRecord)
{
    ZoneToleranceChanged(positionRecord, Edit8, Edit9);
}

// The tolerance input shared by position, straightness and roundness, which need no reference
// element. It tells three cases apart: an empty text removes the tolerance, a number sets it and
// evaluates the zone, and any other text switches it off.
void TShapeFm::ZoneToleranceChanged(TStandardValue_Tolerance& record, TEdit* toleranceEdit, TEdit* excessEdit)
{
    const AnsiString text = toleranceEdit->Text();
    double value = 0.0;
    if (text.IsEmpty()) {
        record.HasUpperTolerance = false;
        // Without a tolerance nothing can be out of it, so this flag has to fall together with
        // HasUpperTolerance. Otherwise an earlier verdict would outlive its limit.
        record.OutOfTolerance = false;
        Write(toleranceEdit, AnsiString());
        Write(excessEdit, AnsiString());
    } else if (TryStrToFloat(text, value)) {
        record.HasUpperTolerance = true;
        record.UpperTolerance = value;
        // In a zone record Nominal holds the measured size of the zone, not a target value, which
        // is why it is passed in as the value to judge. The limit must already be stored in
        // UpperTolerance.
        record.EvaluateZone(record.Nominal, ZoneNominal::LeaveFlag);
        Write(excessEdit, Shown(record.Excess));
    } else {
        // A half-typed number ends up here. UpperTolerance keeps its last value, so readers must
        // test HasUpperTolerance before they use it.
        record.HasUpperTolerance = false;
        record.OutOfTolerance = false;
    }
}

// --- Reference pages ---------------------------------------------------------------------

namespace {

bool IsLineType(const AnsiString& t) { return t == AnsiString("Line") || t == AnsiString("RegressionLine"); }

// The types accepted as a concentricity reference. The list is wider than the type being judged:
// the current element must be a Circle, but its reference may also be an arc, an ellipse or a
// point.
bool IsCircleCandidate(const AnsiString& t)
{
    for (const char* name : {"Circle", "Arc", "Ellipse", "TwoLineCrossPoint", "Point2D"})
        if (t == AnsiString(name))
            return true;
    return false;
}

// Gives the index of the kind's record in TLine::Tolerances. Concentricity also falls into the
// default branch, but RecordOfPage ignores the line record for that kind, so the index has no
// effect there.
constexpr int LineRecordOf(ReferenceKind kind)
{
    switch (kind) {
    case ReferenceKind::Parallelism: return TLine::ParallelismTolerance;
    case ReferenceKind::Angularity: return TLine::AngularityTolerance;
    default: return TLine::PerpendicularityTolerance;
    }
}

}  // namespace

// Returns nullptr unless the current element is a line by both IsLine and the cast. Callers use
// this as their type test, and a result other than nullptr proves that a later cast to TLine
// succeeds. The index is not checked and must be one of TLine's record indices.
TStandardValue_Tolerance* TShapeFm::LineRecord(int index) const
{
    auto* line = dynamic_cast<TLine*>(CurrentElement);
    return IsLine() && line ? &line->Tolerances[static_cast<size_t>(index)] : nullptr;
}

namespace {

// The one place that ties a kind to its controls. Only angularity has an angle edit; the other
// pages carry nullptr there, so loops over the edits must test each pointer.
TShapeFm::ReferencePage PageOf(TShapeFm& f, ReferenceKind kind)
{
    switch (kind) {
    case ReferenceKind::Parallelism:
        return {kind, f.ParallelismCbx, f.Edit13, f.Edit14, f.Edit15, nullptr, f.SpeedButton2};
    case ReferenceKind::Angularity:
        return {kind, f.AngularityCbx, f.Edit16, f.Edit17, f.Edit18, f.Edit22, f.SpeedButton3};
    case ReferenceKind::Perpendicularity:
        return {kind, f.PerpendicularityCbx, f.Edit19, f.Edit20, f.Edit21, nullptr, f.SpeedButton4};
    default: return {kind, f.ConcentricityCbx, f.Edit26, f.Edit27, f.Edit28, nullptr, f.SpeedButton5};
    }
}

}  // namespace

namespace {

// The page's record when the current element is of the page's type.
TStandardValue_Tolerance* RecordOfPage(TElement* element, ReferenceKind kind, TStandardValue_Tolerance* lineRecord)
{
    if (kind != ReferenceKind::Concentricity)
        return lineRecord;
    auto* circle = dynamic_cast<TCircle*>(element);
    // The type name is compared as well as the class, so an object that casts to TCircle but
    // reports another type name gets no record. The cast is tested first, which also covers a null
    // element.
    return circle && element->GetTypeName() == AnsiString("Circle")
               ? &circle->Tolerances[TCircle::ConcentricityTolerance]
               : nullptr;
}

}  // namespace

// Fills the page from the stored record without evaluating anything. When the current element has
// no record of this kind, the controls stay untouched.
void TShapeFm::ShowReferencePage(const ReferencePage& page)
{
    TStandardValue_Tolerance* record =
        RecordOfPage(CurrentElement, page.Kind, LineRecord(LineRecordOf(page.Kind)));
    if (!record)
        return;
    int item = -1;
    // The combo's rows are positions in ReferenceIndices, while the record stores an index into
    // the document's elements. With ReferenceIndices holding 2, 5, 9 and a DatumIndex of 5, row 1
    // is selected. A datum that is not in the list leaves -1, which means no selection.
    if (record->HasDatum)
        for (size_t i = 0; i < ReferenceIndices.size(); ++i)
            if (ReferenceIndices[i] == record->DatumIndex) {
                item = static_cast<int>(i);
                break;
            }
    page.Combo->SetItemIndex(item);
    // Angularity needs both a reference and a nominal angle. Until the angle is known, the
    // measured value and the excess stay empty, while a tolerance already entered is still shown.
    if (item >= 0 && page.Kind == ReferenceKind::Angularity) {
        const bool angle = record->HasReferenceAngle;
        Write(page.Angle, angle ? Shown(record->ReferenceAngle * DegreesPerRadian) : AnsiString());
        Write(page.Measured, angle ? Shown(record->Nominal) : AnsiString());
        Write(page.Tolerance, record->HasUpperTolerance ? Shown(record->UpperTolerance) : AnsiString());
        Write(page.Excess, angle && record->HasUpperTolerance ? Shown(record->Excess) : AnsiString());
    } else if (item >= 0) {
        Write(page.Measured, Shown(record->Nominal));
        Write(page.Tolerance, record->HasUpperTolerance ? Shown(record->UpperTolerance) : AnsiString());
        Write(page.Excess, record->HasUpperTolerance ? Shown(record->Excess) : AnsiString());
    } else {
        for (TEdit* edit : {page.Measured, page.Tolerance, page.Excess, page.Angle})
            if (edit)
                Write(edit, AnsiString());
    }
    // Depends on the record and not on the selected row, so a datum missing from the combo's list
    // can still be cleared.
    page.Clear->SetEnabled(record->HasDatum);
}

void TShapeFm::ShowParallelism() { ShowReferencePage(PageOf(*this, ReferenceKind::Parallelism)); }
void TShapeFm::ShowAngularity() { ShowReferencePage(PageOf(*this, ReferenceKind::Angularity)); }
void TShapeFm::ShowPerpendicularity() { ShowReferencePage(PageOf(*this, ReferenceKind::Perpendicularity)); }
void TShapeFm::ShowConcentricity() { ShowReferencePage(PageOf(*this, ReferenceKind::Concentricity)); }

// Takes over the row chosen in the combo: it finds the element, stores it as datum, evaluates the
// kind and shows the measured value. The element must exist, be of a fitting type and differ from
// the current one; otherwise the record loses its datum.
void TShapeFm::ReferenceChosen(const ReferencePage& page)
{
    TStandardValue_Tolerance* record =
        RecordOfPage(CurrentElement, page.Kind, LineRecord(LineRecordOf(page.Kind)));
    if (!record)
        return;
    // The item names a document element of the page's kind, or nothing.
    const int item = page.Combo->ItemIndex();
    TElement* reference = nullptr;
    int index = -1;
    // Row -1 means that nothing is selected. The row and the element index are two different
    // ranges, and each is checked before its use.
    if (item >= 0 && static_cast<size_t>(item) < ReferenceIndices.size()) {
        index = ReferenceIndices[static_cast<size_t>(item)];
        if (index >= 0 && static_cast<size_t>(index) < Document->Elements.size()) {
            TElement* e = Document->Elements[static_cast<size_t>(index)].get();
            const AnsiString type = e->GetTypeName();
            const bool fits = page.Kind == ReferenceKind::Concentricity ? IsCircleCandidate(type) : IsLineType(type);
            // An element cannot serve as its own reference, even when its type fits.
            if (fits && e != CurrentElement)
                reference = e;
        }
    }
    if (!reference) {
        // Only the flag falls; DatumIndex and Datum keep their old values. HasDatum must therefore
        // be tested before either is used.
        record->HasDatum = false;
        if (page.Kind == ReferenceKind::Perpendicularity)
            record->HasNominal = false;
        return;
    }
    // The datum has to be in the record before the switch below, because the evaluations take no
    // arguments and can find the reference only through the element.
    record->DatumIndex = index;
    record->HasDatum = true;
    // A plain pointer to an element that the document's list holds. It stays valid only as long as
    // that element does.
    record->Datum = reference;
    // Null on the concentricity page, whose case does not use it. For the other kinds the record
    // came from LineRecord, so the cast succeeds.
    auto* line = dynamic_cast<TLine*>(CurrentElement);
    switch (page.Kind) {
    case ReferenceKind::Parallelism:
        line->EvaluateParallelism();
        Write(page.Measured, Shown(record->Nominal));
        break;
    case ReferenceKind::Angularity:
        // Without a nominal angle there is nothing to compare with, so only the datum is stored.
        // Edit22Change evaluates once the angle is typed.
        if (record->HasReferenceAngle) {
            line->EvaluateAngularity();
            Write(page.Measured, Shown(record->Nominal));
        }
        break;
    case ReferenceKind::Perpendicularity:
        line->EvaluatePerpendicularity();
        // The value is shown only if the record has a nominal after the evaluation, unlike
        // parallelism and concentricity, where it is written unconditionally.
        if (record->HasNominal)
            Write(page.Measured, Shown(record->Nominal));
        break;
    case ReferenceKind::Concentricity:
        // The static cast is sound because RecordOfPage has already found a TCircle here with a
        // dynamic cast.
        static_cast<TCircle*>(CurrentElement)->EvaluateConcentricity();
        Write(page.Measured, Shown(record->Nominal));
        break;
    }
    page.Clear->SetEnabled(true);
}

// Goes further than choosing no row in the combo: the whole record is cleared and the tolerance,
// the excess and any angle field are emptied too.
void TShapeFm::ClearReference(const ReferencePage& page)
{
    TStandardValue_Tolerance* record =
        RecordOfPage(CurrentElement, page.Kind, LineRecord(LineRecordOf(page.Kind)));
    if (!record)
        return;
    page.Combo->SetItemIndex(-1);
    record->Clear();
    for (TEdit* edit : {page.Measured, page.Tolerance, page.Excess, page.Angle})
        if (edit)
            Write(edit, AnsiString());
    page.Clear->SetEnabled(false);
}

// Follows the same three cases as ZoneToleranceChanged, but a number is judged only when there is
// a measured value to judge.
void TShapeFm::ReferenceToleranceChanged(const ReferencePage& page)
{
    TStandardValue_Tolerance* record =
        RecordOfPage(CurrentElement, page.Kind, LineRecord(LineRecordOf(page.Kind)));
    if (!record)
        return;
    const AnsiString text = page.Tolerance->Text();
    double value = 0.0;
    if (text.IsEmpty()) {
        record->HasUpperTolerance = false;
        record->OutOfTolerance = false;
        Write(page.Tolerance, AnsiString());
        Write(page.Excess, AnsiString());
    } else if (TryStrToFloat(text, value)) {
        record->HasUpperTolerance = true;
        record->UpperTolerance = value;
        // A tolerance may be typed before the reference or the angle. It is stored in any case,
        // but Nominal counts as measured only with a datum and, for angularity, a reference angle
        // as well.
        const bool evaluated =
            record->HasDatum && (page.Kind != ReferenceKind::Angularity || record->HasReferenceAngle);
        if (evaluated) {
            record->EvaluateZone(record->Nominal, ZoneNominal::LeaveFlag);
            Write(page.Excess, Shown(record->Excess));
        }
    } else {
        record->HasUpperTolerance = false;
        record->OutOfTolerance = false;
    }
}

// --- Handlers ----------------------------------------------------------------------------

void TShapeFm::Edit2Change(TObject*)
{
    // A change counts as operator input only while windowWrites_ is zero. Without this test, a
    // text the window puts into the field itself would be stored back into the record as if it had
    // been typed.
    if (windowWrites_ == 0 && HandlerMayAct())
        PositionNominalChanged(2);
}

void TShapeFm::Edit5Change(TObject*)
{
    if (windowWrites_ == 0 && HandlerMayAct())
        PositionNominalChanged(5);
}

void TShapeFm::Edit8Change(TObject*)
{
    if (windowWrites_ != 0 || !HandlerMayAct())
        return;
    PositionRecords r;
    if (PositionRecordsOf(r))
        SetPositionTolerance(*r.PositionRecord);
}

void TShapeFm::Edit11Change(TObject*)
{
    if (windowWrites_ != 0 || !HandlerMayAct())
        return;
    // LineRecord returns nullptr when the current element is not a line, so the edit then has no
    // effect.
    if (TStandardValue_Tolerance* record = LineRecord(TLine::StraightnessTolerance))
        ZoneToleranceChanged(*record, Edit11, Edit12);
}

void TShapeFm::Edit24Change(TObject*)
{
    if (windowWrites_ != 0 || !HandlerMayAct())
        return;
    auto* circle = dynamic_cast<TCircle*>(CurrentElement);
    if (Is("Circle") && circle)
        ZoneToleranceChanged(circle->Tolerances[TCircle::RoundnessTolerance], Edit24, Edit25);
}

void TShapeFm::Edit14Change(TObject*)
{
    if (windowWrites_ == 0 && HandlerMayAct())
        ReferenceToleranceChanged(PageOf(*this, ReferenceKind::Parallelism));
}

void TShapeFm::Edit17Change(TObject*)
{
    if (windowWrites_ == 0 && HandlerMayAct())
        ReferenceToleranceChanged(PageOf(*this, ReferenceKind::Angularity));
}

void TShapeFm::Edit20Change(TObject*)
{
    if (windowWrites_ == 0 && HandlerMayAct())
        ReferenceToleranceChanged(PageOf(*this, ReferenceKind::Perpendicularity));
}

void TShapeFm::Edit27Change(TObject*)
{
    if (windowWrites_ == 0 && HandlerMayAct())
        ReferenceToleranceChanged(PageOf(*this, ReferenceKind::Concentricity));
}

// Stores the nominal angle of the angularity and evaluates at once. The reference has to be chosen
// first; ReferenceChosen leaves the evaluation to this handler when no angle is known yet.
void TShapeFm::Edit22Change(TObject*)
{
    if (windowWrites_ != 0 || !HandlerMayAct())
        return;
    TStandardValue_Tolerance* record = LineRecord(TLine::AngularityTolerance);
    if (!record || !record->HasDatum)
        return;  // an angle typed before the reference is not stored
    double degrees = 0.0;
    if (!TryStrToFloat(Edit22->Text(), degrees)) {
        // An empty or unfinished number withdraws the angle. ReferenceAngle keeps its last value,
        // so the flag decides whether it may be used.
        record->HasReferenceAngle = false;
        return;
    }
    // A typed 45 becomes 45 * 3.1415926535 / 180, about 0.7853982 radians.
    record->ReferenceAngle = degrees * WindowPi * (1.0 / 180.0);
    record->HasReferenceAngle = true;
    // A datum read from a file is known by its index only.
    if (!record->Datum && record->DatumIndex >= 0 &&
        static_cast<size_t>(record->DatumIndex) < Document->Elements.size())
        record->Datum = Document->Elements[static_cast<size_t>(record->DatumIndex)].get();
    // The cast cannot fail here, since LineRecord has returned a record. The call must follow the
    // lookup of the datum above, because it takes the reference from the record.
    dynamic_cast<TLine*>(CurrentElement)->EvaluateAngularity();
    Write(Edit16, Shown(record->Nominal));
    if (record->HasUpperTolerance) {
        // The excess is the measured value minus the limit: 0.08 against 0.05 gives 0.03, and 0.02
        // against 0.05 gives -0.03. A negative excess means that the value lies within the
        // tolerance.
        record->Excess = record->Nominal - record->UpperTolerance;
        Write(Edit18, Shown(record->Excess));
    }
}

// Unlike the edits' handlers, the combo and button handlers do not look at windowWrites_;
// HandlerMayAct alone decides.
void TShapeFm::ParallelismCbxChange(TObject*)
{
    if (HandlerMayAct())
        ReferenceChosen(PageOf(*this, ReferenceKind::Parallelism));
}

void TShapeFm::AngularityCbxChange(TObject*)
{
    if (HandlerMayAct())
        ReferenceChosen(PageOf(*this, ReferenceKind::Angularity));
}

void TShapeFm::PerpendicularityCbxChange(TObject*)
{
    if (HandlerMayAct())
        ReferenceChosen(PageOf(*this, ReferenceKind::Perpendicularity));
}

void TShapeFm::ConcentricityCbxChange(TObject*)
{
    if (HandlerMayAct())
        ReferenceChosen(PageOf(*this, ReferenceKind::Concentricity));
}

void TShapeFm::SpeedButton2Click(TObject*)
{
    if (HandlerMayAct())
        ClearReference(PageOf(*this, ReferenceKind::Parallelism));
}

void TShapeFm::SpeedButton3Click(TObject*)
{
    if (HandlerMayAct())
        ClearReference(PageOf(*this, ReferenceKind::Angularity));
}

void TShapeFm::SpeedButton4Click(TObject*)
{
    if (HandlerMayAct())
        ClearReference(PageOf(*this, ReferenceKind::Perpendicularity));
}

void TShapeFm::SpeedButton5Click(TObject*)
{
    if (HandlerMayAct())
        ClearReference(PageOf(*this, ReferenceKind::Concentricity));
}

// Every editable edit filters its keys against its own text.
#define KEY_FILTER(edit) \
    void TShapeFm::edit##KeyPress(TObject*, char& Key) { FilterNumericKey(edit->Text(), Key); }
// Each line defines one handler by joining the names, so Edit2 gives Edit2KeyPress, which the
// class must declare. Fields that only show results have no entry. The key is passed by reference,
// so the filter can change it.
KEY_FILTER(Edit2)
KEY_FILTER(Edit5)
KEY_FILTER(Edit8)
KEY_FILTER(Edit11)
KEY_FILTER(Edit14)
KEY_FILTER(Edit17)
KEY_FILTER(Edit20)
KEY_FILTER(Edit22)
KEY_FILTER(Edit24)
KEY_FILTER(Edit27)
#undef KEY_FILTER

// --- Texts -------------------------------------------------------------------------------

namespace {

enum class Target { Caption, Hint };

// One row of the text table. Text is a function and not a string, so the message is looked up when
// the row is applied, not when the table is built at program start.
struct WindowText {
    const char* Control;  // nullptr: the window's caption
    Target Kind;
    const std::string& (*Text)();
};

// The lambda captures nothing, so it converts to the plain function pointer in WindowText. The
// explicit return type makes it hand out a reference to the stored string instead of a copy.
#define T(expr) [] () -> const std::string& { return VmMessage->expr; }
// Several labels share a text because the pages repeat the same captions. The rows do not depend
// on each other, so their order is free. Control names must match the form's components exactly,
// as they are looked up by string.
const WindowText WindowTexts[] = {
    {nullptr, Target::Caption, T(SpcItemTexts[82])},
    {"Label8", Target::Caption, T(SpcItemTexts[82])},
    {"Label12", Target::Caption, T(SpcItemTexts[82])},
    {"Label14", Target::Caption, T(SpcItemTexts[82])},
    {"Label18", Target::Caption, T(SpcItemTexts[82])},
    {"Label22", Target::Caption, T(SpcItemTexts[82])},
    {"Label27", Target::Caption, T(SpcItemTexts[82])},
    {"Label31", Target::Caption, T(SpcItemTexts[82])},
    {"Label9", Target::Caption, T(GeneralMessages[9])},
    {"Label13", Target::Caption, T(GeneralMessages[9])},
    {"Label15", Target::Caption, T(GeneralMessages[9])},
    {"Label19", Target::Caption, T(GeneralMessages[9])},
    {"Label23", Target::Caption, T(GeneralMessages[9])},
    {"Label28", Target::Caption, T(GeneralMessages[9])},
    {"Label32", Target::Caption, T(GeneralMessages[9])},
    {"PositionTbs", Target::Hint, T(ResultTexts[80])},
    {"StraightnessTbs", Target::Hint, T(CmmElementNames[0][38])},
    {"Label11", Target::Caption, T(CmmElementNames[0][38])},
    {"ParallelismTbs", Target::Hint, T(ResultTexts[77])},
    {"Label10", Target::Caption, T(ResultTexts[77])},
    {"PerpendicularityTbs", Target::Hint, T(ResultTexts[79])},
    {"Label21", Target::Caption, T(ResultTexts[79])},
    {"ConcentricityTbs", Target::Hint, T(ResultTexts[81])},
    {"Label30", Target::Caption, T(ResultTexts[81])},
    {"Btn_OK", Target::Caption, T(OkText)},
    {"ContentTbs", Target::Hint, T(ToleranceTexts[1])},
    {"Label2", Target::Caption, T(ToleranceTexts[3])},
    {"Label3", Target::Caption, T(ToleranceTexts[4])},
    {"Label4", Target::Caption, T(ToleranceTexts[5])},
    {"Label6", Target::Caption, T(ToleranceTexts[6])},
    {"Label7", Target::Caption, T(ToleranceTexts[7])},
    {"Label24", Target::Caption, T(ToleranceTexts[8])},
    {"Label16", Target::Caption, T(ToleranceTexts[8])},
    {"Label20", Target::Caption, T(ToleranceTexts[8])},
    {"Label29", Target::Caption, T(ToleranceTexts[8])},
    {"AngularityTbs", Target::Hint, T(ToleranceTexts[9])},
    {"Label17", Target::Caption, T(ToleranceTexts[9])},
    {"Label25", Target::Caption, T(ToleranceTexts[2])},
    {"CircularityTbs", Target::Hint, T(ToleranceTexts[0])},
    {"Label26", Target::Caption, T(ToleranceTexts[0])},
};
#undef T

}  // namespace

// Applies the table to the window and takes over the document. It can be called again to renew the
// texts, since each row asks VmMessage afresh.
void TShapeFm::SetWindowTexts(int, TAutoInspection*, TGeometricSet* document)
{
    for (const WindowText& t : WindowTexts) {
        const AnsiString text(t.Text());
        if (!t.Control) {
            SetCaption(text);
            continue;
        }
        auto* control = dynamic_cast<TControl*>(FindComponent(t.Control));
        // A name that finds no component, or one that is not a control, is passed over silently. A
        // misspelt row shows only in that its control keeps its former text.
        if (!control)
            continue;
        if (t.Kind == Target::Hint)
            control->SetHint(text);
        else
            control->SetCaption(text);
    }
    // ReferenceChosen and Edit22Change look up reference elements through Document, so it must be
    // set before the operator can choose a reference or type an angle.
    Document = document;
}

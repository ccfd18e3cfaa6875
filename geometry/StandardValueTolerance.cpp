/*
 * Turns a measured value into a verdict against the entered tolerances and moves the record to and
 * from a stream. Evaluate goes from nominal to limits to display rounding before it compares,
 * while EvaluateZone compares a zone value directly with the upper tolerance. Both write the same
 * verdict and excess fields, so the latest call decides what the record holds, and changing a
 * tolerance field alone does not refresh them. The two stream methods depend on the same item
 * order and have to change together.
 */
#include "geometry/StandardValueTolerance.h"

#include "geometry/Element.h"
#include "geometry/RecordStream.h"
#include "platform/vcl/SysUtils.h"
#include "texts/VmMessage.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// Single precision of a double; magnitudes beyond its range become infinite.
float ToSingle(double v)
{
    // The range checks come before the cast because converting a double outside the float range is
    // undefined in C++. NaN fails both comparisons and passes through the cast as NaN.
    if (v > FLT_MAX) return std::numeric_limits<float>::infinity();
    if (v < -FLT_MAX) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

// A value as the display shows it: formatted with DroFormat and parsed back.
double ShownValue(double v)
{
    double shown = v;
    if (std::isfinite(v)) {
        // Only a successful parse replaces the value, so text that cannot be read back leaves it
        // unrounded. With a pattern of 0.00, 10.004 becomes 10.00.
        double parsed = 0.0;
        if (TryStrToFloat(FormatFloat(VmMessage->DroFormat, v), parsed)) shown = parsed;
    }
    return shown;
}

bool InSingleRange(double v) { return v >= -FLT_MAX && v <= FLT_MAX; }

// The verdict on the rounded value against the rounded limits, in the order
// of the rules: above or at the upper limit, below or at the lower one.
template <class Real>
void Judge(Real rv, Real ru, Real rl, bool& outOfTolerance, double& excess)
{
    // Testing the upper limit first settles the case where both limits round to the same number: a
    // value equal to it is within. NaN fails every comparison and ends in the last branch, which
    // leaves the excess at its earlier value.
    if (rv > ru) {
        outOfTolerance = true;
        excess = static_cast<Real>(rv - ru);
    } else if (rv == ru) {
        outOfTolerance = false;
        excess = 0.0;
    } else if (rv < rl) {
        outOfTolerance = true;
        excess = static_cast<Real>(rv - rl);
    } else if (rv == rl) {
        outOfTolerance = false;
        excess = 0.0;
    } else {
        outOfTolerance = false;
    }
}

}  // namespace

float TStandardValue_Tolerance::RoundToDisplay(double v) { return ToSingle(ShownValue(v)); }

double TStandardValue_Tolerance::PositionZone(double dx, double dy)
{
    const double squares = dx * dx + dy * dy;
    // The factor 2 turns the radial offset into a diameter: (3, 4) gives 10.
    return std::isfinite(squares) ? 2.0 * std::sqrt(squares) : 2.0 * std::hypot(dx, dy);
}

TStandardValue_Tolerance::TStandardValue_Tolerance()
    : HasDatum(false),
      Datum(nullptr),
      DatumIndex(-1),
      Nominal(0.0),
      HasNominal(false),
      UpperTolerance(0.0),
      HasUpperTolerance(false),
      LowerTolerance(0.0),
      HasLowerTolerance(false),
      UpperLimit(0.0),
      LowerLimit(0.0),
      Deviation(0.0),
      OutOfTolerance(false),
      Excess(0.0),
      ReferenceAngle(0.0),
      HasReferenceAngle(false),
      HasOwnedElement(false)
{
}

// Defined here, where Element.h is included, because unique_ptr needs the complete TElement to
// delete it.
TStandardValue_Tolerance::~TStandardValue_Tolerance() = default;

// Delegating first gives Datum and OwnedElement their empty state, since the assignment that
// follows does not touch them.
TStandardValue_Tolerance::TStandardValue_Tolerance(const TStandardValue_Tolerance& other)
    : TStandardValue_Tolerance()
{
    *this = other;
}

TStandardValue_Tolerance& TStandardValue_Tolerance::operator=(const TStandardValue_Tolerance& other)
{
    HasDatum = other.HasDatum;
    DatumIndex = other.DatumIndex;
    Nominal = other.Nominal;
    HasNominal = other.HasNominal;
    UpperTolerance = other.UpperTolerance;
    HasUpperTolerance = other.HasUpperTolerance;
    LowerTolerance = other.LowerTolerance;
    HasLowerTolerance = other.HasLowerTolerance;
    UpperLimit = other.UpperLimit;
    LowerLimit = other.LowerLimit;
    Deviation = other.Deviation;
    OutOfTolerance = other.OutOfTolerance;
    Excess = other.Excess;
    ReferenceAngle = other.ReferenceAngle;
    HasReferenceAngle = other.HasReferenceAngle;
    HasOwnedElement = other.HasOwnedElement;
    return *this;
}

void TStandardValue_Tolerance::Clear()
{
    // Assignment skips the owned element and the datum pointer, so each is cleared separately from
    // it.
    OwnedElement.reset();
    *this = TStandardValue_Tolerance();
    Datum = nullptr;
}

void TStandardValue_Tolerance::Evaluate(double value)
{
    if (HasNominal) Deviation = value - Nominal;
    if (!HasUpperTolerance) {
        OutOfTolerance = false;
        Excess = 0.0;
        return;
    }
    // Nominal 10 with upper 0.1 and lower 0.2 gives limits 10.1 and 9.8, so the lower tolerance is
    // held as a positive amount. The stored limits stay unrounded; only the comparison uses
    // rounded copies.
    UpperLimit = Nominal + UpperTolerance;
    LowerLimit = Nominal - LowerTolerance;
    const double sv = ShownValue(value);
    const double su = ShownValue(UpperLimit);
    const double sl = ShownValue(LowerLimit);
    // In single precision while the three rounded values lie in its range;
    // beyond it single precision would make them infinite (and the excess
    // with them), so they are judged in double precision as they stand.
    if (InSingleRange(sv) && InSingleRange(su) && InSingleRange(sl))
        Judge<float>(ToSingle(sv), ToSingle(su), ToSingle(sl), OutOfTolerance, Excess);
    else
        Judge<double>(sv, su, sl, OutOfTolerance, Excess);
}

void TStandardValue_Tolerance::EvaluateZone(double value, ZoneNominal nominal)
{
    Nominal = value;
    if (nominal == ZoneNominal::Mark) HasNominal = true;
    if (!HasUpperTolerance) {
        OutOfTolerance = false;
        Excess = 0.0;
        return;
    }
    // No display rounding here, unlike Evaluate: 0.03 against a tolerance of 0.05 gives an excess
    // of -0.02 and is within, and a value equal to the tolerance is within too.
    Excess = value - UpperTolerance;
    OutOfTolerance = value > UpperTolerance;
}

// The reference angle is left out because radians do not depend on the length unit. The verdict is
// kept, not judged again.
void TStandardValue_Tolerance::ConvertUnit(double factor)
{
    Nominal *= factor;
    UpperTolerance *= factor;
    LowerTolerance *= factor;
    UpperLimit *= factor;
    LowerLimit *= factor;
    Deviation *= factor;
    Excess *= factor;
}

// UpperLimit and LowerLimit are not written; Evaluate derives them again from the nominal and
// tolerances.
void TStandardValue_Tolerance::WriteToStream(std::ostream& out) const
{
    WriteRecordFlag(out, HasDatum);
    if (HasDatum) WriteRecordValue(out, DatumIndex);
    WriteRecordFlag(out, HasNominal);
    if (HasNominal) WriteRecordValue(out, Nominal);
    WriteRecordFlag(out, HasUpperTolerance);
    if (HasUpperTolerance) WriteRecordValue(out, UpperTolerance);
    WriteRecordFlag(out, HasLowerTolerance);
    if (HasLowerTolerance) WriteRecordValue(out, LowerTolerance);
    WriteRecordValue(out, Deviation);
    WriteRecordFlag(out, OutOfTolerance);
    if (OutOfTolerance) WriteRecordValue(out, Excess);
    WriteRecordFlag(out, HasReferenceAngle);
    if (HasReferenceAngle) WriteRecordValue(out, ReferenceAngle);
    WriteRecordFlag(out, HasOwnedElement);
}

void TStandardValue_Tolerance::ReadFromStream(std::istream& in)
{
    // The value is read only when reading the flag succeeded and the flag is set, so a failed read
    // never acts on an old flag. Only the index is restored here, not the Datum pointer.
    if (ReadRecordFlag(in, HasDatum) && HasDatum) ReadRecordValue(in, DatumIndex);
    if (ReadRecordFlag(in, HasNominal) && HasNominal) ReadRecordValue(in, Nominal);
    if (ReadRecordFlag(in, HasUpperTolerance) && HasUpperTolerance) ReadRecordValue(in, UpperTolerance);
    if (ReadRecordFlag(in, HasLowerTolerance) && HasLowerTolerance) ReadRecordValue(in, LowerTolerance);
    ReadRecordValue(in, Deviation);
    if (ReadRecordFlag(in, OutOfTolerance) && OutOfTolerance) ReadRecordValue(in, Excess);
    if (ReadRecordFlag(in, HasReferenceAngle) && HasReferenceAngle) ReadRecordValue(in, ReferenceAngle);
    ReadRecordFlag(in, HasOwnedElement);
}

// The tolerance record every element holds, by value, for each quantity that
// can be toleranced: the nominal value with its upper and lower tolerance as
// entered, the result of the last evaluation, and for orientation and
// location tolerances a datum element and a reference angle.
//
// Values are in the element's length unit (or degrees, radians and plain
// numbers where the quantity is one); an element that changes its length
// unit converts its length records with ConvertUnit.
#pragma once

#include <iosfwd>
#include <memory>

class TElement;

class TStandardValue_Tolerance {
public:
    // All values 0, all flags clear, no datum, no owned element, DatumIndex -1.
    TStandardValue_Tolerance();
    ~TStandardValue_Tolerance();
    // Copying takes every field but Datum and OwnedElement, which keep the
    // target's own (a copy starts with none); HasOwnedElement is copied.
    TStandardValue_Tolerance(const TStandardValue_Tolerance& other);
    TStandardValue_Tolerance& operator=(const TStandardValue_Tolerance& other);

    // Deletes the owned element, then every value 0, every flag clear, no
    // datum and DatumIndex -1.
    void Clear();

    // Evaluates a dimensional quantity against the limits. With a nominal the
    // deviation becomes value - nominal. With an upper tolerance the value and
    // the limits (nominal + upper, nominal - lower) are compared after rounding
    // to display precision (the message table's number pattern, as single
    // precision): above the upper or below the lower limit is out of tolerance
    // with the signed excess over the crossed limit, on a limit is within with
    // excess 0. Without an upper tolerance there is nothing to judge against
    // and the record holds no verdict.
    void Evaluate(double value);

    // The value as the operator sees it: formatted with the message table's
    // number pattern (DroFormat), read back and held in single precision.
    // The verdicts compare values rounded so.
    static float RoundToDisplay(double value);
    // The true-position zone of an offset (dx, dy): 2 sqrt(dx^2 + dy^2); for
    // offsets whose squares overflow, from the hypotenuse computed without
    // them, so a finite zone stays finite.
    static double PositionZone(double dx, double dy);

    // Whether storing a zone value marks the nominal as given. Most zone
    // quantities do; straightness, roundness and the regression line's
    // parallelism and angularity leave the flag as it stands, so their zone
    // value is written with the record only once a nominal was given.
    enum class ZoneNominal { Mark, LeaveFlag };

    // Stores a zone value (true position, roundness, straightness and the
    // like): the nominal field takes it (and is marked given unless told to
    // leave the flag). With an upper tolerance the excess is value -
    // tolerance, negative inside the zone, and the record is out of tolerance
    // when the value exceeds the tolerance; without one the record holds no
    // verdict.
    void EvaluateZone(double value, ZoneNominal nominal = ZoneNominal::Mark);

    // Multiplies the nominal, tolerances, limits, deviation and excess by the
    // factor: the unit switch of a length quantity.
    void ConvertUnit(double factor);

    // The record: the four presence flags each followed by its value when set
    // (datum index, nominal, upper tolerance, lower tolerance), the deviation,
    // the verdict with the excess when out, the reference-angle flag with the
    // angle when set, and the owned-element flag; 8 to 14 lines. The datum and
    // the owned element themselves are never stored.
    void WriteToStream(std::ostream& out) const;
    // Reads the same items, each optional value only when its flag is set.
    // A damaged record fails the stream; fields not yet read keep their values.
    void ReadFromStream(std::istream& in);

    bool HasDatum;
    TElement* Datum;  // the datum element of the document, looked up from DatumIndex; not owned
    int DatumIndex;   // index of the datum in the document's element list; -1 for none
    double Nominal;   // nominal value; for zone quantities the measured zone value
    bool HasNominal;
    double UpperTolerance;  // allowed amount above the nominal
    bool HasUpperTolerance;
    double LowerTolerance;  // allowed amount below the nominal
    bool HasLowerTolerance;
    double UpperLimit;  // from the last evaluation
    double LowerLimit;
    double Deviation;    // measured value - nominal, from the last evaluation
    bool OutOfTolerance;  // verdict of the last evaluation
    double Excess;        // how far beyond the crossed limit; meaningful while out of tolerance
    double ReferenceAngle;  // radians
    bool HasReferenceAngle;
    std::unique_ptr<TElement> OwnedElement;  // helper element an evaluation keeps with the record
    bool HasOwnedElement;
};

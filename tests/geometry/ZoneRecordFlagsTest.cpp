// What the zone evaluations of lines, regression lines and circles set in
// their tolerance records: the zone value always goes into the nominal
// field; some mark the nominal as given and some leave that flag as it
// stands; every one gives the verdict and the excess against an upper
// tolerance.
#include "ElementTestSupport.h"

#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "geometry/RegressionLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Tolerance = 0.01;

TPoint2D At(double x, double y)
{
    TPoint2D p;
    p.X = x;
    p.Y = y;
    return p;
}

template <class L>
L Through(double x1, double y1, double x2, double y2)
{
    L line;
    line.Start = At(x1, y1);
    line.End = At(x2, y2);
    line.UpdateLength();
    return line;
}

TRegressionLine Cloud(std::vector<std::pair<double, double>> points, double x1, double y1, double x2, double y2)
{
    TRegressionLine line = Through<TRegressionLine>(x1, y1, x2, y2);
    for (auto [x, y] : points) line.Points.push_back(At(x, y));
    return line;
}

// The element list every case evaluates against: the X axis as a datum line.
std::vector<std::unique_ptr<TElement>> Datums()
{
    std::vector<std::unique_ptr<TElement>> elements;
    elements.push_back(std::make_unique<TLine>(Through<TLine>(0, 0, 10, 0)));
    return elements;
}

// Sets the record up (upper tolerance, the datum, the reference angle, the
// nominal flag as given), evaluates the element and hands the record back.
using Evaluation = std::function<TStandardValue_Tolerance(bool hasNominal)>;

void Prepare(TStandardValue_Tolerance& record, bool hasNominal, double angle)
{
    record.HasNominal = hasNominal;
    record.HasUpperTolerance = true;
    record.UpperTolerance = Tolerance;
    record.HasDatum = true;
    record.DatumIndex = 0;
    record.HasReferenceAngle = true;
    record.ReferenceAngle = angle;
    // What an earlier evaluation left: a verdict the new one must replace.
    record.OutOfTolerance = true;
    record.Excess = 9.0;
}

template <class L>
Evaluation OfLine(L line, int index, double angle = 0.0)
{
    return [line, index, angle](bool hasNominal) mutable {
        Prepare(line.Tolerances[index], hasNominal, angle);
        line.EvaluateTolerances(Datums());
        return line.Tolerances[index];
    };
}

Evaluation OfCircle(int index, double roundness)
{
    return [index, roundness](bool hasNominal) {
        TCircle circle;
        circle.Center.LocalX = 3.0;
        circle.Center.LocalY = 4.0;
        circle.Roundness = roundness;
        Prepare(circle.Tolerances[index], hasNominal, 0.0);
        // The position is measured from the nominal centre (0, 0); the
        // concentricity from the datum, a point at (3.006, 4.008).
        circle.Tolerances[index].HasDatum = index == TCircle::ConcentricityTolerance;
        std::vector<std::unique_ptr<TElement>> elements;
        auto datum = std::make_unique<TPoint2D>();
        datum->LocalX = 3.006;
        datum->LocalY = 4.008;
        elements.push_back(std::move(datum));
        circle.EvaluateTolerances(elements);
        return circle.Tolerances[index];
    };
}

struct FlagCase {
    const char* name;
    Evaluation evaluate;
    double zone;         // the zone value the evaluation finds
    bool marksNominal;  // sets the nominal flag; otherwise leaves it alone
};

class ZoneRecordFlags : public ElementTest {};

}  // namespace

TEST_F(ZoneRecordFlags, EachZoneSetsOrLeavesTheNominalFlagAndGivesItsVerdict)
{
    const FlagCase cases[] = {
        {"line straightness", OfLine(Through<TLine>(0, 0, 3, 1), TLine::StraightnessTolerance), 0.0, false},
        {"line parallelism", OfLine(Through<TLine>(0, 1, 10, 1.2), TLine::ParallelismTolerance), 0.2, true},
        {"line angularity", OfLine(Through<TLine>(5, 0, 5.1, 10), TLine::AngularityTolerance, Pi / 2), 0.1, true},
        {"line perpendicularity", OfLine(Through<TLine>(2, 1, 2.3, 10), TLine::PerpendicularityTolerance), 0.3,
         true},
        {"line perpendicularity within its zone",
         OfLine(Through<TLine>(2, 1, 2.005, 10), TLine::PerpendicularityTolerance), 0.005, true},
        {"regression straightness",
         OfLine(Cloud({{1, -0.02}, {2, 0.01}, {3, 0.03}}, 0, 0, 10, 0), TLine::StraightnessTolerance), 0.05, false},
        {"regression parallelism",
         OfLine(Cloud({{1, 1.0}, {2, 1.05}, {3, 0.98}}, 0, 1.0, 4, 1.02), TLine::ParallelismTolerance), 0.07, false},
        {"regression angularity",
         OfLine(Cloud({{5, 0}, {5.02, 5}, {4.99, 10}}, 5, 0, 5.01, 10), TLine::AngularityTolerance, Pi / 2), 0.03,
         false},
        {"regression perpendicularity",
         OfLine(Cloud({{5, 1}, {5.01, 2}, {5.03, 3}}, 5, 1, 5.03, 3), TLine::PerpendicularityTolerance), 0.03, true},
        {"circle position", OfCircle(TCircle::PositionTolerance, 0.0), 10.0, true},
        {"circle roundness", OfCircle(TCircle::RoundnessTolerance, 0.004), 0.004, false},
        {"circle concentricity", OfCircle(TCircle::ConcentricityTolerance, 0.0), 0.02, true},
    };
    for (const FlagCase& c : cases) {
        for (bool hasNominal : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (hasNominal ? ", nominal given" : ", no nominal given"));
            const TStandardValue_Tolerance record = c.evaluate(hasNominal);
            EXPECT_NEAR(record.Nominal, c.zone, 1e-9);
            EXPECT_EQ(record.HasNominal, c.marksNominal || hasNominal);
            EXPECT_NEAR(record.Excess, c.zone - Tolerance, 1e-9);
            EXPECT_EQ(record.OutOfTolerance, c.zone > Tolerance + 1e-9);
        }
    }
}

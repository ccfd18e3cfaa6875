// Element, image-element and tolerance records refuse numbers that are not
// finite: "nan" or "inf" on any number line fails the stream and leaves the
// element as it was.
#include "ElementTestSupport.h"

#include "geometry/Circle.h"
#include "geometry/ImageElement.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "geometry/RegressionLine.h"
#include "geometry/StandardValueTolerance.h"

#include <gtest/gtest.h>

#include <charconv>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Comparing two of these texts compares all values a record carries without naming the fields, so
// the checks below work for any element type.
template <class T>
std::string Written(const T& element)
{
    std::ostringstream out = RecordStream();
    element.WriteToStream(out);
    return out.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Undoes Lines for a text that ends with a line end, so a list with one line replaced differs from
// the record in that line only.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// from_chars has to consume the line to its last character, so type names, empty lines and
// something like "12x" do not count as numbers.
bool IsNumber(const std::string& line)
{
    double v = 0;
    const auto r = std::from_chars(line.data(), line.data() + line.size(), v);
    return r.ec == std::errc() && r.ptr == line.data() + line.size();
}

// Every number line of the record, in turn, holds each non-finite spelling.
// The element read from the good record then takes the damaged one: the
// stream must fail and the element still write the good record.
template <class T>
void ExpectEveryNumberLineRefusesNonFinite(const T& source)
{
    const std::string record = Written(source);
    const std::vector<std::string> lines = Lines(record);
    // Guards against a record without number lines, for which the loop would pass without having
    // checked anything.
    bool sawNumber = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!IsNumber(lines[i])) continue;
        sawNumber = true;
        // For a floating-point value from_chars accepts all three spellings as numbers, so parsing
        // without an error is not enough to refuse them.
        for (const char* bad : {"nan", "-inf", "Infinity"}) {
            SCOPED_TRACE("line " + std::to_string(i + 1) + " \"" + lines[i] + "\" -> " + bad);
            std::vector<std::string> damaged = lines;
            damaged[i] = bad;
            // A new target for each spelling, so that one failed read cannot influence the next.
            T target;
            std::istringstream good(record);
            target.ReadFromStream(good);
            ASSERT_FALSE(good.fail());
            std::istringstream in(Joined(damaged));
            target.ReadFromStream(in);
            EXPECT_TRUE(in.fail());
            // A non-finite value stored before the failure was noticed, or fields reset because of
            // it, would show up in this text.
            EXPECT_EQ(Written(target), record);
        }
    }
    EXPECT_TRUE(sawNumber);
}

// A record with every optional value present.
TStandardValue_Tolerance FullRecord(double nominal)
{
    TStandardValue_Tolerance r;
    r.HasDatum = true;
    r.DatumIndex = 2;
    r.HasNominal = true;
    r.Nominal = nominal;
    r.HasUpperTolerance = true;
    r.UpperTolerance = 0.02;
    r.HasLowerTolerance = true;
    r.LowerTolerance = 0.01;
    // The results are set by hand and do not follow from the nominal and the limits; the test only
    // needs finite numbers to replace.
    r.Deviation = -0.004;
    r.OutOfTolerance = true;
    r.Excess = 0.003;
    r.HasReferenceAngle = true;
    r.ReferenceAngle = 0.5;
    return r;
}

TPoint2D MachinePoint(double x, double y)
{
    TPoint2D p;
    p.X = x;
    p.Y = y;
    // The nested record takes the damage into the tolerance numbers of each point, and through the
    // points into the lines and circles built from them.
    p.XTolerance = FullRecord(x);
    return p;
}

TImgPoint ImagePoint(double px, double py, double x, double y, double z)
{
    TImgPoint p(px, py);
    p.X = x;
    p.Y = y;
    p.Z = z;
    return p;
}

class RecordNumbers : public ElementTest {};

}  // namespace

TEST_F(RecordNumbers, ElementRecordsRefuseNonFiniteNumbers)
{
    ExpectEveryNumberLineRefusesNonFinite(FullRecord(12.5));
    ExpectEveryNumberLineRefusesNonFinite(MachinePoint(1.25, -2.5));

    TLine line;
    line.Start = MachinePoint(1, 2);
    line.End = MachinePoint(4, 6);
    // (1, 2) to (4, 6) is 3 by 4, so the length becomes 5, the nominal given to the length record
    // below.
    line.UpdateLength();
    line.UpdateMidPoint();
    line.Tolerances[TLine::LengthTolerance] = FullRecord(5);
    line.Tolerances[TLine::ParallelismTolerance] = FullRecord(0.01);
    ExpectEveryNumberLineRefusesNonFinite(line);

    TCircle circle;
    circle.Center = MachinePoint(10, 20);
    circle.SetRadius(2.5);
    circle.Diameter = 5;
    circle.Roundness = 0.004;
    // The count has to be set before GetPoints is indexed. Both points lie 2.5 from the centre, on
    // the radius.
    circle.SetPointCount(2);
    circle.GetPoints()[0] = MachinePoint(12.5, 20);
    circle.GetPoints()[1] = MachinePoint(10, 22.5);
    circle.Tolerances[TCircle::DiameterTolerance] = FullRecord(5);
    ExpectEveryNumberLineRefusesNonFinite(circle);

    TRegressionLine regression;
    regression.Start = MachinePoint(0, 0);
    regression.End = MachinePoint(10, 0.5);
    // The number of points is a line of the record too, so it is damaged along with the
    // coordinates.
    regression.Points = {MachinePoint(0, 0), MachinePoint(5, 0.3), MachinePoint(10, 0.5)};
    regression.MaxShiftTolerance = FullRecord(0.1);
    ExpectEveryNumberLineRefusesNonFinite(regression);
}

TEST_F(RecordNumbers, ImageElementRecordsRefuseNonFiniteNumbers)
{
    ExpectEveryNumberLineRefusesNonFinite(ImagePoint(320.5, 240.25, 15.5, 8.25, 1.0));

    TImgLine line;
    line.Start = ImagePoint(10, 20, 1.5, 2.5, 0.1);
    line.End = ImagePoint(110, 20, 3.5, 2.5, 0.2);
    line.Length = 2.0;
    line.MaxDeviation = 0.004;
    ExpectEveryNumberLineRefusesNonFinite(line);

    TImgCircle circle;
    circle.Centre = ImagePoint(320, 240, 15.5, 8.25, 1.0);
    circle.Radius = 1.0;
    circle.Deviation = 0.007;
    circle.PixelRadius = 50.0;
    ExpectEveryNumberLineRefusesNonFinite(circle);

    TImgPointGroup group;
    group.Points = {ImagePoint(1, 2, 3, 4, 5), ImagePoint(6, 7, 8, 9, 10)};
    const std::string record = Written(group);
    const std::vector<std::string> lines = Lines(record);
    // Every line after the first is replaced here, without asking IsNumber.
    for (size_t i = 1; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        std::vector<std::string> damaged = lines;
        damaged[i] = "inf";
        TImgPointGroup target;
        // The target starts with a point that is not in the record. If points were stored as they
        // are read, a failure in the second one would leave the first behind; the size and X
        // checks below rule that out.
        target.Points = {ImagePoint(0, 0, 0.5, 0, 0)};
        std::istringstream in(Joined(damaged));
        target.ReadFromStream(in);
        EXPECT_TRUE(in.fail());
        ASSERT_EQ(target.Points.size(), 1u);
        EXPECT_EQ(target.Points[0].X, 0.5);
    }
}

TEST_F(RecordNumbers, LargestFiniteNumbersAreStillRead)
{
    struct Case {
        const char* text;
        double value;
    };
    // The edges of the finite range: just inside the largest double on both sides, the smallest
    // subnormal, and minus zero. A reader that took subnormals for a range error would fail on the
    // third.
    const Case cases[] = {
        {"1.79769313486e+308", 1.79769313486e+308},
        {"-1.79769313486e+308", -1.79769313486e+308},
        {"4.9e-324", 4.9e-324},
        {"-0", -0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The extreme value comes first and lands in PixelX. Four plain numbers complete the five
        // a TImgPoint reads, so Z = 5 shows that the rest was still read in step.
        std::istringstream in(std::string(c.text) + "\n2\n3\n4\n5\n");
        TImgPoint p;
        p.ReadFromStream(in);
        EXPECT_FALSE(in.fail());
        // -0.0 equals 0.0 in this comparison, so the last case checks that minus zero is accepted,
        // not that its sign is kept.
        EXPECT_EQ(p.PixelX, c.value);
        EXPECT_EQ(p.Z, 5.0);
    }
}

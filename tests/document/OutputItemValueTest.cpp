// The document's output-item values: each kind's value index gives the key of
// the key table and the quantity the value grid shows in the row below it.
#include "document/DocumentForm.h"

#include "geometry/Arc.h"
#include "geometry/BSpline.h"
#include "geometry/Depth.h"
#include "geometry/Ellipse.h"
#include "geometry/ParallelLine.h"
#include "geometry/Point2DCollect.h"
#include "geometry/Rectangle.h"
#include "geometry/RegressionLine.h"
#include "geometry/TwoLineCrossPoint.h"
#include "program/OutputItemKeys.h"

#include <functional>
#include <set>
#include <string>

namespace {

using docform::DocumentFormTest;

void SetPoint(TPoint2D& p, double x, double y)
{
    p.SetX(x);
    p.SetY(y);
}

// Sets both ends before the two updates, which take no arguments and work from the line's own
// state. For (1.25, 2.5) to (9.75, 6.125) the midpoint is (5.5, 4.3125).
void SetLine(TLine& line, double x1, double y1, double x2, double y2)
{
    SetPoint(line.Start, x1, y1);
    SetPoint(line.End, x2, y2);
    line.UpdateLength();
    line.UpdateMidPoint();
}

// One element of every kind that has output items, each quantity a number of
// its own, so that a getter reading the wrong quantity shows.
struct TKindCase {
    const char* TypeName;
    int Values;  // the length of the kind's value list
    std::function<std::unique_ptr<TElement>()> Make;
};

// The order counts: tests below take entries 0, 2 and 4 by position and cast two of them to the
// matching class. The Values column adds up to the 78 checked below.
const TKindCase KindCases[] = {
    {"Point2D", 3,
     [] {
         auto p = std::make_unique<TPoint2D>();
         SetPoint(*p, 5.125, -2.375);
         p->PositionTolerance.Nominal = 0.0071;
         return p;
     }},
    {"Line", 11,
     [] {
         auto l = std::make_unique<TLine>();
         SetLine(*l, 1.25, 2.5, 9.75, 6.125);
         l->Tolerances[TLine::StraightnessTolerance].Nominal = 0.0013;
         l->Tolerances[TLine::StraightnessTolerance].HasNominal = true;
         // Perpendicularity against a datum shows its zone; parallelism and
         // angularity have none, and their rows stay empty.
         l->Tolerances[TLine::PerpendicularityTolerance].HasDatum = true;
         l->Tolerances[TLine::PerpendicularityTolerance].Nominal = 0.0042;
         // The nominal is set although no datum is. Its grid row is empty and the test then
         // demands 0.0, so a getter that passed 0.0099 on would fail.
         l->Tolerances[TLine::ParallelismTolerance].Nominal = 0.0099;
         return l;
     }},
    {"Circle", 10,
     [] {
         auto c = std::make_unique<TCircle>();
         SetPoint(c->Center, 3.5, 4.25);
         c->Radius = 2.0617284;
         // Not quite twice the radius, which would be 4.1234568, so an exact comparison tells the
         // stored diameter from a computed one. The seventh decimal also shows up any rounding to
         // the display's six.
         c->Diameter = 4.1234567;
         c->MaxRadius = 2.0912;
         c->MinRadius = 2.0401;
         c->Roundness = 0.0511;
         c->Area = 13.3579;
         c->Tolerances[TCircle::PositionTolerance].Nominal = 0.0213;
         c->Tolerances[TCircle::ConcentricityTolerance].Nominal = 0.0777;  // no datum: not shown
         return c;
     }},
    {"Rectangle", 2,
     [] {
         auto r = std::make_unique<TRectangle>();
         r->Width = 7.0625;
         r->Height = 3.8125;
         return r;
     }},
    {"Ellipse", 6,
     [] {
         auto e = std::make_unique<TEllipse>();
         SetPoint(e->Center, -1.5, 2.75);
         e->MA = 1.375;  // the smaller semi-axis: the major-axis row shows MB
         e->MB = 2.625;
         e->Area = 11.3387;
         e->Tolerances[TEllipse::PositionTolerance].Nominal = 0.0147;
         return e;
     }},
    {"TwoLineCrossPoint", 4,
     [] {
         auto x = std::make_unique<TTwoLineCrossPoint>();
         SetPoint(*x, 6.5, 7.75);
         x->Angle = 63.4349;
         x->PositionTolerance.Nominal = 0.0088;
         return x;
     }},
    {"RegressionLine", 14,
     [] {
         auto l = std::make_unique<TRegressionLine>();
         SetLine(*l, 0.5, 1.0, 8.5, 3.0);
         l->AverageShift = 0.0021;
         l->MaxShift = 0.0052;
         l->MinShift = -0.0037;
         l->Tolerances[TLine::StraightnessTolerance].Nominal = 0.0089;
         l->Tolerances[TLine::StraightnessTolerance].HasNominal = true;
         // Here parallelism has the datum, where the plain line gives it to perpendicularity, so
         // each of the two is shown once.
         l->Tolerances[TLine::ParallelismTolerance].HasDatum = true;
         l->Tolerances[TLine::ParallelismTolerance].Nominal = 0.0061;
         return l;
     }},
    {"Arc", 9,
     [] {
         auto a = std::make_unique<TArc>();
         SetPoint(a->Center, 2.25, -3.5);
         a->Radius = 1.5625;
         a->Diameter = 3.125;
         a->StartAngle = 12.5;
         a->EndAngle = 147.25;
         a->IncludedAngle = 134.75;
         a->ArcLength = 3.6748;
         a->Tolerances[TArc::PositionTolerance].Nominal = 0.0119;
         return a;
     }},
    {"ParallelLine", 18,
     [] {
         auto p = std::make_unique<TParallelLine>();
         // Machine 0.5 is both this line's start Y and the other line's start X. The fixture's
         // shift parts them into 1.0 and -0.5625, so the rows still differ.
         SetLine(p->FirstLine, 0.25, 0.5, 10.75, 1.0);
         SetLine(p->SecondLine, 0.5, 4.75, 10.25, 5.625);
         p->AverageLength = 4.3125;
         p->MaxLength = 4.6875;
         p->MinLength = 4.0625;
         p->Angle = 2.4387;
         return p;
     }},
    {"Depth", 1,
     [] {
         auto d = std::make_unique<TDepth>();
         SetLine(*d, 1.0, 1.0, 1.0, 3.0);
         // Differs from the line's length of 2, so a getter that returned the length would show.
         d->Depth = 1.8437;
         return d;
     }},
};

class OutputItemValueTest : public DocumentFormTest {
protected:
    // The old format is copied in the initialiser list, before the body overwrites it. It lives in
    // VmMessage, outside this class, and the destructor puts it back so that six decimals do not
    // carry over into other tests.
    OutputItemValueTest() : savedFormat(VmMessage->DroFormat)
    {
        // Six decimals tell the quantities apart; the part system is shifted
        // so that machine and part coordinates differ.
        VmMessage->DroFormat = "0.000000";
        doc.Grid.Translated = true;
        doc.Grid.PartOrigin.SetX(1.0625);
        doc.Grid.PartOrigin.SetY(-0.5);
    }
    ~OutputItemValueTest() override { VmMessage->DroFormat = savedFormat; }

    TElement& Add(const TKindCase& kind)
    {
        std::unique_ptr<TElement> element = kind.Make();
        // Taken before the move empties the pointer. It stays valid because the list takes over
        // the pointer while the element itself does not move.
        TElement& added = *element;
        doc.Elements.push_back(std::move(element));
        return added;
    }
    std::string GridText(int row) const { return ObjectStringGrid->Cells(1, row).str(); }

    AnsiString savedFormat;
};

TEST_F(OutputItemValueTest, EveryKeyGivesTheQuantityTheValueGridShowsInItsRow)
{
    int keys = 0;
    for (const TKindCase& kind : KindCases) {
        SCOPED_TRACE(kind.TypeName);
        Add(kind);
        const int index = static_cast<int>(doc.Elements.size()) - 1;
        doc.CurrentIndex = index;
        doc.ShowCurrentElement();
        std::set<std::string> shown;
        for (int i = 0; i < kind.Values; ++i) {
            SCOPED_TRACE(i);
            AnsiString key;
            // Starts at a value that an empty row may not have, so the getter has to write the 0.0
            // itself.
            double value = -1.0;
            ASSERT_TRUE(doc.GetElementValue(index, i, key, value));
            // Looks the key up again by its text. Type and index must lead back to where the key
            // came from, so two swapped keys fail even when the quantities are right.
            const TOutputItemKey* row = FindOutputItemKey(key.str());
            ASSERT_NE(row, nullptr) << key.str();
            EXPECT_EQ(row->TypeName, kind.TypeName);
            EXPECT_EQ(row->ValueIndex, i);
            const std::string text = GridText(i + 1);
            if (text.empty()) {
                // A tolerance against a datum the element does not have.
                EXPECT_EQ(value, 0.0);
            } else {
                // Compares texts, since the grid has only the rounded number: 4.1234567 stands
                // there as 4.123457.
                EXPECT_EQ(FormatGridValue(value).str(), text);
                EXPECT_TRUE(shown.insert(text).second) << "the fixture gives two rows one value: " << text;
            }
            ++keys;
        }
        AnsiString key = "kept";
        double value = 42.0;
        // One past the last value. A refused call must leave both outputs as they were, which the
        // preset key and 42.0 reveal.
        EXPECT_FALSE(doc.GetElementValue(index, kind.Values, key, value));
        EXPECT_FALSE(doc.GetElementValue(index, -1, key, value));
        EXPECT_EQ(key, "kept");
        EXPECT_EQ(value, 42.0);
    }
    EXPECT_EQ(keys, 78);
    int listed = 0;
    // Rows with a negative index are left out of the count. Each key above matched its own type
    // and index, so equal counts mean the table has no value row that the cases miss.
    for (const TOutputItemKey& row : OutputItemKeys()) listed += row.ValueIndex >= 0;
    EXPECT_EQ(listed, keys);
}

TEST_F(OutputItemValueTest, ValuesAreUnroundedInThePartSystemAndTheEllipseMajorAxisIsTheLarger)
{
    TCircle& circle = static_cast<TCircle&>(Add(KindCases[2]));
    TEllipse& ellipse = static_cast<TEllipse&>(Add(KindCases[4]));
    AnsiString key;
    double value = 0.0;
    ASSERT_TRUE(doc.GetElementValue(0, 2, key, value));
    EXPECT_EQ(key, "Circle_Diameter");
    EXPECT_EQ(value, 4.1234567);
    ASSERT_TRUE(doc.GetElementValue(0, 0, key, value));
    EXPECT_EQ(key, "Circle_CX");
    EXPECT_DOUBLE_EQ(value, 3.5 - 1.0625);
    // Add only appends and nothing has been displayed, so the getter itself must have brought the
    // part coordinates up to date.
    EXPECT_DOUBLE_EQ(circle.Center.LocalX, 3.5 - 1.0625);
    ASSERT_TRUE(doc.GetElementValue(0, 9, key, value));
    EXPECT_EQ(key, "Circle_SVT_Concentricity");
    EXPECT_EQ(value, 0.0);
    // The datum alone turns the value from 0.0 to the nominal that was stored all along.
    circle.Tolerances[TCircle::ConcentricityTolerance].HasDatum = true;
    ASSERT_TRUE(doc.GetElementValue(0, 9, key, value));
    EXPECT_EQ(value, 0.0777);

    ASSERT_TRUE(doc.GetElementValue(1, 2, key, value));
    EXPECT_EQ(key, "Ellipse_MA");
    EXPECT_EQ(value, 2.625);
    ASSERT_TRUE(doc.GetElementValue(1, 3, key, value));
    EXPECT_EQ(key, "Ellipse_MB");
    EXPECT_EQ(value, 1.375);
    // MA now exceeds MB's 2.625, so the same index has to switch fields: it follows the larger
    // axis, not a fixed member.
    ellipse.MA = 3.0;
    ASSERT_TRUE(doc.GetElementValue(1, 2, key, value));
    EXPECT_EQ(value, 3.0);
}

TEST_F(OutputItemValueTest, OtherElementsAndIndicesGiveNothing)
{
    Add(KindCases[0]);
    AnsiString key = "kept";
    double value = 42.0;
    EXPECT_FALSE(doc.GetElementValue(-1, 0, key, value));
    EXPECT_FALSE(doc.GetElementValue(1, 0, key, value));
    // The kinds the value lists leave out.
    doc.Elements.push_back(std::make_unique<TBSpline>());
    doc.Elements.push_back(std::make_unique<TPoint2DCollect>());
    // Both indexes are now inside the list, so the refusal comes from the element's kind.
    for (int index : {1, 2}) {
        SCOPED_TRACE(doc.Elements[static_cast<size_t>(index)]->GetTypeName().str());
        EXPECT_FALSE(doc.GetElementValue(index, 0, key, value));
    }
    EXPECT_EQ(key, "kept");
    EXPECT_EQ(value, 42.0);
}

}  // namespace

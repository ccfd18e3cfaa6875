// The relation builder as the measuring object drives it: picks added one by
// one, combined once two are held, and the dispatch by the two kinds.
#include "RelationFixtures.h"

#include "construct/CombineImageElement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

// ---- Picks and combining.

TEST(CombineImageElement, StartsEmptyWithItsDefaults)
{
    TCombineImageElement builder;
    EXPECT_EQ(builder.Count(), 0);
    EXPECT_EQ(builder.SnapDistance, 10.0);
    EXPECT_EQ(builder.ParallelAngleTolerance, 10.0);
    EXPECT_EQ(builder.LineElement.GetTypeName(), "Line");
    EXPECT_EQ(builder.PointElement.GetTypeName(), "Point");
    EXPECT_EQ(builder.ArcElement.GetTypeName(), "Arc");
}

TEST(CombineImageElement, AddsOnlyTheSixKindsAndKeepsNothingElse)
{
    TCombineImageElement builder;
    TImgRegressionLine regression;
    TImgRect rectangle;
    TImgBSpline spline;
    builder.AddElement(&regression, 0, At(0, 0), false);
    builder.AddElement(&rectangle, 1, At(0, 0), false);
    builder.AddElement(&spline, 2, At(0, 0), false);
    builder.AddElement(nullptr, 3, At(0, 0), false);
    EXPECT_EQ(builder.Count(), 0);

    // A type name is compared exactly: "point" is not "Point".
    TImgPoint lowerCase = At(1, 1);
    lowerCase.TypeName = "point";
    builder.AddElement(&lowerCase, 4, At(0, 0), false);
    EXPECT_EQ(builder.Count(), 0);
}

TEST(CombineImageElement, EachEntryHoldsItsOwnCopyOfThePickedClass)
{
    TCombineImageElement builder;
    TImgPoint point = At(1, 2);
    point.PixelX = 11;
    point.State = true;
    TImgLine line = LineFrom(At(0, 0), At(4, 0));
    line.MeanDeviation = 0.25;
    TImgCircle circle;
    circle.Centre = At(5, 5);
    circle.Radius = 2;
    TImgArc arc;
    arc.Point3 = At(7, 8);
    arc.Span = 90;
    TImgEllipse ellipse;
    ellipse.FrameCentre = At(3, 3);
    ellipse.SemiAxisB = 1.5;
    TImgPointGroup group = GroupOf({At(1, 0), At(2, 0), At(3, 0)});

    const TImageElement* picked[] = {&point, &line, &circle, &arc, &ellipse, &group};
    for (int i = 0; i < 6; ++i) builder.AddElement(picked[i], 10 + i, At(i, -i), i % 2 == 0);
    ASSERT_EQ(builder.Count(), 6);

    // The picked elements change after the picks: the entries do not.
    point.X = 99;
    line.MeanDeviation = 9;
    circle.Radius = 9;
    arc.Span = 9;
    ellipse.SemiAxisB = 9;
    group.Points.clear();

    for (int i = 0; i < 6; ++i) {
        const TCombineElement& entry = builder.PickedElements[i];
        ASSERT_NE(entry.Element, nullptr);
        EXPECT_NE(entry.Element.get(), picked[i]);
        const TImageElement& copy = *entry.Element;
        EXPECT_EQ(typeid(copy), typeid(*picked[i]));
        EXPECT_EQ(entry.ElementIndex, 10 + i);
        EXPECT_EQ(entry.PickPoint.X, i);
        EXPECT_EQ(entry.PickPoint.Y, -i);
        EXPECT_EQ(entry.SelectionFlag, i % 2 == 0);
    }
    const auto& e = builder.PickedElements;
    const auto& pointCopy = dynamic_cast<const TImgPoint&>(*e[0].Element);
    EXPECT_EQ(pointCopy.X, 1);
    EXPECT_EQ(pointCopy.PixelX, 11);
    EXPECT_TRUE(pointCopy.State);
    EXPECT_EQ(dynamic_cast<const TImgLine&>(*e[1].Element).MeanDeviation, 0.25);
    EXPECT_EQ(dynamic_cast<const TImgLine&>(*e[1].Element).End.X, 4);
    EXPECT_EQ(dynamic_cast<const TImgCircle&>(*e[2].Element).Radius, 2);
    EXPECT_EQ(dynamic_cast<const TImgArc&>(*e[3].Element).Point3.Y, 8);
    EXPECT_EQ(dynamic_cast<const TImgArc&>(*e[3].Element).Span, 90);
    EXPECT_EQ(dynamic_cast<const TImgEllipse&>(*e[4].Element).FrameCentre.X, 3);
    EXPECT_EQ(dynamic_cast<const TImgEllipse&>(*e[4].Element).SemiAxisB, 1.5);
    const auto& groupCopy = dynamic_cast<const TImgPointGroup&>(*e[5].Element);
    ASSERT_EQ(groupCopy.Points.size(), 3u);
    EXPECT_EQ(groupCopy.Points[2].X, 3);

    builder.Clear();
    EXPECT_EQ(builder.Count(), 0);
}

TEST(CombineImageElement, CombinesTheFirstTwoEntriesAndEmptiesTheList)
{
    TCombineImageElement builder;
    TImgPoint a = At(0, 0);
    TImgPoint b = At(3, 4);
    TImgPoint c = At(100, 100);
    builder.AddElement(&a, 0, a, false);
    builder.AddElement(&b, 1, b, false);
    builder.AddElement(&c, 2, c, false);

    TImageElement* result = builder.Combine();
    ASSERT_EQ(result, &builder.LineElement);
    EXPECT_EQ(AsLine(result).Start.X, 0);
    EXPECT_EQ(AsLine(result).End.X, 3);
    EXPECT_EQ(AsLine(result).End.Y, 4);
    EXPECT_DOUBLE_EQ(AsLine(result).Length, 5);
    EXPECT_EQ(builder.Count(), 0);
}

TEST(CombineImageElement, OneEntryIsNotCombinedAndStays)
{
    TCombineImageElement builder;
    EXPECT_EQ(builder.Combine(), nullptr);
    TImgPoint a = At(1, 1);
    builder.AddElement(&a, 0, a, false);
    EXPECT_EQ(builder.Combine(), nullptr);
    EXPECT_EQ(builder.Count(), 1);
}

TEST(CombineImageElement, APairWithoutRelationGivesNothingAndEmptiesTheList)
{
    TCombineImageElement builder;
    TImgPoint a = At(2, 2);
    TImgPoint same = At(2, 2);
    same.PixelX = 40;  // another pixel, the same machine position
    builder.AddElement(&a, 0, a, false);
    builder.AddElement(&same, 1, same, false);
    EXPECT_EQ(builder.Combine(), nullptr);
    EXPECT_EQ(builder.Count(), 0);

    TImgCircle circle;
    TImgPointGroup group = GroupOf({At(1, 1)});
    builder.AddElement(&circle, 0, At(0, 0), false);
    builder.AddElement(&group, 1, At(1, 1), false);
    EXPECT_EQ(builder.Combine(), nullptr);
    EXPECT_EQ(builder.Count(), 0);
}

TEST(CombineImageElement, AResultShowsTheValuesOfTheNextCombination)
{
    TCombineImageElement builder;
    TImgPoint origin = At(0, 0);
    TImgPoint near = At(3, 4);
    TImgPoint far = At(6, 8);
    builder.AddElement(&origin, 0, origin, false);
    builder.AddElement(&near, 1, near, false);
    TImageElement* first = builder.Combine();
    ASSERT_NE(first, nullptr);
    builder.AddElement(&origin, 0, origin, false);
    builder.AddElement(&far, 2, far, false);
    TImageElement* second = builder.Combine();
    EXPECT_EQ(first, second);
    EXPECT_DOUBLE_EQ(AsLine(first).Length, 10);
}

// ---- The dispatch by kinds.

// One element of each kind, with picks that lead each built relation to a
// plain answer.
struct KindFixture {
    TImgPoint Point = At(1, 1);
    TImgLine Line = LineFrom(At(0, 0), At(10, 0));
    TImgCircle Circle;
    TImgArc Arc;
    TImgEllipse Ellipse;
    TImgPointGroup Group = GroupOf({At(1, 4), At(1, 9)});

    KindFixture()
    {
        Circle.Centre = At(20, 20);
        Circle.Radius = 2;
        // The right half of the circle of radius 3 about (30, 30).
        Arc.Centre = At(30, 30);
        Arc.Point1 = At(30, 27);
        Arc.Point2 = At(30, 33);
        Arc.Point3 = At(33, 30);
        Arc.Radius = 3;
        Ellipse.Centre = At(40, 40);
        Ellipse.AxisPoints = {At(42, 40), At(38, 40), At(40, 41), At(40, 39)};
        Ellipse.SemiAxisA = 2;
        Ellipse.SemiAxisB = 1;
    }
    const TImageElement& Of(TRelationKind kind) const
    {
        switch (kind) {
        case TRelationKind::Point: return Point;
        case TRelationKind::Line: return Line;
        case TRelationKind::Circle: return Circle;
        case TRelationKind::Arc: return Arc;
        case TRelationKind::Ellipse: return Ellipse;
        case TRelationKind::PointGroup: return Group;
        }
        return Point;
    }
    // The point is picked on itself, the line away from its ends and
    // middle, the group at its far point, the curves away from their
    // centres, arc ends and axis ends.
    TImgPoint PickOf(TRelationKind kind) const
    {
        switch (kind) {
        case TRelationKind::Point: return Point;
        case TRelationKind::Line: return At(2, 0.5);
        case TRelationKind::PointGroup: return At(1, 9);
        default: return At(50, 50);
        }
    }
};

std::string KindName(TRelationKind kind)
{
    static const char* names[] = {"Point", "Line", "Circle", "Arc", "Ellipse", "PointGroup"};
    return names[static_cast<int>(kind)];
}

TEST(RelationDispatch, TheTableHoldsEveryPairOnceInKindOrder)
{
    const auto& table = TCombineImageElement::PairTable();
    for (int i = 0; i < RelationKindCount * RelationKindCount; ++i) {
        EXPECT_EQ(static_cast<int>(table[i].First), i / RelationKindCount);
        EXPECT_EQ(static_cast<int>(table[i].Second), i % RelationKindCount);
        // A row's computation takes the kinds in the order of its name: a
        // swapped row is the mirror of an unswapped one.
        if (table[i].WorkerName && table[i].Swapped) {
            const TRelationRow& mirror =
                table[static_cast<int>(table[i].Second) * RelationKindCount + static_cast<int>(table[i].First)];
            EXPECT_STREQ(mirror.WorkerName, table[i].WorkerName);
            EXPECT_FALSE(mirror.Swapped);
            EXPECT_EQ(mirror.Worker, table[i].Worker);
        }
        // A point group relates only to a point or a line.
        const bool group = table[i].First == TRelationKind::PointGroup || table[i].Second == TRelationKind::PointGroup;
        const TRelationKind other = table[i].First == TRelationKind::PointGroup ? table[i].Second : table[i].First;
        if (group && other > TRelationKind::Line) {
            EXPECT_EQ(table[i].WorkerName, nullptr);
        }
    }
}

TEST(RelationDispatch, EveryPairGivesItsRelationOrNothingWithoutRunningAnything)
{
    using K = TRelationKind;
    const KindFixture f;
    // The pairs whose computation is built, and what they give: a line from
    // (StartX, StartY) to (EndX, EndY), a point at (StartX, StartY), or
    // nothing.
    enum class Gives { Nothing, Line, Point };
    struct Expected {
        K First, Second;
        Gives Result;
        double StartX = 0, StartY = 0, EndX = 0, EndY = 0, Length = 0;
    };
    const double s = std::sqrt(2.0);
    const Expected built[] = {
        {K::Point, K::Point, Gives::Nothing},  // the same point twice
        {K::Point, K::Line, Gives::Line, 1, 1, 1, 0, 1},
        {K::Line, K::Point, Gives::Line, 1, 1, 1, 0, 1},
        {K::Point, K::PointGroup, Gives::Line, 1, 1, 1, 9, 8},
        {K::PointGroup, K::Point, Gives::Line, 1, 1, 1, 9, 8},
        // The circle picked beyond it: its far point.
        {K::Point, K::Circle, Gives::Line, 1, 1, 20 + s, 20 + s, 19 * s + 2},
        {K::Circle, K::Point, Gives::Line, 1, 1, 20 + s, 20 + s, 19 * s + 2},
        // The arc's full circle: its far point.
        {K::Point, K::Arc, Gives::Line, 1, 1, 30 + 1.5 * s, 30 + 1.5 * s, 29 * s + 3},
        {K::Arc, K::Point, Gives::Line, 1, 1, 30 + 1.5 * s, 30 + 1.5 * s, 29 * s + 3},
        // The ellipse picked away from its points: its centre.
        {K::Point, K::Ellipse, Gives::Line, 1, 1, 40, 40, 39 * s},
        {K::Ellipse, K::Point, Gives::Line, 1, 1, 40, 40, 39 * s},
        // The same circle twice, away from its centre: only the centre is
        // offered on each.
        {K::Circle, K::Circle, Gives::Point, 20, 20},
        // The arc's centre to the circle, at the circle's point facing the
        // pick.
        {K::Circle, K::Arc, Gives::Line, 30, 30, 20 + s, 20 + s, 10 * s - 2},
        {K::Arc, K::Circle, Gives::Line, 30, 30, 20 + s, 20 + s, 10 * s - 2},
        // Nothing snapped: centre to centre, nothing for the same element.
        {K::Circle, K::Ellipse, Gives::Line, 20, 20, 40, 40, 20 * s},
        {K::Ellipse, K::Circle, Gives::Line, 20, 20, 40, 40, 20 * s},
        {K::Arc, K::Arc, Gives::Nothing},
        {K::Arc, K::Ellipse, Gives::Line, 30, 30, 40, 40, 10 * s},
        {K::Ellipse, K::Arc, Gives::Line, 30, 30, 40, 40, 10 * s},
        {K::Ellipse, K::Ellipse, Gives::Nothing},
        // The same line twice, picked away from its ends: parallel, from its
        // middle to its foot on itself.
        {K::Line, K::Line, Gives::Line, 5, 0, 5, 0, 0},
        // The foot of the centre to the circle's point nearest the pick.
        {K::Line, K::Circle, Gives::Line, 20, 0, 20, 22, 22},
        {K::Circle, K::Line, Gives::Line, 20, 0, 20, 22, 22},
        // Nothing snapped: the line with the arc's full circle.
        {K::Line, K::Arc, Gives::Line, 30, 0, 30, 33, 33},
        {K::Arc, K::Line, Gives::Line, 30, 0, 30, 33, 33},
        // Nothing snapped: the perpendicular from the ellipse's centre.
        {K::Line, K::Ellipse, Gives::Line, 40, 40, 40, 0, 40},
        {K::Ellipse, K::Line, Gives::Line, 40, 40, 40, 0, 40},
        // The group picked at its point farthest from the line.
        {K::Line, K::PointGroup, Gives::Line, 1, 9, 1, 0, 9},
        {K::PointGroup, K::Line, Gives::Line, 1, 9, 1, 0, 9},
    };
    for (int i = 0; i < RelationKindCount * RelationKindCount; ++i) {
        const K a = static_cast<K>(i / RelationKindCount);
        const K b = static_cast<K>(i % RelationKindCount);
        SCOPED_TRACE(KindName(a) + " then " + KindName(b));
        TCombineImageElement builder;
        builder.SnapDistance = 0.1;
        // Markers that any computation would clear or overwrite.
        builder.FirstCandidates.push_back(At(-7, -7));
        builder.LineElement.Length = -1;
        builder.PointElement.X = -7;

        TImageElement* result = builder.RelatePair(&f.Of(a), &f.Of(b), f.PickOf(a), f.PickOf(b));

        const Expected* expected = nullptr;
        for (const Expected& e : built)
            if (e.First == a && e.Second == b) expected = &e;
        if (!expected) {
            // Nothing ran: the lists and the results are as they were.
            EXPECT_EQ(result, nullptr);
            EXPECT_EQ(builder.FirstCandidates.size(), 1u);
            EXPECT_EQ(builder.LineElement.Length, -1);
            EXPECT_EQ(builder.PointElement.X, -7);
            continue;
        }
        switch (expected->Result) {
        case Gives::Nothing:
            EXPECT_EQ(result, nullptr);
            EXPECT_TRUE(builder.FirstCandidates.empty());
            break;
        case Gives::Line:
            ASSERT_EQ(result, &builder.LineElement);
            EXPECT_NEAR(builder.LineElement.Start.X, expected->StartX, Near);
            EXPECT_NEAR(builder.LineElement.Start.Y, expected->StartY, Near);
            EXPECT_NEAR(builder.LineElement.End.X, expected->EndX, Near);
            EXPECT_NEAR(builder.LineElement.End.Y, expected->EndY, Near);
            EXPECT_NEAR(builder.LineElement.Length, expected->Length, Near);
            // The computation emptied the lists before its own use.
            for (const TImgPoint& p : builder.FirstCandidates) EXPECT_NE(p.X, -7);
            break;
        case Gives::Point:
            ASSERT_EQ(result, &builder.PointElement);
            EXPECT_EQ(builder.PointElement.X, expected->StartX);
            EXPECT_EQ(builder.PointElement.Y, expected->StartY);
            break;
        }
    }
}

TEST(RelationDispatch, ASwappedPairTakesEachPickWithItsElement)
{
    // The line is picked near its start, the point on itself: the segment
    // to the start, whichever was picked first. Were the picks not swapped
    // with the elements, the line's pick would miss its start.
    const TImgPoint point = At(1, 1);
    const TImgLine line = LineFrom(At(0, 0), At(10, 0));
    const TImgPoint linePick = At(0.05, 0);
    for (bool pointFirst : {true, false}) {
        SCOPED_TRACE(pointFirst ? "point first" : "line first");
        TCombineImageElement builder;
        builder.SnapDistance = 0.1;
        TImageElement* result = pointFirst ? builder.RelatePair(&point, &line, point, linePick)
                                           : builder.RelatePair(&line, &point, linePick, point);
        ASSERT_EQ(result, &builder.LineElement);
        EXPECT_EQ(builder.LineElement.Start.X, 1);
        EXPECT_EQ(builder.LineElement.Start.Y, 1);
        EXPECT_EQ(builder.LineElement.End.X, 0);
        EXPECT_EQ(builder.LineElement.End.Y, 0);
        EXPECT_DOUBLE_EQ(builder.LineElement.Length, std::sqrt(2.0));
    }
}

TEST(RelationDispatch, AnElementOutsideTheSixKindsGivesNothing)
{
    TCombineImageElement builder;
    TImgRect rectangle;
    TImgPoint point = At(1, 1);
    EXPECT_EQ(builder.RelatePair(&rectangle, &point, At(0, 0), point), nullptr);
    EXPECT_EQ(builder.RelatePair(&point, &rectangle, point, At(0, 0)), nullptr);
    EXPECT_EQ(builder.RelatePair(nullptr, &point, point, point), nullptr);
}

// A computation standing in for those of later pairs: records the order in
// which it got its arguments and returns the builder's element of the kind
// the test asks for.
struct RecordingWorker {
    static inline const TImageElement* First = nullptr;
    static inline const TImgPoint* FirstPick = nullptr;
    static inline TImageElement* (*Result)(TCombineImageElement&) = nullptr;
    static TImageElement* Run(TCombineImageElement& builder, const TImageElement& first, const TImageElement&,
                              const TImgPoint& firstPick, const TImgPoint&)
    {
        First = &first;
        FirstPick = &firstPick;
        return Result(builder);
    }
};

TEST(RelationDispatch, OnlyTheKindsARowPassesOnComeBack)
{
    using K = TRelationKind;
    TCombineImageElement builder;
    const TImgLine line = LineFrom(At(0, 0), At(1, 0));
    const TImgCircle circle;
    const TImgPoint linePick = At(0, 1);
    const TImgPoint circlePick = At(0, 2);
    struct Case {
        const char* Name;
        TImageElement* (*Result)(TCombineImageElement&);
        uint8_t Passed;
        TImageElement* Expected;
    };
    const Case cases[] = {
        {"point not passed on", [](TCombineImageElement& c) -> TImageElement* { return &c.PointElement; }, PassLine,
         nullptr},
        {"point passed on", [](TCombineImageElement& c) -> TImageElement* { return &c.PointElement; },
         PassLine | PassPoint, &builder.PointElement},
        {"arc not passed on", [](TCombineImageElement& c) -> TImageElement* { return &c.ArcElement; },
         PassLine | PassPoint, nullptr},
        {"arc passed on", [](TCombineImageElement& c) -> TImageElement* { return &c.ArcElement; },
         PassLine | PassArc, &builder.ArcElement},
        {"a circle is never passed on", [](TCombineImageElement& c) -> TImageElement* { return &c.CircleElement; },
         PassLine | PassPoint | PassArc, nullptr},
        {"nothing found", [](TCombineImageElement&) -> TImageElement* { return nullptr; }, PassLine, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RecordingWorker::Result = c.Result;
        const TRelationRow row{K::Line, K::Circle, "Test", &RecordingWorker::Run, false, c.Passed};
        EXPECT_EQ(builder.RelateByRow(row, line, circle, linePick, circlePick), c.Expected);
        EXPECT_EQ(RecordingWorker::First, &line);
        EXPECT_EQ(RecordingWorker::FirstPick, &linePick);
    }
    // Swapped: the circle and its pick go first.
    RecordingWorker::Result = cases[0].Result;
    const TRelationRow swapped{K::Circle, K::Line, "Test", &RecordingWorker::Run, true, PassLine};
    builder.RelateByRow(swapped, line, circle, linePick, circlePick);
    EXPECT_EQ(RecordingWorker::First, &circle);
    EXPECT_EQ(RecordingWorker::FirstPick, &circlePick);
}

// ---- Two lines.

TEST(RelationDispatch, TwoLinesPickedAtTheirMiddlesGiveTheMiddleLineAndNeverTheGeneralRelation)
{
    const TImgLine longer = LineFrom(At(0, 0), At(10, 0));
    const TImgLine shorter = LineFrom(At(2, 2), At(8, 2));
    const TImgLine sameLength = LineFrom(At(0, 2), At(10, 2));
    TCombineImageElement builder;
    builder.SnapDistance = 0.1;

    EXPECT_TRUE(builder.BothPicksAtMiddles(longer, shorter, At(5, 0.05), At(5, 2.05)));
    ExpectLine(builder, builder.RelatePair(&longer, &shorter, At(5, 0.05), At(5, 2.05)), 2, 1, 8, 1, 6);

    // Lines of one length have no middle line, and the general relation
    // (their distance) does not stand in.
    builder.LineElement.Length = -1;
    builder.FirstCandidates.push_back(At(-7, -7));
    EXPECT_EQ(builder.RelatePair(&longer, &sameLength, At(5, 0.05), At(5, 2.05)), nullptr);
    EXPECT_EQ(builder.LineElement.Length, -1);
    EXPECT_EQ(builder.FirstCandidates.size(), 1u);
}

TEST(RelationDispatch, TwoLinesGoToTheGeneralRelationUnlessBothPicksAreAtMiddles)
{
    const TImgLine longer = LineFrom(At(0, 0), At(10, 0));
    const TImgLine shorter = LineFrom(At(2, 2), At(8, 2));
    // A line shorter than the snap distance: a pick at its middle lies
    // within it of the start too, and the start comes first.
    const TImgLine tiny = LineFrom(At(0, 5), At(0.08, 5));
    struct Case {
        const char* Name;
        const TImgLine& First;
        const TImgLine& Second;
        TImgPoint FirstPick, SecondPick;
        double X1, Y1, X2, Y2;
    };
    // The general relation: parallel lines give the shorter line's middle
    // to its foot; a first line picked at an end, that end to the second.
    const Case cases[] = {
        {"first at its middle, second at an end", longer, shorter, At(5, 0.05), At(8, 2.05), 5, 2, 5, 0},
        {"first at an end, second at its middle", longer, shorter, At(0.05, 0), At(5, 2.05), 0, 0, 5, 2},
        {"first away from its points", longer, shorter, At(3, 0.05), At(5, 2.05), 5, 2, 5, 0},
        {"the middle of a line shorter than the snap", tiny, shorter, At(0.04, 5), At(5, 2.05), 0, 5, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TCombineImageElement builder;
        builder.SnapDistance = 0.1;
        EXPECT_FALSE(builder.BothPicksAtMiddles(c.First, c.Second, c.FirstPick, c.SecondPick));
        ExpectLine(builder, builder.RelatePair(&c.First, &c.Second, c.FirstPick, c.SecondPick), c.X1, c.Y1, c.X2,
                   c.Y2, std::hypot(c.X2 - c.X1, c.Y2 - c.Y1));
    }
}

}  // namespace

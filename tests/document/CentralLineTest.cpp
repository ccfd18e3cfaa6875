// The central-line tool driven by right presses on the feature view, with the
// highlighted element set as hovering sets it: the step text after every
// press, the lines built from points, the central line and how the presses
// pair the ends, refusals, a built line that left the list, and the step
// taught while the program records.
#include "program/ProgramForm.h"

#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "geometry/ParallelLine.h"
#include "geometry/ViewSettings.h"
#include "program/StepCodes.h"

#include <cmath>
#include <vector>

using progform::ProgramFormTest;

namespace {

struct TXY {
    double X, Y;
};

class CentralLineTest : public ProgramFormTest {
protected:
    CentralLineTest() { PointsToPick = 3; }

    TElement& At(int index) const { return *doc.Elements[static_cast<size_t>(index)]; }
    void PressAt(int index, int x, int y)
    {
        PickedElementIndex = index;
        RightClick(QPoint(x, y));
    }
    // A press on a point element itself.
    void PressPoint(int index)
    {
        const auto& p = static_cast<TPoint2D&>(At(index));
        PressAt(index, p.GetPixelX(), p.GetPixelY());
    }
    // A press on the line part a of the way from its start to its end (far
    // from both ends for a between 0.2 and 0.8).
    void PressAlong(int index, const TLine& line, double a)
    {
        PressAt(index, static_cast<int>(std::lround(line.Start.PixelX + a * (line.End.PixelX - line.Start.PixelX))),
                static_cast<int>(std::lround(line.Start.PixelY + a * (line.End.PixelY - line.Start.PixelY))));
    }
    void PressLineAlong(int index, double a) { PressAlong(index, static_cast<TLine&>(At(index)), a); }
    AnsiString Step() const { return ObjectStepPnl->Caption(); }
    const TLine& LastLine() const
    {
        auto* line = dynamic_cast<TLine*>(doc.Elements.back().get());
        EXPECT_NE(line, nullptr);
        return *line;
    }
    void ExpectLine(const TLine& line, TXY start, TXY end, double tolerance = 1e-4) const
    {
        EXPECT_EQ(line.GetTypeName(), "Line");
        EXPECT_NEAR(line.Start.GetX(), start.X, tolerance);
        EXPECT_NEAR(line.Start.GetY(), start.Y, tolerance);
        EXPECT_NEAR(line.End.GetX(), end.X, tolerance);
        EXPECT_NEAR(line.End.GetY(), end.Y, tolerance);
    }
    void Record()
    {
        program.RecordingOn = true;
        program.RecordMode = 1;
    }
};

}  // namespace

TEST_F(CentralLineTest, FourPointsGiveTwoLinesAndTheCentralLineOfPairedEnds)
{
    struct Case {
        TXY points[4];
        TXY start, end;
        double length;
    } cases[] = {
        {{{0, 0}, {10, 0}, {0, 1}, {10, 6}}, {0, 0.4721}, {10, 2.8328}, 10.2749},
        // The second line given the other way: the ends pair the other way.
        {{{0, 0}, {10, 0}, {10, 6}, {0, 1}}, {1.2973, 0.7784}, {1.5707, 0.8429}, 0.2809},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.X);
        doc.Clear();
        for (const TXY& p : c.points) AddPoint(p.X, p.Y);
        doc.SetToolKind(ToolCentralLineCode);
        ASSERT_EQ(Step(), "0/4:0/2");
        const char* steps[] = {"1/4:0/2", "2/4:1/2", "3/4:1/2", "0/4:0/2"};
        const size_t sizes[] = {4, 5, 5, 7};
        for (int i = 0; i < 4; ++i) {
            PressPoint(i);
            EXPECT_EQ(Step(), steps[i]) << i;
            EXPECT_EQ(doc.Elements.size(), sizes[i]) << i;
        }
        // Each line from points starts at its first point.
        ExpectLine(static_cast<TLine&>(At(4)), c.points[0], c.points[1], 1e-12);
        ExpectLine(static_cast<TLine&>(At(5)), c.points[2], c.points[3], 1e-12);
        ExpectLine(LastLine(), c.start, c.end);
        EXPECT_NEAR(LastLine().GetLength(), c.length, 1e-4);
        EXPECT_EQ(doc.ToolKind, ToolCentralLineCode);
        EXPECT_TRUE(doc.PickedPoints.empty());
    }
}

TEST_F(CentralLineTest, LinesPickedWholeAreTurnedByTheirPresses)
{
    struct Case {
        const char* name;
        TXY first[2], second[2];
        double firstAt, secondAt;  // where along each line it is pressed
        TXY start, end;
    } cases[] = {
        {"parallel", {{0, 0}, {10, 0}}, {{2, 4}, {8, 4}}, 0.25, 0.25, {0, 2}, {10, 2}},
        {"parallel, short first", {{2, 4}, {8, 4}}, {{0, 0}, {10, 0}}, 0.25, 0.25, {2, 2}, {8, 2}},
        {"perpendicular", {{0, 0}, {10, 0}}, {{5, -5}, {5, 5}}, 0.25, 0.25, {2.5, -2.5}, {7.5, 2.5}},
        // Pressed near its right end, the first line starts there.
        {"first turned", {{0, 0}, {10, 0}}, {{5, -5}, {5, 5}}, 0.75, 0.25, {7.5, -2.5}, {2.5, 2.5}},
        // Parallel lines follow the first line as turned; the second one's
        // turn changes nothing.
        {"parallel, first turned", {{0, 0}, {10, 0}}, {{2, 4}, {8, 4}}, 0.75, 0.25, {10, 2}, {0, 2}},
        {"parallel, second turned", {{0, 0}, {10, 0}}, {{2, 4}, {8, 4}}, 0.25, 0.75, {0, 2}, {10, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Clear();
        AddLine(c.first[0].X, c.first[0].Y, c.first[1].X, c.first[1].Y);
        AddLine(c.second[0].X, c.second[0].Y, c.second[1].X, c.second[1].Y);
        doc.SetToolKind(ToolCentralLineCode);
        PressLineAlong(0, c.firstAt);
        EXPECT_EQ(Step(), "2/4:1/2");
        EXPECT_EQ(doc.Elements.size(), 2u);
        PressLineAlong(1, c.secondAt);
        EXPECT_EQ(Step(), "0/4:0/2");
        ASSERT_EQ(doc.Elements.size(), 3u);
        ExpectLine(LastLine(), c.start, c.end);
        // The picked lines themselves stay as they were.
        ExpectLine(static_cast<TLine&>(At(0)), c.first[0], c.first[1], 0);
    }
}

TEST_F(CentralLineTest, PressNearAnEndAlsoTakesThatEndAsTheFirstPointOfALine)
{
    TLine& line = AddLine(0, 0, 10, 0);
    AddPoint(10, 5);
    AddCircle(20, 20, 2);
    doc.SetToolKind(ToolCentralLineCode);
    // A circle is no line and gives no point away from its centre.
    PressAt(2, static_cast<TCircle&>(At(2)).Center.GetPixelX() + 30, static_cast<TCircle&>(At(2)).Center.GetPixelY());
    EXPECT_EQ(Step(), "0/4:0/2");
    EXPECT_EQ(PickCount, 0);

    PressAt(0, line.End.GetPixelX() - 1, line.End.GetPixelY());
    EXPECT_EQ(Step(), "3/4:1/2");
    ASSERT_EQ(doc.PickedPoints.size(), 1u);
    // The point element completes a line from the end to it, and the
    // central line of the picked line (turned: it starts at (10, 0)) and
    // the new line (10, 0)-(10, 5) is built: three elements more than two.
    PressPoint(1);
    EXPECT_EQ(Step(), "0/4:0/2");
    ASSERT_EQ(doc.Elements.size(), 5u);
    ExpectLine(static_cast<TLine&>(At(3)), {10, 0}, {10, 5}, 1e-12);
    // Both start at (10, 0), where the lines cross; the bisector divides the
    // join of the ends (0, 0) and (10, 5) as 10 : 5.
    ExpectLine(LastLine(), {10, 0}, {20.0 / 3, 10.0 / 3});
}

TEST_F(CentralLineTest, TheSameLineTwiceIsRefusedAndAPairGivesTheLineNearerThePress)
{
    AddLine(0, 0, 10, 0);
    auto first = TLine();
    first.Start.SetX(0);
    first.End.SetX(10);
    first.UpdateLength();
    TLine second = first;
    second.Start.SetY(4);
    second.End.SetY(4);
    auto& pair = static_cast<TParallelLine&>(Append(std::make_unique<TParallelLine>(first, second)));
    doc.SetToolKind(ToolCentralLineCode);

    PressLineAlong(0, 0.3);
    PressLineAlong(0, 0.6);
    EXPECT_EQ(Step(), "2/4:1/2");
    EXPECT_EQ(doc.Elements.size(), 2u);

    // The pair pressed near its first line is the same line again.
    PressAlong(1, pair.FirstLine, 0.6);
    EXPECT_EQ(Step(), "2/4:1/2");
    EXPECT_EQ(doc.Elements.size(), 2u);
    // Near its second line: the line halfway between.
    PressAlong(1, pair.SecondLine, 0.6);
    EXPECT_EQ(Step(), "0/4:0/2");
    ASSERT_EQ(doc.Elements.size(), 3u);
    ExpectLine(LastLine(), {0, 2}, {10, 2});
}

TEST_F(CentralLineTest, ALineFromPointsThatLeftTheListIsAskedForAgain)
{
    for (const TXY& p : std::vector<TXY>{{0, 0}, {10, 0}, {0, 1}, {10, 6}}) AddPoint(p.X, p.Y);
    AddLine(0, 5, 10, 5);
    doc.SetToolKind(ToolCentralLineCode);
    PressPoint(0);
    PressPoint(1);
    ASSERT_EQ(doc.Elements.size(), 6u);
    EXPECT_EQ(Step(), "2/4:1/2");
    PickedElementIndex = 5;
    doc.DeleteByCall();
    ASSERT_EQ(doc.Elements.size(), 5u);

    // The picked line finds its partner gone: it waits for two points.
    PressLineAlong(4, 0.3);
    EXPECT_EQ(Step(), "2/4:1/2");
    EXPECT_EQ(doc.Elements.size(), 5u);
    PressPoint(2);
    EXPECT_EQ(Step(), "3/4:1/2");
    PressPoint(3);
    EXPECT_EQ(Step(), "0/4:0/2");
    ASSERT_EQ(doc.Elements.size(), 7u);
    // (0, 5)-(10, 5) and the new (0, 1)-(10, 6) cross at (8, 5); the ends
    // are divided as 2 : sqrt(5), the starts as 8 : sqrt(80).
    ExpectLine(LastLine(), {0, 5 - 4 * 8 / (8 + std::sqrt(80.0))}, {10, 5 + 2 / (2 + std::sqrt(5.0))}, 1e-9);
}

TEST_F(CentralLineTest, TwoBuiltLinesWithOneDeletedKeepTheOtherAsTheFirstLine)
{
    for (const TXY& p : std::vector<TXY>{{0, 0}, {10, 0}, {0, 1}, {10, 6}, {0, 3}, {10, 3}}) AddPoint(p.X, p.Y);
    doc.SetToolKind(ToolCentralLineCode);
    PressPoint(0);
    PressPoint(1);
    PressPoint(2);
    ASSERT_EQ(doc.Elements.size(), 7u);
    // The first built line goes; the second press of the second line then
    // finds only one built line, which serves as the first.
    PickedElementIndex = 6;
    doc.DeleteByCall();
    PressPoint(3);
    EXPECT_EQ(Step(), "2/4:1/2");
    ASSERT_EQ(doc.Elements.size(), 7u);
    PressPoint(4);
    PressPoint(5);
    EXPECT_EQ(Step(), "0/4:0/2");
    ASSERT_EQ(doc.Elements.size(), 9u);
    // (0, 1)-(10, 6) and (0, 3)-(10, 3) cross at (4, 3); both pairs of ends
    // are divided as sqrt(5) : 2.
    const double t = std::sqrt(5.0) / (std::sqrt(5.0) + 2);
    ExpectLine(LastLine(), {0, 1 + 2 * t}, {10, 6 - 3 * t}, 1e-9);
}

TEST_F(CentralLineTest, RecordingTakesOnlyWholeLinesAndKeepsTheirPresses)
{
    AddPoint(3, 3);
    AddLine(0, 0, 10, 0);
    auto pairFirst = TLine();
    pairFirst.Start.SetY(-10);
    pairFirst.End.SetX(10);
    pairFirst.End.SetY(-10);
    pairFirst.UpdateLength();
    TLine pairSecond = pairFirst;
    pairSecond.Start.SetY(-12);
    pairSecond.End.SetY(-12);
    auto& pair = static_cast<TParallelLine&>(Append(std::make_unique<TParallelLine>(pairFirst, pairSecond)));
    Record();
    doc.SetToolKind(ToolCentralLineCode);

    // A point counts for nothing while recording.
    PressPoint(0);
    EXPECT_EQ(Step(), "0/4:0/2");
    EXPECT_TRUE(doc.PickedPoints.empty());
    // A whole line, pressed at its end: no point is taken either.
    const TLine& line = static_cast<TLine&>(At(1));
    const int x1 = line.End.GetPixelX() - 1;
    const int y1 = line.End.GetPixelY();
    PressAt(1, x1, y1);
    EXPECT_EQ(Step(), "2/6:1/2");
    EXPECT_TRUE(doc.PickedPoints.empty());
    const int x2 = (pair.SecondLine.Start.GetPixelX() + pair.SecondLine.End.GetPixelX()) / 2;
    const int y2 = pair.SecondLine.Start.GetPixelY();
    PressAt(2, x2, y2);
    EXPECT_EQ(Step(), "0/4:0/2");
    ASSERT_EQ(doc.Elements.size(), 4u);
    // The first line turned by its press: from (10, 0) to (0, 0), and the
    // pair's second line (y = -12).
    ExpectLine(LastLine(), {10, -6}, {0, -6});

    ASSERT_EQ(program.Steps.size(), 1u);
    const TAutoMethodInspection& step = program.Steps[0];
    EXPECT_EQ(step.OpCode, OpCentralLine);
    ASSERT_EQ(step.ReferencedPoints.size(), 2u);
    EXPECT_EQ(step.ReferencedPoints[0].ElementIndex, 1);
    EXPECT_EQ(step.ReferencedPoints[0].PointSelector, -1);
    EXPECT_EQ(step.ReferencedPoints[1].ElementIndex, 2);
    EXPECT_EQ(step.ReferencedPoints[1].PointSelector, 0);
    // The presses: their pixels and where they lie on the machine (one
    // pixel left of the line's end, and the middle of the pair's second
    // line), within the rounding of the pixels.
    struct Press {
        int x, y;
        TXY at;
    } presses[] = {{x1, y1, {10 - ViewScale, 0}}, {x2, y2, {5, -12}}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TImgPoint& press = step.ImagePoints1[i];
        EXPECT_EQ(press.PixelX, presses[i].x);
        EXPECT_EQ(press.PixelY, presses[i].y);
        EXPECT_NEAR(press.X, presses[i].at.X, ViewScale);
        EXPECT_NEAR(press.Y, presses[i].at.Y, ViewScale);
    }
}

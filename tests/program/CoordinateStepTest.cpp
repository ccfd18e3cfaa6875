// Coordinate-system steps applied again to the document: each op's part
// system from the referenced points, the failures that leave machine
// coordinates, the backwards search for the step in force, the fundamental
// direction and the runners of a run.
#include "ProgramForm.h"

#include "geometry/PolarAngle.h"
#include "program/StepRunners.h"

#include <cmath>
#include <vector>

using progform::Step;

namespace {

constexpr double HalfPi = PolarAnglePi / 2;  // the angle PolarAngle gives straight up

// The document every case works on (element index: what it is).
enum : int32_t {
    PointA = 0,         // point (0, 2)
    BaseLine = 1,       // line (-1, 0) - (3, 0)
    PointB = 2,         // point (1, 1)
    Diagonal = 3,       // line (0, 0) - (2, 2)
    AntiDiagonal = 4,   // line (0, 2) - (2, 0), crossing the diagonal at (1, 1)
    LowLine = 5,        // line (0, 0) - (2, 0)
    HighLine = 6,       // line (0, 1) - (2, 1), parallel to the low one
    PointAbove = 7,     // point (1, 3), straight above PointB
    PointRight = 8,     // point (3, 1), right of PointB
};

class CoordinateSteps : public progform::ProgramFormTest {
protected:
    CoordinateSteps()
    {
        AddPoint(0, 2);
        AddLine(-1, 0, 3, 0);
        AddPoint(1, 1);
        AddLine(0, 0, 2, 2);
        AddLine(0, 2, 2, 0);
        AddLine(0, 0, 2, 0);
        AddLine(0, 1, 2, 1);
        AddPoint(1, 3);
        AddPoint(3, 1);
        program.RunElementCount = static_cast<int32_t>(doc.Elements.size());
    }

    TPoint2D& Point(int32_t index) { return dynamic_cast<TPoint2D&>(*doc.Elements.at(index)); }
    TGrid& Grid() { return doc.Grid; }
    bool MachineCoordinates() { return !Grid().Translated && !Grid().Rotated && !Grid().TranslatedAndRotated; }
    // A part system the operator had set, which every application replaces.
    void SetSomePartSystem()
    {
        Grid().TranslatedAndRotated = true;
        Grid().RotOrigin.SetAngle(0.7);
    }
};

TEST_F(CoordinateSteps, OnlyOps52To61AreCoordinateSteps)
{
    for (uint16_t op : {0, 51, 52, 53, 60, 61, 62, 1015}) {
        TAutoMethodInspection step = Step(op);
        const bool coordinate = op >= 52 && op <= 61;
        EXPECT_EQ(program.IsCoordinateStep(step), coordinate) << op;
        SetSomePartSystem();
        EXPECT_EQ(ApplyCoordinateStep(program, step), coordinate) << op;
        // Another step changes nothing; a coordinate step without points
        // leaves machine coordinates.
        EXPECT_EQ(MachineCoordinates(), coordinate) << op;
        EXPECT_EQ(Grid().RotOrigin.GetAngle(), coordinate ? 0.0 : 0.7) << op;
    }
}

// Ops 55 to 60 on the document's points: the mode, the command's pick mode,
// the angle written into the step, and where a probe point lies in the new
// system.
TEST_F(CoordinateSteps, TurnedSystemsFromTheStepsPoints)
{
    struct Case {
        const char* Name;
        uint16_t Op;
        std::vector<TObjectPointTable> Refs;
        TPanOffsets Offsets;
        double Theta;
        int32_t Probe;
        double ProbeX, ProbeY;
    };
    const double root2 = std::sqrt(2.0);
    const Case cases[] = {
        // The foot of the perpendicular from (0, 2) on the X axis is the origin.
        {"55 foot", 55, {{PointA, 0}, {BaseLine, 0}, {BaseLine, 1}}, {}, 0.0, PointA, 0.0, 2.0},
        // The taught offsets shift the result.
        {"55 offsets", 55, {{PointA, 0}, {BaseLine, 0}, {BaseLine, 1}}, {1.0, -0.5, 0.0}, 0.0, PointA, -1.0, 2.5},
        {"56 midpoint", 56, {{PointB, 0}, {PointAbove, 0}}, {}, -HalfPi, PointB, -1.0, 0.0},
        {"57 point", 57, {{PointA, 0}, {BaseLine, 0}, {BaseLine, 1}}, {}, 0.0, PointA, 0.0, 0.0},
        {"58 crossing", 58, {{Diagonal, 0}, {Diagonal, 1}, {AntiDiagonal, 0}, {AntiDiagonal, 1}}, {},
         -PolarAngle(1.0, 1.0), PointB, 0.0, 0.0},
        {"58 crossing, other point", 58, {{Diagonal, 0}, {Diagonal, 1}, {AntiDiagonal, 0}, {AntiDiagonal, 1}}, {},
         -PolarAngle(1.0, 1.0), PointA, 0.0, root2},
        // P1 right of P0: the part X axis is the machine X axis.
        {"59 right", 59, {{PointB, 0}, {PointRight, 0}}, {}, 0.0, PointA, -1.0, 1.0},
        {"59 above", 59, {{PointB, 0}, {PointAbove, 0}}, {}, -1.57079635, PointA, 1.0, 1.0},
        // The Y axis straight up: the quarter turn of the step and PolarAngle's
        // differ by about 2.3e-8.
        {"60 above", 60, {{PointB, 0}, {PointAbove, 0}}, {}, 1.57079632675 - 1.57079635, PointA, -1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetSomePartSystem();
        // Offsets the coordinate setup dialog left.
        Grid().OffsetX = 4.0;
        Grid().OffsetY = 3.0;
        Grid().OffsetAngle = 0.25;
        TAutoMethodInspection step = Step(c.Op, -1, {});
        step.ReferencedPoints = c.Refs;
        step.PanOffsets = c.Offsets;
        ASSERT_TRUE(ApplyCoordinateStep(program, step));
        EXPECT_EQ(program.CoordinateStepFailed, 0);
        EXPECT_TRUE(Grid().TranslatedAndRotated);
        EXPECT_FALSE(Grid().Translated || Grid().Rotated);
        EXPECT_EQ(doc.ToolKind, 1004 + (c.Op - 55));
        EXPECT_NEAR(step.PanMode.Angle, c.Theta, 1e-15);
        EXPECT_NEAR(Grid().RotOrigin.GetAngle(), c.Theta, 1e-15);
        // Positioned by the redraw, the offsets taken back to 0.
        EXPECT_FALSE(Grid().RotOriginPending);
        EXPECT_EQ(Grid().OffsetX, 0.0);
        EXPECT_EQ(Grid().OffsetY, 0.0);
        EXPECT_EQ(Grid().OffsetAngle, 0.0);
        EXPECT_NEAR(Point(c.Probe).LocalX, c.ProbeX, 1e-6);
        EXPECT_NEAR(Point(c.Probe).LocalY, c.ProbeY, 1e-6);
        EXPECT_TRUE(program.WorkReferences.empty());
    }
    // The -2.3e-8 of the Y-axis step is no rounding of 0.
    TAutoMethodInspection formY = Step(60, -1, {{PointB, 0}, {PointAbove, 0}});
    ApplyCoordinateStep(program, formY);
    EXPECT_LT(formY.PanMode.Angle, -2.0e-8);
    EXPECT_GT(formY.PanMode.Angle, -2.5e-8);
}

TEST_F(CoordinateSteps, TranslateAndRotateSteps)
{
    SetSomePartSystem();
    TAutoMethodInspection translate = Step(53, -1, {{PointB, 0}});
    ASSERT_TRUE(ApplyCoordinateStep(program, translate));
    EXPECT_TRUE(Grid().Translated);
    EXPECT_FALSE(Grid().Rotated || Grid().TranslatedAndRotated);
    EXPECT_EQ(doc.ToolKind, 1002);
    EXPECT_EQ(Grid().PartOrigin.GetX(), 1.0);
    EXPECT_EQ(Grid().PartOrigin.GetY(), 1.0);
    EXPECT_EQ(Grid().PartOrigin.GetPixelX(), Point(PointB).GetPixelX());
    EXPECT_EQ(Grid().PartOrigin.GetPixelY(), Point(PointB).GetPixelY());
    EXPECT_EQ(Grid().RotOrigin.GetAngle(), 0.0);
    EXPECT_NEAR(Point(PointA).LocalX, -1.0, 1e-12);
    EXPECT_NEAR(Point(PointA).LocalY, 1.0, 1e-12);

    // Rotate: about machine zero, the X axis along P0 to P1.
    TAutoMethodInspection rotate = Step(54, -1, {{PointB, 0}, {PointAbove, 0}});
    ASSERT_TRUE(ApplyCoordinateStep(program, rotate));
    EXPECT_TRUE(Grid().Rotated);
    EXPECT_FALSE(Grid().Translated || Grid().TranslatedAndRotated);
    EXPECT_EQ(doc.ToolKind, 1003);
    EXPECT_DOUBLE_EQ(rotate.PanMode.Angle, -HalfPi);
    EXPECT_DOUBLE_EQ(Grid().RotOrigin.GetAngle(), -HalfPi);
    EXPECT_EQ(Grid().RotOrigin.GetX(), 0.0);
    EXPECT_EQ(Grid().RotOrigin.GetY(), 0.0);
    // Machine (0, 2) lies on the part X axis.
    EXPECT_NEAR(Point(PointA).LocalX, 2.0, 1e-6);
    EXPECT_NEAR(Point(PointA).LocalY, 0.0, 1e-6);

    // Machine origin: the mode goes, the tool code stays.
    TAutoMethodInspection machine = Step(52);
    ASSERT_TRUE(ApplyCoordinateStep(program, machine));
    EXPECT_TRUE(MachineCoordinates());
    EXPECT_EQ(Grid().RotOrigin.GetAngle(), 0.0);
    EXPECT_EQ(doc.ToolKind, 1003);
    EXPECT_NEAR(Point(PointA).LocalX, 0.0, 1e-12);
    EXPECT_NEAR(Point(PointA).LocalY, 2.0, 1e-12);
}

// A step that cannot build its system: machine coordinates and the failure
// flag; the step still counts as a coordinate step.
TEST_F(CoordinateSteps, StepsWithoutTheirGeometryFail)
{
    struct Case {
        const char* Name;
        uint16_t Op;
        std::vector<TObjectPointTable> Refs;
    };
    const Case cases[] = {
        {"58 parallel lines", 58, {{LowLine, 0}, {LowLine, 1}, {HighLine, 0}, {HighLine, 1}}},
        {"58 a line of one point", 58, {{PointB, 0}, {PointB, 0}, {Diagonal, 0}, {Diagonal, 1}}},
        {"59 one reference", 59, {{PointB, 0}}},
        {"53 no reference", 53, {}},
        {"54 a line has no point 2", 54, {{PointB, 0}, {BaseLine, 2}}},
        {"55 an element beyond the document", 55, {{PointA, 0}, {BaseLine, 0}, {42, 0}}},
        {"61 translate without its point", 61, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetSomePartSystem();
        TAutoMethodInspection step = Step(c.Op, -1, {});
        step.ReferencedPoints = c.Refs;
        step.PanMode.Translate = 1;
        ASSERT_TRUE(ApplyCoordinateStep(program, step));
        EXPECT_EQ(program.CoordinateStepFailed, 1);
        EXPECT_TRUE(MachineCoordinates());
        EXPECT_EQ(Grid().RotOrigin.GetAngle(), 0.0);
        EXPECT_NEAR(Point(PointA).LocalX, 0.0, 1e-12);
        EXPECT_NEAR(Point(PointA).LocalY, 2.0, 1e-12);
        EXPECT_TRUE(program.WorkReferences.empty());
    }
    // The next step that works clears the flag.
    TAutoMethodInspection good = Step(59, -1, {{PointB, 0}, {PointRight, 0}});
    ApplyCoordinateStep(program, good);
    EXPECT_EQ(program.CoordinateStepFailed, 0);
    EXPECT_TRUE(Grid().TranslatedAndRotated);
}

TEST_F(CoordinateSteps, AnEmptyDocumentLeavesTheRotatedOriginPending)
{
    doc.Clear();
    Grid().RotOriginPending = false;
    TAutoMethodInspection step = Step(59, -1, {{0, 0}, {1, 0}});
    ASSERT_TRUE(ApplyCoordinateStep(program, step));
    // No element to take the points from.
    EXPECT_EQ(program.CoordinateStepFailed, 1);
    EXPECT_TRUE(MachineCoordinates());
    EXPECT_TRUE(Grid().RotOriginPending);
}

TEST_F(CoordinateSteps, RePanStepTakesTheAngleOfTheNearestEarlierPartSystemStep)
{
    // Steps: 0 op 59 (never looked at), 1 op 54, 2 op 12, 3 op 59, 4 op 61.
    program.Steps = {Step(59), Step(54), Step(12), Step(59), Step(61, -1, {{PointB, 0}})};
    program.Steps[0].PanMode.Angle = 0.1;
    program.Steps[1].PanMode.Angle = 0.2;
    program.Steps[3].PanMode.Angle = 0.3;
    program.Steps[4].PanMode.Angle = 0.9;

    // The search copies the angle in and applies nothing.
    Grid().Translated = true;
    program.CurrentStepIndex = 4;
    EXPECT_EQ(program.FindLatestCoordinateStep(), 4);
    EXPECT_EQ(program.Steps[4].PanMode.Angle, 0.3);
    EXPECT_TRUE(Grid().Translated);
    EXPECT_FALSE(Grid().TranslatedAndRotated);

    // Applied in the "both" mode: the point becomes the origin, the angle the
    // earlier step's.
    program.Steps[3].PanMode.Angle = 0.35;
    TAutoMethodInspection& rePan = program.Steps[4];
    rePan.PanMode.Both = 1;
    ASSERT_TRUE(ApplyCoordinateStep(program, rePan));
    EXPECT_EQ(program.CoordinateStepFailed, 0);
    EXPECT_EQ(rePan.PanMode.Angle, 0.35);
    EXPECT_TRUE(Grid().TranslatedAndRotated);
    EXPECT_EQ(doc.ToolKind, 1010);
    EXPECT_DOUBLE_EQ(Grid().RotOrigin.GetAngle(), 0.35);
    EXPECT_NEAR(Point(PointB).LocalX, 0.0, 1e-9);
    EXPECT_NEAR(Point(PointB).LocalY, 0.0, 1e-9);

    // Rotate only: about machine zero, no point needed.
    rePan.PanMode.Both = 0;
    rePan.PanMode.Rotate = 1;
    rePan.ReferencedPoints.clear();
    ASSERT_TRUE(ApplyCoordinateStep(program, rePan));
    EXPECT_EQ(program.CoordinateStepFailed, 0);
    EXPECT_TRUE(Grid().Rotated);
    EXPECT_DOUBLE_EQ(Grid().RotOrigin.GetAngle(), 0.35);

    // A step that is not one of the program's keeps its own angle.
    TAutoMethodInspection loose = Step(61);
    loose.PanMode.Angle = 0.9;
    ApplyCoordinateStep(program, loose);
    EXPECT_EQ(loose.PanMode.Angle, 0.9);
    // No flag: machine coordinates.
    EXPECT_TRUE(MachineCoordinates());
}

// The search for the coordinate step in force at the current step, over
// steps 0 op 59, 1 op 12, 2 op 52, 3 op 12, 4 op 59, 5 op 12.
TEST_F(CoordinateSteps, TheLatestCoordinateStepAtOrBeforeTheCurrentOne)
{
    program.Steps = {Step(59, -1, {{PointB, 0}, {PointRight, 0}}),
                     Step(12),
                     Step(52),
                     Step(12),
                     Step(59, -1, {{PointB, 0}, {PointRight, 0}}),
                     Step(12)};
    struct Case {
        int32_t Current;
        int32_t Found;
        bool PartSystem;  // after the replay
    };
    const Case cases[] = {
        {-3, -1, false},  // below 1: nothing
        {0, -1, false},
        {1, -1, false},   // step 0 is never examined
        {2, 2, false},    // op 52 is found like the others
        {3, 2, false},
        {4, 4, true},     // the current step itself
        {5, 4, true},
        {99, 4, true},    // beyond the last step: from the last one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Current);
        program.RunElementCount = 0;
        program.CurrentStepIndex = c.Current;
        // The search changes no part system.
        Grid().Translated = true;
        Grid().TranslatedAndRotated = false;
        EXPECT_EQ(program.FindLatestCoordinateStep(), c.Found);
        EXPECT_TRUE(Grid().Translated);
        EXPECT_EQ(program.RunElementCount, static_cast<int32_t>(doc.Elements.size()));

        EXPECT_EQ(program.ReplayLatestCoordinateStep(), c.Found);
        EXPECT_EQ(Grid().TranslatedAndRotated, c.PartSystem);
        EXPECT_FALSE(Grid().Translated);
        if (!c.PartSystem) {
            EXPECT_NEAR(Point(PointA).LocalX, 0.0, 1e-12);
            EXPECT_NEAR(Point(PointA).LocalY, 2.0, 1e-12);
        } else {
            EXPECT_NEAR(Point(PointA).LocalX, -1.0, 1e-9);
            EXPECT_NEAR(Point(PointA).LocalY, 1.0, 1e-9);
        }
    }
}

TEST_F(CoordinateSteps, FundamentalDirectionFromTheTwoPicks)
{
    program.Steps = {Step(1003), Step(1005), Step(1005)};
    program.Steps[1].PointX = 1.0;
    program.Steps[1].PointY = 1.0;
    program.Steps[2].PointX = 1.0;
    program.Steps[2].PointY = 0.0;
    program.GetFundamentalDirection();
    EXPECT_DOUBLE_EQ(program.Steps[1].FundamentalDirection, 3 * HalfPi);

    // Line-line: the first line of step 1.
    program.Steps[0].OpCode = 1009;
    program.Steps[1].ImageLine.Start.X = 2.0;
    program.Steps[1].ImageLine.End.X = -1.0;
    program.GetFundamentalDirection();
    EXPECT_DOUBLE_EQ(program.Steps[1].FundamentalDirection, PolarAnglePi);

    // Circle-line: the line of step 2.
    program.Steps[0].OpCode = 1006;
    program.Steps[2].ImageLine.End.Y = 5.0;
    program.GetFundamentalDirection();
    EXPECT_DOUBLE_EQ(program.Steps[1].FundamentalDirection, HalfPi);

    // Another first step, or too few steps: unchanged.
    program.Steps[0].OpCode = 1001;
    program.GetFundamentalDirection();
    EXPECT_DOUBLE_EQ(program.Steps[1].FundamentalDirection, HalfPi);
    program.Steps[0].OpCode = 1003;
    program.Steps.pop_back();
    program.GetFundamentalDirection();
    EXPECT_DOUBLE_EQ(program.Steps[1].FundamentalDirection, HalfPi);
}

// A run's coordinate step: applied to the program's own step, the main
// window told, false when the system could not be built.
TEST_F(CoordinateSteps, RunnersOfTheCoordinateSteps)
{
    for (uint16_t op = 52; op <= 61; ++op) EXPECT_NE(FindStepRunner(op), nullptr) << op;
    program.Steps = {Step(12), Step(59, -1, {{PointB, 0}, {PointRight, 0}}),
                     Step(58, -1, {{LowLine, 0}, {LowLine, 1}, {HighLine, 0}, {HighLine, 1}})};
    program.RunElementCount = static_cast<int32_t>(doc.Elements.size());
    std::vector<int32_t> told;
    program.OnCoordinateStepRun = [&](int32_t index, const TAutoMethodInspection&) { told.push_back(index); };

    program.Steps[1].PanMode.Angle = 0.5;
    const TAutoMethodInspection passed = program.Steps[1];
    EXPECT_TRUE(FindStepRunner(59)(program, 1, passed));
    EXPECT_TRUE(Grid().TranslatedAndRotated);
    EXPECT_EQ(program.Steps[1].PanMode.Angle, 0.0);
    EXPECT_EQ(told, std::vector<int32_t>{1});

    EXPECT_FALSE(FindStepRunner(58)(program, 2, program.Steps[2]));
    EXPECT_TRUE(MachineCoordinates());
    EXPECT_EQ(told, (std::vector<int32_t>{1, 2}));
}

}  // namespace

// The document-side step runners: a construction step's references fed to
// its tool as presses on the feature view, the angle sector of a crossing
// point, the distance method a step carries, the manually entered elements,
// and the steps that fail or do nothing.
#include "document/StepRunnerFixture.h"

#include "commands/DistanceMethodFm.h"
#include "geometry/TwoLineCrossPoint.h"
#include "platform/vcl/Responder.h"
#include "program/MeasuringProgram.h"
#include "program/StepRunners.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

class DocumentStepRunnersTest : public docform::StepRunnerFixture {
protected:
    DocumentStepRunnersTest() { DistanceMethodFm = new TDistanceMethodFm(nullptr); }
    ~DocumentStepRunnersTest() override
    {
        delete DistanceMethodFm;
        DistanceMethodFm = nullptr;
    }

    template <class T>
    T* Last()
    {
        return doc.Elements.empty() ? nullptr : dynamic_cast<T*>(doc.Elements.back().get());
    }
};

// One row per construction family: the references as the recorder stores
// them, and the element the tool builds from them.
TEST_F(DocumentStepRunnersTest, ConstructionStepsBuildTheirElementFromTheReferences)
{
    struct Case {
        std::string Name;
        TAutoMethodInspection Step;
        std::string Type;
        double Value;  // the length of a line, the distance, or the circle's radius
    };
    AddCircle(0, 0, 2);       // 0
    AddCircle(10, 0, 3);      // 1
    AddLine(0, -5, 0, 5);     // 2
    AddLine(-5, 4, 5, 4);     // 3
    AddPoint(20, 0);          // 4
    AddPoint(22, 2);          // 5
    AddPoint(24, 0);          // 6
    TAutoMethodInspection outer = Step(38, {{0, -1}, {1, -1}});
    outer.ToolVariant = 1;  // the outer span
    TAutoMethodInspection centres = Step(38, {{0, -1}, {1, -1}});
    centres.ToolVariant = 0;
    TAutoMethodInspection lineCentre = Step(41, {{0, -1}, {3, -1}});
    lineCentre.ToolVariant = 0;  // from the centre
    TAutoMethodInspection lineFar = Step(41, {{0, -1}, {3, -1}});
    lineFar.ToolVariant = 1;  // from the farthest point
    const std::vector<Case> cases = {
        {"line through two circle centres (op 33)", Step(33, {{0, 0}, {1, 0}}), "Line", 10.0},
        {"circle through three points (op 34)", Step(34, {{4, 0}, {5, 0}, {6, 0}}), "Circle", 2.0},
        {"midpoint of two centres (op 37)", Step(37, {{0, 0}, {1, 0}}), "Point2D", 5.0},
        {"centre distance, outer span (op 38)", outer, "Line", 15.0},
        {"centre distance, centres (op 38)", centres, "Line", 10.0},
        {"centre to line distance, centre (op 41)", lineCentre, "Line", 4.0},
        {"centre to line distance, farthest point (op 41)", lineFar, "Line", 6.0},
        {"point to line distance (op 40)", Step(40, {{4, 0}, {2, -1}}), "Line", 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const size_t before = doc.Elements.size();
        EXPECT_TRUE(Run(c.Step));
        ASSERT_GT(doc.Elements.size(), before);
        TElement& made = *doc.Elements.back();
        EXPECT_EQ(made.GetTypeName(), c.Type.c_str());
        if (auto* circle = dynamic_cast<TCircle*>(&made)) {
            EXPECT_NEAR(circle->GetRadius(), c.Value, 1e-6);
            EXPECT_NEAR(circle->GetCenter().GetX(), 22.0, 1e-6);
            EXPECT_NEAR(circle->GetCenter().GetY(), 0.0, 1e-6);
        } else if (auto* line = dynamic_cast<TLine*>(&made)) {
            EXPECT_NEAR(line->GetLength(), c.Value, 1e-6);
        } else if (auto* point = dynamic_cast<TPoint2D*>(&made)) {
            EXPECT_NEAR(point->GetX(), c.Value, 1e-6);
            EXPECT_NEAR(point->GetY(), 0.0, 1e-6);
        }
    }
    // The distance method came from the steps: no dialog was shown.
    EXPECT_TRUE(Responder().Shown().empty());
    // The operator's tool choice is back.
    EXPECT_EQ(doc.ToolKind, ToolNoneYet);
}

// Op 39: the crossing of two lines takes the sector the teaching chose,
// without the angle dialog, and its angle follows.
TEST_F(DocumentStepRunnersTest, CrossingPointTakesTheTaughtSector)
{
    AddLine(0, -5, 0, 5);
    AddLine(-5, -5, 5, 5);
    std::vector<double> angles;
    for (int sector = 1; sector <= 4; ++sector) {
        SCOPED_TRACE(sector);
        TAutoMethodInspection step = Step(39, {{0, -1}, {1, -1}});
        step.AngleQuadrant = sector;
        ASSERT_TRUE(Run(step));
        auto* crossing = Last<TTwoLineCrossPoint>();
        ASSERT_NE(crossing, nullptr);
        EXPECT_EQ(crossing->SectorMode, sector);
        EXPECT_NEAR(crossing->GetX(), 0.0, 1e-9);
        EXPECT_NEAR(crossing->GetY(), 0.0, 1e-9);
        EXPECT_FALSE(doc.AnglePending);
        angles.push_back(crossing->Angle);
    }
    // Each sector its own angle, the lines 45 degrees apart.
    for (size_t i = 0; i < angles.size(); ++i) {
        EXPECT_NEAR(std::fmod(angles[i], 90.0), 45.0, 1e-4) << angles[i];
        for (size_t j = 0; j < i; ++j) EXPECT_GT(std::fabs(angles[i] - angles[j]), 45.0);
    }
    EXPECT_TRUE(Responder().Shown().empty());
}

// Ops 1018 to 1020 put the entered element at the machine place of the
// step's copy, whatever part system is in force; op 1015 does nothing.
TEST_F(DocumentStepRunnersTest, ManualElementsReturnToTheirMachinePlace)
{
    doc.SetPartOrigin(5.0, 2.0, 0.3);
    TAutoMethodInspection point = Step(1018, {});
    point.ManualPoint.SetX(3.0);
    point.ManualPoint.SetY(-4.0);
    TAutoMethodInspection line = Step(1019, {});
    line.ManualLine.Start.SetX(1.0);
    line.ManualLine.Start.SetY(1.0);
    line.ManualLine.End.SetX(4.0);
    line.ManualLine.End.SetY(5.0);
    TAutoMethodInspection circle = Step(1020, {});
    circle.ManualCircle.Center.SetX(-2.0);
    circle.ManualCircle.Center.SetY(6.0);
    circle.ManualCircle.Radius = 1.5;

    ASSERT_TRUE(Run(point));
    auto* p = Last<TPoint2D>();
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->GetX(), 3.0, 1e-9);
    EXPECT_NEAR(p->GetY(), -4.0, 1e-9);
    ASSERT_TRUE(Run(line));
    auto* l = Last<TLine>();
    ASSERT_NE(l, nullptr);
    EXPECT_NEAR(l->GetStart().GetX(), 1.0, 1e-9);
    EXPECT_NEAR(l->GetEnd().GetY(), 5.0, 1e-9);
    EXPECT_NEAR(l->GetLength(), 5.0, 1e-9);
    ASSERT_TRUE(Run(circle));
    auto* c = Last<TCircle>();
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->GetCenter().GetX(), -2.0, 1e-9);
    EXPECT_NEAR(c->GetCenter().GetY(), 6.0, 1e-9);
    EXPECT_NEAR(c->GetRadius(), 1.5, 1e-9);

    const size_t count = doc.Elements.size();
    EXPECT_TRUE(Run(Step(1015, {})));
    EXPECT_EQ(doc.Elements.size(), count);
}

// A reference to an element the run has not made, or to a point the
// element does not have, fails the step before the tool takes a press.
TEST_F(DocumentStepRunnersTest, ReferencesToMissingElementsFailTheStep)
{
    AddCircle(0, 0, 2);
    AddCircle(10, 0, 3);
    const size_t count = doc.Elements.size();
    EXPECT_FALSE(Run(Step(33, {{0, 0}, {5, 0}})));
    EXPECT_FALSE(Run(Step(33, {{0, 0}, {1, 99}})));
    EXPECT_FALSE(Run(Step(38, {{-1, -1}, {1, -1}})));
    EXPECT_EQ(doc.Elements.size(), count);
    EXPECT_EQ(doc.PickedPoints.size(), 0u);
    // The same point twice: the line tool refuses it and adds nothing.
    Responder().Answer(IDOK);
    EXPECT_FALSE(Run(Step(33, {{0, 0}, {0, 0}})));
    EXPECT_EQ(doc.Elements.size(), count);
}

}  // namespace

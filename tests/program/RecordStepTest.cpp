// Recording steps: copies of the produced elements, step numbers,
// coordinate-system numbers, the insert path and the document's commit of
// new elements in insert mode.
#include "ProgramForm.h"

#include "program/OpCodes.h"
#include "spc/SpcStatistic.h"

using progform::ProgramFormTest;
using progform::Step;

namespace {

// The caller's record after recording: reset, whatever it held.
void ExpectReset(const TAutoMethodInspection& record)
{
    EXPECT_EQ(record.OpCode, 0);
    EXPECT_EQ(record.Scale, 1.0);
    EXPECT_TRUE(record.ReferencedPoints.empty());
    EXPECT_FALSE(record.Copy1Valid || record.Copy1 || record.Copy2Valid || record.Copy2);
}

}  // namespace

TEST_F(ProgramFormTest, CircleStepIntoAnEmptyProgram)
{
    TCircle& circle = AddCircle(10, 20, 3);
    TAutoMethodInspection record = Step(34, -1, {{0, 0}});
    record.Scale = 2.0;
    program.RecordStep(&record);

    ASSERT_EQ(program.Steps.size(), 1u);
    const TAutoMethodInspection& step = program.Steps[0];
    EXPECT_EQ(step.ElementIndex, 0);
    EXPECT_EQ(step.Scale, 2.0);
    EXPECT_EQ(step.ReferencedPoints.size(), 1u);
    ASSERT_TRUE(step.Copy1Valid);
    auto* copy = dynamic_cast<TCircle*>(step.Copy1.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &circle);
    EXPECT_EQ(copy->Radius, 3.0);
    EXPECT_EQ(copy->GetCenter().GetY(), 20.0);
    EXPECT_EQ(copy->Number, 0);
    EXPECT_EQ(circle.Number, 0);
    EXPECT_FALSE(step.Copy2Valid);
    EXPECT_EQ(program.CurrentStepIndex, 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{"1 : [Geometric Circle] [1]  <1>"});
    ExpectReset(record);
}

TEST_F(ProgramFormTest, TwoElementStepCopiesTheTwoNewest)
{
    for (int i = 0; i < 3; ++i) AddCircle(i * 10, 0, 2);
    TPoint2D& first = AddPoint(5, 1);
    TPoint2D& second = AddPoint(5, -1);
    RecordOp(43, {{0, 0}, {1, 0}});

    const TAutoMethodInspection& step = program.Steps.at(0);
    EXPECT_EQ(step.ElementIndex, 4);
    ASSERT_TRUE(step.Copy1Valid && step.Copy2Valid);
    EXPECT_EQ(step.Copy1->GetTypeName(), "Point2D");
    EXPECT_EQ(static_cast<TPoint2D&>(*step.Copy1).GetY(), 1.0);
    EXPECT_EQ(static_cast<TPoint2D&>(*step.Copy2).GetY(), -1.0);
    EXPECT_EQ(step.Copy1->Number, 0);
    EXPECT_EQ(step.Copy2->Number, 0);
    EXPECT_EQ(first.Number, 0);
    EXPECT_EQ(second.Number, 0);
    EXPECT_EQ(doc.Elements[2]->Number, -1);
}

TEST_F(ProgramFormTest, IndicesOutsideTheDocumentTakeNoCopy)
{
    RecordOp(34);  // nothing in the document
    AddPoint(0, 0);
    RecordOp(42);  // a two-element op with one element
    ASSERT_EQ(program.Steps.size(), 2u);
    EXPECT_EQ(program.Steps[0].ElementIndex, -1);
    EXPECT_FALSE(program.Steps[0].Copy1Valid || program.Steps[0].Copy1);
    EXPECT_EQ(program.Steps[1].ElementIndex, 0);
    EXPECT_FALSE(program.Steps[1].Copy1Valid);
    ASSERT_TRUE(program.Steps[1].Copy2Valid);
    EXPECT_EQ(program.Steps[1].Copy2->Number, 1);
}

TEST_F(ProgramFormTest, StepsWithoutElementsTakeNoCopyAndNameNoElement)
{
    AddCircle(0, 0, 1);
    struct Case {
        uint16_t op;
        uint8_t kind;
        bool copied;
    } cases[] = {
        {1021, 0, false}, {1021, 1, false}, {1021, 2, true}, {52, 0, false},
        {1015, 0, false}, {1022, 0, true}, {21, 0, false},
    };
    for (const Case& c : cases) {
        TAutoMethodInspection record = Step(c.op, 7);  // an index left from an earlier use
        record.CallOutKind = c.kind;
        program.RecordStep(&record);
        const TAutoMethodInspection& step = program.Steps.back();
        EXPECT_EQ(static_cast<bool>(step.Copy1Valid), c.copied) << c.op << "/" << int(c.kind);
        EXPECT_EQ(static_cast<bool>(step.Copy1), c.copied) << c.op;
        EXPECT_EQ(step.ElementIndex, c.copied ? 0 : -1) << c.op << "/" << int(c.kind);
    }
    // One line per step.
    EXPECT_EQ(StepList->Items()->Count(), static_cast<int>(program.Steps.size()));
}

TEST_F(ProgramFormTest, CoordinateStepsAreNumberedAndOutputItemsInherit)
{
    auto record = [this](uint16_t op) {
        TAutoMethodInspection r = Step(op);
        program.RecordStep(&r);
        return program.Steps.back().CoordinateSystemNumber;
    };
    EXPECT_EQ(record(52), 1);
    EXPECT_EQ(record(1015), -1);  // the only coordinate step stands at index 0
    EXPECT_EQ(record(34), -1);
    EXPECT_EQ(record(52), 2);
    EXPECT_EQ(record(7), -1);
    EXPECT_EQ(record(1015), 2);
    EXPECT_EQ(record(55), 3);
    EXPECT_EQ(record(1015), 3);
    EXPECT_EQ(program.CoordinateSystemCount, 3);

    // In insert mode the search starts at the current step.
    program.InsertMode = 1;
    program.CurrentStepIndex = 4;
    TAutoMethodInspection inserted = Step(1015);
    program.RecordStep(&inserted);
    ASSERT_EQ(program.Steps.size(), 9u);
    EXPECT_EQ(program.Steps[5].OpCode, 1015);
    EXPECT_EQ(program.Steps[5].CoordinateSystemNumber, 2);
}

TEST_F(ProgramFormTest, InsertAfterTheThirdStepRenumbersAndRelinks)
{
    // Five steps, one circle each.
    for (int i = 0; i < 5; ++i) {
        AddCircle(i * 10, 0, 1 + i);
        RecordOp(34);
    }
    program.InsertMode = 1;
    program.CurrentStepIndex = 2;

    // The new element goes behind the elements of steps 0 to 2.
    CommitPoint(99, 99);
    ASSERT_EQ(doc.NewestIndex, 3);  // committed through the document
    ASSERT_EQ(doc.Elements[3]->GetTypeName(), "Point2D");
    TAutoMethodInspection record = Step(32, -1, {{0, 0}});
    program.RecordStep(&record);

    ASSERT_EQ(program.Steps.size(), 6u);
    EXPECT_EQ(program.CurrentStepIndex, 3);
    EXPECT_EQ(program.Steps[3].OpCode, 32);
    EXPECT_EQ(program.Steps[3].Copy1->GetTypeName(), "Point2D");
    const int expectedNumbers[] = {0, 1, 2, 3, 4, 5};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(doc.Elements[static_cast<size_t>(i)]->Number, expectedNumbers[i]) << i;
    for (size_t j = 0; j < program.Steps.size(); ++j) {
        const TAutoMethodInspection& step = program.Steps[j];
        EXPECT_EQ(step.Copy1->Number, static_cast<int>(j));
        ASSERT_GE(step.ElementIndex, 0);
        EXPECT_EQ(doc.Elements[static_cast<size_t>(step.ElementIndex)]->Number, static_cast<int>(j));
    }
    // The old steps 3 and 4 still copy the circles of radius 4 and 5.
    EXPECT_EQ(static_cast<TCircle&>(*program.Steps[4].Copy1).Radius, 4.0);
    EXPECT_EQ(static_cast<TCircle&>(*program.Steps[5].Copy1).Radius, 5.0);
    EXPECT_EQ(Lines().size(), 6u);
    EXPECT_EQ(Lines()[3], "4 : [Geometric Point] [4]  <1>");
    EXPECT_EQ(Lines()[5], "6 : [Geometric Circle] [6]  <>");
    EXPECT_EQ(StepList->ItemIndex(), 3);
    ExpectReset(record);
}

TEST_F(ProgramFormTest, InsertModeCommitMovesTheElementAndTheTreesFollow)
{
    AddCircle(0, 0, 1);
    RecordOp(34);
    AddLine(0, 0, 10, 10);
    RecordOp(33);
    program.Steps[1].ReferencedPoints = {{1, 0}};
    TAutoMethodInspection item = Step(1015);
    item.SpcItem.ElementNumber = 2;
    program.Steps.push_back(item);

    program.InsertMode = 1;
    program.CurrentStepIndex = 0;
    TPoint2D& point = CommitPoint(3, 4);

    EXPECT_EQ(doc.NewestIndex, 1);
    ASSERT_EQ(doc.Elements.size(), 3u);
    EXPECT_EQ(doc.Elements[1].get(), &point);
    EXPECT_EQ(doc.Elements[2]->GetTypeName(), "Line");
    EXPECT_EQ(program.Steps[1].ReferencedPoints[0].ElementIndex, 2);
    EXPECT_EQ(program.Steps[2].SpcItem.ElementNumber, 3);
    ASSERT_EQ(doc.TreeNodes.size(), 3u);
    EXPECT_EQ(doc.TreeNodes[1]->Text(), "[ 2 ] Point ");
    EXPECT_EQ(doc.TreeNodes[2]->Text().Pos("[ 3 ] Line"), 1) << doc.TreeNodes[2]->Text().c_str();
    EXPECT_EQ(doc.CurrentIndex, 1);
    EXPECT_EQ(PickPixel(point.GetPixelX(), point.GetPixelY()), 1);

    // Outside insert mode the element stays last.
    program.InsertMode = 0;
    CommitPoint(-3, -4);
    EXPECT_EQ(doc.NewestIndex, 3);
    EXPECT_EQ(doc.Elements[3]->GetTypeName(), "Point2D");
}

TEST_F(ProgramFormTest, MatchStepIsCopiedOnBothPaths)
{
    AddCircle(0, 0, 1);
    RecordOp(1022);
    program.InsertMode = 1;
    program.CurrentStepIndex = 0;
    CommitCircle(5, 0, 1);
    RecordOp(1023);
    ASSERT_EQ(program.Steps.size(), 2u);
    for (const TAutoMethodInspection& step : program.Steps) EXPECT_TRUE(step.Copy1Valid && step.Copy1);
    EXPECT_EQ(program.Steps[1].ElementIndex, 1);
    EXPECT_EQ(program.CountStepElements(1, 0), 2);
}

TEST(OpCodeTable, ElementCountsFollowTheTwoLists)
{
    int single = 0;
    for (const TOpCodeRow& row : OpCodeRows()) {
        if (row.Elements == 1) ++single;
        const bool two = row.OpCode == 42 || row.OpCode == 43 || row.OpCode == 45 || row.OpCode == 51;
        EXPECT_EQ(row.Elements == 2, two) << row.OpCode;
    }
    // The 65 op codes of the single-element list, 1014 among them (its pick
    // builds the distance line), with the two match steps.
    EXPECT_EQ(single, 66);
    EXPECT_EQ(FindOpCode(1014)->Elements, 1);
    for (uint16_t none : {0, 69, 999, 1024}) EXPECT_EQ(FindOpCode(none), nullptr) << none;
}

TEST_F(ProgramFormTest, MeasuredElementsAreCommittedInInsertOrder)
{
    // An image element added while steps are inserted after step 0 lands
    // behind that step's element, and the step recorded for it names it.
    AddCircle(0, 0, 1);
    RecordOp(34);
    AddCircle(10, 0, 1);
    RecordOp(34);
    program.InsertMode = 1;
    program.CurrentStepIndex = 0;

    TImgPoint measured;
    measured.X = 4;
    measured.Y = 5;
    doc.AddImageElement(&measured);
    ASSERT_EQ(doc.Elements.size(), 3u);
    EXPECT_EQ(doc.NewestIndex, 1);
    ASSERT_EQ(doc.Elements[1]->GetTypeName(), "Point2D");
    EXPECT_EQ(static_cast<TPoint2D&>(*doc.Elements[1]).GetX(), 4.0);
    RecordOp(7);

    ASSERT_EQ(program.Steps.size(), 3u);
    EXPECT_EQ(program.Steps[1].OpCode, 7);
    EXPECT_EQ(program.Steps[1].ElementIndex, 1);
    EXPECT_EQ(program.Steps[2].ElementIndex, 2);
    EXPECT_EQ(doc.Elements[2]->Number, 2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1 : [Geometric Circle] [1]  <>", "2 : [Image Point] [2] ",
                                                 "3 : [Geometric Circle] [3]  <>"}));
}

// A record written on an element after teaching reaches the copy of the step
// that made it: the first or the second copy of a two-element step by the
// element's place, nothing for an element whose number only names a step.
TEST_F(ProgramFormTest, ToleranceRecordsReachTheCopyOfTheStepThatMadeTheElement)
{
    AddCircle(0, 0, 2);
    RecordOp(34);
    TPoint2D& first = AddPoint(5, 1);
    TPoint2D& second = AddPoint(5, -1);
    RecordOp(43, {{0, 0}});
    ASSERT_EQ(program.Steps.size(), 2u);
    auto& circle = static_cast<TCircle&>(*doc.Elements[0]);

    circle.Tolerances[TCircle::DiameterTolerance].Nominal = 4.01;
    circle.Tolerances[TCircle::DiameterTolerance].HasNominal = true;
    first.XTolerance.Nominal = 5.1;
    second.YTolerance.Nominal = -1.1;
    for (int32_t i = 0; i < 3; ++i) program.TakeToleranceRecords(i);
    const TStandardValue_Tolerance& diameter =
        static_cast<const TCircle&>(*program.Steps[0].Copy1).Tolerances[TCircle::DiameterTolerance];
    EXPECT_TRUE(diameter.HasNominal);
    EXPECT_DOUBLE_EQ(diameter.Nominal, 4.01);
    const auto& copy1 = static_cast<const TPoint2D&>(*program.Steps[1].Copy1);
    const auto& copy2 = static_cast<const TPoint2D&>(*program.Steps[1].Copy2);
    EXPECT_DOUBLE_EQ(copy1.XTolerance.Nominal, 5.1);
    EXPECT_DOUBLE_EQ(copy2.YTolerance.Nominal, -1.1);
    // Each copy from its own element.
    EXPECT_NE(copy2.XTolerance.Nominal, 5.1);
    EXPECT_NE(copy1.YTolerance.Nominal, -1.1);
    // The copies keep their own values.
    EXPECT_DOUBLE_EQ(copy1.GetY(), 1.0);

    // An element carrying step 0's number without being its element (a
    // stale number), and indices outside the document: nothing changes.
    TCircle& stray = AddCircle(9, 9, 1);
    stray.Number = 0;
    stray.Tolerances[TCircle::DiameterTolerance].Nominal = 7.0;
    program.TakeToleranceRecords(3);
    program.TakeToleranceRecords(-1);
    program.TakeToleranceRecords(99);
    EXPECT_DOUBLE_EQ(diameter.Nominal, 4.01);
}

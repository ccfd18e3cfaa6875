// Steps and the program's bookkeeping: defaults, reset, element counts,
// index shifts, the references of a replayed step and the points they name.
#include "ProgramForm.h"

#include "geometry/Depth.h"
#include "geometry/Ellipse.h"
#include "geometry/ImageElement.h"
#include "geometry/Rectangle.h"
#include "spc/SpcStatistic.h"

#include <memory>

using progform::ProgramFormTest;
using progform::Step;

// Checks the data that steps and programs carry: start values, reset, element counts, index
// shifts, references and lookup by name. Tests that need no elements work on a TAutoInspection of
// their own, while those that resolve references use the fixture's program and document. Two
// numberings meet here: references and call-out objects count elements from 0, but
// SpcItem.ElementNumber counts from 1. For a reference, PrepareStepReferences fills
// WorkReferences, and GetReferencedPoint then turns an entry of it into a point of the document.
TEST(ProgramStep, NewStepAndProgramStartDefined)
{
    const TAutoMethodInspection step;
    EXPECT_EQ(step.OpCode, 0);
    EXPECT_EQ(step.ElementIndex, -1);
    EXPECT_EQ(step.CoordinateSystemNumber, -1);
    EXPECT_EQ(step.SpcIndex, -1);
    EXPECT_EQ(step.DetectPixels, 5);
    EXPECT_EQ(step.Scale, 1.0);
    EXPECT_EQ(step.WindowSizeA.x, 290);
    EXPECT_EQ(step.WindowSizeA.y, 210);
    EXPECT_EQ(step.WindowSizeB.x, 350);
    EXPECT_EQ(step.WindowSizeB.y, 270);
    EXPECT_EQ(step.KeptReal1, 12.0);
    EXPECT_EQ(step.KeptReal2, 0.1);
    EXPECT_EQ(step.KeptInt, 60);
    EXPECT_EQ(step.KeptFlag, 1);
    EXPECT_EQ(step.ToolVariant, 1);
    // The fields left unset elsewhere start at 0 here.
    EXPECT_EQ(step.CallOutKind, 0);
    EXPECT_EQ(step.PixelRect.Left + step.PixelRect.Top + step.PixelRect.Right + step.PixelRect.Bottom, 0);
    EXPECT_EQ(step.ZoomSetting.ZoomPulse, 0);
    EXPECT_EQ(step.ZoomSetting.Ratio, 0.0);
    EXPECT_EQ(step.ToolParameter1 | step.ToolParameter2 | step.ToolParameter3, 0);
    EXPECT_EQ(step.CallOutObject.ObjectIndex, 0);
    EXPECT_EQ(step.KeptPoint.x | step.KeptPoint.y, 0);
    EXPECT_TRUE(step.ReferencedPoints.empty());
    EXPECT_FALSE(step.Copy1Valid || step.Copy1 || step.Copy2Valid || step.Copy2);

    const TAutoInspection program;
    EXPECT_TRUE(program.Steps.empty());
    EXPECT_FALSE(program.LearningMode || program.RunMode || program.FundamentalMode || program.RecordingOn ||
                 program.RecordMode || program.InsertMode || program.Paused || program.SkipResult ||
                 program.StopRequest || program.LogToFile || program.DdeOutput || program.CollectClickedPoints);
    EXPECT_EQ(program.CurrentStepIndex, 0);
    EXPECT_EQ(program.CoordinateSystemCount, 0);
    EXPECT_EQ(program.ExecStepIndex, 0);
    EXPECT_EQ(program.DelayTime, 20);
    EXPECT_EQ(program.StepDisplayReady, 1);
    EXPECT_EQ(program.StepList, nullptr);
    EXPECT_EQ(program.Document, nullptr);
    EXPECT_EQ(program.LampState, nullptr);
}

// Reset() clears part of a record only. Opcode, stage position, scale, caliper window, references
// and the two copies go back to their start values, while element index, coordinate system number,
// lamp levels and lamp flag keep theirs.
TEST(ProgramStep, ResetClearsTheRecordAndLeavesSharedCopiesAlive)
{
    // Every field checked after the reset gets a value other than its start value where that is
    // known, so both a cleared and a kept field can be told apart.
    TAutoMethodInspection record = Step(43, 4, {{3, 0}, {4, 1}});
    record.StageX = 5;
    record.Scale = 2;
    record.CaliperWindow[7] = 9;
    record.CoordinateSystemNumber = 3;
    record.LampLevels[2] = 70;
    record.LampFlag = 0x15;
    record.Copy1 = std::make_shared<TCircle>();
    record.Copy1Valid = 1;
    record.Copy2 = std::make_shared<TLine>();
    record.Copy2Valid = 1;
    // Weak pointers watch the copies without owning them, so expired() turns true as soon as the
    // last step holding a copy is gone.
    const std::weak_ptr<TElement> copy1 = record.Copy1;
    const std::weak_ptr<TElement> copy2 = record.Copy2;

    {
        // Copying a step shares its Copy1 and Copy2 objects. The inner block ends the life of this
        // second holder, which lets the test look at the copies both before and after the last
        // owner goes.
        const TAutoMethodInspection stored = record;  // a step holding the same copies
        record.Reset();
        EXPECT_EQ(stored.Copy1.get(), copy1.lock().get());
        EXPECT_FALSE(copy1.expired());
        EXPECT_FALSE(copy2.expired());
        // The reference list is copied by value, so clearing the record's list leaves the two
        // entries here.
        EXPECT_EQ(stored.ReferencedPoints.size(), 2u);
    }
    // The last holder is gone with the stored step.
    EXPECT_TRUE(copy1.expired());
    EXPECT_TRUE(copy2.expired());

    EXPECT_EQ(record.OpCode, 0);
    EXPECT_EQ(record.StageX, 0.0);
    // Scale returns to 1.0, not 0, the same as in a new step.
    EXPECT_EQ(record.Scale, 1.0);
    EXPECT_EQ(record.CaliperWindow[7], 0);
    EXPECT_TRUE(record.ReferencedPoints.empty());
    EXPECT_FALSE(record.Copy1Valid || record.Copy1 || record.Copy2Valid || record.Copy2);
    // A new step would hold -1 in the element index and in the coordinate system number, so 4 and
    // 3 show that the reset left them alone.
    EXPECT_EQ(record.ElementIndex, 4);
    EXPECT_EQ(record.CoordinateSystemNumber, 3);
    EXPECT_EQ(record.LampLevels[2], 70);
    EXPECT_EQ(record.LampFlag, 0x15);
}

// The last step comes before the first in the argument list, and both ends count. The result is
// how many elements the steps of that range add to the document.
TEST(ProgramStep, CountStepElementsOverRanges)
{
    TAutoInspection program;
    EXPECT_EQ(program.CountStepElements(5, 0), 0);  // no steps
    for (uint16_t op : {1, 42, 1021, 1021, 52, 1022}) program.Steps.push_back(Step(op));
    // Opcode 1021 has no fixed count, since its call-out kind decides: kind 0 adds nothing and
    // kind 2 adds one element. The two steps get different kinds so that one range can cover both.
    program.Steps[3].CallOutKind = 2;
    program.Steps[2].CallOutKind = 0;

    // A range reaching outside the list is cut to it: 99 ends at step 5 and -3 starts at step 0.
    // An empty range counts 0. For {3, 2} the steps 2 and 3 add 0 + 1 = 1, and for {1, 1} opcode
    // 42 alone adds 2.
    struct Case {
        int32_t last, first, count;
    } cases[] = {
        {5, 0, 5},    // 1 + 2 + 0 + 1 + 0 + 1 (the match adds its element)
        {-1, 0, 0},   //
        {99, 0, 5},   // stops at the last step
        {5, -3, 5},   // counts from step 0
        {1, 1, 2},    //
        {0, 3, 0},    // first beyond last
        {3, 2, 1},    // call-outs: kind 0 none, kind 2 one
    };
    for (const Case& c : cases)
        EXPECT_EQ(program.CountStepElements(c.last, c.first), c.count) << c.last << ", " << c.first;

    TAutoInspection others;
    for (uint16_t op : {21, 63, 1014, 1015, 1001, 1002}) others.Steps.push_back(Step(op));
    // The line pick of the second circle-line fundamental makes its distance line.
    EXPECT_EQ(others.CountStepElements(5, 0), 1);
}

// An element inserted at index 3 moves all later ones up by one, so whatever names an element at
// index 3 or above must follow. The program holds one step for each way of naming an element, plus
// neighbours just below the limit that must stay.
TEST(ProgramStep, ShiftsRaiseIndicesAtAndAfterTheInsertedElement)
{
    TAutoInspection program;
    // Indices below, at and above the inserted element: 2 stays, 3 becomes 4 and 5 becomes 6.
    program.Steps.push_back(Step(33, -1, {{2, 7}, {3, 1}, {5, 0}}));
    TAutoMethodInspection item = Step(1015);
    // Number 3 means index 2 and stays, while number 4 means index 3 and becomes 5. Comparing the
    // number itself with 3 would wrongly move the first item.
    item.SpcItem.ElementNumber = 3;
    program.Steps.push_back(item);
    item.SpcItem.ElementNumber = 4;
    program.Steps.push_back(item);
    // Carries an element number too, but opcode 34 is no output item, so the 9 must stay although
    // it lies above the limit.
    TAutoMethodInspection other = Step(34);
    other.SpcItem.ElementNumber = 9;
    program.Steps.push_back(other);
    // Call-outs of the objects 3 and 2, and a relation of objects 2 and 3.
    for (uint8_t kind : {uint8_t{1}, uint8_t{0}}) {
        TAutoMethodInspection callOut = Step(1021);
        callOut.CallOutKind = kind;
        // Kind 1 names object 3, which moves to 4, and kind 0 names object 2, which stays.
        callOut.CallOutObject.ObjectIndex = kind == 1 ? 3 : 2;
        program.Steps.push_back(callOut);
    }
    // A call-out of kind 2 names its objects through the reference list, with -1 as selector, so
    // the shift has to reach that list as well.
    TAutoMethodInspection relation = Step(1021, -1, {{2, -1}, {3, -1}});
    relation.CallOutKind = 2;
    program.Steps.push_back(relation);

    // Both calls take the same index, counted from 0. Together they cover the references, the
    // output items and the call-outs checked below.
    program.ShiftElementIndices(3);
    program.ShiftNamedStepIndices(3);

    const auto& refs = program.Steps[0].ReferencedPoints;
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[0].ElementIndex, 2);
    EXPECT_EQ(refs[1].ElementIndex, 4);
    EXPECT_EQ(refs[2].ElementIndex, 6);
    // Selectors name a point within an element, so a shift of elements must not touch them.
    EXPECT_EQ(refs[0].PointSelector, 7);
    EXPECT_EQ(refs[1].PointSelector, 1);
    EXPECT_EQ(program.Steps[1].SpcItem.ElementNumber, 3);  // element index 2
    EXPECT_EQ(program.Steps[2].SpcItem.ElementNumber, 5);  // element index 3
    EXPECT_EQ(program.Steps[3].SpcItem.ElementNumber, 9);  // not an output item
    EXPECT_EQ(program.Steps[4].CallOutObject.ObjectIndex, 4);
    EXPECT_EQ(program.Steps[5].CallOutObject.ObjectIndex, 2);
    ASSERT_EQ(program.Steps[6].ReferencedPoints.size(), 2u);
    EXPECT_EQ(program.Steps[6].ReferencedPoints[0].ElementIndex, 2);
    EXPECT_EQ(program.Steps[6].ReferencedPoints[1].ElementIndex, 4);
}

// When a program runs repeatedly, each run adds a block of RunElementCount elements, and a step's
// reference counts from the start of a block. Without an element count or without elements there
// is no block, and WorkReferences stays empty.
TEST_F(ProgramFormTest, PrepareStepReferencesMovesIntoTheLatestBlock)
{
    const TAutoMethodInspection step = Step(53, -1, {{1, 2}});
    program.PrepareStepReferences(step);  // no element count taken
    EXPECT_TRUE(program.WorkReferences.empty());
    program.RunElementCount = 4;
    program.PrepareStepReferences(step);  // empty document
    EXPECT_TRUE(program.WorkReferences.empty());

    // With 4 elements a block, a reference to element 1 lands at the start of the block holding
    // the last element, plus 1. Four elements give 0 + 1 = 1, eight give 4 + 1 = 5 and nine give 8
    // + 1 = 9. In the last case the block has just begun, and element 9 does not exist yet.
    struct Case {
        int elements, index;
    } cases[] = {{4, 1}, {9, 9}, {8, 5}};
    for (const Case& c : cases) {
        doc.Clear();
        for (int i = 0; i < c.elements; ++i) AddPoint(i, 0);
        // Each case starts from an empty list, so the single entry checked below comes from this
        // call.
        program.WorkReferences.clear();
        program.PrepareStepReferences(step);
        ASSERT_EQ(program.WorkReferences.size(), 1u);
        EXPECT_EQ(program.WorkReferences[0].ElementIndex, c.index) << c.elements;
        EXPECT_EQ(program.WorkReferences[0].PointSelector, 2);
    }
}

// Compares addresses, not coordinates: the caller must get the element's own point and not a copy
// of it. A reference that leads to no point answers with the program's ScratchPoint, never with
// null.
TEST_F(ProgramFormTest, GetReferencedPointAnswersTheElementsOwnPoint)
{
    // The order of these additions gives the elements the indices 0 to 7 that the table uses.
    TPoint2D& point = AddPoint(1, 2);
    TLine& line = AddLine(0, 0, 10, 0);
    TCircle& circle = AddCircle(50, 50, 5);
    circle.SetPointCount(3);
    TRegressionLine& regression = AddRegressionLine({{0, 10}, {5, 11}, {10, 10}});
    auto& rectangle = static_cast<TRectangle&>(Append(std::make_unique<TRectangle>()));
    auto& depth = static_cast<TDepth&>(Append(std::make_unique<TDepth>()));
    auto ellipseMade = std::make_unique<TEllipse>();
    // Five measured points take the selectors 1 to 5, after the centre at 0, so the four axis ends
    // follow at 6 to 9.
    ellipseMade->SetPointCount(5);
    auto& ellipse = static_cast<TEllipse&>(Append(std::move(ellipseMade)));
    auto imageMade = std::make_unique<TEllipse>();
    imageMade->SetFromImgEllipse(TImgEllipse());
    auto& imageEllipse = static_cast<TEllipse&>(Append(std::move(imageMade)));

    // A circle of three points has its centre at 0 and its points at 1 to 3. A regression line has
    // its ends first, so selector 4 is Points[2]. An ellipse with n points has its axis ends from
    // n + 1 on, in the order MAEnd2, MBEnd1, MBEnd2, MAEnd1. The image ellipse with n = 1 has them
    // at 2 to 5, which makes 1 and 5 the same end.
    struct Case {
        int element, selector;
        const TPoint2D* expected;
    } cases[] = {
        {0, 5, &point},
        {1, 0, &line.Start},
        {1, 1, &line.End},
        {1, 2, &program.ScratchPoint},
        {2, 0, &circle.GetCenter()},
        {2, 3, &circle.GetPoints()[2]},
        {2, 4, &program.ScratchPoint},  // beyond the circle's three points
        {2, 99, &program.ScratchPoint},
        {3, 1, &regression.End},
        {3, 4, &regression.Points[2]},
        {3, 5, &program.ScratchPoint},
        // A rectangle's corners, a depth's ends and an ellipse's axis ends
        // as their hit tests number them: the point tools take them.
        {4, 0, &rectangle.Corners[0]},
        {4, 3, &rectangle.Corners[3]},
        {4, 4, &program.ScratchPoint},
        {5, 0, &depth.Start},
        {5, 1, &depth.End},
        {5, 2, &program.ScratchPoint},
        {6, 0, &ellipse.GetCenter()},
        {6, 5, &ellipse.GetPoints()[4]},  // the last measured point
        {6, 6, &ellipse.MAEnd2},
        {6, 7, &ellipse.MBEnd1},
        {6, 8, &ellipse.MBEnd2},
        {6, 9, &ellipse.MAEnd1},
        {6, 10, &program.ScratchPoint},
        {6, -1, &program.ScratchPoint},
        // An ellipse from an image: its one point is its centre, hit as the
        // centre; 1 is its first axis end, as the hit test once numbered it.
        {7, 0, &imageEllipse.GetCenter()},
        {7, 1, &imageEllipse.MAEnd1},
        {7, 2, &imageEllipse.MAEnd2},
        {7, 4, &imageEllipse.MBEnd2},
        {7, 5, &imageEllipse.MAEnd1},
        {7, 6, &program.ScratchPoint},
        {8, 0, &program.ScratchPoint},   // no such element
        {-1, 0, &program.ScratchPoint},
    };
    // The whole table becomes the reference list, so entry k of the list belongs to case k.
    for (const Case& c : cases) program.WorkReferences.push_back({c.element, c.selector});
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(program.GetReferencedPoint(static_cast<int32_t>(k)), cases[k].expected)
            << cases[k].element << "/" << cases[k].selector;
    // A position before or after the list is answered like a reference to no point.
    EXPECT_EQ(program.GetReferencedPoint(-1), &program.ScratchPoint);
    EXPECT_EQ(program.GetReferencedPoint(static_cast<int32_t>(std::size(cases))), &program.ScratchPoint);
}

// The search looks at output items only, compares names exactly and takes the first match. On
// success it fills the caller's step, and on a miss it leaves that step as it was.
TEST(ProgramStep, FindNamedStepTakesTheFirstExactName)
{
    TAutoInspection program;
    auto item = [](const char* name, int element) {
        TAutoMethodInspection step = Step(1015);
        step.SpcItem.Name = name;
        step.SpcItem.Key = "Circle_Diameter";
        step.SpcItem.ElementNumber = element;
        return step;
    };
    // Has the wanted name and comes first, but its opcode 34 rules it out.
    TAutoMethodInspection namedLikeAnItem = Step(34);
    namedLikeAnItem.SpcItem.Name = "3";
    program.Steps.push_back(namedLikeAnItem);  // not an output item
    program.Steps.push_back(item("3", 3));
    // The value and the copy mark this item, so the checks can tell that the whole step was handed
    // over and not just its name.
    program.Steps[1].SpcItem.AddValue(20.5);
    program.Steps[1].Copy1 = std::make_shared<TCircle>();
    program.Steps[1].Copy1Valid = 1;
    // A second item with the same name. The search must stop at the earlier one, with element
    // number 3.
    program.Steps.push_back(item("3", 7));
    program.Steps.push_back(item("", 9));
    program.Steps.push_back(item("Hole", 11));

    TAutoMethodInspection found;
    ASSERT_TRUE(program.FindNamedStep("3", found));
    EXPECT_EQ(found.SpcItem.ElementNumber, 3);
    EXPECT_EQ(found.SpcItem.ValueCount, 1);
    // The step handed out shares the copy with the stored one, so both pointers are equal.
    EXPECT_EQ(found.Copy1.get(), program.Steps[1].Copy1.get());
    // An empty name is looked up like any other and finds the unnamed item, not the first item in
    // the list.
    ASSERT_TRUE(program.FindNamedStep("", found));
    EXPECT_EQ(found.SpcItem.ElementNumber, 9);

    // Letter case and spaces before or after the name count, so none of these finds "Hole" or "3".
    for (const char* miss : {"hole", "Hole ", "3 ", " 3", "HOLE"}) {
        TAutoMethodInspection untouched = Step(7, 42);
        EXPECT_FALSE(program.FindNamedStep(miss, untouched)) << miss;
        EXPECT_EQ(untouched.OpCode, 7);
        EXPECT_EQ(untouched.ElementIndex, 42);
    }
    // Where every item has a name, the empty name finds nothing, so it does not stand for any
    // item.
    TAutoInspection noEmpty;
    noEmpty.Steps.push_back(item("Hole", 1));
    TAutoMethodInspection out;
    EXPECT_FALSE(noEmpty.FindNamedStep("", out));
}

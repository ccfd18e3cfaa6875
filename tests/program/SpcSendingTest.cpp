// Output-item steps feeding their SPC items: the sender's checks of the item
// a step names, the renumbering of the items' elements when a step is
// inserted, and runs that measure the item's element again.
#include "program/ProgramForm.h"

#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "program/StepCodes.h"
#include "spc/SpcFm.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using progform::ProgramFormTest;
using progform::Step;

constexpr const char* RunFinished = "Single Trip Finished!!";

class SpcSendingTest : public ProgramFormTest {
protected:
    SpcSendingTest()
    {
        TVmMessage* table = VmMessage;
        window = std::make_unique<TSpcFm>(nullptr);
        VmMessage = table;
        SpcFm = window.get();
    }
    ~SpcSendingTest() override { SpcFm = nullptr; }

    // An item with its first value, as the double-click defines it.
    int DefineItem(const char* name, const char* key, int elementNumber, double first)
    {
        TSpcStatistic item;
        item.Name = name;
        item.Key = key;
        item.ElementNumber = elementNumber;
        item.Nominal = 5.0;
        item.UpperLimit = 5.1;
        item.LowerLimit = 4.9;
        item.AddValue(first);
        window->Items.push_back(item);
        return static_cast<int>(window->Items.size()) - 1;
    }
    // The output-item step of an item as the double-click records it.
    static TAutoMethodInspection OutputStep(const TSpcStatistic& item, int index)
    {
        TAutoMethodInspection step = Step(OpOutputItem);
        step.SpcItem = item;
        step.SpcIndex = index;
        return step;
    }
    // A taught manual circle: the run enters it again at the same place.
    static TAutoMethodInspection CircleStep(double x, double y, double r)
    {
        TAutoMethodInspection step = Step(OpManualCircle);
        step.ManualCircle.Center.SetX(x);
        step.ManualCircle.Center.SetY(y);
        step.ManualCircle.Radius = r;
        step.ManualCircle.Diameter = 2.0 * r;
        return step;
    }
    // The item's values, oldest first.
    std::vector<double> Values(int i) const
    {
        const TSpcStatistic& item = window->Items[static_cast<size_t>(i)];
        std::vector<double> values;
        for (const TSpcBasicStatistic& group : item.Subgroups)
            values.insert(values.end(), group.Values.begin(), group.Values.begin() + item.SubgroupSize);
        values.insert(values.end(), item.Values.begin(), item.Values.begin() + item.OpenCount);
        return values;
    }
    // One run of the program on the document as it stands, to its end box.
    void Run()
    {
        Responder().Answer(IDOK);
        ASSERT_TRUE(program.StartRun());
        for (int tick = 0; tick < 10 && program.RunMode; ++tick) program.RunTick();
        ASSERT_FALSE(program.RunMode);
        ASSERT_NE(Responder().Last(), nullptr);
        EXPECT_EQ(Responder().Last()->Request.Text.str(), RunFinished);
    }

    std::unique_ptr<TSpcFm> window;
};

TEST_F(SpcSendingTest, AStepSendsOnlyToTheItemItWasTaughtFor)
{
    AddCircle(0, 0, 2.5);
    AddLine(0, 0, 3, 4);
    const int diameter = DefineItem("1", "Circle_Diameter", 1, 5.0);
    const TAutoMethodInspection step = OutputStep(window->Items[0], diameter);

    const DWORD before = GetTickCount();
    program.SendOutputItemValue(step);
    EXPECT_EQ(GetTickCount() - before, 50u);  // the pause comes first
    EXPECT_EQ(Values(diameter), (std::vector<double>{5.0, 5.0}));

    // The items replaced: the index now names items of another name or key.
    struct TCase {
        const char* What;
        const char* Name;
        const char* Key;
    };
    for (const TCase& c : {TCase{"another name", "2", "Circle_Diameter"}, TCase{"another key", "1", "Line_Length"},
                           TCase{"a name in another case", "1 ", "Circle_Diameter"}}) {
        SCOPED_TRACE(c.What);
        window->Items.clear();
        const int other = DefineItem(c.Name, c.Key, 2, 5.0);
        const DWORD start = GetTickCount();
        program.SendOutputItemValue(step);
        EXPECT_EQ(GetTickCount() - start, 50u);
        EXPECT_EQ(Values(other), std::vector<double>{5.0});
    }
    // No item at the index, or none at all.
    window->Items.clear();
    program.SendOutputItemValue(step);
    TAutoMethodInspection past = step;
    past.SpcIndex = 1;
    DefineItem("1", "Circle_Diameter", 1, 5.0);
    program.SendOutputItemValue(past);
    past.SpcIndex = -1;
    program.SendOutputItemValue(past);
    EXPECT_EQ(Values(0), std::vector<double>{5.0});
}

TEST_F(SpcSendingTest, TheKeyChoosesTheSenderOfItsKind)
{
    AddCircle(0, 0, 2.5);
    AddLine(0, 0, 3, 4);
    const int length = DefineItem("L", "Line_Length", 2, 5.0);
    program.SendOutputItemValue(OutputStep(window->Items[0], length));
    EXPECT_EQ(Values(length), (std::vector<double>{5.0, 5.0}));

    // A circle key on the line, a supplementary angle, a key of no kind.
    for (const char* key : {"Circle_Diameter", "TwoLineCrossPoint_AuxAngle", "ParallelLine_AnotherAuxAngle",
                            "Rectangle_Width", ""}) {
        SCOPED_TRACE(key);
        window->Items.clear();
        const int item = DefineItem("X", key, 2, 5.0);
        program.SendOutputItemValue(OutputStep(window->Items[0], item));
        EXPECT_EQ(Values(item), std::vector<double>{5.0});
    }
    // The step names an element past the list.
    window->Items.clear();
    const int far = DefineItem("C", "Circle_Diameter", 3, 5.0);
    program.SendOutputItemValue(OutputStep(window->Items[0], far));
    EXPECT_EQ(Values(far), std::vector<double>{5.0});
}

TEST_F(SpcSendingTest, AStepInsertedBeforeAnItemsElementMovesItsNumber)
{
    // Two taught circles; items follow the first and the second.
    AddCircle(0, 0, 1);
    RecordOp(OpManualCircle);
    AddCircle(10, 0, 2);
    RecordOp(OpManualCircle);
    const int first = DefineItem("1", "Circle_Diameter", 1, 2.0);
    const int second = DefineItem("2", "Circle_Diameter", 2, 4.0);
    program.Steps.push_back(OutputStep(window->Items[1], second));

    // A step taught after the first: its circle goes in at index 1.
    program.InsertMode = 1;
    program.CurrentStepIndex = 0;
    CommitCircle(5, 5, 3);
    ASSERT_EQ(doc.NewestIndex, 1);

    EXPECT_EQ(window->Items[static_cast<size_t>(first)].ElementNumber, 1);
    EXPECT_EQ(window->Items[static_cast<size_t>(second)].ElementNumber, 3);
    EXPECT_EQ(program.Steps[2].SpcItem.ElementNumber, 3);
    // Both still name the circle of radius 2.
    program.SendOutputItemValue(program.Steps[2]);
    EXPECT_EQ(Values(second), (std::vector<double>{4.0, 4.0}));

    // At the end of the list nothing moves.
    program.InsertMode = 0;
    CommitCircle(20, 0, 1);
    EXPECT_EQ(window->Items[static_cast<size_t>(second)].ElementNumber, 3);

    // Without the window the insert goes on as before.
    SpcFm = nullptr;
    program.InsertMode = 1;
    CommitCircle(6, 6, 1);
    EXPECT_EQ(doc.NewestIndex, 1);
    EXPECT_EQ(program.Steps[2].SpcItem.ElementNumber, 4);
}

TEST_F(SpcSendingTest, EachRunFeedsTheItemTheValueOfThatPart)
{
    // Taught: a point, then the circle the item follows, then its output
    // item.
    TAutoMethodInspection point = Step(OpManualPoint);
    point.ManualPoint.SetX(1.0);
    point.ManualPoint.SetY(1.0);
    program.Steps.push_back(point);
    program.Steps.push_back(CircleStep(4.0, 3.0, 2.5));
    const int item = DefineItem("2", "Circle_Diameter", 2, 5.0);
    program.Steps.push_back(OutputStep(window->Items[0], item));
    program.RebuildStepList();

    // Three parts, each hole a little larger.
    for (double radius : {2.5005, 2.5010, 2.5015}) {
        program.Steps[1].ManualCircle.Radius = radius;
        doc.Clear();
        Run();
        ASSERT_EQ(doc.Elements.size(), 2u);
    }
    const std::vector<double> values = Values(item);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(window->Items[0].ValueCount, 4);
    EXPECT_DOUBLE_EQ(values[1], 5.001);
    EXPECT_DOUBLE_EQ(values[2], 5.002);
    EXPECT_DOUBLE_EQ(values[3], 5.003);
    EXPECT_EQ(window->SpcObjectStrGd->Cells(3, 1).str(), "4");

    // The document not emptied first: the run's circle is the step's
    // element, not the one the earlier part left at that number.
    program.Steps[1].ManualCircle.Radius = 2.6;
    Run();
    ASSERT_EQ(doc.Elements.size(), 4u);
    ASSERT_EQ(Values(item).size(), 5u);
    EXPECT_DOUBLE_EQ(Values(item)[4], 5.2);

    // Other items in the window: the run adds nothing and still finishes.
    window->Items.clear();
    DefineItem("2", "Line_Length", 2, 5.0);
    doc.Clear();
    Run();
    EXPECT_EQ(Values(0), std::vector<double>{5.0});
}

}  // namespace

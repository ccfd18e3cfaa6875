// SPC items on the running program: defined by a double click on the value
// grid while a program is taught (the setup form answered as the operator
// does), fed again by every run of the program, and the SPC window shown and
// hidden with F4 through the main window's menu.
#include "TeachAndRunSession.h"

#include "geometry/ElementRegistry.h"
#include "program/StepCodes.h"
#include "spc/SpcDefineForm.h"
#include "spc/SpcFm.h"
#include "spc/SpcStatistic.h"


#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The shortest text that reads back as the number.
std::string ShortestText(double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

class SpcOnTheRunningProgram : public TeachAndRunSession {
protected:
    // The form's fields as the operator leaves them before OK; an empty
    // entry keeps what the field holds.
    struct TSetup {
        std::string Name, Nominal, Positive, Negative, Size;
    };

    // Seven elements taught, one step each, with the gauging circle and line
    // tools: circles 1, 3, 4, 5 and 7, lines 2 and 6 (on the plate's left
    // edge).
    void TeachSevenElements()
    {
        TMainForm& f = Form();
        const double edge = SimTestPartLayout::PlateLeft;
        const auto circle = [&](const char* name) {
            const SimFeature& c = Feature(name);
            MoveStage(c.X, c.Y);
            GaugeCircle(f.Btn_ToolOfCircleMeasuring, c.X, c.Y, c.Radius);
        };
        const auto line = [&](double y) {
            MoveStage(edge, y);
            f.Btn_ToolOfLineMeasuring->Click();
            op::Click(Live(), At(edge, y - 0.4));
            op::Click(Live(), At(edge, y + 0.4));
            op::Click(Live(), At(edge, y + 0.4), Qt::RightButton);
        };
        circle("Hole R1.5");
        line(100);
        circle("Centre hole R1");
        circle("Hole R0.5");
        circle("Calibration R1");
        line(90);
        circle("Calibration R2");
        ASSERT_EQ(Program().Steps.size(), 7u);
        ASSERT_EQ(Elements().size(), 7u);
        for (const size_t i : {0u, 2u, 3u, 4u, 6u})
            ASSERT_NE(dynamic_cast<const TCircle*>(Elements()[i].get()), nullptr) << i;
    }
    void StartTeaching()
    {
        Start();
        PassStartUp(IDNO);
        ClickLearn();
        ASSERT_EQ(Program().RecordingOn, 1);
    }

    // Element i selected in the object tree, as a click on its node does.
    void SelectElement(int i)
    {
        Form().GeometricSet.TreeNodes[static_cast<size_t>(i)]->SetSelected(true);
        Form().ObjectTreeView->Click();
        ASSERT_EQ(Form().GeometricSet.ShownIndex, i);
    }
    // The operator's click on a row of the value grid, then the double
    // click on it, as Qt delivers them.
    void DoubleClickRow(int row) { op::DoubleClickCell(*Form().ObjectStringGrid, 0, row); }
    // The next setup form answered: its fields filled as given, then OK
    // pressed (or Cancel). proposed is the name the form must show.
    void AnswerSetup(const TSetup& setup, const std::string& proposed, bool ok = true)
    {
        Responder().AnswerWith([=](const TDialogRequest& request) {
            TSpcDefineForm& form = *SpcDefineForm;
            EXPECT_EQ(request.Form, &form);
            EXPECT_EQ(form.SpcItemNameEdit->Text(), proposed);
            const std::pair<TControl*, std::string> fields[] = {{form.SpcItemNameEdit, setup.Name},
                                                                {form.Edit1, setup.Nominal},
                                                                {form.Edit2, setup.Positive},
                                                                {form.Edit3, setup.Negative},
                                                                {form.cbSampleNum, setup.Size}};
            for (const auto& [field, text] : fields)
                if (!text.empty())
                    field->SetText(text.c_str());
            op::Click((ok ? form.SpcOKBbtn : form.SpcCancelBBtn)->Widget());
            return TDialogAnswer{};
        });
    }
    // Element i's value row double-clicked and the setup form answered.
    void Define(int i, int row, const TSetup& setup, bool ok = true)
    {
        SelectElement(i);
        AnswerSetup(setup, std::to_string(i + 1), ok);
        DoubleClickRow(row);
        EXPECT_EQ(Responder().PendingAnswers(), 0u) << "the setup form was not shown";
    }
    std::vector<TSpcStatistic>& Items() { return SpcFm->Items; }
    double DiameterOf(int i) const
    {
        return 2 * dynamic_cast<const TCircle&>(*MainForm->GeometricSet.Elements[static_cast<size_t>(i)]).GetRadius();
    }
    std::string LastLine() { return Line(Form().ListBox1->Items()->Count() - 1); }
    // Runs the taught program once with the stage at (x, y) for its circle on
    // "Hole R1.5", answering "Delete All?" with Yes; true when it ended with
    // "Single Trip Finished!!".
    bool RunOnce(double dx = 0)
    {
        TMainForm& f = Form();
        const SimFeature& hole = Feature("Hole R1.5");
        MoveStage(200, 150);
        Responder().Answer(IDYES);
        f.Btn_AIRun->Click();
        if (Program().RunMode != 1) return false;
        Tick();
        MoveStage(hole.X + dx, hole.Y);
        for (int i = 0; i < 10 && Program().RunMode; ++i) Tick();
        return Program().RunMode == 0 && Texts().back() == "Single Trip Finished!!";
    }

    static constexpr int CentreXRow = 1;
    static constexpr int DiameterRow = 3;  // value index 2, Circle_Diameter
};

TEST_F(SpcOnTheRunningProgram, TheFirstDoubleClickOnAValueMakesAnItemAndAStep)
{
    StartTeaching();
    TeachSevenElements();
    Define(2, DiameterRow, {"", "2.000", "0.050", "0.020", ""});

    ASSERT_EQ(Items().size(), 1u);
    const TSpcStatistic& item = Items()[0];
    EXPECT_EQ(item.Name, "3");
    EXPECT_EQ(item.Key, "Circle_Diameter");
    EXPECT_EQ(item.ElementNumber, 3);
    EXPECT_EQ(item.SubgroupSize, 5);
    EXPECT_EQ(item.ValueCount, 1);
    EXPECT_DOUBLE_EQ(item.Values[0], DiameterOf(2));
    EXPECT_DOUBLE_EQ(item.Nominal, 2.0);
    EXPECT_DOUBLE_EQ(item.UpperLimit, 2.05);
    EXPECT_DOUBLE_EQ(item.LowerLimit, 1.98);
    // The work item starts afresh (its name and key stay).
    EXPECT_EQ(SpcFm->WorkStatistic.ValueCount, 0);
    EXPECT_EQ(SpcFm->WorkStatistic.SubgroupSize, 5);
    EXPECT_EQ(SpcFm->WorkStatistic.UpperLimit, 0.0);

    ASSERT_EQ(Program().Steps.size(), 8u);
    const TAutoMethodInspection& step = Program().Steps[7];
    EXPECT_EQ(step.OpCode, OpOutputItem);
    EXPECT_EQ(step.SpcIndex, 0);
    EXPECT_EQ(step.NamedStepFound, 0);
    EXPECT_EQ(step.SpcItem.Name, "3");
    EXPECT_EQ(step.SpcItem.Key, "Circle_Diameter");
    EXPECT_EQ(step.SpcItem.ElementNumber, 3);
    EXPECT_EQ(step.SpcItem.ValueCount, 1);
    EXPECT_EQ(LastLine(), "8 : [SPC Circle : Diameter] <Control Item 3>  [3] ");
    // The element is the current one, its node selected.
    EXPECT_EQ(Form().GeometricSet.CurrentIndex, 2);
    EXPECT_TRUE(Form().GeometricSet.TreeNodes[2]->Selected());
    EXPECT_EQ(SpcDefineForm->Confirmed, 0);
    // The item's row in the SPC window.
    EXPECT_EQ(SpcFm->SpcObjectStrGd->Cells(1, 1), "3");
    EXPECT_EQ(SpcFm->SpcObjectStrGd->Cells(3, 1), "1");
}

// A name that an earlier output-item step carries feeds that step's item
// with the quantity it was made for, from the element clicked now, whatever
// row was clicked; on an element of another kind nothing is added, and the
// step is recorded in every case.
TEST_F(SpcOnTheRunningProgram, TheNameOfAnEarlierStepFeedsItsItemFromTheClickedElement)
{
    StartTeaching();
    TeachSevenElements();
    Define(2, DiameterRow, {"", "2.000", "0.050", "0.050", ""});
    ASSERT_EQ(Items().size(), 1u);

    const struct {
        int Element, Row;
        int Count;  // the item's values afterwards
        const char* Line;
    } cases[] = {
        {6, DiameterRow, 2, "9 : [SPC Circle : Diameter] <Control Item 3>  [7] "},
        {6, CentreXRow, 3, "10 : [SPC Circle : Diameter] <Control Item 3>  [7] "},
        {1, CentreXRow, 3, "11 : [SPC Circle : Diameter] <Control Item 3>  [2] "},
    };
    size_t steps = Program().Steps.size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        Define(c.Element, c.Row, {"3", "9.000", "1", "1", "2"});
        ASSERT_EQ(Items().size(), 1u);
        EXPECT_EQ(Items()[0].ValueCount, c.Count);
        ASSERT_EQ(Program().Steps.size(), ++steps);
        const TAutoMethodInspection& step = Program().Steps.back();
        EXPECT_EQ(step.NamedStepFound, 1);
        EXPECT_EQ(step.SpcItem.ElementNumber, c.Element + 1);
        EXPECT_EQ(step.SpcItem.Key, "Circle_Diameter");
        EXPECT_EQ(step.SpcIndex, 0);
        EXPECT_EQ(LastLine(), c.Line);
    }
    // Circle 7's diameter, twice; the form's values played no part.
    EXPECT_DOUBLE_EQ(Items()[0].Values[1], DiameterOf(6));
    EXPECT_DOUBLE_EQ(Items()[0].Values[2], DiameterOf(6));
    EXPECT_DOUBLE_EQ(Items()[0].Nominal, 2.0);
    EXPECT_EQ(Items()[0].SubgroupSize, 5);
}

// Names are compared exactly: letter case and a trailing blank make other
// names, and so other items.
TEST_F(SpcOnTheRunningProgram, NamesThatDifferByCaseOrATrailingBlankAreOtherItems)
{
    StartTeaching();
    TeachSevenElements();
    const char* names[] = {"Bore", "bore", "Bore "};
    for (const char* name : names)
        Define(3, DiameterRow, {name, "", "", "", ""});
    ASSERT_EQ(Items().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Items()[i].Name, names[i]);
        EXPECT_EQ(Items()[i].ValueCount, 1);
        EXPECT_EQ(Program().Steps[7 + i].SpcIndex, static_cast<int32_t>(i));
    }
    // The empty name is a name too: the first time a new item, then found.
    for (int n = 1; n <= 2; ++n) {
        SelectElement(4);
        Responder().AnswerWith([](const TDialogRequest&) {
            SpcDefineForm->SpcItemNameEdit->SetText("");
            op::Click(SpcDefineForm->SpcOKBbtn->Widget());
            return TDialogAnswer{};
        });
        DoubleClickRow(DiameterRow);
    }
    ASSERT_EQ(Items().size(), 4u);
    EXPECT_EQ(Items()[3].Name, "");
    EXPECT_EQ(Items()[3].ValueCount, 2);
    EXPECT_EQ(Program().Steps.back().NamedStepFound, 1);
}

// The limits are the standard value plus and minus the two limits; the
// sample number of the form is the item's subgroup size, and the form keeps
// its choice for the next definition while the work item starts again at 5.
TEST_F(SpcOnTheRunningProgram, LimitsAndSampleNumberComeFromTheForm)
{
    StartTeaching();
    TeachSevenElements();
    Define(2, DiameterRow, {"", "10.000", "0.050", "0.020", "6"});
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_DOUBLE_EQ(Items()[0].Nominal, 10.0);
    EXPECT_DOUBLE_EQ(Items()[0].UpperLimit, 10.05);
    EXPECT_DOUBLE_EQ(Items()[0].LowerLimit, 9.98);
    EXPECT_EQ(Items()[0].SubgroupSize, 6);
    EXPECT_EQ(Items()[0].OutOfLimitCount, 1);  // a diameter of about 2
    EXPECT_EQ(SpcFm->WorkStatistic.SubgroupSize, 5);

    Define(3, DiameterRow, {});
    ASSERT_EQ(Items().size(), 2u);
    EXPECT_EQ(Items()[1].Name, "4");
    EXPECT_EQ(Items()[1].SubgroupSize, 6);
    EXPECT_DOUBLE_EQ(Items()[1].UpperLimit, 10.05);
    Define(4, DiameterRow, {"", "", "", "", "2"});
    ASSERT_EQ(Items().size(), 3u);
    EXPECT_EQ(Items()[2].SubgroupSize, 2);
}

// A text that is no number, a sample number outside 1 to 6 or a standard
// value or limit beyond 1e150, whose item's figures could overflow: the
// class library's error box, no item, no step, the work item as it was and
// the texts kept in the form.
TEST_F(SpcOnTheRunningProgram, AFormTheDefinitionCannotReadMakesNothing)
{
    StartTeaching();
    TeachSevenElements();
    const std::string above = ShortestText(std::nextafter(SpcMaxLimitMagnitude, HUGE_VAL));
    const std::string invalid = "' is not a valid floating point value";
    const std::string narrow = ShortestText(std::nextafter(SpcMinBand, 0.0));
    const struct {
        TSetup Setup;
        std::string Box;
    } cases[] = {
        {{"", "abc", "0.05", "0.05", "5"}, "'abc' is not a valid floating point value"},
        {{"", "1", "x", "0.05", "5"}, "'x' is not a valid floating point value"},
        {{"", "1", "0.05", "1,5", "5"}, "'1,5' is not a valid floating point value"},
        {{"", "1", "0.05", "0.05", "five"}, "'five' is not a valid integer value"},
        {{"", "1", "0.05", "0.05", "7"}, "'7' is not a valid sample number (1 to 6)"},
        {{"", "1", "0.05", "0.05", "0"}, "'0' is not a valid sample number (1 to 6)"},
        {{"", "0", "1e306", "1e306", "2"}, "'1e306" + invalid},
        {{"", "1e308", "1e308", "0.05", "5"}, "'1e308" + invalid},
        {{"", "-" + above, "0", "0", "5"}, "'-" + above + invalid},
        {{"", "0", above, "0", "5"}, "'" + above + invalid},
        {{"", "0", "0", above, "5"}, "'" + above + invalid},
        {{"", "0", "1e-320", "0", "5"}, "'1e-320" + invalid},
        {{"", "0", "0", narrow, "5"}, "'" + narrow + invalid},
        {{"", "1e-160", "1e-160", "1e-160", "5"}, "'1e-160" + invalid},
        // Every text is read first, in the form's order: the first bad one
        // is told.
        {{"", "abc", "0.05", "0.05", "7"}, "'abc' is not a valid floating point value"},
        {{"", "1", "0.05", "x", "seven"}, "'x' is not a valid floating point value"},
        {{"", "1e308", "1e308", "0.05", "9"}, "'9' is not a valid sample number (1 to 6)"},
    };
    const TSpcStatistic before = SpcFm->WorkStatistic;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Box);
        Define(2, DiameterRow, c.Setup);
        EXPECT_EQ(Texts().back(), c.Box);
        EXPECT_EQ(Responder().Last()->Request.Kind, TDialogKind::MessageBox);
        EXPECT_TRUE(Items().empty());
        EXPECT_EQ(Program().Steps.size(), 7u);
        const TSpcStatistic& work = SpcFm->WorkStatistic;
        EXPECT_EQ(work.ValueCount, 0);
        EXPECT_EQ(work.Name, before.Name);
        EXPECT_EQ(work.Key, before.Key);
        EXPECT_EQ(work.ElementNumber, before.ElementNumber);
        EXPECT_EQ(work.SubgroupSize, before.SubgroupSize);
        EXPECT_EQ(work.UpperLimit, before.UpperLimit);
        EXPECT_EQ(SpcDefineForm->Confirmed, 0);
        EXPECT_EQ(SpcDefineForm->Edit1->Text(), c.Setup.Nominal);
        EXPECT_EQ(SpcDefineForm->cbSampleNum->Text(), c.Setup.Size);
    }
    // A measured value that is no finite number is refused the same way.
    SpcFm->WorkStatistic.ElementNumber = 3;
    for (const double value : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        SCOPED_TRACE(value);
        EXPECT_THROW(Form().DefineSpcItem("Circle_Diameter", value), EConvertError);
        EXPECT_TRUE(Items().empty());
        EXPECT_EQ(SpcFm->WorkStatistic.ValueCount, 0);
        EXPECT_EQ(SpcFm->WorkStatistic.UpperLimit, before.UpperLimit);
    }

    // With the texts mended the same click defines the item.
    Define(2, DiameterRow, {"", "2", "0.05", "0.05", "5"});
    EXPECT_EQ(Items().size(), 1u);
    EXPECT_EQ(Program().Steps.size(), 8u);
}

// Limits typed the wrong way round: a minus sign in the negative limit (a
// distance below the nominal), or a lower limit above the upper one, is
// refused with a box that says why, in the operator's language; no item, no
// step, the texts kept. Two zero limits make a band of one value, and a
// band wholly below or above the nominal is kept.
TEST_F(SpcOnTheRunningProgram, LimitsTypedTheWrongWayRoundAreRefusedWithTheirReason)
{
    StartTeaching();
    TeachSevenElements();
    const std::string signedText = VmMessage->Slot(653);
    const std::string invertedText = VmMessage->Slot(654);
    ASSERT_NE(signedText.find("Negative Limit"), std::string::npos);
    ASSERT_NE(invertedText.find("Lower Limit Lies Above The Upper Limit"), std::string::npos);
    const struct {
        TSetup Setup;
        const std::string& Box;
    } refused[] = {
        {{"", "2", "0.005", "-0.005", "5"}, signedText},
        {{"", "2", "0.05", "-0.1", "5"}, signedText},
        {{"", "2", "-0.05", "-0.1", "5"}, signedText},
        {{"", "2", "-0.05", "0.02", "5"}, invertedText},
        {{"", "2", "-0.000001", "0", "5"}, invertedText},
    };
    const TSpcStatistic before = SpcFm->WorkStatistic;
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Setup.Positive + " / " + c.Setup.Negative);
        const size_t shown = Responder().Shown().size();
        Define(2, DiameterRow, c.Setup);
        ASSERT_EQ(Responder().Shown().size(), shown + 2);  // the form, then the box
        EXPECT_EQ(Responder().Last()->Request.Kind, TDialogKind::MessageBox);
        EXPECT_EQ(Texts().back(), c.Box);
        EXPECT_EQ(Responder().Last()->Request.Caption, VmMessage->EditionCaption);
        EXPECT_TRUE(Items().empty());
        EXPECT_EQ(Program().Steps.size(), 7u);
        EXPECT_EQ(SpcFm->WorkStatistic.ValueCount, 0);
        EXPECT_EQ(SpcFm->WorkStatistic.ElementNumber, before.ElementNumber);
        EXPECT_EQ(SpcFm->WorkStatistic.UpperLimit, before.UpperLimit);
        EXPECT_EQ(SpcDefineForm->Edit3->Text(), c.Setup.Negative);
    }

    // In Traditional Chinese the box says it in that language.
    VmMessage->SetLanguage(TVmMessage::TraditionalChinese);
    Define(2, DiameterRow, {"", "2", "0.005", "-0.005", "5"});
    EXPECT_EQ(Texts().back(), VmMessage->Slot(653));
    EXPECT_NE(Texts().back(), signedText);
    VmMessage->SetLanguage(TVmMessage::English);
    EXPECT_TRUE(Items().empty());

    const struct {
        TSetup Setup;
        double Upper, Lower;
    } kept[] = {
        {{"Zero", "2", "0", "0", "5"}, 2.0, 2.0},
        {{"Below", "2", "-0.01", "0.03", "5"}, 1.99, 1.97},
        {{"Above", "2", "0.03", "-0", "5"}, 2.03, 2.0},
    };
    for (const auto& c : kept) {
        SCOPED_TRACE(c.Setup.Positive + " / " + c.Setup.Negative);
        const size_t items = Items().size();
        Define(2, DiameterRow, c.Setup);
        ASSERT_EQ(Items().size(), items + 1);
        EXPECT_DOUBLE_EQ(Items().back().UpperLimit, c.Upper);
        EXPECT_DOUBLE_EQ(Items().back().LowerLimit, c.Lower);
    }
    EXPECT_EQ(Program().Steps.size(), 10u);
}

// The largest standard value and limits the form takes, the band at its
// widest above, around and below zero, fed with two values 0.00001 apart,
// the least spread Cp divides by: every figure a finite number, the project
// saved and opened again as it was.
TEST_F(SpcOnTheRunningProgram, TheLargestLimitsTheFormTakesAreSavedAndOpenedAgain)
{
    StartTeaching();
    TeachSevenElements();
    const std::string edge = ShortestText(SpcMaxLimitMagnitude);
    const TSetup setups[] = {{"Above", edge, edge, edge, "2"},
                             {"Around", "0", edge, edge, "2"},
                             {"Below", "-" + edge, edge, edge, "2"}};
    for (const TSetup& setup : setups) Define(2, DiameterRow, setup);
    // The narrowest band, all above the standard value: its Ca is the
    // largest the figures hold.
    Define(2, DiameterRow, {"Narrow", "0", ShortestText(SpcMinBand), "0", "2"});
    ASSERT_EQ(Items().size(), 4u);
    EXPECT_EQ(Items()[0].UpperLimit, 2 * SpcMaxLimitMagnitude);
    EXPECT_EQ(Items()[2].LowerLimit, -2 * SpcMaxLimitMagnitude);
    const auto figures = [](const TSpcStatistic& item) {
        std::vector<double> d = {item.Ca, item.Cp, item.Cpk, item.Pp, item.Ppk, item.UpperTolerance,
                                 item.LowerTolerance, item.Mean, item.Range, item.StdDev};
        for (const TSpcLimits* l : {&item.LimitsXR, &item.LimitsXmR, &item.LimitsXS})
            d.insert(d.end(), {l->CLX, l->UCLX, l->LCLX, l->CLR, l->UCLR, l->LCLR});
        return d;
    };
    std::vector<std::vector<double>> saved;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Form().GeometricSet.AddSpcSample(i, Items()[static_cast<size_t>(i)].Values[0] + 0.00001);
        const TSpcStatistic& item = Items()[static_cast<size_t>(i)];
        ASSERT_EQ(item.Subgroups.size(), 1u);
        EXPECT_GT(item.Cp, 1e154);
        for (double v : figures(item)) EXPECT_TRUE(std::isfinite(v)) << v;
        saved.push_back(figures(item));
    }
    Form().GeometricSet.AddSpcSample(3, Items()[3].Values[0] + 0.00001);
    ASSERT_EQ(Items()[3].Subgroups.size(), 1u);
    EXPECT_GT(std::fabs(Items()[3].Ca), 1e150);
    for (double v : figures(Items()[3])) EXPECT_TRUE(std::isfinite(v)) << v;
    saved.push_back(figures(Items()[3]));
    TempFolder files;
    const std::string path = files / "edge.spf";
    ASSERT_TRUE(SpcFm->SaveSpcFile(path.c_str()));
    const size_t shown = Responder().Shown().size();
    Items().clear();
    SpcFm->LoadSpcFile(path.c_str());
    EXPECT_EQ(Responder().Shown().size(), shown);  // no box
    ASSERT_EQ(Items().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Items()[i].Name, i < 3 ? setups[i].Name : "Narrow");
        EXPECT_EQ(figures(Items()[i]), saved[i]) << i;
    }
}

// Where the double click makes nothing: Cancel, the header row and a row
// past the element's values with a new name, a project that holds the most
// items, B-splines and point clouds (their messages, no form), an element
// the steps before the insertion point do not make (its message).
TEST_F(SpcOnTheRunningProgram, DoubleClicksThatMakeNothing)
{
    StartTeaching();
    TeachSevenElements();
    const size_t steps = Program().Steps.size();
    const auto nothingMade = [&] {
        EXPECT_TRUE(Items().empty());
        EXPECT_EQ(Program().Steps.size(), steps);
    };
    Define(2, DiameterRow, {"", "2", "0.05", "0.05", ""}, false);
    EXPECT_EQ(Responder().Last()->Request.Kind, TDialogKind::ModalForm);
    nothingMade();
    Define(2, 0, {"new", "", "", "", ""});
    nothingMade();
    Define(2, 12, {"new", "", "", "", ""});
    nothingMade();

    // A project of 2048 items.
    SpcFm->Items.assign(2048, TSpcStatistic());
    Define(2, DiameterRow, {"new", "2", "0.05", "0.05", "5"});
    EXPECT_EQ(Texts().back(), "An SPC project holds at most 2048 items.");
    EXPECT_EQ(Responder().Last()->Request.Caption, "SPC");
    EXPECT_EQ(Responder().Last()->Request.Flags & 0xF, static_cast<unsigned>(MB_OK));
    EXPECT_EQ(Items().size(), 2048u);
    EXPECT_EQ(Program().Steps.size(), steps);
    EXPECT_EQ(SpcFm->WorkStatistic.ValueCount, 0);
    Items().clear();

    // Inserting after step 2: only elements 1 and 2 are made by then.
    Form().InsertSbtn->MouseClick(1, 1);
    ASSERT_EQ(Program().InsertMode, 1);
    const size_t boxes = Responder().Shown().size();
    SelectElement(2);
    // The second step chosen in the step list.
    Program().CurrentStepIndex = 1;
    DoubleClickRow(DiameterRow);
    ASSERT_EQ(Responder().Shown().size(), boxes + 1);
    EXPECT_EQ(Texts().back(), "SPC Create Sequence Error!!");
    EXPECT_EQ(Responder().Last()->Request.Caption, VmMessage->EditionCaption);
    nothingMade();
    Form().InsertSbtn->MouseClick(1, 1);
    ASSERT_EQ(Program().InsertMode, 0);

    // A B-spline and a point cloud in the document.
    const struct {
        const char* TypeName;
        const char* Box;
    } kinds[] = {{"BSpline", "BSpline Curve Data Not Included in Spc Calculation!!"},
                 {"Point2DCollect", "Point Cloud Data Not Included in Spc Calculation!!"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.TypeName);
        TGeometricSet& document = Form().GeometricSet;
        document.Elements.push_back(CreateElement(k.TypeName));
        document.CurrentIndex = static_cast<int32_t>(document.Elements.size()) - 1;
        document.ShowCurrentElement();
        const size_t shown = Responder().Shown().size();
        DoubleClickRow(1);
        ASSERT_EQ(Responder().Shown().size(), shown + 1);
        EXPECT_EQ(Texts().back(), k.Box);
        EXPECT_EQ(Responder().Last()->Request.Caption, VmMessage->EditionCaption);
        nothingMade();
        document.Elements.pop_back();
    }
}

// Outside teaching the double click does nothing at all: no form, no item,
// and the element shown does not become the current one.
TEST_F(SpcOnTheRunningProgram, OutsideTeachingADoubleClickDoesNothing)
{
    StartTeaching();
    TeachSevenElements();
    ClickLearn();
    ASSERT_EQ(Program().RecordingOn, 0);
    SelectElement(2);
    Form().GeometricSet.CurrentIndex = 4;
    const size_t shown = Responder().Shown().size();
    DoubleClickRow(DiameterRow);
    EXPECT_EQ(Responder().Shown().size(), shown);
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(Program().Steps.size(), 7u);
    EXPECT_EQ(Form().GeometricSet.CurrentIndex, 4);
}

// Every run of the taught program feeds its item again; once the items are
// replaced by others, the run adds nothing to them and still finishes.
TEST_F(SpcOnTheRunningProgram, EachRunAddsTheValueOfItsOutputItemStep)
{
    StartTeaching();
    const SimFeature& hole = Feature("Hole R1.5");
    MoveStage(hole.X, hole.Y);
    GaugeCircle(Form().Btn_ToolOfCircleMeasuring, hole.X, hole.Y, hole.Radius);
    Define(0, DiameterRow, {"", "3.000", "0.010", "0.010", "5"});
    ASSERT_EQ(Items().size(), 1u);
    ASSERT_EQ(Program().Steps.size(), 2u);
    ClickLearn();

    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(RunOnce());
        ASSERT_EQ(Elements().size(), 1u);
        EXPECT_EQ(Items()[0].ValueCount, 1 + run);
        EXPECT_DOUBLE_EQ(Items()[0].Values[run], DiameterOf(0));
    }
    EXPECT_EQ(SpcFm->SpcObjectStrGd->Cells(3, 1), "4");

    TSpcStatistic other;
    other.Name = "other";
    other.Key = "Line_Length";
    SpcFm->Items.assign(1, other);
    ASSERT_TRUE(RunOnce());
    EXPECT_EQ(Items()[0].ValueCount, 0);
}

// The start-up makes the SPC window with the main window as its owner
// before it applies the saved language, so that the window's message table
// is the one in that language; the setup form has no owner. The window's tool
// bar carries the program's own pictures. The close frees both.
TEST_F(SpcOnTheRunningProgram, TheStartUpMakesTheFormsAndTheCloseFreesThem)
{
    settings += "[MainForm]\nIniLanguage=1\n";
    TMainForm& f = Start();
    PassStartUp(IDNO);
    ASSERT_NE(SpcFm, nullptr);
    ASSERT_NE(SpcDefineForm, nullptr);
    EXPECT_EQ(SpcFm->Owner(), &f);
    EXPECT_EQ(SpcFm->MainWindow(), &f);
    EXPECT_EQ(SpcDefineForm->Owner(), nullptr);
    EXPECT_EQ(VmMessage->Language, TVmMessage::TraditionalChinese);
    f.W_SPC->Click();
    EXPECT_EQ(SpcFm->Caption(), "SPC\xE7\xB5\xB1\xE8\xA8\x88");
    // The setup form keeps its English captions.
    EXPECT_EQ(SpcDefineForm->Caption(), "SPC Setup");
    EXPECT_EQ(SpcDefineForm->Standard->Caption(), "Standard Value");

    // Every button with a command has a picture with something drawn on
    // it, and the chart kinds' pictures differ.
    TSpeedButton* const pictured[] = {
        SpcFm->SpcClearSBtn,  SpcFm->SpcOpenFileSBtn, SpcFm->SpcSaveFileSBtn, SpcFm->SpcOutToExcelSBtn,
        SpcFm->SpcOutToWordSBtn, SpcFm->SpeedButton4, SpcFm->SpeedButton5,    SpcFm->SpcXRSBtn,
        SpcFm->SpcXmRSBtn,    SpcFm->SpcXRmSBtn,      SpcFm->SpcXSSBtn,       SpcFm->Btn_SPChistogram,
        SpcFm->Btn_MicroVUSPC, SpcFm->Btn_GC};
    const auto inked = [](TBitmap& b) {
        int n = 0;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) n += b.Canvas()->Pixels(x, y) != clWhite;
        return n;
    };
    for (TSpeedButton* b : pictured) {
        SCOPED_TRACE(b->Name().str());
        ASSERT_NE(b->Glyph(), nullptr);
        EXPECT_EQ(b->Glyph()->Width(), b->Width() - 6);
        EXPECT_GT(inked(*b->Glyph()), 20);
    }
    const auto same = [](TBitmap& a, TBitmap& b) {
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.Canvas()->Pixels(x, y) != b.Canvas()->Pixels(x, y)) return false;
        return true;
    };
    TSpeedButton* const kinds[] = {SpcFm->SpcXRSBtn, SpcFm->SpcXmRSBtn, SpcFm->SpcXRmSBtn, SpcFm->SpcXSSBtn,
                                   SpcFm->Btn_SPChistogram};
    for (size_t i = 0; i < std::size(kinds); ++i)
        for (size_t j = i + 1; j < std::size(kinds); ++j)
            EXPECT_FALSE(same(*kinds[i]->Glyph(), *kinds[j]->Glyph())) << i << " " << j;
    // The report button of three capital letters keeps its caption.
    EXPECT_FALSE(SpcFm->SpeedButton3->Caption().IsEmpty());

    Responder().Answer(IDYES);
    f.Close();
    EXPECT_EQ(SpcFm, nullptr);
    EXPECT_EQ(SpcDefineForm, nullptr);
    EXPECT_EQ(f.CreatedSpcFm, nullptr);
    EXPECT_EQ(f.CreatedSpcDefineForm, nullptr);
}

// F4 reaches the hidden menu's item; the window shows and hides with it,
// its own close unchecks the item, and it keeps its items. The file locks
// are the program's three states as they stood when it was shown.
TEST_F(SpcOnTheRunningProgram, F4ShowsAndHidesTheWindow)
{
    StartTeaching();
    TMainForm& f = Form();
    ASSERT_NE(SpcFm, nullptr);
    ASSERT_FALSE(f.Windows->Visible());
    EXPECT_TRUE(f.W_SPC->Enabled());
    EXPECT_FALSE(SpcFm->Visible());
    const auto f4 = [&] { op::Key(f.Widget(), Qt::Key_F4); };

    f4();
    EXPECT_TRUE(SpcFm->Visible());
    EXPECT_TRUE(f.W_SPC->Checked());
    EXPECT_EQ(SpcFm->Caption(), "SPC Statistic");
    EXPECT_EQ(SpcFm->SpcObjectStrGd->Cells(0, 0), "Serial Number");
    EXPECT_EQ(SpcFm->SpcObjectStrGd->Cells(5, 0), "Percentage");
    EXPECT_TRUE(SpcFm->FileCommandLocks[0]);  // the program records (mode 1)
    EXPECT_FALSE(SpcFm->FileCommandLocks[1]);
    EXPECT_FALSE(SpcFm->FileCommandLocks[2]);
    f4();
    EXPECT_FALSE(SpcFm->Visible());
    EXPECT_FALSE(f.W_SPC->Checked());

    const SimFeature& hole = Feature("Hole R1.5");
    MoveStage(hole.X, hole.Y);
    GaugeCircle(f.Btn_ToolOfCircleMeasuring, hole.X, hole.Y, hole.Radius);
    Define(0, DiameterRow, {"", "3.000", "0.010", "0.010", "5"});
    ClickLearn();

    f4();
    ASSERT_TRUE(SpcFm->Visible());
    // Learn is up now.
    EXPECT_FALSE(SpcFm->FileCommandLocks[0]);
    EXPECT_FALSE(SpcFm->FileCommandLocks[1]);
    EXPECT_FALSE(SpcFm->FileCommandLocks[2]);
    EXPECT_EQ(SpcFm->SpcObjectStrGd->Cells(1, 1), "1");
    // Its own close: hidden, the item unchecked, the items kept.
    SpcFm->Close();
    EXPECT_FALSE(SpcFm->Visible());
    EXPECT_FALSE(f.W_SPC->Checked());
    ASSERT_EQ(Items().size(), 1u);

    // Shown during a run: the run's state; the locks stay as they were
    // copied when the run has ended.
    MoveStage(200, 150);
    Responder().Answer(IDYES);
    f.Btn_AIRun->Click();
    ASSERT_EQ(Program().RunMode, 1);
    f4();
    ASSERT_TRUE(SpcFm->Visible());
    EXPECT_FALSE(SpcFm->FileCommandLocks[0]);
    EXPECT_TRUE(SpcFm->FileCommandLocks[2]);
    f.Btn_AIStop->Click();
    EXPECT_TRUE(SpcFm->FileCommandLocks[2]);
    EXPECT_EQ(SpcFm->SpcObjectStrGd->Cells(1, 1), "1");
    EXPECT_EQ(Items().size(), 1u);
}

}  // namespace

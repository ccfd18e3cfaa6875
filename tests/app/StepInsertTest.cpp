// A taught program on the main window: selecting an element makes its step
// the current one and replays the coordinate step in force there; Insert
// puts new steps after the current step, and a pick of an element that the
// steps up to it do not make is refused.
#include "commands/AngleSectorPick.h"
#include "support/DravoHome.h"
#include "support/TempFolder.h"

#include "app/MainForm.h"
#include "commands/AngleSetupFm.h"
#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "geometry/TwoLineCrossPoint.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "measureui/MeasureUI.h"
#include "program/StepRunners.h"
#include "texts/VmMessage.h"
#include "program/MeasuringProgram.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class StepInsert : public ::testing::Test {
protected:
    StepInsert()
    {
        ResetViewSettings();
        savedLanguage_ = VmMessage->Language;
        VmMessage->SetLanguage(TVmMessage::English);
        form = std::make_unique<TMainForm>(nullptr);
        form->BindDocumentViews();
        form->AutoInspection.Document = &form->GeometricSet;
        form->AutoInspection.StepList = form->ListBox1;
    }
    ~StepInsert() override
    {
        form.reset();
        ResetViewSettings();
        VmMessage->SetLanguage(savedLanguage_);
    }

    TAutoInspection& Program() { return form->AutoInspection; }
    TGeometricSet& Doc() { return form->GeometricSet; }
    TGrid& Grid() { return form->GeometricSet.Grid; }
    size_t Count() { return Doc().Elements.size(); }
    void ClickLearn() { form->Btn_CNCAutoLearn->MouseClick(1, 1); }
    void ClickInsert() { form->InsertSbtn->MouseClick(1, 1); }

    void AddCircle(double x, double y, double r)
    {
        TImgCircle c;
        c.Centre.X = x;
        c.Centre.Y = y;
        c.Radius = r;
        c.Diameter = 2 * r;
        Doc().AddImageElement(&c);
    }
    void Record(uint16_t op, std::vector<TObjectPointTable> refs = {})
    {
        TAutoMethodInspection record;
        record.OpCode = op;
        record.ReferencedPoints = std::move(refs);
        Program().RecordStep(&record);
    }
    // A measured circle taught as one step, as the circle tool records it.
    void TeachCircle(double x, double y, double r)
    {
        AddCircle(x, y, r);
        Record(12);
    }
    // Six steps making five elements: circles at (0, 0), (10, 10), (20, 0);
    // the line through the first two centres; the X axis from the first
    // centre to the second; a circle at (30, 5).
    void TeachSixSteps()
    {
        ClickLearn();
        ASSERT_EQ(Program().RecordingOn, 1);
        TeachCircle(0, 0, 1);
        TeachCircle(10, 10, 1);
        TeachCircle(20, 0, 1);
        TImgLine line;
        line.End.X = 10;
        line.End.Y = 10;
        Doc().AddImageElement(&line);
        Record(33, {{0, 0}, {1, 0}});
        Record(59, {{0, 0}, {1, 0}});
        TeachCircle(30, 5, 1);
        ASSERT_EQ(Program().Steps.size(), 6u);
        ASSERT_EQ(Count(), 5u);
    }
    // The operator clicks the element's node in the object tree.
    void SelectNode(int index)
    {
        TCustomTreeView* tree = form->ObjectXTreeView;
        if (tree->Items()->Count() == 0) tree = form->ObjectTreeView;
        ASSERT_GT(tree->Items()->Count(), index);
        tree->SetSelected(tree->Items()->Item(index));
        tree->Click();
    }
    bool PartSystem() { return Grid().Translated || Grid().Rotated || Grid().TranslatedAndRotated; }
    static TStandardValue_Tolerance& Concentricity(TElement& circle)
    {
        return dynamic_cast<TCircle&>(circle).Tolerances[TCircle::ConcentricityTolerance];
    }
    // The circle concentric to the datum at index datum of the document.
    void SetDatum(TElement& circle, int datum)
    {
        TStandardValue_Tolerance& record = Concentricity(circle);
        record.HasDatum = true;
        record.DatumIndex = datum;
        record.Datum = Doc().Elements.at(static_cast<size_t>(datum)).get();
    }

    TempFolder home;
    DravoHome homeSetting{home.Path()};
    std::unique_ptr<TMainForm> form;
    int savedLanguage_ = 0;
};

TEST_F(StepInsert, SelectingAnElementReplaysTheCoordinateStepInForceOnce)
{
    TeachSixSteps();
    ClickLearn();
    form->EnableCoordinateCommands(true);

    // The circle of step 5 comes after the X-axis step 4.
    SelectNode(4);
    EXPECT_EQ(form->ListBox1->ItemIndex(), 5);
    EXPECT_EQ(Program().CurrentStepIndex, 5);
    EXPECT_EQ(form->LastProgramStep, 4);
    EXPECT_TRUE(Grid().TranslatedAndRotated);
    EXPECT_FALSE(form->T_TranslateCoordinate->Enabled());
    EXPECT_TRUE(form->Btn_RePan->Enabled());
    // The X axis runs from (0, 0) towards (10, 10).
    const auto& third = dynamic_cast<const TCircle&>(*Doc().Elements.at(2));
    EXPECT_NEAR(third.Center.LocalX, 20 / std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(third.Center.LocalY, -20 / std::sqrt(2.0), 1e-6);

    // The same step in force again: nothing is replayed.
    Grid().TranslatedAndRotated = false;
    SelectNode(4);
    EXPECT_FALSE(PartSystem());
    EXPECT_EQ(form->LastProgramStep, 4);

    // An element made before it: back to machine coordinates.
    Grid().TranslatedAndRotated = true;
    SelectNode(0);
    EXPECT_EQ(Program().CurrentStepIndex, 0);
    EXPECT_EQ(form->LastProgramStep, -1);
    EXPECT_FALSE(PartSystem());
    EXPECT_TRUE(form->T_TranslateCoordinate->Enabled());

    // A stray element: the document is no run of the program; the list
    // follows, the current step and the coordinate system do not.
    AddCircle(40, 0, 1);
    SelectNode(4);
    EXPECT_EQ(form->ListBox1->ItemIndex(), 5);
    EXPECT_EQ(Program().CurrentStepIndex, 0);
    EXPECT_EQ(form->LastProgramStep, -1);
    EXPECT_FALSE(PartSystem());
}

// A run's coordinate step: the commands follow the system it left, and it
// is the step applied last.
TEST_F(StepInsert, ARunsCoordinateStepSetsTheCoordinateCommands)
{
    TeachSixSteps();
    ClickLearn();
    Program().RunElementCount = 5;
    form->EnableCoordinateCommands(true);
    EXPECT_TRUE(FindStepRunner(59)(Program(), 4, Program().Steps[4]));
    EXPECT_TRUE(Grid().TranslatedAndRotated);
    EXPECT_FALSE(form->T_TranslateCoordinate->Enabled());
    EXPECT_EQ(form->LastProgramStep, 4);

    // Its points gone (a reference beyond the document): machine
    // coordinates, the commands enabled, the step failed.
    Program().Steps[4].ReferencedPoints[1].ElementIndex = 9;
    EXPECT_FALSE(FindStepRunner(59)(Program(), 4, Program().Steps[4]));
    EXPECT_FALSE(PartSystem());
    EXPECT_TRUE(form->T_TranslateCoordinate->Enabled());
    EXPECT_EQ(form->LastProgramStep, 4);
}

TEST_F(StepInsert, InsertIsDownOnlyWhileTeachingAProgramWithSteps)
{
    ClickInsert();  // not teaching
    EXPECT_FALSE(form->InsertSbtn->Down());
    EXPECT_EQ(Program().InsertMode, 0);
    ClickLearn();
    ClickInsert();  // teaching, no step yet
    EXPECT_FALSE(form->InsertSbtn->Down());
    EXPECT_EQ(Program().InsertMode, 0);
    TeachCircle(0, 0, 1);
    ClickInsert();
    EXPECT_TRUE(form->InsertSbtn->Down());
    EXPECT_EQ(Program().InsertMode, 1);
    ClickInsert();
    EXPECT_FALSE(form->InsertSbtn->Down());
    EXPECT_EQ(Program().InsertMode, 0);
    // Learn up raises it.
    ClickInsert();
    ClickLearn();
    EXPECT_FALSE(form->InsertSbtn->Down());
    EXPECT_EQ(Program().InsertMode, 0);
}

TEST_F(StepInsert, ANewCircleGoesAfterTheSelectedElementsStep)
{
    TeachSixSteps();
    SelectNode(2);
    ASSERT_EQ(Program().CurrentStepIndex, 2);
    ClickInsert();
    ASSERT_EQ(Program().InsertMode, 1);

    TeachCircle(5, -5, 2);
    ASSERT_EQ(Program().Steps.size(), 7u);
    ASSERT_EQ(Count(), 6u);
    const TAutoMethodInspection& inserted = Program().Steps[3];
    EXPECT_EQ(inserted.OpCode, 12);
    EXPECT_EQ(inserted.ElementIndex, 3);
    const auto& circle = dynamic_cast<const TCircle&>(*Doc().Elements.at(3));
    EXPECT_DOUBLE_EQ(circle.Radius, 2.0);
    EXPECT_EQ(circle.Number, 3);
    ASSERT_TRUE(inserted.Copy1);
    EXPECT_EQ(inserted.Copy1->Number, 3);
    EXPECT_EQ(Program().CurrentStepIndex, 3);

    // The line and the last circle, their steps and copies one further on.
    EXPECT_EQ(Doc().Elements.at(4)->Number, 4);
    EXPECT_EQ(Doc().Elements.at(5)->Number, 6);
    EXPECT_EQ(Program().Steps[4].OpCode, 33);
    EXPECT_EQ(Program().Steps[4].ElementIndex, 4);
    EXPECT_EQ(Program().Steps[5].OpCode, 59);
    EXPECT_EQ(Program().Steps[6].ElementIndex, 5);
    ASSERT_TRUE(Program().Steps[4].Copy1 && Program().Steps[6].Copy1);
    EXPECT_EQ(Program().Steps[4].Copy1->Number, 4);
    EXPECT_EQ(Program().Steps[6].Copy1->Number, 6);
    // The references name the same centres as before.
    EXPECT_EQ(Program().Steps[5].ReferencedPoints.at(1).ElementIndex, 1);

    EXPECT_EQ(form->ListBox1->Items()->Count(), 7);
    EXPECT_EQ(form->ListBox1->ItemIndex(), 3);
    EXPECT_EQ(form->ListBox1->Items()->Strings(3).str().substr(0, 1), "4");
    EXPECT_EQ(Program().CountStepElements(6, 0), 6);
}

TEST_F(StepInsert, APickOfAnElementNotYetMadeIsRefused)
{
    TeachSixSteps();
    SelectNode(1);
    ASSERT_EQ(Program().CurrentStepIndex, 1);
    ClickInsert();
    // The line tool of the feature view, hovering over the last circle.
    Doc().SetToolKind(1);
    const auto& last = dynamic_cast<const TCircle&>(*Doc().Elements.at(4));
    const int x = last.Center.GetPixelX();
    const int y = last.Center.GetPixelY() - static_cast<int>(last.Radius / ViewScale);
    form->InspectImg->OnMouseMove(form->InspectImg, {}, x, y);
    ASSERT_EQ(PickedElementIndex, 4);

    Responder().Answer(IDOK);
    const size_t before = Responder().Shown().size();
    form->InspectImg->OnMouseDown(form->InspectImg, mbRight, {}, last.Center.GetPixelX(), last.Center.GetPixelY());
    ASSERT_EQ(Responder().Shown().size(), before + 1);
    EXPECT_EQ(Responder().Last()->Request.Text.str(), "Object Call Out order error: Inserted Object4 Not Created yet!");
    EXPECT_EQ(Responder().Last()->Request.Caption.str(), VmMessage->EditionCaption.str());
    EXPECT_TRUE(Doc().PickedPoints.empty());
    EXPECT_EQ(PickCount, 0);
    EXPECT_EQ(Count(), 5u);
    EXPECT_EQ(Program().Steps.size(), 6u);

    // An element the steps up to the current one make is picked.
    SelectNode(4);
    ASSERT_EQ(Program().CurrentStepIndex, 5);
    // The replayed part system turned the drawing.
    const int x2 = last.Center.GetPixelX();
    const int y2 = last.Center.GetPixelY() - static_cast<int>(last.Radius / ViewScale);
    form->InspectImg->OnMouseMove(form->InspectImg, {}, x2, y2);
    ASSERT_EQ(PickedElementIndex, 4);
    // Pressed on the centre, which the pick snaps to.
    form->InspectImg->OnMouseDown(form->InspectImg, mbRight, {}, last.Center.GetPixelX(), last.Center.GetPixelY());
    EXPECT_EQ(Responder().Shown().size(), before + 1);
    EXPECT_EQ(PickCount, 1);
}

// An element inserted after step 1 stands at index 2: every datum index
// from 2 on follows its element, in the list, the undo store and the step
// copies; one below stays.
TEST_F(StepInsert, DatumReferencesFollowTheirElementsPastAnInsertedOne)
{
    TeachSixSteps();
    TElement& third = *Doc().Elements.at(2);  // circle (20, 0)
    TElement& last = *Doc().Elements.at(4);   // circle (30, 5)
    SetDatum(third, 0);
    SetDatum(last, 2);
    dynamic_cast<TCircle&>(last).EvaluateTolerances(Doc().Elements);
    const double measured = Concentricity(last).Nominal;
    ASSERT_NEAR(measured, 2 * std::sqrt(125.0), 1e-9);
    // The steps' copies as Learn up takes them, and a deleted circle whose
    // datum is the last circle.
    Concentricity(*Program().Steps[2].Copy1).DatumIndex = 0;
    Concentricity(*Program().Steps[5].Copy1).DatumIndex = 2;
    auto held = std::make_unique<TCircle>();
    TCircle* deleted = held.get();
    Concentricity(*deleted).HasDatum = true;
    Concentricity(*deleted).DatumIndex = 4;
    TResourceVector snapshot;
    snapshot.push_back(std::move(held));
    Doc().UndoStore.Push(std::move(snapshot));

    SelectNode(1);
    ASSERT_EQ(Program().CurrentStepIndex, 1);
    ClickInsert();
    TeachCircle(5, -5, 2);
    ASSERT_EQ(Count(), 6u);
    ASSERT_DOUBLE_EQ(dynamic_cast<const TCircle&>(*Doc().Elements.at(2)).Radius, 2.0);
    ASSERT_EQ(Doc().Elements.at(3).get(), &third);
    ASSERT_EQ(Doc().Elements.at(5).get(), &last);

    EXPECT_EQ(Concentricity(third).DatumIndex, 0);
    EXPECT_EQ(Concentricity(last).DatumIndex, 3);
    EXPECT_EQ(Concentricity(*deleted).DatumIndex, 5);
    ASSERT_EQ(Program().Steps.size(), 7u);
    EXPECT_EQ(Concentricity(*Program().Steps[3].Copy1).DatumIndex, 0);
    EXPECT_EQ(Concentricity(*Program().Steps[6].Copy1).DatumIndex, 3);
    EXPECT_EQ(Concentricity(*Program().Steps[2].Copy1).DatumIndex, -1);  // the inserted circle's own
    // Evaluated again it still measures from the circle at (20, 0), not
    // from the inserted one.
    dynamic_cast<TCircle&>(last).EvaluateTolerances(Doc().Elements);
    EXPECT_NEAR(Concentricity(last).Nominal, measured, 1e-9);
    // Learn up takes the copies again from the document: the same indices.
    ClickLearn();
    EXPECT_EQ(Concentricity(*Program().Steps[6].Copy1).DatumIndex, 3);
}

// What a tool does with the element it just added (a typed point's step,
// a crossing's angle, the live overlay's list) concerns the element where
// the commit put it, not the last one of the list.
TEST_F(StepInsert, TheNewElementIsTheInsertedOneNotTheLast)
{
    TeachSixSteps();
    SelectNode(2);
    ClickInsert();

    // Typed in the part system in force: the step holds the point entered.
    Doc().AddManualPoint(1, 2, 0);
    ASSERT_EQ(Program().Steps.size(), 7u);
    const auto& point = dynamic_cast<const TPoint2D&>(*Doc().Elements.at(3));
    EXPECT_NEAR(point.LocalX, 1.0, 1e-9);
    EXPECT_NEAR(point.LocalY, 2.0, 1e-9);
    const TAutoMethodInspection& typed = Program().Steps[3];
    EXPECT_EQ(typed.OpCode, 1018);
    EXPECT_EQ(typed.ElementIndex, 3);
    EXPECT_NEAR(typed.ManualPoint.GetX(), point.GetX(), 1e-9);
    EXPECT_NEAR(typed.ManualPoint.GetY(), point.GetY(), 1e-9);

    // A crossing of two lines as the intersection tool builds and records
    // it, then its angle chosen in the dialog.
    TLine level;
    level.End.SetX(10);
    level.UpdateLength();
    TLine upright;
    upright.Start.SetX(5);
    upright.Start.SetY(-5);
    upright.End.SetX(5);
    upright.End.SetY(5);
    upright.UpdateLength();
    TTwoLineCrossPoint tool;
    ASSERT_TRUE(tool.Construct(level, upright, form->InspectImg->Canvas(), Doc()));
    Doc().CommitNewElement();
    Doc().AnglePending = true;
    Record(39);
    ASSERT_EQ(Program().Steps.size(), 8u);
    ASSERT_EQ(Doc().NewestIndex, 4);
    const size_t boxes = Responder().Shown().size();
    Responder().AnswerWith([](const TDialogRequest& r) {
        auto* dialog = dynamic_cast<TAngleSetupFm*>(r.Form);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return TDialogAnswer{};
        PickAngleSector(*dialog, 2);
        return TDialogAnswer{};
    });
    form->CompleteCrossPointAngle();
    EXPECT_EQ(Responder().Shown().size(), boxes + 1);
    EXPECT_FALSE(Doc().AnglePending);
    const auto& crossing = dynamic_cast<const TTwoLineCrossPoint&>(*Doc().Elements.at(4));
    EXPECT_EQ(crossing.SectorMode, 2);
    const TAutoMethodInspection& step = Program().Steps[4];
    EXPECT_EQ(step.OpCode, 39);
    EXPECT_EQ(step.AngleQuadrant, 2);
    ASSERT_TRUE(step.Copy1);
    EXPECT_EQ(dynamic_cast<const TTwoLineCrossPoint&>(*step.Copy1).SectorMode, 2);
    for (size_t j = 0; j < Program().Steps.size(); ++j) {
        if (j != 4) {
            EXPECT_EQ(Program().Steps[j].AngleQuadrant, 0) << j;
        }
    }

    // The live overlay lists the elements it draws: a circle measured now
    // goes in at index 5, and the ones it moved on are listed where they
    // stand now.
    TMeasureUI& ui = form->MeasureUI;
    ui.Document = &Doc();
    ui.ElementIndices = {0, 4, 6, 7};
    TImgCircle c;
    c.Centre.X = 50;
    c.Radius = 1;
    c.Diameter = 2;
    ui.AddElementToDocument(c);
    ASSERT_EQ(Count(), 8u);
    ASSERT_EQ(Doc().NewestIndex, 5);
    EXPECT_EQ(ui.ElementIndices, (std::vector<uint32_t>{0, 4, 7, 8, 5}));
    EXPECT_DOUBLE_EQ(dynamic_cast<const TCircle&>(*Doc().Elements.at(5)).GetCenter().GetX(), 50.0);
}

}  // namespace

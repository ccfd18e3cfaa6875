// The Inspection page's New and Learn: recording switched on and off, the
// document checked against the program when Learn goes down, and the box
// that refuses commands while a step is recorded.
#include "support/DravoHome.h"
#include "support/TempFolder.h"
#include "machine/TestCounterCard.h"

#include "app/MainForm.h"
#include "geometry/Circle.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Each test gets its own main form and drives it through its buttons and mouse handler, then reads
// the results from AutoInspection, GeometricSet and the boxes Responder has logged. View settings
// and message language live outside the form, so the fixture sets them before building it and puts
// them back afterwards.
class ProgramTeaching : public ::testing::Test {
protected:
    ProgramTeaching()
    {
        ResetViewSettings();
        savedLanguage_ = VmMessage->Language;
        // The tests compare message texts literally, so the language is fixed before the form is
        // built.
        VmMessage->SetLanguage(TVmMessage::English);
        form = std::make_unique<TMainForm>(nullptr);
        TMainForm& f = *form;
        f.BindDocumentViews();
        f.MeasureUI.SetRawImage(f.imageRawImage);
        f.BindMeasuringObject();
        f.CNC.Motorised = false;
        // Six coefficients: only 0 and 4 are non-zero, giving both image axes the same factor of
        // 0.01 with no cross term or offset.
        double* a = f.Calibrate.CoeffLinear.Data;
        for (int i = 0; i < 6; ++i) a[i] = 0.0;
        a[0] = 0.01;
        a[4] = 0.01;
        // The program works on the form's own document and writes its lines to ListBox1; the tests
        // compare steps, elements and list lines with each other, so all three must belong to the
        // same form.
        f.AutoInspection.Document = &f.GeometricSet;
        f.AutoInspection.StepList = f.ListBox1;
    }
    ~ProgramTeaching() override
    {
        // The form goes first, while the settings it was built with are still in force. Left to
        // the member destructors, it would outlive the two calls below.
        form.reset();
        ResetViewSettings();
        VmMessage->SetLanguage(savedLanguage_);
    }

    TAutoInspection& Program() { return form->AutoInspection; }
    size_t Count() { return form->GeometricSet.Elements.size(); }
    // Puts an element into the document without recording a step, which is how the tests make
    // document and program disagree. Radius and Diameter are separate fields and are set together:
    // r = 1.5 gives a diameter of 3.
    void AddCircle(double x, double y, double r)
    {
        TImgCircle c;
        c.Centre.X = x;
        c.Centre.Y = y;
        c.Radius = r;
        c.Diameter = 2 * r;
        form->GeometricSet.AddImageElement(&c);
    }
    // A measured circle taught as one step, as the circle tool records it.
    void TeachCircle(double x, double y, double r)
    {
        // The element has to be in the document before RecordStep runs: the record carries only an
        // operation code, yet the stored step ends up with a copy of the circle in Copy1.
        AddCircle(x, y, r);
        TAutoMethodInspection record;
        record.OpCode = 12;
        Program().RecordStep(&record);
    }
    // The same click switches recording on or off, and the form may refuse it, so tests check
    // Down() and RecordingOn afterwards rather than assume the new state.
    void ClickLearn() { form->Btn_CNCAutoLearn->MouseClick(1, 1); }
    // A running total for the test, not the boxes of the last action. Tests that have already
    // shown a box compare it with a count taken beforehand.
    size_t Shown() { return Responder().Shown().size(); }
    // Gives an empty string when no box has been shown, so a missing box fails the text comparison
    // instead of dereferencing null.
    std::string LastText() { return Responder().Last() ? Responder().Last()->Request.Text.str() : std::string(); }
    std::string LastCaption()
    {
        return Responder().Last() ? Responder().Last()->Request.Caption.str() : std::string();
    }

    TempFolder home;
    // Built from home's path, so home must stay declared above it; members are constructed in this
    // order and destroyed in reverse.
    DravoHome homeSetting{home.Path()};
    std::unique_ptr<TMainForm> form;
    int savedLanguage_ = 0;
};

TEST_F(ProgramTeaching, LearnOnAnEmptyProgramStartsFromAnEmptyDocument)
{
    // Empty document: recording goes on at once, without LearningMode.
    ClickLearn();
    EXPECT_TRUE(form->Btn_CNCAutoLearn->Down());
    EXPECT_EQ(Program().RecordingOn, 1);
    EXPECT_EQ(Program().RecordMode, 1);
    EXPECT_EQ(Program().LearningMode, 0);
    EXPECT_EQ(Shown(), 0u);
    ClickLearn();
    EXPECT_FALSE(form->Btn_CNCAutoLearn->Down());
    EXPECT_EQ(Program().RecordingOn, 0);
    EXPECT_EQ(Program().RecordMode, 0);

    // A document with elements: New's question; Cancel keeps them and Learn up.
    AddCircle(0, 0, 1);
    // The answer is queued before the click, because the box is opened and answered inside it.
    Responder().Answer(IDCANCEL);
    ClickLearn();
    EXPECT_EQ(LastText(), "Save File?");
    EXPECT_EQ(Count(), 1u);
    EXPECT_FALSE(form->Btn_CNCAutoLearn->Down());
    EXPECT_EQ(Program().RecordingOn, 0);

    // No: the document is emptied and recording starts.
    Responder().Answer(IDNO);
    ClickLearn();
    EXPECT_EQ(Count(), 0u);
    EXPECT_TRUE(form->Btn_CNCAutoLearn->Down());
    EXPECT_EQ(Program().RecordingOn, 1);
    EXPECT_EQ(Program().RecordMode, 1);
}

TEST_F(ProgramTeaching, LearnOnAProgramNeedsExactlyItsElements)
{
    ClickLearn();
    TeachCircle(0, 0, 1);
    TeachCircle(10, 0, 1.5);
    ASSERT_EQ(Program().Steps.size(), 2u);
    ClickLearn();

    // Back down on the document the teaching left: accepted.
    ClickLearn();
    // Two steps and two elements agree, so recording resumes without emptying the document.
    EXPECT_EQ(Program().RecordingOn, 1);
    ClickLearn();

    // A stray element: the sequence message, Learn stays up.
    AddCircle(5, 5, 2);
    const size_t before = Shown();
    Responder().Answer(IDOK);
    ClickLearn();
    ASSERT_EQ(Shown(), before + 1);
    EXPECT_EQ(LastText(), "Object Call out Sequence error");
    EXPECT_EQ(LastCaption(), VmMessage->EditionCaption.str());
    EXPECT_FALSE(form->Btn_CNCAutoLearn->Down());
    EXPECT_EQ(Program().RecordingOn, 0);
    EXPECT_EQ(Program().RecordMode, 0);
    EXPECT_EQ(Count(), 3u);
}

TEST_F(ProgramTeaching, LearnUpTakesEachStepsCopyAgain)
{
    ClickLearn();
    TeachCircle(0, 0, 1);
    // Set by hand so that the check after Learn goes up can see it cleared.
    Program().InsertMode = 1;
    // What the operator changes on the element after it was measured.
    auto& element = dynamic_cast<TCircle&>(*form->GeometricSet.Elements.at(0));
    // Changes the document's element only. The step's Copy1 is a separate object and keeps 1.0
    // until Learn goes up, when it becomes 1.25.
    element.Radius = 1.25;
    ASSERT_TRUE(Program().Steps[0].Copy1);
    EXPECT_DOUBLE_EQ(dynamic_cast<TCircle&>(*Program().Steps[0].Copy1).Radius, 1.0);
    ClickLearn();
    EXPECT_EQ(Program().InsertMode, 0);
    ASSERT_TRUE(Program().Steps[0].Copy1);
    EXPECT_DOUBLE_EQ(dynamic_cast<TCircle&>(*Program().Steps[0].Copy1).Radius, 1.25);
    EXPECT_EQ(Program().Steps[0].Copy1->Number, 0);
}

TEST_F(ProgramTeaching, NewEmptiesTheProgramButNotTheDocumentAndIsRefusedWhileRecording)
{
    ClickLearn();
    TeachCircle(0, 0, 1);
    // Non-zero values in all three counters, so that the zeros expected after New prove a reset
    // and not just an untouched start value.
    Program().CoordinateSystemCount = 2;
    Program().CurrentStepIndex = 1;
    Program().ExecStepIndex = 1;
    form->Btn_AINew->Click();
    EXPECT_EQ(Program().Steps.size(), 1u);  // refused while recording
    ClickLearn();

    Program().RunMode = 1;
    form->Btn_AINew->Click();
    EXPECT_EQ(Program().Steps.size(), 1u);  // and while running
    Program().RunMode = 0;

    form->Btn_AINew->Click();
    EXPECT_TRUE(Program().Steps.empty());
    EXPECT_EQ(form->ListBox1->Items()->Count(), 0);
    EXPECT_EQ(Program().CoordinateSystemCount, 0);
    EXPECT_EQ(Program().CurrentStepIndex, 0);
    EXPECT_EQ(Program().ExecStepIndex, 0);
    // The circle stays although its step is gone.
    EXPECT_EQ(Count(), 1u);
}

TEST_F(ProgramTeaching, RecordingRefusalShowsTheLearningBox)
{
    EXPECT_FALSE(form->RefuseWhileRecording());
    EXPECT_EQ(Shown(), 0u);
    // RecordingOn alone is not enough. The Learn click below also brings RecordMode to 1, and only
    // then does the refusal answer true and show its box.
    Program().RecordingOn = 1;  // recording in another mode refuses nothing
    EXPECT_FALSE(form->RefuseWhileRecording());
    ClickLearn();
    Responder().Answer(IDOK);
    EXPECT_TRUE(form->RefuseWhileRecording());
    ASSERT_EQ(Shown(), 1u);
    EXPECT_EQ(LastText(), "Learning mode is not available!!");
    EXPECT_EQ(LastCaption(), "Dravo");
}

// Each command that would add, remove or reorder elements without a step:
// the box, and the document and the program as they were.
TEST_F(ProgramTeaching, CommandsThatChangeTheElementsAreRefusedWhileRecording)
{
    // The commands take the form as an argument and capture nothing, so one table serves the loop;
    // Name labels a failure through SCOPED_TRACE.
    struct Case {
        const char* Name;
        std::function<void(TMainForm&)> Run;
    };
    const Case cases[] = {
        {"Delete", [](TMainForm& f) { f.E_DeletebyCall->Click(); }},
        {"Undo", [](TMainForm& f) { f.E_Undo->Click(); }},
        {"Delete All", [](TMainForm& f) { f.PopmenuDeleteAll->Click(); }},
        {"tree Delete", [](TMainForm& f) { f.PopmenuDeleteNode->Click(); }},
        {"New", [](TMainForm& f) { f.New->Click(); }},
        {"Open", [](TMainForm& f) { f.Open->Click(); }},
        {"box delete", [](TMainForm& f) { f.Btn_DeleteSelect->MouseClick(1, 1); }},
        {"tool lock", [](TMainForm& f) { f.Btn_Lock->MouseClick(1, 1); }},
    };
    ClickLearn();
    TeachCircle(0, 0, 1);
    TeachCircle(10, 0, 1.5);
    // Delete would remove the picked element.
    PickedElementIndex = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Taken anew for each command, so each one must show exactly one box; an extra box from
        // one case cannot hide a missing one in the next.
        const size_t before = Shown();
        Responder().Answer(IDOK);
        c.Run(*form);
        ASSERT_EQ(Shown(), before + 1);
        EXPECT_EQ(LastText(), "Learning mode is not available!!");
        EXPECT_EQ(LastCaption(), "Dravo");
        EXPECT_EQ(Count(), 2u);
        EXPECT_EQ(Program().Steps.size(), 2u);
        // The two tool buttons must also spring back up, otherwise a refused command would look
        // active.
        EXPECT_FALSE(form->Btn_DeleteSelect->Down());
        EXPECT_FALSE(form->Btn_Lock->Down());
        EXPECT_FALSE(form->MeasureUI.Measure.AlternateVariant);
        EXPECT_EQ(Program().RecordingOn, 1);
    }

    // With Learn up the same Delete works again.
    ClickLearn();
    // The index is not part of the form, so it is set again for the second round. Index 1 is the
    // second circle, and deleting it leaves one element and shows no box.
    PickedElementIndex = 1;
    const size_t before = Shown();
    form->E_DeletebyCall->Click();
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(Count(), 1u);
}

TEST_F(ProgramTeaching, LiveImageArcAndConstructionsAreRefusedWhileRecording)
{
    form->LoadBmp->SetChecked(true);  // a still picture takes the presses
    ClickLearn();
    form->Btn_Arc->Click();
    ASSERT_EQ(form->MeasureUI.GeometryToolCode, 15);
    for (int i = 0; i < 3; ++i) {
        Responder().Answer(IDOK);
        // Presses at (100,100), (150,120) and (200,140), then a right press. Each is refused with
        // its own box, which makes the four counted below, and none leaves a point in
        // ClickedPoints.
        form->imageRawImage->OnMouseDown(form->imageRawImage, mbLeft, {}, 100 + 50 * i, 100 + 20 * i);
    }
    Responder().Answer(IDOK);
    form->imageRawImage->OnMouseDown(form->imageRawImage, mbRight, {}, 200, 200);
    EXPECT_EQ(Shown(), 4u);
    EXPECT_EQ(LastText(), "Learning mode is not available!!");
    EXPECT_TRUE(form->MeasureUI.ClickedPoints.empty());
    EXPECT_EQ(Count(), 0u);
    EXPECT_TRUE(Program().Steps.empty());

    // A taught tool still measures: the point tool adds its point.
    form->Btn_Point->Click();
    form->imageRawImage->OnMouseDown(form->imageRawImage, mbLeft, {}, 100, 100);
    EXPECT_EQ(Shown(), 4u);
    EXPECT_EQ(Count(), 1u);

    // The codes refused: every construction, the arc and the point group.
    for (int code = 0; code <= 21; ++code)
        EXPECT_EQ(TMeasureUI::IsUntaughtGeometryCode(static_cast<uint16_t>(code)), code >= 5 && code <= 20)
            << code;
}

TEST_F(ProgramTeaching, MachineOriginIsAStepWhileTeaching)
{
    form->Btn_MachineOrigin->Click();
    EXPECT_TRUE(Program().Steps.empty());
    ClickLearn();
    // Counted after Learn is down, so only the lines added by the two origin steps are measured.
    const int lines = form->ListBox1->Items()->Count();
    form->Btn_MachineOrigin->Click();
    form->Btn_MachineOrigin1->Click();
    ASSERT_EQ(Program().Steps.size(), 2u);
    EXPECT_EQ(Program().Steps[0].OpCode, 52);
    EXPECT_EQ(Program().Steps[1].OpCode, 52);
    // Each origin step takes the next coordinate system number, so two in a row differ by exactly
    // one.
    EXPECT_EQ(Program().Steps[1].CoordinateSystemNumber, Program().Steps[0].CoordinateSystemNumber + 1);
    // The pending step is cleared once recorded; a code left here would show that it was still
    // waiting.
    EXPECT_EQ(form->GeometricSet.PendingStep.OpCode, 0);
    EXPECT_EQ(form->ListBox1->Items()->Count(), lines + 2);
}

// The geometry tools on the live image: a point is one step, each collecting
// click of a line, circle or ellipse one step, the fit one more.
TEST_F(ProgramTeaching, GeometryToolsOnTheLiveImageRecordTheirSteps)
{
    TMainForm& f = *form;
    auto card = std::make_unique<TTestCounterCard>();
    // Three different non-zero readings, so swapped axes would show up in the comparisons.
    card->Device[0] = 2.5f;
    card->Device[1] = -1.25f;
    card->Device[2] = 0.75f;
    // MeasureUI gets the plain pointer while card still holds the object. After the move below the
    // form owns it and card.get() would be null.
    f.MeasureUI.CounterCard = card.get();
    f.CounterCard = std::move(card);
    f.LampManager.Level[0] = 120;
    f.LampManager.Level[4] = 200;
    f.LampManager.SegmentMask = 1;
    Program().LampState = &f.LampManager;
    f.Calibrate.CurrentZoomStep = TZoomStep{3, 2.5};
    f.MeasureUI.Measure.DetectPixels = 6;
    f.LoadBmp->SetChecked(true);
    // Calls the image's handler directly with an empty shift state, so a press needs no real
    // mouse.
    auto press = [&](TMouseButton b, int x, int y) { f.imageRawImage->OnMouseDown(f.imageRawImage, b, {}, x, y); };

    // Learn up: nothing is recorded.
    f.Btn_Point->Click();
    press(mbLeft, 100, 50);
    EXPECT_TRUE(Program().Steps.empty());
    form->Btn_AINew->Click();
    // The point measured with Learn up is still in the document while the program is empty, so
    // Learn asks first. No empties the document, which makes the next point element 0 and the
    // circle element 1.
    Responder().Answer(IDNO);
    ClickLearn();
    ASSERT_EQ(Program().RecordingOn, 1);

    f.Btn_Point->Click();
    press(mbLeft, 100, 50);
    ASSERT_EQ(Program().Steps.size(), 1u);
    // A reference into Steps, read only before the next press, since adding steps could move the
    // entries.
    const TAutoMethodInspection& point = Program().Steps[0];
    EXPECT_EQ(point.OpCode, 62);
    EXPECT_EQ(point.ClickX, 100);
    EXPECT_EQ(point.ClickY, 50);
    // The scale readings of the press, as the card delivers them.
    EXPECT_NE(point.StageX, 0.0);
    EXPECT_FLOAT_EQ(static_cast<float>(point.StageX), static_cast<float>(f.CounterCard->Readout(0)));
    EXPECT_FLOAT_EQ(static_cast<float>(point.StageY), static_cast<float>(f.CounterCard->Readout(1)));
    EXPECT_FLOAT_EQ(static_cast<float>(point.StageZ), static_cast<float>(f.CounterCard->Readout(2)));
    EXPECT_EQ(point.LampLevels[0], 120);
    EXPECT_EQ(point.LampLevels[4], 200);
    EXPECT_EQ(point.LampFlag, 1);
    EXPECT_EQ(point.ZoomSetting.ZoomPulse, 3);
    EXPECT_EQ(point.DetectPixels, 6);
    EXPECT_DOUBLE_EQ(point.Scale, 1.0);
    ASSERT_TRUE(point.Copy1);
    EXPECT_EQ(point.Copy1->GetTypeName(), f.GeometricSet.Elements.at(0)->GetTypeName());
    EXPECT_EQ(f.ListBox1->Items()->Count(), 1);

    f.Btn_Circle->Click();
    // The three left presses all lie 40 pixels from (300,240), so they fix one circle. They give
    // steps 1 to 3, and the right press gives the fit as step 4; with the point that makes five.
    press(mbLeft, 300, 200);
    press(mbLeft, 340, 240);
    press(mbLeft, 300, 280);
    press(mbRight, 300, 240);
    ASSERT_EQ(Program().Steps.size(), 5u);
    for (size_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(Program().Steps[i].OpCode, 63) << i;
        EXPECT_EQ(Program().Steps[i].ToolObjectId, 10) << i;
        // A collecting click adds no element, so its step has nothing to copy; only the fit step
        // carries the circle.
        EXPECT_FALSE(Program().Steps[i].Copy1) << i;
    }
    EXPECT_EQ(Program().Steps[2].ClickX, 340);
    EXPECT_EQ(Program().Steps[2].ClickY, 240);
    const TAutoMethodInspection& fit = Program().Steps[4];
    EXPECT_EQ(fit.OpCode, 65);
    EXPECT_EQ(fit.ToolObjectId, 10);
    // The collecting steps and the fit share object id 10; the recorded id moves on to 11 only
    // after the fit.
    EXPECT_EQ(f.MeasureUI.RecordedObjectId, 11);
    ASSERT_EQ(Count(), 2u);
    ASSERT_TRUE(fit.Copy1);
    EXPECT_DOUBLE_EQ(dynamic_cast<TCircle&>(*fit.Copy1).Radius,
                     dynamic_cast<TCircle&>(*f.GeometricSet.Elements.at(1)).Radius);
    EXPECT_EQ(f.ListBox1->Items()->Count(), 5);
    // Five steps stand for two elements, the point and the fitted circle; the three collecting
    // clicks count for none.
    EXPECT_EQ(Program().CountStepElements(4, 0), 2);
}

}  // namespace

// Adds on a document at its element bound, by the tools that make their
// element outside the measured-element intake: each is refused with the
// full document's message, the document keeps its elements, the program
// being taught gets no step, and the document still saves.
#include "CommandRig.h"

#include "app/ProgramEntry.h"
#include "commands/DepthFm.h"
#include "geometry/BSpline.h"
#include "geometry/Calibrate.h"
#include "geometry/ViewSettings.h"
#include "program/MeasuringProgram.h"

#include <cmath>
#include <functional>

namespace {

// The fixture binds one taught program and one depth wizard to the form's document, so an element
// that slipped in would show in the document and a step wrongly taught would show in the program.
class FullDocumentAddsTest : public CommandRig {
protected:
    FullDocumentAddsTest()
    {
        ResetViewSettings();
        StartCounterCard();
        form->BindDocumentViews();
        wizard = std::make_unique<TDepthFm>(nullptr);
        // The global DepthFm points to the wizard this fixture owns. The destructor clears it
        // before freeing the wizard, so the pointer never names a deleted form.
        DepthFm = wizard.get();
        // 0.01 mm a pixel.
        double* a = form->Calibrate.CoeffLinear.Data;
        // With all other coefficients zero there is no offset and no shear: pixel (100, 0) becomes
        // 1.0 mm from the origin, which the line length in the click case relies on.
        for (int i = 0; i < 6; ++i) a[i] = 0.0;
        a[0] = 0.01;
        a[4] = 0.01;
        TAutoInspection& program = form->AutoInspection;
        program.Document = &form->GeometricSet;
        program.StepList = form->ListBox1;
        program.RebuildStepList();
        form->MeasureUI.SetAutoInspection(&program);
        AnswerBoxes({});
    }
    ~FullDocumentAddsTest() override
    {
        form->AutoInspection.RecordingOn = 0;
        DepthFm = nullptr;
        wizard.reset();
        ResetViewSettings();
    }
    // A press of a tool of the document on point element i.
    void PressPoint(int i, void (TGeometricSet::*tool)(int, int) = &TGeometricSet::ToolBSpline)
    {
        // The cast is unchecked, so element i must be a TPoint2D. The loop below fills the
        // document with manual points only.
        const auto& p = static_cast<const TPoint2D&>(*form->GeometricSet.Elements[static_cast<size_t>(i)]);
        PickedElementIndex = i;
        (form->GeometricSet.*tool)(p.GetPixelX(), p.GetPixelY());
    }

    std::unique_ptr<TDepthFm> wizard;
};

TEST_F(FullDocumentAddsTest, EachToolOnAFullDocumentIsRefusedAndTeachesNothing)
{
    TGeometricSet& doc = form->GeometricSet;
    TAutoInspection& program = form->AutoInspection;
    const std::vector<std::pair<const char*, std::function<void()>>> adds = {
        {"depth wizard",
         [&] {
             Click(form->P_DepthMeasuring);
             SetZReading(10.0);
             Click(wizard->NextSbtn);
             SetZReading(7.5);
             Click(wizard->NextSbtn);
         }},
        {"point-line distance from clicks",
         [&] {
             // Clicks left by an earlier case would be taken for this line's ends, so the list
             // starts empty.
             form->MeasureUI.ClickedPoints.clear();
             form->AddClickedPoint(0, 0);
             form->AddClickedPoint(100, 0);
             TImgCircle circle;
             circle.Centre.X = 0.5;
             circle.Centre.Y = 1.0;
             TImgLine line;
             // The line is still measured: the feature of a fundamental.
             EXPECT_TRUE(form->PointLineDistanceFromClicks(0, 0, line, circle));
             // The clicks lie 100 pixels apart, at 0.01 mm each: a length of 1.0.
             EXPECT_NEAR(std::hypot(line.End.X - line.Start.X, line.End.Y - line.Start.Y), 1.0, 1e-9);
         }},
        {"B-spline tool",
         [&] {
             // Three points complete the spline, so the third press is the one that tries the add.
             // After the refusal the pick state must be back at zero, or the next press would
             // continue a dead pick.
             PointsToPick = 3;
             doc.SetToolKind(ToolBSplineCode);
             for (int i : {0, 1, 2}) PressPoint(i);
             EXPECT_EQ(PickCount, 0);
             EXPECT_TRUE(doc.PickedPoints.empty());
         }},
        {"line tool",
         [&] {
             doc.SetToolKind(ToolLineCode);
             for (int i : {0, 1}) PressPoint(i, &TGeometricSet::ToolLine);
             EXPECT_EQ(PickCount, 0);
         }},
        // The midpoint of two picks makes their line first: refused, it makes
        // no midpoint either.
        {"line midpoint of two picks",
         [&] {
             doc.SetToolKind(ToolLineMidPointCode);
             for (int i : {0, 1}) PressPoint(i, &TGeometricSet::ToolLineMidPoint);
             EXPECT_EQ(PickCount, 0);
         }},
        {"B-spline pick input",
         [&] {
             PointsToPick = 3;
             TBSpline& spline = doc.BSplinePrototype;
             for (int k = 1; k <= 3; ++k) {
                 // This case calls the prototype directly instead of pressing the tool, so it
                 // counts the picks itself. The calls with counts 1 and 2 return false as well as
                 // the refused third.
                 PickCount = k;
                 EXPECT_FALSE(spline.SetFromPixel(100 * k, 50 * k, doc, form->Calibrate));
             }
             EXPECT_EQ(PickCount, 0);
             EXPECT_TRUE(doc.PickedPoints.empty());
         }},
    };
    for (const auto& [name, add] : adds) {
        SCOPED_TRACE(name);
        doc.Clear();
        program.Steps.clear();
        // The bound is set before the points go in, so the third point fills the document exactly
        // and is itself still accepted.
        doc.MaxElements = 3;
        for (const double x : {1.0, 2.0, 4.0}) doc.AddManualPoint(x, x / 2, 0);
        EXPECT_EQ(doc.Elements.size(), 3u);
        // The bytes taken here are compared after the refused add and again with the saved file,
        // which also catches a changed element that a count would miss.
        const std::string full = doc.MeasurementFileBytes();
        // Recording starts only after the document is filled, so a step found later can come only
        // from the add under test.
        program.RecordingOn = 1;
        program.RecordMode = 1;
        boxes.clear();
        add();
        program.RecordingOn = 0;
        // Every case runs, whatever an earlier one did.
        EXPECT_EQ(boxes.size(), 1u);
        // The count above is only expected, not asserted, so this guard keeps boxes[0] from being
        // read on an empty list.
        if (!boxes.empty()) {
            EXPECT_EQ(boxes[0].Text, VmMessage->Slot(655));
            EXPECT_EQ(boxes[0].Caption, VmMessage->EditionCaption);
        }
        EXPECT_EQ(doc.Elements.size(), 3u);
        EXPECT_EQ(doc.TreeNodes.size(), 3u);
        EXPECT_EQ(doc.MeasurementFileBytes(), full);
        EXPECT_TRUE(program.Steps.empty());
        // Emptied again so that a message raised by the save is not mixed up with the refusal's.
        boxes.clear();
        EXPECT_TRUE(doc.SaveToFile(home / "full.vmf"));
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(TempFolder::Read(home / "full.vmf"), full);
    }
}

}  // namespace

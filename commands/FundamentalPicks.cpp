// The workpiece fundamental of a measuring program: the Inspection page's
// command that records the program's first step, the teaching route that
// records its picks from right clicks on the live image and builds the part
// system, and the re-pick route that measures the same features again on
// the part at hand while a run waits for them.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "commands/FundamentalSetupFm.h"
#include "commands/ToolClickDispatcher.h"
#include "document/GeometricSet.h"
#include "geometry/ViewSettings.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "texts/VmMessage.h"

#include <memory>

namespace {

// MessageBoxTexts.
constexpr int TextAimCrossLine = 16;
constexpr int TextPressRight = 17;
constexpr int TextFirstPoint = 18;
constexpr int TextSecondPoint = 19;
constexpr int TextFixedWell = 20;
constexpr int TextReinputCircle = 29;
constexpr int TextSequenceError = 30;
constexpr int TextCannotInsert = 33;
// The line fits' failure box: the same English text in every language.
constexpr const char* ReinputPointSet = "Re input point set";

bool Recording(const TAutoInspection& program) { return program.RecordingOn && program.RecordMode == 1; }

AnsiString Blanked(const std::string& text)
{
    std::string t = text;
    for (char& c : t)
        if (c == '\n')
            c = ' ';
    return AnsiString(t);
}

void Tell(const AnsiString& text) { Application->MessageBox(text, VmMessage->EditionCaption, MB_OK); }

// The status bar's guidance while pick 0 or 1 of the kind is taught, after
// the reminder to fix the part when it lies in a fixture.
AnsiString TeachGuidance(uint16_t kind, int pick, bool fixture)
{
    AnsiString guidance;
    if (fixture)
        guidance = Blanked(VmMessage->MessageBoxTexts[TextFixedWell]) + " ";
    if (kind == OpFundamentalCrossLine)
        return guidance + Blanked(VmMessage->MessageBoxTexts[TextAimCrossLine]) + " " +
               Blanked(VmMessage->MessageBoxTexts[TextPressRight]);
    return guidance + Blanked(VmMessage->MessageBoxTexts[pick == 0 ? TextFirstPoint : TextSecondPoint]);
}

// The feature one pick measures: a circle (its centre) or a line.
struct TPickedFeature {
    bool IsLine = false;
    TImgCircle Circle;
    TImgLine Line;
};

// Measures the feature of pick 0 or 1 of the kind at the click; false after
// the failure's box (nothing added). manualPoints: kind 1003 fits its
// circles from collected points. The circle of kind 1012 is fitted into the
// document's work circle; its line, built with the distance to that circle,
// is appended to the document by the distance itself.
bool MeasureFeature(TMainForm& f, uint16_t kind, int pick, bool manualPoints, int x, int y, TPickedFeature& feature)
{
    TAutoInspection& program = f.AutoInspection;
    auto circleFromPoints = [&](TImgCircle& circle) {
        if (f.CircleFromEdgePoints(x, y, circle))
            return true;
        Tell(VmMessage->MessageBoxTexts[TextReinputCircle]);
        return false;
    };
    auto lineFromPoints = [&] {
        feature.IsLine = true;
        if (f.LineFromEdgePoints(x, y, feature.Line))
            return true;
        Tell(ReinputPointSet);
        return false;
    };
    switch (kind) {
    case OpFundamentalXAxis:
        if (manualPoints)
            return circleFromPoints(feature.Circle);
        feature.Circle = f.CircleAtClick(x, y);
        // Nothing found under the click: the automatic circle comes back
        // empty, which must not become a feature at machine (0, 0).
        if (!(feature.Circle.Radius > 0.0)) {
            Tell(VmMessage->MessageBoxTexts[TextReinputCircle]);
            return false;
        }
        return true;
    case OpFundamentalCircleLine:
        return pick == 0 ? circleFromPoints(feature.Circle) : lineFromPoints();
    case OpFundamentalLineLine: return lineFromPoints();
    case OpFundamentalCircleLine2:
        if (pick == 0) {
            if (!circleFromPoints(f.GeometricSet.ImgCircle))
                return false;
            feature.Circle = f.GeometricSet.ImgCircle;
            return true;
        }
        feature.IsLine = true;
        if (f.PointLineDistanceFromClicks(x, y, feature.Line, f.GeometricSet.ImgCircle))
            return true;
        program.CollectClickedPoints = false;
        Tell(ReinputPointSet);
        return false;
    default: return false;
    }
}

// The measured feature joins the document, except the line of kind 1012,
// which its distance has appended already.
void AddFeature(TMainForm& f, uint16_t kind, const TPickedFeature& feature)
{
    if (kind == OpFundamentalCircleLine2 && feature.IsLine)
        return;
    if (feature.IsLine)
        f.GeometricSet.AddImageElement(&feature.Line);
    else
        f.GeometricSet.AddImageElement(&feature.Circle);
}

void StoreFeature(TAutoMethodInspection& step, const TPickedFeature& feature)
{
    if (feature.IsLine) {
        step.ImageLine = feature.Line;
    } else {
        step.PointX = feature.Circle.Centre.X;
        step.PointY = feature.Circle.Centre.Y;
    }
}

void StoreStage(TMainForm& f, TAutoMethodInspection& step)
{
    TImgPoint stage;
    f.ReadStagePosition(stage);
    step.StageX = stage.X;
    step.StageY = stage.Y;
    step.StageZ = stage.Z;
}

int NextPick(int pick) { return pick + 1 > 1 ? 0 : pick + 1; }

// The coordinate build of a taught fundamental: the kind's command, then
// its picks on the document's elements 0 and 1. Nothing is fed when the
// command did not start (its setup box cancelled).
void BuildPartSystem(TMainForm& f, uint16_t kind)
{
    TGeometricSet& doc = f.GeometricSet;
    switch (kind) {
    case OpFundamentalXAxis:
        f.Btn_2PointsFormXClick(&f);
        if (doc.ToolKind != Tool2PointsFormXCode)
            return;
        for (int index : {0, 1}) {
            PickedElementIndex = index;
            doc.CoordStepPick1008(0, 0);
        }
        return;
    case OpFundamentalLineLine:
        f.Btn_TwoLinesIntersectionClick(&f);
        if (doc.ToolKind != ToolTwoLinesIntersectionCode)
            return;
        for (int index : {0, 0, 1, 1}) {
            PickedElementIndex = index;
            doc.CoordStepPick1007(-1, -1);
        }
        return;
    case OpFundamentalCircleLine:
    case OpFundamentalCircleLine2:
        f.Btn_PointLineTransform2Click(&f);
        if (doc.ToolKind != ToolPointLineTransform2Code)
            return;
        for (int index : {0, 1, 1}) {
            PickedElementIndex = index;
            doc.CoordStepPick1006(-1, -1);
        }
        return;
    default: return;
    }
}

class TFundamentalPicks : public TFundamentalPickRoutes {
public:
    void TeachFundamentalPick(TMainForm& f, int x, int y) override;
    void RepickFundamentalFeature(TMainForm& f, int x, int y) override;
};

void TFundamentalPicks::TeachFundamentalPick(TMainForm& f, int x, int y)
{
    TAutoInspection& program = f.AutoInspection;
    const uint16_t kind = program.CurrentStep.OpCode;
    if (!TAutoInspection::IsFundamentalHeader(kind))
        return;
    const bool crossLine = kind == OpFundamentalCrossLine;
    const int pick = crossLine ? 0 : f.FundamentalTeachPick;
    // The picks follow their first step directly: the program holds the
    // first step and, before the second pick, the first pick.
    const auto& steps = program.Steps;
    const bool inSequence = steps.size() == static_cast<size_t>(1 + pick) && steps[0].OpCode == kind &&
                            (pick == 0 || steps[1].OpCode == TAutoInspection::FundamentalPickOp(kind, 0));
    if (!inSequence) {
        program.FundamentalMode = 0;
        Tell(VmMessage->MessageBoxTexts[TextSequenceError]);
        return;
    }
    const uint16_t op = TAutoInspection::FundamentalPickOp(kind, pick);
    TPickedFeature feature;
    if (crossLine) {
        feature.Circle.Centre.X = f.PositionValues[0];
        feature.Circle.Centre.Y = f.PositionValues[1];
    } else {
        if (!MeasureFeature(f, kind, pick, program.CurrentStep.FundamentalOption, x, y, feature))
            return;
        AddFeature(f, kind, feature);
    }
    TImgPoint stage;
    f.ReadStagePosition(stage);
    TAutoMethodInspection record = f.MeasureUI.ImageStep(op, stage);
    record.FundamentalOption = program.CurrentStep.FundamentalOption;
    StoreFeature(record, feature);
    program.RecordStep(&record);
    if (crossLine) {
        program.FundamentalMode = 0;
        return;
    }
    f.FundamentalTeachPick = NextPick(pick);
    if (pick == 0) {
        if (kind == OpFundamentalCircleLine2)
            program.CollectClickedPoints = true;
        f.StatusBar1->SetSimpleText(TeachGuidance(kind, 1, program.Steps[0].BuildCoordinateSystem == 0));
        return;
    }
    program.GetFundamentalDirection();
    program.FundamentalMode = 0;
    if (program.Steps[0].BuildCoordinateSystem)
        BuildPartSystem(f, kind);
    if (kind == OpFundamentalCircleLine2)
        program.CollectClickedPoints = false;
}

void TFundamentalPicks::RepickFundamentalFeature(TMainForm& f, int x, int y)
{
    TAutoInspection& program = f.AutoInspection;
    if (program.Steps.empty())
        return;
    const uint16_t kind = program.Steps[0].OpCode;
    if (kind == OpFundamentalCrossLine) {
        if (program.Steps.size() < 2)
            return;
        TAutoMethodInspection& step = program.Steps[1];
        step.PointX = f.PositionValues[0];
        step.PointY = f.PositionValues[1];
        StoreStage(f, step);
        program.StepDone = 1;
        return;
    }
    const int pick = f.FundamentalRunPick;
    const size_t index = static_cast<size_t>(1 + pick);
    if (program.Steps.size() <= index)
        return;
    TPickedFeature feature;
    if (!MeasureFeature(f, kind, pick, program.Steps[0].FundamentalOption, x, y, feature))
        return;
    AddFeature(f, kind, feature);
    TAutoMethodInspection& step = program.Steps[index];
    TGeometricSet& doc = f.GeometricSet;
    // The tolerances and the number of the element taught with the step; a
    // copy of another class carries nothing. The line of kind 1012 is a
    // distance the route neither carries nor shows.
    if (!(kind == OpFundamentalCircleLine2 && feature.IsLine)) {
        if (!doc.Elements.empty() && step.Copy1Valid && step.Copy1) {
            TElement& newest = *doc.Elements.back();
            if (newest.GetTypeName() == step.Copy1->GetTypeName()) {
                CarryStepTolerances(newest, *step.Copy1, doc);
                newest.Number = step.Copy1->Number;
            }
        }
        doc.ShowNewestValues();
    }
    StoreFeature(step, feature);
    StoreStage(f, step);
    program.StepDone = 1;
    if (kind == OpFundamentalCircleLine2)
        program.CollectClickedPoints = pick == 0;
    f.FundamentalRunPick = NextPick(pick);
}

}  // namespace

std::unique_ptr<TFundamentalPickRoutes> MakeFundamentalPickRoutes() { return std::make_unique<TFundamentalPicks>(); }

bool TMainForm::RefuseWhileDefiningFundamental()
{
    if (!AutoInspection.FundamentalMode)
        return false;
    Application->MessageBox(LearningRefusedText, LearningRefusedCaption, MB_OK);
    return true;
}

void TMainForm::EndFundamentalDefinition()
{
    TAutoInspection& program = AutoInspection;
    if (!program.FundamentalMode)
        return;
    program.FundamentalMode = 0;
    program.CurrentStep.OpCode = OpNone;
    program.CurrentStep.FundamentalOption = 0;
    program.CollectClickedPoints = false;
}

void TMainForm::Btn_AIFundamentalClick(TObject*)
{
    TAutoInspection& program = AutoInspection;
    // The first step of a program being taught, nowhere else.
    if (!Recording(program) || !Btn_CNCAutoLearn->Down() || !program.Steps.empty() || program.InsertMode ||
        InsertSbtn->Down()) {
        Application->MessageBox(VmMessage->MessageBoxTexts[TextCannotInsert], VmMessage->EditionCaption, MB_OK);
        return;
    }
    const auto dialog = std::make_unique<TFundamentalSetupFm>(nullptr);
    dialog->Execute();
    if (!dialog->Accepted)
        return;
    const uint16_t kind = dialog->ChosenKind();
    const uint8_t option = dialog->ChosenOption();
    const bool fixture = dialog->CheckBoxFixture->Checked();

    TImgPoint stage;
    ReadStagePosition(stage);
    TAutoMethodInspection header = MeasureUI.ImageStep(kind, stage);
    header.FundamentalOption = option;
    header.BuildCoordinateSystem = fixture ? 0 : 1;
    program.RecordStep(&header);

    program.CurrentStep.OpCode = kind;
    program.CurrentStep.FundamentalOption = option;
    program.FundamentalMode = 1;
    FundamentalTeachPick = 0;
    MeasureUI.ClickedPoints.clear();
    MeasureUI.Measure.AutoPoints.clear();
    program.CollectClickedPoints = false;

    StatusBar1->SetSimplePanel(true);
    StatusBar1->SetSimpleText(TeachGuidance(kind, 0, fixture));
}

void RegisterFundamentalHandlers(THandlerRegistry& handlers)
{
    handlers.Add("Btn_AIFundamentalClick", &TMainForm::Btn_AIFundamentalClick);
}

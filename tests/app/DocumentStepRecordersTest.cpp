// The steps the document side teaches while the program records: the
// constructions on the feature view, the part-system commands, the typed
// elements, the crossing's sector and the unit switch over the program.
// The operator's presses are Qt mouse events on InspectImg's widget, the
// commands run through their bound events, dialogs through the responder.
//
// Every case starts from the same taught document (one step each):
//   0 C0 circle (0, 0) r 1       1 C1 circle (22, 12) r 1.5   2 C2 circle (22, 0) r 0.5
//   3 L3 line (-10, 0.5)-(15, 0.5)   4 L4 line (-5, -10)-(-5, 25)
//   5 L5 line (-10, 30)-(15, 30)     6 P6 point (10, 10)
#include "support/DravoHome.h"
#include "support/Operator.h"
#include "support/TempFolder.h"

#include "app/CoorSetupFm.h"
#include "app/MainForm.h"
#include "commands/AngleSetupFm.h"
#include "document/ManualInput.h"
#include "geometry/Circle.h"
#include "geometry/CircleCenterLineDis.h"
#include "geometry/Line.h"
#include "geometry/TwoCircleCenterDis.h"
#include "geometry/TwoLineCrossPoint.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/Responder.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "program/OpCodes.h"
#include "texts/VmMessage.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Counts the steps the rig teaches before a case begins, one element per step. As indices start at
// 0 it is also the index of the first step and the first element a case adds: 7 stands for the
// eighth.
constexpr int TaughtElements = 7;

// Two elements count as equal in these cases when they write the same text to the stream, so
// whatever WriteToStream leaves out is not compared.
std::string Record(const TElement& element)
{
    std::ostringstream out;
    element.WriteToStream(out);
    return out.str();
}

// The record of a step's copy. A line's assignment leaves its midpoint out
// (a value derived from the ends), so a copied line gets it back first.
std::string CopyRecord(TElement& copy)
{
    // The midpoint is written into the copy itself, which is why the argument is not const.
    // Elements of other types pass through unchanged.
    if (auto* line = dynamic_cast<TLine*>(&copy)) line->UpdateMidPoint();
    return Record(copy);
}

// Holds one main form with Learn on and the seven elements taught. Cases name elements by index,
// so they rely on the constructor's teaching order. The responder, the language and the view
// settings are shared by the whole process, so a rig replaces them for its lifetime and its
// destructor puts them back or resets them.
class TTeachingRig {
public:
    TTeachingRig()
    {
        ResetViewSettings();
        // The old language is saved before English is set, and English is set before the form is
        // built, so the form and the step list work with one set of texts.
        savedLanguage_ = VmMessage->Language;
        VmMessage->SetLanguage(TVmMessage::English);
        form = std::make_unique<TMainForm>(nullptr);
        form->Show();
        form->PageControl1->SetActivePage(form->TS_Geometric);
        form->BindDocumentViews();
        // The program and the document are both reached through the form, so these pointers last
        // as long as the form does. They are set before Learn is pressed and before the first step
        // is taught.
        Program().Document = &Doc();
        Program().StepList = form->ListBox1;
        // Dialogs: the coordinate setup takes the offsets, the angle dialog
        // the sector asked for (none: closed as it is), boxes OK.
        Responder().SetHandler([this](const TDialogRequest& request) -> std::optional<TDialogAnswer> {
            // The values differ from zero on purpose of the comparison: a step that failed to take
            // the grid's offsets would hold 0 where the grid holds 2, and the part-system cases
            // would notice.
            if (auto* setup = dynamic_cast<TCoorSetupFm*>(request.Form)) {
                setup->Edit1->SetText("2");
                setup->Edit2->SetText("3");
                setup->Edit3->SetText("0.5");
                op::Click(setup->Btn_OK->Widget());
                return TDialogAnswer{};
            }
            if (auto* angle = dynamic_cast<TAngleSetupFm*>(request.Form)) {
                ChooseSector(*angle);
                return TDialogAnswer{};
            }
            // Other forms get no answer from this handler. The typed input form is one of them, so
            // cases that open it supply their own through AnswerWith.
            if (request.Form) return std::nullopt;
            TDialogAnswer ok;
            ok.Result = IDOK;
            return ok;
        });
        // The same press toggles Learn: this first one sets RecordingOn to 1, and cases that need
        // recording off press once more to bring it to 0.
        form->Btn_CNCAutoLearn->MouseClick(1, 1);  // Learn on an empty program
        EXPECT_EQ(Program().RecordingOn, 1);
        // The order of these calls fixes the indices 0 to 6 used in every case; moving one would
        // shift the expected references of the others.
        TeachCircle(0, 0, 1);
        TeachCircle(22, 12, 1.5);
        TeachCircle(22, 0, 0.5);
        TeachLine(-10, 0.5, 15, 0.5);
        TeachLine(-5, -10, -5, 25);
        TeachLine(-10, 30, 15, 30);
        TeachPoint(10, 10);
        // Shows that each taught element made exactly one step, which the cases depend on when
        // they count from TaughtElements.
        EXPECT_EQ(Program().Steps.size(), static_cast<size_t>(TaughtElements));
    }
    ~TTeachingRig()
    {
        // The handler captures this rig, so it is taken out of the shared responder before
        // anything in the rig goes away.
        Responder().SetHandler({});
        // The form is destroyed here by hand. It is declared before the temporary home, and
        // members are destroyed in reverse order, so without this it would outlive the folder.
        form.reset();
        ResetViewSettings();
        VmMessage->SetLanguage(savedLanguage_);
    }

    TAutoInspection& Program() { return form->AutoInspection; }
    TGeometricSet& Doc() { return form->GeometricSet; }
    // An index outside the document throws through at(), and the typed casts below throw
    // std::bad_cast when the element is of another type, so a wrong index ends the case instead of
    // reading something else.
    TElement& Element(int i) { return *Doc().Elements.at(static_cast<size_t>(i)); }
    TLine& Line(int i) { return dynamic_cast<TLine&>(Element(i)); }
    QWidget* View() { return form->InspectImg->Widget(); }

    // On the pick picture the value of a pixel is the index of the element drawn there. The scan
    // goes row by row from the top, so it returns the leftmost pixel of the element's topmost
    // visible row. An element covered by others is not found; that marks the case failed and
    // returns (0, 0) so that it can run on.
    QPoint PixelOf(int i)
    {
        TCanvas* back = form->InspectionBackImage1->Canvas();
        for (int y = 0; y < form->InspectionBackImage1->Height(); ++y)
            for (int x = 0; x < form->InspectionBackImage1->Width(); ++x)
                if (back->Pixels(x, y) == i) return QPoint(x, y);
        ADD_FAILURE() << "element " << i << " is not on the pick picture";
        return QPoint(0, 0);
    }
    QPoint CentreOf(int i)
    {
        const auto& c = dynamic_cast<TCircle&>(Element(i)).Center;
        return QPoint(c.GetPixelX(), c.GetPixelY());
    }
    QPoint EndOf(int i, int end)
    {
        const TPoint2D& p = end == 0 ? Line(i).GetStart() : Line(i).GetEnd();
        return QPoint(p.GetPixelX(), p.GetPixelY());
    }
    // For L3, from (-10, 0.5) to (15, 0.5), this is the pixel near (2.5, 0.5), well away from both
    // ends.
    QPoint MiddleOf(int i) { return (EndOf(i, 0) + EndOf(i, 1)) / 2; }
    void Move(QPoint p)
    {
        QMouseEvent e(QEvent::MouseMove, p, View()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the event before it returns, so the hover has been handled by the
        // time the press follows, and the event can live on the stack.
        QApplication::sendEvent(View(), &e);
    }
    // Hover over element i, then a right press at p (on the element's
    // outline, away from its points, when none is given).
    void RightPressOn(int i, std::optional<QPoint> p = std::nullopt)
    {
        // The hover goes to a pixel that carries the element's index, whatever point is pressed
        // afterwards. The press position then tells a centre or an end from the whole element.
        Move(PixelOf(i));
        const QPoint at = p ? *p : PixelOf(i);
        op::Press(View(), at, Qt::RightButton);
        op::Release(View(), at, Qt::RightButton);
    }
    // The whole element i: circles on their outline, lines at their middle.
    void PickWhole(int i)
    {
        // Lines need their middle because the first pixel found by PixelOf can be an end: the
        // topmost pixel of the upright L4 is one, and a press there would take the end and not the
        // line. A point element is pressed on its own pixel.
        const bool line = dynamic_cast<TLine*>(&Element(i)) != nullptr;
        RightPressOn(i, line ? std::optional<QPoint>(MiddleOf(i)) : std::nullopt);
    }
    void PickCentre(int i) { RightPressOn(i, CentreOf(i)); }
    void PickPoint(int i)
    {
        const auto& p = dynamic_cast<TPoint2D&>(Element(i));
        RightPressOn(i, QPoint(p.GetPixelX(), p.GetPixelY()));
    }
    void PickEnd(int i, int end) { RightPressOn(i, EndOf(i, end)); }

    // The operator's sector in the angle dialog: a pixel of its colour on
    // the dialog's pick picture, then Close.
    void ChooseSector(TAngleSetupFm& dialog)
    {
        // With Sector at 0 the picture is not touched and the dialog keeps the sector it opened
        // with.
        if (Sector > 0) {
            TCanvas* back = dialog.BackImg->Canvas();
            bool found = false;
            // Both loops test found, so the mouse handler runs once, for the first pixel of the
            // sector's colour, and not for every pixel of the sector.
            for (int y = 0; y < dialog.BackImg->Height() && !found; ++y)
                for (int x = 0; x < dialog.BackImg->Width() && !found; ++x)
                    if (back->Pixels(x, y) == Sector) {
                        dialog.GeoImg->OnMouseDown(dialog.GeoImg, mbLeft, {}, x, y);
                        found = true;
                    }
            EXPECT_TRUE(found) << "sector " << Sector;
        }
        // This runs whether or not a sector was found, so the dialog is closed even in a failing
        // case.
        dialog.SpeedButton1->OnClick(dialog.SpeedButton1);
    }

    std::unique_ptr<TMainForm> form;
    // Read when the angle dialog opens, so a case must set it before the pick that completes the
    // crossing. The value stays until it is changed.
    int Sector = 0;

private:
    // Called after the element has been added to the document, never before. Only the op code is
    // filled in here; the Teach methods pass 12 for a circle, 11 for a line and 10 for a point.
    void Taught(uint16_t op)
    {
        TAutoMethodInspection step;
        step.OpCode = op;
        Program().RecordStep(&step);
    }
    void TeachCircle(double x, double y, double r)
    {
        TImgCircle c;
        c.Centre.X = x;
        c.Centre.Y = y;
        c.Radius = r;
        // Radius and diameter are separate fields of the image circle, so both are set to keep
        // them in agreement.
        c.Diameter = 2 * r;
        Doc().AddImageElement(&c);
        Taught(12);
    }
    void TeachLine(double x1, double y1, double x2, double y2)
    {
        TImgLine l;
        l.Start.X = x1;
        l.Start.Y = y1;
        l.End.X = x2;
        l.End.Y = y2;
        Doc().AddImageElement(&l);
        Taught(11);
    }
    void TeachPoint(double x, double y)
    {
        TImgPoint p;
        p.X = x;
        p.Y = y;
        Doc().AddImageElement(&p);
        Taught(10);
    }

    // The folder must be declared before the setting that takes its path. Both are ready before
    // the constructor's body runs, so the form is created with the temporary home in place.
    TempFolder home_;
    DravoHome homeSetting_{home_.Path()};
    unsigned char savedLanguage_ = TVmMessage::English;
};

using TRefs = std::vector<std::pair<int, int>>;

// Turns the references into pairs of element index and point selector that can be compared at
// once, in the order of the picks. Selector 0 is a circle's centre or a line's start, 1 a line's
// end, and -1 the element taken whole: the end of L4 gives {4, 1}.
std::vector<std::pair<int, int>> RefsOf(const TAutoMethodInspection& step)
{
    std::vector<std::pair<int, int>> refs;
    for (const TObjectPointTable& r : step.ReferencedPoints) refs.emplace_back(r.ElementIndex, r.PointSelector);
    return refs;
}

// The step's line as the list shows it: number, description, element and
// references (numbers from 1).
std::string ExpectedLine(const TAutoInspection& program, size_t index)
{
    const TAutoMethodInspection& step = program.Steps[index];
    const TOpCodeRow* row = FindOpCode(step.OpCode);
    std::string line = std::to_string(index + 1) + VmMessage->StepDescriptions[row->Description] + " [" +
                       std::to_string(step.ElementIndex + 1) + "] ";
    // Only steps of form C list their references. The others stop after the bracket, and the space
    // behind it is part of the expected text.
    if (row->Form != TStepForm::C) return line;
    // The space here follows the one after the bracket, so two stand between them. The step from
    // C0 and C2 reads "8", its description, then " [8]  <1, 3>".
    line += " <";
    for (size_t i = 0; i < step.ReferencedPoints.size(); ++i)
        line += (i ? ", " : "") + std::to_string(step.ReferencedPoints[i].ElementIndex + 1);
    return line + ">";
}

// One row is a tool, the picks made with it and the step that must result. The default variant 1
// and flag 0 apply to the rows that do not name others.
struct TToolCase {
    const char* Name;
    std::function<void(TTeachingRig&)> Teach;
    uint16_t Op;
    TRefs Refs;
    int32_t Variant = 1;
    uint8_t PointLineFlag = 0;
};

TEST(DocumentStepRecorders, EachFeatureViewToolRecordsOneStepWithThePicksItTook)
{
    // The button is given as a pointer to a member because the table is built before any form
    // exists; it is looked up on the rig's form when the case runs. The inner lambda holds the
    // pointer by value, so it stays usable after this call returns.
    const auto tool = [](TToolButton* TMainForm::*button) {
        return [button](TTeachingRig& rig) { (rig.form.get()->*button)->Click(); };
    };
    const std::vector<TToolCase> cases = {
        {"line through two centres",
         [&](TTeachingRig& r) { tool(&TMainForm::Btn_Line)(r); r.PickCentre(0); r.PickCentre(2); }, 33,
         {{0, 0}, {2, 0}}},
        {"line from a point taken whole and a line end",
         [&](TTeachingRig& r) { tool(&TMainForm::Btn_Line)(r); r.PickWhole(6); r.PickEnd(4, 1); }, 33,
         {{6, -1}, {4, 1}}},
        {"circle through three centres",
         [&](TTeachingRig& r) {
             tool(&TMainForm::Btn_Circle)(r);
             r.PickCentre(0); r.PickCentre(1); r.PickCentre(2);
         }, 34, {{0, 0}, {1, 0}, {2, 0}}},
        {"ellipse through five points",
         [&](TTeachingRig& r) {
             // Centres and line ends are mixed, so the expected pairs check the selector as well
             // as the order: L5 is taken by its end first and its start second, giving {5, 1}
             // before {5, 0}.
             tool(&TMainForm::Btn_Ellipse)(r);
             r.PickCentre(0); r.PickEnd(3, 1); r.PickCentre(1); r.PickEnd(5, 1); r.PickEnd(5, 0);
         }, 36, {{0, 0}, {3, 1}, {1, 0}, {5, 1}, {5, 0}}},
        {"midpoint of a line",
         [&](TTeachingRig& r) { tool(&TMainForm::Btn_LineMidPoint)(r); r.PickWhole(3); }, 37, {{3, -1}}},
        {"centre distance of two circles",
         [&](TTeachingRig& r) {
             // The mode is set on the prototype before the tool is pressed, and the step must
             // carry it as its variant. The value 2 differs from the 1 expected of most rows, so a
             // variant that is not passed on shows up.
             r.Doc().TwoCircleCenterDisPrototype.DistanceMode = 2;
             tool(&TMainForm::Btn_CenterToCenterDistance)(r);
             r.PickWhole(0); r.PickWhole(1);
         }, 38, {{0, -1}, {1, -1}}, 2},
        {"crossing of two lines",
         [&](TTeachingRig& r) { tool(&TMainForm::Btn_TwoLineCrossPoint)(r); r.PickWhole(3); r.PickWhole(4); }, 39,
         {{3, -1}, {4, -1}}},
        {"point to line",
         [&](TTeachingRig& r) { tool(&TMainForm::Btn_PointLineDistance)(r); r.PickWhole(6); r.PickWhole(5); }, 40,
         {{6, -1}, {5, -1}}, 1, 1},
        {"centre to line",
         [&](TTeachingRig& r) {
             r.Doc().CircleCenterLineDisPrototype.DistanceMode = 3;
             tool(&TMainForm::Btn_CenterToLineDistance)(r);
             r.PickWhole(1); r.PickWhole(3);
         }, 41, {{1, -1}, {3, -1}}, 3},
        {"circle and line crossings",
         [&](TTeachingRig& r) {
             // L3 runs at y 0.5 through a circle of radius 1 about the origin, so it cuts it
             // twice, near x -0.87 and 0.87. That is why this row produces two elements.
             tool(&TMainForm::Btn_CircleAndLineIntersection)(r);
             r.PickWhole(0); r.PickWhole(3);
         }, 42, {{0, -1}, {3, -1}}},
        {"arc through three centres",
         [&](TTeachingRig& r) {
             tool(&TMainForm::Btn_Arc)(r);
             r.PickCentre(0); r.PickCentre(1); r.PickCentre(2);
         }, 47, {{0, 0}, {1, 0}, {2, 0}}},
        {"width of two lines",
         [&](TTeachingRig& r) { tool(&TMainForm::Btn_Width)(r); r.PickWhole(3); r.PickWhole(5); }, 50,
         {{3, -1}, {5, -1}}},
    };
    for (const TToolCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new rig for each row keeps the indices at 0 to 6 and the pick picture free of what
        // earlier rows drew.
        TTeachingRig rig;
        TAutoInspection& program = rig.Program();
        c.Teach(rig);
        // An assertion and not an expectation, because everything below reads the last step as the
        // one the tool made.
        ASSERT_EQ(program.Steps.size(), static_cast<size_t>(TaughtElements + 1));
        const TAutoMethodInspection& step = program.Steps.back();
        EXPECT_EQ(step.OpCode, c.Op);
        EXPECT_EQ(RefsOf(step), c.Refs);
        EXPECT_EQ(step.ToolVariant, c.Variant);
        EXPECT_EQ(step.PointLineFlag, c.PointLineFlag);
        // The program holds exactly the document's elements; the copies are
        // the newest one (two for the crossings of op 42).
        const int count = static_cast<int>(rig.Doc().Elements.size());
        EXPECT_EQ(program.CountStepElements(static_cast<int32_t>(program.Steps.size()) - 1, 0), count);
        const int produced = c.Op == 42 ? 2 : 1;
        ASSERT_EQ(count, TaughtElements + produced);
        // The step points at the newest element. With op 42 the count is 9, so the index is 8, the
        // first copy matches element 7 and the second element 8. With one element the count is 8
        // and both index and first copy refer to element 7.
        EXPECT_EQ(step.ElementIndex, count - 1);
        ASSERT_TRUE(step.Copy1Valid && step.Copy1);
        EXPECT_EQ(CopyRecord(*step.Copy1), Record(rig.Element(count - produced)));
        // The step must own a separate object; sharing the document's element would make the
        // comparison above pass without any copy being made.
        EXPECT_NE(step.Copy1.get(), &rig.Element(count - produced));
        if (produced == 2) {
            ASSERT_TRUE(step.Copy2Valid && step.Copy2);
            EXPECT_EQ(CopyRecord(*step.Copy2), Record(rig.Element(count - 1)));
        }
        // The element's number is the index of its step, not its place in the document. The second
        // crossing of op 42 is element 8 but still has number 7.
        EXPECT_EQ(rig.Element(count - 1).Number, TaughtElements);
        const int lines = rig.form->ListBox1->Items()->Count();
        ASSERT_GE(lines, 1);
        EXPECT_EQ(rig.form->ListBox1->Items()->Strings(lines - 1).str(), ExpectedLine(program, program.Steps.size() - 1));
    }
}

TEST(DocumentStepRecorders, APartBuiltFromPointsIsAStepOfItsOwnThatTheRelationRefersTo)
{
    // Centre distance of C1 and a circle fitted through three line ends: the
    // fitted circle joins the program as a circle step, and the distance
    // refers to it as an element.
    TTeachingRig rig;
    rig.form->Btn_CenterToCenterDistance->Click();
    rig.PickWhole(1);
    rig.PickEnd(3, 1);
    rig.PickEnd(4, 1);
    rig.PickEnd(5, 0);
    TAutoInspection& program = rig.Program();
    ASSERT_EQ(program.Steps.size(), static_cast<size_t>(TaughtElements + 2));
    // The references into the step list are used up before the next tool records, since adding
    // steps may move the ones already there.
    const TAutoMethodInspection& circle = program.Steps[TaughtElements];
    EXPECT_EQ(circle.OpCode, 34);
    EXPECT_EQ(RefsOf(circle), (TRefs{{3, 1}, {4, 1}, {5, 0}}));
    const TAutoMethodInspection& distance = program.Steps.back();
    EXPECT_EQ(distance.OpCode, 38);
    // Each step so far produced one element, so the fitted circle has the same index, 7, as its
    // step. The relation names it whole, with selector -1.
    EXPECT_EQ(RefsOf(distance), (TRefs{{1, -1}, {TaughtElements, -1}}));
    EXPECT_EQ(program.CountStepElements(static_cast<int32_t>(program.Steps.size()) - 1, 0),
              static_cast<int>(rig.Doc().Elements.size()));

    // The midpoint of two points: the line through them first, then the
    // midpoint of that line.
    rig.form->Btn_LineMidPoint->Click();
    rig.PickCentre(0);
    rig.PickCentre(2);
    ASSERT_EQ(program.Steps.size(), static_cast<size_t>(TaughtElements + 4));
    // The two steps before this make it index 9: the line is step and element 9, and the midpoint,
    // step 10, refers to it as {9, -1}.
    EXPECT_EQ(program.Steps[TaughtElements + 2].OpCode, 33);
    EXPECT_EQ(RefsOf(program.Steps[TaughtElements + 2]), (TRefs{{0, 0}, {2, 0}}));
    EXPECT_EQ(program.Steps.back().OpCode, 37);
    EXPECT_EQ(RefsOf(program.Steps.back()), (TRefs{{TaughtElements + 2, -1}}));
    EXPECT_EQ(program.CountStepElements(static_cast<int32_t>(program.Steps.size()) - 1, 0),
              static_cast<int>(rig.Doc().Elements.size()));

    // Centre to line with the line through two centres: a line step, then
    // the distance from C1 to it. (A new document: the lines drawn above
    // cover C0 and C2 on the pick picture.)
    {
        // This rig takes over the shared responder from the outer one and clears it on leaving, so
        // the outer rig must not open dialogs after this point.
        TTeachingRig other;
        TAutoInspection& steps = other.Program();
        other.form->Btn_CenterToLineDistance->Click();
        other.PickWhole(1);
        other.PickCentre(0);
        other.PickCentre(2);
        ASSERT_EQ(steps.Steps.size(), static_cast<size_t>(TaughtElements + 2));
        EXPECT_EQ(steps.Steps[TaughtElements].OpCode, 33);
        EXPECT_EQ(RefsOf(steps.Steps[TaughtElements]), (TRefs{{0, 0}, {2, 0}}));
        EXPECT_EQ(steps.Steps.back().OpCode, 41);
        EXPECT_EQ(RefsOf(steps.Steps.back()), (TRefs{{1, -1}, {TaughtElements, -1}}));
    }
    // The width's lines from points stay work lines: one step with the four
    // points.
    TTeachingRig other;
    TAutoInspection& steps = other.Program();
    other.form->Btn_Width->Click();
    other.PickCentre(0);
    other.PickCentre(1);
    other.PickCentre(2);
    other.PickPoint(6);
    ASSERT_EQ(steps.Steps.size(), static_cast<size_t>(TaughtElements + 1));
    EXPECT_EQ(steps.Steps.back().OpCode, 50);
    // The first two picks give one line and the last two the other. P6 is an element that is
    // itself a point, so it is recorded whole with -1, while the circles are recorded by their
    // centre with 0.
    EXPECT_EQ(RefsOf(steps.Steps.back()), (TRefs{{0, 0}, {1, 0}, {2, 0}, {6, -1}}));
    EXPECT_EQ(steps.CountStepElements(static_cast<int32_t>(steps.Steps.size()) - 1, 0),
              static_cast<int>(other.Doc().Elements.size()));
}

TEST(DocumentStepRecorders, TheCrossingStepKeepsTheSectorChosenInTheAngleDialog)
{
    TTeachingRig rig;
    // If a new crossing already had sector 3, the checks below would pass without the dialog's
    // choice reaching the step.
    ASSERT_NE(TTwoLineCrossPoint().SectorMode, 3);
    rig.Sector = 3;
    rig.form->Btn_TwoLineCrossPoint->Click();
    rig.PickWhole(3);
    rig.PickWhole(4);
    const TAutoMethodInspection& step = rig.Program().Steps.back();
    ASSERT_EQ(step.OpCode, 39);
    const auto& crossing = dynamic_cast<const TTwoLineCrossPoint&>(*rig.Doc().Elements.back());
    EXPECT_EQ(crossing.SectorMode, 3);
    EXPECT_EQ(step.AngleQuadrant, 3);
    ASSERT_TRUE(step.Copy1);
    EXPECT_EQ(CopyRecord(*step.Copy1), Record(crossing)) << "the copy has the chosen sector too";

    // Not recording: the step of the last crossing is left as it was.
    rig.form->Btn_CNCAutoLearn->MouseClick(1, 1);
    ASSERT_EQ(rig.Program().RecordingOn, 0);
    // A sector other than the recorded 3 is chosen, so that the new crossing and the old step can
    // be told apart: the element must have 1 while the last step still has 3.
    rig.Sector = 1;
    rig.form->Btn_TwoLineCrossPoint->Click();
    rig.PickWhole(3);
    rig.PickWhole(4);
    EXPECT_EQ(dynamic_cast<const TTwoLineCrossPoint&>(*rig.Doc().Elements.back()).SectorMode, 1);
    EXPECT_EQ(rig.Program().Steps.back().AngleQuadrant, 3);
    EXPECT_EQ(rig.Program().Steps.size(), static_cast<size_t>(TaughtElements + 1));
}

// One row is a part-system command with its picks. Pan is all zero unless the row gives it, which
// only the re-pan does.
struct TCoordinateCase {
    const char* Name;
    std::function<void(TTeachingRig&)> Teach;
    uint16_t Op;
    TRefs Refs;
    bool Offsets;  // the step carries the grid's offsets
    TPanMode Pan{};
};

TEST(DocumentStepRecorders, EachPartSystemCommandRecordsOneStepWithItsPicks)
{
    // These commands work on points, so an element taken whole is recorded with selector 0 and not
    // -1: a whole press on C2 gives {2, 0}, and P6 gives {6, 0}.
    const std::vector<TCoordinateCase> cases = {
        {"translate", [](TTeachingRig& r) { r.form->Btn_TranslateCoordinate->Click(); r.PickCentre(1); }, 53,
         {{1, 0}}, false},
        {"rotate",
         [](TTeachingRig& r) { r.form->Btn_RotateCoordinate->Click(); r.PickCentre(2); r.PickCentre(1); }, 54,
         {{2, 0}, {1, 0}}, false},
        {"point-line cross point 1",
         [](TTeachingRig& r) {
             r.form->Btn_PointLineTransform1->Click();
             r.PickCentre(1); r.PickEnd(3, 0); r.PickEnd(3, 1);
         }, 55, {{1, 0}, {3, 0}, {3, 1}}, true},
        {"midpoint of two points",
         [](TTeachingRig& r) { r.form->Btn_TwoPointsMidpoint->Click(); r.PickCentre(0); r.PickPoint(6); }, 56,
         {{0, 0}, {6, 0}}, true},
        {"point-line cross point 2",
         [](TTeachingRig& r) {
             r.form->Btn_PointLineTransform2->Click();
             r.PickWhole(2); r.PickEnd(4, 0); r.PickEnd(4, 1);
         }, 57, {{2, 0}, {4, 0}, {4, 1}}, true},
        {"two lines intersection",
         [](TTeachingRig& r) {
             // L4 is picked from its end to its start, so the expected {4, 1} before {4, 0} shows
             // that the order of the picks is kept and not sorted.
             r.form->Btn_TwoLinesIntersection->Click();
             r.PickEnd(3, 0); r.PickEnd(3, 1); r.PickEnd(4, 1); r.PickEnd(4, 0);
         }, 58, {{3, 0}, {3, 1}, {4, 1}, {4, 0}}, true},
        {"two points form X",
         [](TTeachingRig& r) { r.form->Btn_2PointsFormX->Click(); r.PickWhole(1); r.PickCentre(2); }, 59,
         {{1, 0}, {2, 0}}, true},
        {"two points form Y",
         [](TTeachingRig& r) { r.form->Btn_2PointsFormY->Click(); r.PickCentre(0); r.PickCentre(2); }, 60,
         {{0, 0}, {2, 0}}, true},
        {"re-pan of a translation",
         [](TTeachingRig& r) {
             // The re-pan needs a translation to repeat, so one is made first. The re-pan's own
             // step refers only to C2, the centre picked after its button, and carries the
             // translate mode.
             r.form->Btn_TranslateCoordinate->Click();
             r.PickCentre(1);
             r.form->Btn_RePan->Click();
             r.PickCentre(2);
         }, 61, {{2, 0}}, false, TPanMode{1, 0, 0, 0.0}},
    };
    for (const TCoordinateCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTeachingRig rig;
        TAutoInspection& program = rig.Program();
        const size_t before = program.Steps.size();
        c.Teach(rig);
        // The re-pan follows a translation, which is a step of its own.
        const size_t expected = before + (c.Op == 61 ? 2 : 1);
        ASSERT_EQ(program.Steps.size(), expected);
        const TAutoMethodInspection& step = program.Steps.back();
        EXPECT_EQ(step.OpCode, c.Op);
        EXPECT_EQ(RefsOf(step), c.Refs);
        // Numbers start at 1 for a new rig. The translation before the re-pan uses 1, so the
        // re-pan gets 2.
        EXPECT_EQ(step.CoordinateSystemNumber, c.Op == 61 ? 2 : 1);
        // A part-system command makes no element, so the step has neither a copy nor an element
        // index.
        EXPECT_FALSE(step.Copy1);
        EXPECT_EQ(step.ElementIndex, -1);
        const TGrid& grid = rig.Doc().Grid;
        if (c.Offsets) {
            // The 2 typed into the setup dialog proves that the dialog was answered; the lines
            // after it compare the step with the grid.
            EXPECT_DOUBLE_EQ(grid.OffsetX, 2.0);
            EXPECT_DOUBLE_EQ(step.PanOffsets.X, grid.OffsetX);
            EXPECT_DOUBLE_EQ(step.PanOffsets.Y, grid.OffsetY);
            EXPECT_DOUBLE_EQ(step.PanOffsets.Angle, grid.OffsetAngle);
        } else {
            EXPECT_EQ(step.PanOffsets.X, 0.0);
            EXPECT_EQ(step.PanOffsets.Y, 0.0);
        }
        EXPECT_EQ(step.PanMode.Translate, c.Pan.Translate);
        EXPECT_EQ(step.PanMode.Rotate, c.Pan.Rotate);
        EXPECT_EQ(step.PanMode.Both, c.Pan.Both);
        const int lines = rig.form->ListBox1->Items()->Count();
        ASSERT_GE(lines, 1);
        const TOpCodeRow* row = FindOpCode(c.Op);
        // These lines name the coordinate system where element steps name the element. The
        // translation to C1 ends in " <No.1>  <2>", with two spaces between the groups.
        std::string line = std::to_string(program.Steps.size()) + VmMessage->StepDescriptions[row->Description] +
                           " <No." + std::to_string(step.CoordinateSystemNumber) + ">  <";
        for (size_t i = 0; i < c.Refs.size(); ++i) line += (i ? ", " : "") + std::to_string(c.Refs[i].first + 1);
        EXPECT_EQ(rig.form->ListBox1->Items()->Strings(lines - 1).str(), line + ">");
        // Back to the machine origin for the next command: a step of its own.
        rig.form->Btn_MachineOrigin->Click();
        EXPECT_EQ(program.Steps.back().OpCode, 52);
    }
}

TEST(DocumentStepRecorders, TypedElementsAreRecordedWithACopyOfWhatWasEntered)
{
    TTeachingRig rig;
    TAutoInspection& program = rig.Program();
    struct TTyped {
        int Button;  // 1 point, 2 line, 3 circle
        // The edits are pointers to members because the input form exists only while its dialog is
        // open; they are applied to the form the responder receives.
        std::vector<std::pair<TEdit* TManualInput::*, const char*>> Edits;
        uint16_t Op;
    };
    const std::vector<TTyped> typed = {
        {1, {{&TManualInput::Edit1, "4"}, {&TManualInput::Edit2, "5"}}, 1018},
        {2,
         {{&TManualInput::Edit4, "1"}, {&TManualInput::Edit5, "2"}, {&TManualInput::Edit7, "7"},
          {&TManualInput::Edit8, "9"}},
         1019},
        {3, {{&TManualInput::Edit10, "3"}, {&TManualInput::Edit11, "-2"}, {&TManualInput::Edit13, "1.25"}}, 1020},
    };
    for (const TTyped& t : typed) {
        SCOPED_TRACE(t.Op);
        const size_t before = program.Steps.size();
        Responder().AnswerWith([&](const TDialogRequest& request) {
            // Without the cast succeeding nothing is pressed, and the step count after the click
            // stops the case.
            auto* input = dynamic_cast<TManualInput*>(request.Form);
            EXPECT_NE(input, nullptr);
            if (input) {
                for (const auto& [edit, text] : t.Edits) (input->*edit)->SetText(text);
                TButton* button = t.Button == 1 ? input->Button1 : t.Button == 2 ? input->Button2 : input->Button3;
                op::Click(button->Widget());
                op::Click(input->Button4->Widget());
            }
            return TDialogAnswer{};
        });
        rig.form->Btn_InputCoordinates->Click();
        ASSERT_EQ(program.Steps.size(), before + 1);
        const TAutoMethodInspection& step = program.Steps.back();
        EXPECT_EQ(step.OpCode, t.Op);
        const TElement& entered = *rig.Doc().Elements.back();
        // The step has a separate field for each kind of typed element. The casts to the common
        // base give the three branches one type, so the record can be compared in one place.
        const TElement& manual = t.Op == 1018   ? static_cast<const TElement&>(step.ManualPoint)
                                 : t.Op == 1019 ? static_cast<const TElement&>(step.ManualLine)
                                                : static_cast<const TElement&>(step.ManualCircle);
        // The typed element as it was entered: no step number yet.
        std::unique_ptr<TElement> asEntered = entered.CreateNew();
        // CreateNew gives an element of the same type, but the values have to be assigned through
        // the concrete type, so one of these three lines runs for each case.
        if (t.Op == 1018) *dynamic_cast<TPoint2D*>(asEntered.get()) = dynamic_cast<const TPoint2D&>(entered);
        if (t.Op == 1019) *dynamic_cast<TLine*>(asEntered.get()) = dynamic_cast<const TLine&>(entered);
        if (t.Op == 1020) *dynamic_cast<TCircle*>(asEntered.get()) = dynamic_cast<const TCircle&>(entered);
        // The document's element already has its step number, while the typed one was stored
        // without it. Setting -1 removes that single difference before the records are compared.
        asEntered->Number = -1;
        EXPECT_EQ(CopyRecord(const_cast<TElement&>(manual)), CopyRecord(*asEntered));
        ASSERT_TRUE(step.Copy1);
        // Unlike the typed element, the copy carries the step number, so it is compared with the
        // document's element as it stands.
        EXPECT_EQ(CopyRecord(*step.Copy1), Record(entered));
        EXPECT_EQ(rig.form->ListBox1->Items()->Strings(rig.form->ListBox1->Items()->Count() - 1).str(),
                  std::to_string(program.Steps.size()) +
                      VmMessage->StepDescriptions[FindOpCode(t.Op)->Description] + " [" +
                      std::to_string(step.ElementIndex + 1) + "] ");
    }
    EXPECT_DOUBLE_EQ(dynamic_cast<const TCircle&>(*rig.Doc().Elements.back()).Radius, 1.25);
}

TEST(DocumentStepRecorders, NothingIsRecordedWithLearnUp)
{
    TTeachingRig rig;
    rig.form->Btn_CNCAutoLearn->MouseClick(1, 1);
    ASSERT_EQ(rig.Program().RecordingOn, 0);
    TAutoInspection& program = rig.Program();
    rig.form->Btn_Line->Click();
    rig.PickCentre(0);
    rig.PickCentre(2);
    rig.form->Btn_CenterToCenterDistance->Click();
    rig.PickWhole(0);
    rig.PickWhole(1);
    rig.form->Btn_TranslateCoordinate->Click();
    rig.PickCentre(1);
    rig.form->Btn_MachineOrigin->Click();
    rig.form->Btn_2PointsFormX->Click();
    rig.PickCentre(1);
    rig.PickCentre(2);
    // This answer is set only now because the X command above opens the coordinate setup, which
    // needs the rig's handler to type the offsets and press OK.
    Responder().AnswerWith([](const TDialogRequest& request) {
        if (auto* input = dynamic_cast<TManualInput*>(request.Form)) {
            op::Click(input->Button1->Widget());
            op::Click(input->Button4->Widget());
        }
        return TDialogAnswer{};
    });
    rig.form->Btn_InputCoordinates->Click();
    // The line, the centre distance and the typed point add three elements. The part-system
    // commands add none, and the steps stay at the seven taught ones.
    EXPECT_EQ(rig.Doc().Elements.size(), static_cast<size_t>(TaughtElements + 3));
    EXPECT_EQ(program.Steps.size(), static_cast<size_t>(TaughtElements));
}

TEST(DocumentStepRecorders, TheUnitSwitchConvertsTheProgramsCopiesAndTypedElements)
{
    TTeachingRig rig;
    TAutoInspection& program = rig.Program();
    Responder().AnswerWith([](const TDialogRequest& request) {
        if (auto* input = dynamic_cast<TManualInput*>(request.Form)) {
            // 25.4 and 12.7 are chosen so that the inch values come out as exactly 1 and 0.5.
            input->Edit10->SetText("25.4");
            input->Edit11->SetText("0");
            input->Edit13->SetText("12.7");
            op::Click(input->Button3->Widget());
            op::Click(input->Button4->Widget());
        }
        return TDialogAnswer{};
    });
    rig.form->Btn_InputCoordinates->Click();
    const TAutoMethodInspection& typed = program.Steps.back();
    ASSERT_EQ(typed.OpCode, 1020);
    // A copy shared by two steps is converted once.
    TAutoMethodInspection shared = program.Steps[1];
    // The added step holds the same copy object as step 1. If the switch converted it once per
    // step, the radius 1.5 would become about 0.0023 and not 0.0591.
    program.Steps.push_back(shared);
    const auto* c1 = dynamic_cast<const TCircle*>(program.Steps[1].Copy1.get());
    ASSERT_NE(c1, nullptr);

    rig.Doc().ToggleUnit();
    ASSERT_TRUE(rig.Doc().InchFlag);
    EXPECT_NEAR(c1->Center.GetX(), 22.0 / 25.4, 1e-9);
    EXPECT_NEAR(c1->Radius, 1.5 / 25.4, 1e-9);
    // The typed step is now last but one, behind the shared step. It is fetched again because the
    // push may have moved the steps and left the earlier reference invalid.
    const TAutoMethodInspection& typedNow = program.Steps[program.Steps.size() - 2];
    EXPECT_NEAR(typedNow.ManualCircle.Center.GetX(), 1.0, 1e-9);
    EXPECT_NEAR(typedNow.ManualCircle.Radius, 0.5, 1e-9);
    EXPECT_EQ(CopyRecord(*typedNow.Copy1), Record(*rig.Doc().Elements.back()));

    // The second switch must undo the first for the shared copy and the typed circle alike, so
    // each has to be converted exactly once in this direction too.
    rig.Doc().ToggleUnit();
    EXPECT_NEAR(c1->Radius, 1.5, 1e-9);
    EXPECT_NEAR(program.Steps[program.Steps.size() - 2].ManualCircle.Radius, 12.7, 1e-9);
}

}  // namespace

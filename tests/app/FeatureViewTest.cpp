// The feature view on the main window: the operator's mouse on InspectImg,
// the edit and view commands, and the part coordinate-system commands end to
// end with the document's part-system tools. Three measured circles: C0 at
// (0, 0) radius 1, C1 at (22, 12) radius 1.5, C2 at (22, 0) radius 0.5.
#include "support/Operator.h"

#include "app/CoorSetupFm.h"
#include "app/MainForm.h"
#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "reports/ShapeFm.h"
#include "texts/VmMessage.h"

#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Local coordinates come out of a translation and rotation in floating point, so they are compared
// within this margin, not for equality.
constexpr double Near = 1e-5;

// Fixture that gives each test a fresh main window whose document holds the three circles at
// indices 0, 1 and 2. The view settings, the message language and the ShapeFm pointer are globals,
// so the constructor sets them and the destructor puts them back. Otherwise one test's zoom or
// switches would leak into the next.
class InspectionViewTest : public ::testing::Test {
protected:
    InspectionViewTest()
    {
        ResetViewSettings();
        savedLanguage_ = VmMessage->Language;
        // The tests compare message texts word for word, such as "Finished!", so the language is
        // fixed before the form is built.
        VmMessage->SetLanguage(TVmMessage::English);
        form = std::make_unique<TMainForm>(nullptr);
        form->Show();
        form->PageControl1->SetActivePage(form->TS_Geometric);
        TMainForm& f = *form;
        // The binding the start-up makes.
        f.BindDocumentViews();
        shape_ = std::make_unique<TShapeFm>(nullptr);
        // The tolerance window keeps a plain pointer into the form's document, so it must not
        // outlive the form.
        shape_->Document = &f.GeometricSet;
        ShapeFm = shape_.get();
        AddCircle(0, 0, 1);
        AddCircle(22, 12, 1.5);
        AddCircle(22, 0, 0.5);
    }
    ~InspectionViewTest() override
    {
        // The order matters: first the global stops pointing at the window, then the window goes,
        // and last the form that owns the document the window points to.
        ShapeFm = nullptr;
        shape_.reset();
        form.reset();
        ResetViewSettings();
        VmMessage->SetLanguage(savedLanguage_);
    }

    // Diameter and area are filled in to agree with the radius. The new element takes the next
    // index, so the order of the calls decides which circle is C0, C1 and C2.
    void AddCircle(double x, double y, double r)
    {
        TImgCircle c;
        c.Centre.X = x;
        c.Centre.Y = y;
        c.Radius = r;
        c.Diameter = 2 * r;
        c.Area = 3.14159 * r * r;
        form->GeometricSet.AddImageElement(&c);
    }
    TGeometricSet& Doc() { return form->GeometricSet; }
    // Valid only for an index that holds a circle: at() throws beyond the end, but on a line the
    // cast gives null and the dereference is undefined. The test that swaps the circles for lines
    // therefore does its own cast to TLine.
    TCircle& Circle(int i) { return *dynamic_cast<TCircle*>(Doc().Elements.at(static_cast<size_t>(i)).get()); }
    QWidget* View() { return form->InspectImg->Widget(); }

    // A pixel of element i on the pick picture (its index colour), the one
    // nearest the top left.
    QPoint PixelOf(int i)
    {
        // The scan goes row by row, so the first hit lies in the element's topmost row. Element 0
        // has colour value 0, plain black, so this relies on the background having another colour.
        TCanvas* back = form->InspectionBackImage1->Canvas();
        for (int y = 0; y < form->InspectionBackImage1->Height(); ++y)
            for (int x = 0; x < form->InspectionBackImage1->Width(); ++x)
                if (back->Pixels(x, y) == i)
                    return QPoint(x, y);
        // A non-fatal failure: the test runs on with (0, 0), so later failures in the same test
        // may only follow from this one.
        ADD_FAILURE() << "element " << i << " is not on the pick picture";
        return QPoint(0, 0);
    }
    // Pixels of the feature view drawn in the colour.
    int CountOnView(TColor colour)
    {
        TCanvas* view = form->InspectImg->Canvas();
        int n = 0;
        for (int y = 0; y < form->InspectImg->Height(); ++y)
            for (int x = 0; x < form->InspectImg->Width(); ++x)
                n += view->Pixels(x, y) == colour;
        return n;
    }
    QPoint CentreOf(int i) { return QPoint(Circle(i).Center.GetPixelX(), Circle(i).Center.GetPixelY()); }

    // A move event names no button of its own; a drag shows only in the held buttons. sendEvent
    // delivers at once, so the picked index is up to date when this returns.
    void Move(QPoint p, Qt::MouseButtons held = Qt::NoButton)
    {
        QMouseEvent e(QEvent::MouseMove, p, View()->mapToGlobal(p), Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(View(), &e);
    }
    // Hover over element i, then a right press at p (its outline when none).
    void RightPressOn(int i, std::optional<QPoint> p = std::nullopt)
    {
        // The hover comes first because it picks the element; the press position alone may lie at
        // a centre, away from the drawn outline. A message that the press will open needs its
        // answer queued before this call.
        Move(PixelOf(i));
        const QPoint at = p ? *p : PixelOf(i);
        op::Press(View(), at, Qt::RightButton);
        op::Release(View(), at, Qt::RightButton);
    }
    void Drag(QPoint from, QPoint to)
    {
        // Two moves with the left button held lie between press and release, so the view sees a
        // drag in progress and not a jump to the end point.
        op::Press(View(), from);
        Move((from + to) / 2, Qt::LeftButton);
        Move(to, Qt::LeftButton);
        op::Release(View(), to);
    }
    void ExpectLocal(int i, double x, double y)
    {
        // Names the circle in a failure, since all callers share the same two lines.
        SCOPED_TRACE("C" + std::to_string(i));
        EXPECT_NEAR(Circle(i).Center.LocalX, x, Near);
        EXPECT_NEAR(Circle(i).Center.LocalY, y, Near);
    }
    // True describes the machine system: the commands that set up a part system are offered and
    // re-pan is not. Once a part system stands, the two groups swap. Machine origin and the setup
    // dialog stay available in both states.
    void ExpectCoordinateItems(bool enabled)
    {
        EXPECT_EQ(form->Btn_TranslateCoordinate->Enabled(), enabled);
        EXPECT_EQ(form->T_RotateCoordinate->Enabled(), enabled);
        EXPECT_EQ(form->Btn_2PointsFormX->Enabled(), enabled);
        EXPECT_EQ(form->T_TwoLinesIntersection->Enabled(), enabled);
        EXPECT_EQ(form->Btn_RePan->Enabled(), !enabled);
        EXPECT_EQ(form->T_RePan->Enabled(), !enabled);
        EXPECT_TRUE(form->Btn_MachineOrigin->Enabled());
        EXPECT_TRUE(form->T_CoorSetup->Enabled());
    }
    // The setup dialog answered through its controls.
    static void AnswerSetup(const char* x, const char* y, const char* a, bool ok)
    {
        // The lambda runs only when the dialog opens, so this must be called before the click that
        // opens it. It captures the bare char pointers, so the texts must live until then, as
        // string literals do.
        Responder().AnswerWith([=](const TDialogRequest& request) {
            auto* dialog = dynamic_cast<TCoorSetupFm*>(request.Form);
            EXPECT_NE(dialog, nullptr);
            if (dialog) {
                dialog->Edit1->SetText(x);
                dialog->Edit2->SetText(y);
                dialog->Edit3->SetText(a);
                // Cancel is pressed with the fields already filled in, so a test can show that
                // typed values are dropped.
                op::Click((ok ? dialog->Btn_OK : dialog->Btn_Cancel)->Widget());
            }
            return TDialogAnswer{};
        });
    }
    std::vector<std::string> NodeTexts() const
    {
        // The document puts the nodes into one of its two trees.
        std::vector<std::string> texts;
        for (TCustomTreeView* tree : {static_cast<TCustomTreeView*>(form->ObjectTreeView),
                                      static_cast<TCustomTreeView*>(form->ObjectXTreeView)}) {
            TTreeNodes* items = tree->Items();
            for (int k = 0; k < items->Count(); ++k)
                if (!items->Item(k)->Parent())
                    texts.push_back(items->Item(k)->Text().str());
        }
        return texts;
    }

    std::unique_ptr<TMainForm> form;

private:
    // Declared after form, so it is destroyed before it even without the explicit resets.
    std::unique_ptr<TShapeFm> shape_;
    unsigned char savedLanguage_ = TVmMessage::English;
};

TEST_F(InspectionViewTest, HoverMakesCurrentAndAPressShowsTheElementAndRefreshesTheToleranceWindow)
{
    Move(PixelOf(1));
    EXPECT_EQ(PickedElementIndex, 1);
    EXPECT_EQ(Doc().CurrentIndex, 1);
    EXPECT_GT(CountOnView(HighlightColor), 0);

    // Hovering only makes the element current; it takes the press to show it and pass it to the
    // tolerance window.
    op::Click(View(), PixelOf(1));
    EXPECT_EQ(Doc().ShownIndex, 1);
    EXPECT_EQ(ShapeFm->CurrentIndex, 1);
    EXPECT_EQ(ShapeFm->CurrentElement, Doc().Elements[1].get());
}

TEST_F(InspectionViewTest, PressesAreIgnoredWhileTheProgramIsTaughtOrRun)
{
    // Exactly one of the two flags is set in each pass, so teaching and running are each proved to
    // block the press alone.
    for (const bool learning : {true, false}) {
        form->AutoInspection.LearningMode = learning;
        form->AutoInspection.RunMode = !learning;
        Move(PixelOf(2));
        op::Click(View(), PixelOf(2));
        EXPECT_EQ(ShapeFm->CurrentElement, nullptr) << "learning " << learning;
    }
}

TEST_F(InspectionViewTest, InsertingAStepMayOnlyCallOutElementsItsEarlierStepsMade)
{
    TAutoInspection& program = form->AutoInspection;
    program.RecordingOn = 1;
    program.RecordMode = 1;
    program.InsertMode = 1;
    // Set directly and not through the button, so the only dialog in this test is the refusal.
    Doc().ToolKind = ToolTranslateCode;
    Move(PixelOf(2));
    Responder().Answer(IDOK);
    op::Press(View(), CentreOf(2), Qt::RightButton);
    // Guards the dereference below: without a message, Last() is null.
    ASSERT_NE(Responder().Last(), nullptr);
    EXPECT_EQ(Responder().Last()->Request.Text,
              AnsiString(VmMessage->StatusTexts[104]) + "2" + VmMessage->StatusTexts[105]);
    EXPECT_EQ(Doc().ToolKind, ToolTranslateCode) << "nothing else happens";
    EXPECT_EQ(ShapeFm->CurrentElement, nullptr) << "nor is the tolerance window refreshed";
}

TEST_F(InspectionViewTest, TranslateThenMachineOriginThenTwoPointsFormXWithOffsets)
{
    form->Btn_TranslateCoordinate->Click();
    EXPECT_EQ(Doc().ToolKind, ToolTranslateCode);
    Responder().Answer(IDOK);
    // C1 at (22, 12) becomes the origin and the axes keep their direction, so C0 reads 0 - 22 and
    // 0 - 12, and C2 reads 22 - 22 and 0 - 12.
    RightPressOn(1, CentreOf(1));
    EXPECT_EQ(Responder().Last()->Request.Text, "Finished!");
    ExpectLocal(1, 0, 0);
    ExpectLocal(0, -22, -12);
    ExpectLocal(2, 0, -12);
    ExpectCoordinateItems(false);

    form->T_MachineOrigin->Click();
    ExpectLocal(0, 0, 0);
    ExpectLocal(1, 22, 12);
    ExpectCoordinateItems(true);
    EXPECT_EQ(form->StatusBar1->SimpleText(), "Machine Origin");

    AnswerSetup("2", "3", "0", true);
    form->T_2PointsFormX->Click();
    EXPECT_EQ(Doc().ToolKind, Tool2PointsFormXCode);
    EXPECT_DOUBLE_EQ(Doc().Grid.OffsetX, 2.0);
    EXPECT_DOUBLE_EQ(Doc().Grid.OffsetY, 3.0);
    // The first pick opens no message, so the answer is queued only before the second.
    RightPressOn(1);
    Responder().Answer(IDOK);
    RightPressOn(2);
    EXPECT_EQ(Responder().Last()->Request.Text, "Finished!");
    // The X axis runs from C1 down to C2, so +Y points along machine +X. C2 lies 12 along the
    // axis, and the offsets 2 and 3 are subtracted: (12 - 2, 0 - 3). C0 lies 12 along it and 22 to
    // the negative side: (12 - 2, -22 - 3).
    ExpectLocal(1, -2, -3);
    ExpectLocal(2, 10, -3);
    ExpectLocal(0, 10, -25);
    EXPECT_EQ(Doc().ToolKind, ToolNoneAfterSystem);
}

TEST_F(InspectionViewTest, RotateAndRePanWorkOnThePicksOfTheCommandsTheyFollow)
{
    // Rotate from the machine origin: C2 to C1 points up, which becomes +X.
    form->Btn_RotateCoordinate->Click();
    RightPressOn(2, CentreOf(2));
    Responder().Answer(IDOK);
    RightPressOn(1, CentreOf(1));
    EXPECT_EQ(Responder().Last()->Request.Text, "Finished!");
    // The origin stays at machine zero and only the axes turn: local X is machine Y and local Y is
    // minus machine X, so (22, 12) reads (12, -22).
    ExpectLocal(1, 12, -22);
    ExpectLocal(2, 0, -22);
    form->Btn_MachineOrigin->Click();

    // Re-pan of a translation moves its origin to the pick and stays.
    form->Btn_TranslateCoordinate->Click();
    Responder().Answer(IDOK);
    RightPressOn(1, CentreOf(1));
    form->Btn_RePan->Click();
    // Re-pan finishes without a message, so no answer is queued. The tool stays active for a
    // further pick.
    RightPressOn(2, CentreOf(2));
    EXPECT_EQ(Doc().ToolKind, ToolRePanCode);
    ExpectLocal(2, 0, 0);
    ExpectLocal(1, 0, 12);
    ExpectLocal(0, -22, 0);
}

TEST_F(InspectionViewTest, TwoLinesIntersectionOnParallelLinesLeavesTheGridAndStartsAgain)
{
    form->Btn_MachineOrigin->Click();
    // The circles go first, so that the lines take indices 0 to 2.
    Doc().Clear();
    Doc().RedrawAll();
    // Lines a, from (0, 0) to (10, 0), and b, 5 above it, are parallel; c runs upright from (3,
    // -2) to (3, 8) and crosses both.
    TImgLine a;
    a.Start.X = 0;
    a.End.X = 10;
    TImgLine b = a;
    b.Start.Y = b.End.Y = 5;
    TImgLine c;
    c.Start.X = c.End.X = 3;
    c.Start.Y = -2;
    c.End.Y = 8;
    for (const TImgLine* line : {&a, &b, &c})
        Doc().AddImageElement(line);
    Doc().Grid.OffsetX = 0;
    form->Btn_TwoLinesIntersection1->Click();
    // Two presses per line, at its two ends.
    const auto ends = [&](int i) {
        const TLine& line = dynamic_cast<TLine&>(*Doc().Elements.at(static_cast<size_t>(i)));
        RightPressOn(i, QPoint(line.Start.GetPixelX(), line.Start.GetPixelY()));
        RightPressOn(i, QPoint(line.End.GetPixelX(), line.End.GetPixelY()));
    };
    ends(0);
    // Queued between the two lines, because the message appears only once the second line is
    // complete.
    Responder().Answer(IDOK);
    ends(1);
    ASSERT_NE(Responder().Last(), nullptr);
    EXPECT_EQ(Responder().Last()->Request.Text, "Two Parallel Lines, no cross point!!");
    EXPECT_EQ(Doc().Grid.RotOrigin.GetAngle(), 0.0);
    // The tool is still active, so the picks below start again without another click on the
    // button.
    EXPECT_EQ(Doc().ToolKind, ToolTwoLinesIntersectionCode);
    // The next presses are the first pick again.
    ends(2);
    Responder().Answer(IDOK);
    ends(0);
    EXPECT_EQ(Responder().Last()->Request.Text, "Finished!");
    EXPECT_EQ(Doc().ToolKind, ToolNoneAfterSystem);
    // The crossing (3, 0) is the origin: line c's start lies 2 from it.
    const TPoint2D& start = dynamic_cast<TLine&>(*Doc().Elements.at(2)).Start;
    // The distance is checked and not the coordinates, so the result does not depend on which way
    // the axes point.
    EXPECT_NEAR(std::hypot(start.LocalX, start.LocalY), 2.0, Near);
}

TEST_F(InspectionViewTest, AFeatureCommandWhoseDialogIsCancelledChangesNothing)
{
    // These differ from the typed 7, 8 and 9, so any value taken over from the cancelled dialog
    // would show.
    Doc().Grid.OffsetX = 1.5;
    Doc().Grid.OffsetAngle = 0.25;
    AnswerSetup("7", "8", "9", false);
    form->Btn_2PointsFormX->Click();
    EXPECT_EQ(Doc().ToolKind, ToolNoneYet);
    EXPECT_FALSE(Doc().Grid.Translated || Doc().Grid.Rotated || Doc().Grid.TranslatedAndRotated);
    EXPECT_DOUBLE_EQ(Doc().Grid.OffsetX, 1.5);
    EXPECT_DOUBLE_EQ(Doc().Grid.OffsetY, 0.0);
    EXPECT_DOUBLE_EQ(Doc().Grid.OffsetAngle, 0.25);
    ExpectCoordinateItems(true);
}

TEST_F(InspectionViewTest, DeleteTheHoveredElementAndUndo)
{
    EXPECT_EQ(form->E_DeletebyCall->ShortCut(), ShortCut(VK_DELETE, TShiftState() << ssCtrl));
    EXPECT_EQ(form->E_Undo->ShortCut(), ShortCut('Z', TShiftState() << ssCtrl));
    Move(PixelOf(0));
    form->E_DeletebyCall->Click();
    ASSERT_EQ(Doc().Elements.size(), 2u);
    // The remaining circles move up and are numbered anew from 1.
    EXPECT_EQ(NodeTexts(), (std::vector<std::string>{"[ 1 ] Circle ", "[ 2 ] Circle "}));

    form->E_Undo->Click();
    ASSERT_EQ(Doc().Elements.size(), 3u);
    // Undo appends the element at the end and not at its old place: C0 returns as index 2, with
    // its radius of 1.
    EXPECT_EQ(NodeTexts().at(2), "[ 3 ] Circle ");
    EXPECT_DOUBLE_EQ(Circle(2).Center.GetX(), 0.0);
    EXPECT_DOUBLE_EQ(Circle(2).Radius, 1.0);
}

TEST_F(InspectionViewTest, BoxDeleteRemovesTheBoxedElementsInOneSnapshot)
{
    op::Click(form->Btn_DeleteSelect->Widget());
    EXPECT_EQ(Doc().SelectMode, SelectMarkBox);
    EXPECT_TRUE(Doc().MarksPending);
    EXPECT_TRUE(form->DeleteSelectActive);
    // ViewScale is drawing units per pixel, so this is 2 units in pixels, more than the largest
    // radius of 1.5. The box then spans about x 20 to 24 and y -2 to 14, which encloses C1 and C2
    // whole and leaves out C0.
    const int margin = static_cast<int>(2.0 / ViewScale);
    const QPoint from(CentreOf(1).x() - margin, CentreOf(1).y() - margin);
    const QPoint to(CentreOf(2).x() + margin, CentreOf(2).y() + margin);
    Drag(from, to);
    EXPECT_EQ(Doc().Marks, (std::vector<int32_t>{1, 2}));
    EXPECT_GT(CountOnView(MarkColor), 0) << "the marked circles drawn yellow";
    EXPECT_EQ(Doc().SelectMode, SelectMarkBox) << "the release keeps the mode";

    form->E_DeletebyCall->Click();
    ASSERT_EQ(Doc().Elements.size(), 1u);
    EXPECT_DOUBLE_EQ(Circle(0).Center.GetX(), 0.0);
    EXPECT_FALSE(form->Btn_DeleteSelect->Down());
    EXPECT_EQ(Doc().SelectMode, SelectNothing);
    EXPECT_FALSE(form->DeleteSelectActive);

    // A single undo brings both circles back, which shows that they were stored together.
    form->rResourceReturn->Click();
    EXPECT_EQ(Doc().Elements.size(), 3u);
}

TEST_F(InspectionViewTest, TheNormalPointerDropsTheMarksAndDeletesNothing)
{
    op::Click(form->Btn_DeleteSelect->Widget());
    // The box covers the whole view, so all three circles are marked and a wrong delete could not
    // go unnoticed.
    Drag(QPoint(0, 0), QPoint(form->InspectImg->Width() - 1, form->InspectImg->Height() - 1));
    EXPECT_EQ(Doc().Marks.size(), 3u);
    form->temp1SBtn->Click();
    EXPECT_TRUE(Doc().Marks.empty());
    EXPECT_FALSE(Doc().MarksPending);
    EXPECT_FALSE(form->DeleteSelectActive);
    EXPECT_EQ(Doc().Elements.size(), 3u);
    EXPECT_EQ(CountOnView(MarkColor), 0);
}

TEST_F(InspectionViewTest, ZoomBoxLeavesTheStepListAndTheModeAndFillViewFitsAllAgain)
{
    form->ListBox1->Items()->Add("step 0");
    form->ListBox1->Items()->Add("step 1");
    // With a valid step number an ordinary left release would select step 0. The index staying at
    // -1 shows that the release of a zoom box does not.
    Doc().Elements[1]->Number = 0;
    const double fitScale = ViewScale;
    op::Click(form->Btn_SelectView->Widget());
    EXPECT_EQ(Doc().SelectMode, SelectZoomBox);
    Move(PixelOf(1));
    Drag(CentreOf(1) - QPoint(20, 20), CentreOf(1) + QPoint(20, 20));
    // A smaller scale means fewer units per pixel, so the view is enlarged more than four times.
    EXPECT_LT(ViewScale, fitScale / 4);
    EXPECT_NE(Doc().ZoomState, 0);
    EXPECT_EQ(form->ListBox1->ItemIndex(), -1);
    EXPECT_EQ(Doc().SelectMode, SelectZoomBox);
    EXPECT_TRUE(form->Btn_SelectView->Down());

    op::Click(form->Btn_BestFittedWindow->Widget());
    EXPECT_DOUBLE_EQ(ViewScale, fitScale);
    EXPECT_EQ(Doc().ZoomState, 0);

    // Released, the button ends the zoom mode; the box delete raises it.
    op::Click(form->Btn_SelectView->Widget());
    EXPECT_EQ(Doc().SelectMode, SelectNothing);
    form->E_SelectView->Click();
    EXPECT_TRUE(form->Btn_SelectView->Down());
    // The two box modes exclude each other, as both use the same drag with the left button.
    op::Click(form->Btn_DeleteSelect->Widget());
    EXPECT_FALSE(form->Btn_SelectView->Down());
    EXPECT_EQ(Doc().SelectMode, SelectMarkBox);
    form->E_RegtangleSelectDelete->Click();
    EXPECT_FALSE(form->Btn_DeleteSelect->Down());
    EXPECT_FALSE(form->E_RegtangleSelectDelete->Checked());
    EXPECT_EQ(Doc().SelectMode, SelectNothing);
}

TEST_F(InspectionViewTest, ALeftReleaseSelectsTheStepThatMadeTheCurrentElement)
{
    for (int k = 0; k < 3; ++k)
        form->ListBox1->Items()->Add(("step " + std::to_string(k)).c_str());
    // Number is the index of the step in the list. With three steps, 2 is valid, -1 means no step
    // and 7 lies past the end; the last two must leave the selection alone.
    Doc().Elements[0]->Number = 2;
    Doc().Elements[1]->Number = -1;
    Doc().Elements[2]->Number = 7;  // a step of an older program
    Move(PixelOf(0));
    op::Click(View(), PixelOf(0));
    EXPECT_EQ(form->ListBox1->ItemIndex(), 2);
    for (const int other : {1, 2}) {
        Move(PixelOf(other));
        op::Click(View(), PixelOf(other));
        EXPECT_EQ(form->ListBox1->ItemIndex(), 2) << "element " << other;
    }
    // A right release never touches the list.
    Doc().Elements[1]->Number = 1;
    Move(PixelOf(1));
    op::Press(View(), PixelOf(1), Qt::RightButton);
    op::Release(View(), PixelOf(1), Qt::RightButton);
    EXPECT_EQ(form->ListBox1->ItemIndex(), 2);
}

TEST_F(InspectionViewTest, WithoutStepsAndElementsTheReleaseKeepsThePartSystem)
{
    form->Btn_TranslateCoordinate->Click();
    Responder().Answer(IDOK);
    RightPressOn(1, CentreOf(1));
    while (!Doc().Elements.empty()) {
        // The delete acts on the picked element, so index 0 is picked again in each pass. Every
        // pass must remove one element for the loop to end.
        PickedElementIndex = 0;
        form->E_DeletebyCall->Click();
    }
    op::Click(View(), QPoint(10, 10));
    EXPECT_TRUE(Doc().Grid.Translated);
    ExpectCoordinateItems(false);
}

TEST_F(InspectionViewTest, ShowCrossMarkTwiceDrawsTheSameAndGroupNumbersToggle)
{
    // A deep copy, so that later redraws of the bitmap cannot change the picture used for
    // comparison.
    const QImage before = form->InspectImg->Picture()->Bitmap()->Image().copy();
    form->Btn_ShowCrossMark->Click();
    EXPECT_FALSE(CrossMarks);
    EXPECT_FALSE(form->G_ShowCrossMark->Checked());
    EXPECT_NE(form->InspectImg->Picture()->Bitmap()->Image(), before);
    // The menu item and the button switch the same setting, so one undoes the other and the
    // picture must match pixel for pixel.
    form->G_ShowCrossMark->Click();
    EXPECT_TRUE(CrossMarks);
    EXPECT_TRUE(form->G_ShowCrossMark->Checked());
    EXPECT_EQ(form->InspectImg->Picture()->Bitmap()->Image(), before);

    form->SpeedButton47->Click();
    EXPECT_FALSE(CrossMarks);
    form->Btn_DisplayDataGroupNumber->Click();
    EXPECT_FALSE(ShowNumbers);
    EXPECT_FALSE(form->G_DisplayDataGroupNumber->Checked());
    form->G_DisplayDataGroupNumber->Click();
    EXPECT_TRUE(ShowNumbers);
}

TEST_F(InspectionViewTest, ClearImageEmptiesTheClickedPointsAndLeavesTheElements)
{
    TMeasureUI& ui = form->MeasureUI;
    // Each field gets a value other than its cleared one, so a field that the command skips would
    // show.
    ui.ClickedPoints.resize(4);
    ui.FitCircle.Radius = 3;
    ui.FitLine.Length = 2;
    ui.FitArc.Radius = 5;
    ui.FitEllipse.Area = 1;
    ui.MouseDownPoint = TPoint(4, 5);
    ui.DragPoint = TPoint(6, 7);
    ui.bShowLensCenter = true;
    EXPECT_EQ(form->P_ClearImage->ShortCut(), ShortCut('P', TShiftState() << ssCtrl));
    form->P_ClearImage->Click();
    EXPECT_TRUE(ui.ClickedPoints.empty());
    EXPECT_EQ(ui.FitCircle.Radius, 0.0);
    EXPECT_EQ(ui.FitLine.Length, 0.0);
    EXPECT_EQ(ui.FitArc.Radius, 0.0);
    EXPECT_EQ(ui.FitEllipse.Area, 0.0);
    EXPECT_EQ(ui.MouseDownPoint, TPoint(0, 0));
    EXPECT_EQ(ui.DragPoint, TPoint(0, 0));
    EXPECT_FALSE(ui.bShowLensCenter);
    EXPECT_EQ(Doc().Elements.size(), 3u);
}

TEST_F(InspectionViewTest, CallInputRunsTheToolOnTheHighlightedElementAndRefreshes)
{
    form->Btn_TranslateCoordinate->Click();
    Move(PixelOf(2));
    // The press at (0, 0) misses the highlighted circle: the tool ends
    // without an origin, and the tolerance window shows the current element.
    form->CallInput->Click();
    EXPECT_EQ(Doc().ToolKind, ToolNoneAfterSystem);
    EXPECT_EQ(ShapeFm->CurrentElement, Doc().Elements[2].get());
}

TEST_F(InspectionViewTest, DeleteOnAnEmptyListOnlyRefreshesAndUndoWithNothingStoredOnlyRedraws)
{
    Doc().Clear();
    form->E_DeletebyCall->Click();
    EXPECT_EQ(ShapeFm->CurrentElement, nullptr);
    // Clear stored nothing to undo, so the three circles must not come back.
    form->E_Undo->Click();
    EXPECT_TRUE(Doc().Elements.empty());
}

}  // namespace

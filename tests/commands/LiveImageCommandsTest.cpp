// Measuring by mouse on the live image: the tool and construction commands,
// the smoothing and angle dialogs, the click dispatcher with its program
// routes, the click-point operations and the live image's mouse handlers.
#include "AngleSectorPick.h"
#include "support/Operator.h"

#include "app/MainForm.h"
#include "commands/AngleSetupFm.h"
#include "commands/BSSmoothFm.h"
#include "commands/ToolClickDispatcher.h"
#include "document/ManualInput.h"
#include "geometry/BSpline.h"
#include "geometry/PointLineDis.h"
#include "geometry/TwoLineCrossPoint.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "texts/VmMessage.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The main window with its document and measuring object wired to its
// controls and a linear calibration, as the start-up leaves them, and the
// stage controller out of the motorised mode.
class LiveImageCommandsTest : public ::testing::Test {
protected:
    // The form's member initialiser runs before this body, so the window already exists when the
    // global state is reset here. The body then wires that window and overwrites its calibration,
    // so every test starts from the same tool, language and scale.
    LiveImageCommandsTest()
    {
        ResetViewSettings();
        Responder().Reset();
        // The message language belongs to a global object, not to the form. It is kept here before
        // the switch so that the destructor can put it back, and English is forced because several
        // tests compare prompts and captions word for word.
        savedLanguage = VmMessage->Language;
        VmMessage->SetLanguage(TVmMessage::English);
        TMainForm& f = *form;
        f.BindDocumentViews();
        f.MeasureUI.SetRawImage(f.imageRawImage);
        f.BindMeasuringObject();
        f.CNC.Motorised = false;
        // 0.01 mm a pixel.
        double* a = f.Calibrate.CoeffLinear.Data;
        for (int i = 0; i < 6; ++i) a[i] = 0.0;
        // With these two terms alone nonzero, X depends only on the pixel column and Y only on the
        // pixel row: pixel (10, 20) becomes machine (0.1, 0.2). The expected coordinates and
        // lengths in the tests below rest on this scale.
        a[0] = 0.01;
        a[4] = 0.01;
    }
    ~LiveImageCommandsTest() override
    {
        // The responder's problems have to be read before its Reset below. The form is destroyed
        // by hand at this point, while the test's language and view settings still hold, instead
        // of later with the other members.
        EXPECT_TRUE(Responder().Problems().empty());
        form.reset();
        VmMessage->SetLanguage(savedLanguage);
        Responder().Reset();
        ResetViewSettings();
    }

    // Calls the handler directly with the control as its own sender. No mouse event passes through
    // a widget, so a test drives the command alone, and the handler has run to its end, modal
    // dialogs included, when this returns.
    void Click(TControl* control) { control->OnClick(control); }
    void Click(TMenuItem* item) { item->OnClick(item); }
    // Runs only the mouse-down handler of the live image; a test that needs the release or a move
    // calls those handlers itself. The coordinates are pixels of the image.
    void Press(TMouseButton button, int x, int y, TShiftState shift = {})
    {
        form->imageRawImage->OnMouseDown(form->imageRawImage, button, shift, x, y);
    }

    unsigned char savedLanguage = 0;
    std::unique_ptr<TMainForm> form = std::make_unique<TMainForm>(nullptr);
};

// ---- Tool and construction choice --------------------------------------------------------

struct ImageToolCase {
    const char* Button;
    const char* Item;
    const char* Prompt;
    // Expected value of Measure.ToolKind after the command. The test also derives from it whether
    // the row is an automatic tool, which it takes to be the range 19 to 24.
    int Kind;
    // True when the command leaves the lock button and its menu item enabled. Such a command also
    // ends a lock that was set before it.
    bool Lock;
    // True when the command raises ToolSelectionCount by one; otherwise the counter must stay as
    // it was.
    bool Counted;
};

// Buttons and menu items are looked up by these names and cast without a check, so a row must name
// existing components of the right type. The prompt is compared in full with the status bar, so
// its wording has to match the program's exactly.
const ImageToolCase ImageToolCases[] = {
    {"Btn_PointInRectangle", "P_RectangularSelectPointMeasuring",
     "Click on the 'Image Measuring'window to select a regtangle; Measure the point cloud data within the selected "
     "regtangular area",
     1, false, false},
    {"Btn_LineInRectangle", "P_RectangularSelectLineMeasuring",
     "Click on the 'Image Measuring'window to select a regtangle; Measure the line within the selected regtangular "
     "area",
     2, true, false},
    {"Btn_ArcInRectangle", "P_RectangularSelectArcMeasuring",
     "Click on the 'Image Measuring'window to select a regtangle; Measure the arc within the selected regtangular "
     "area",
     3, false, false},
    {"Btn_CircleInRectangle", "P_RectangularSelectCircleMeasuring",
     "Click on the 'Image Measuring'window to select a regtangle; Measure the circle within the selected "
     "regtangular area",
     5, true, false},
    {"Btn_EllipseInRectangle", "P_RectangularSelectEllipseMeasuring",
     "Click on the 'Image Measuring'window to select a regtangle; Measure the ellipse within the selected "
     "regtangular area",
     6, true, false},
    {"Btn_ObjectOfPointMeasuring", "P_ObjectPointMeasuring",
     "Click on 'Image Measuring'Window, the program will automatically display point data on the screen.", 7, false,
     false},
    {"Btn_ObjectOfLineMeasuring", "P_ObjectLineMeasuring",
     "Click on 'Image Measuring'Window, the program will automatically display line data on the screen.", 8, true,
     false},
    {"Btn_ObjectOfCircleMeasuring", "P_ObjectCircleMeasuring",
     "Click on 'Image Measuring'Window, the program will automatically display circle data on the screen.", 9, true,
     false},
    {"Btn_ObjectOfEllipseMeasuring", "P_ObjectEllipseMeasuring",
     "Click on 'Image Measuring'Window, the program will automatically display ellipse data on the screen.", 10, true,
     false},
    {"Btn_ObjectOfCentroidMeasuring", "P_ObjectCentroidMeasuring",
     "Click on 'Image Measuring'Window, the program will automatically display shape center data on the screen.", 11,
     false, false},
    {"Btn_ToolOfPointAutoMeasuring", "P_ToolOfPointAutoMeasuring", "Tool of Point Auto Measuring", 19, false, false},
    {"Btn_ToolOfLineAutoMeasuring", "P_ToolOfLineAutoMeasuring", "Tool of Line Auto Measuring", 20, false, true},
    {"Btn_ToolOfCircleAutoMeasuring", "P_ToolOfCircleAutoMeasuring", "Tool of Circle Auto Measuring", 21, false,
     true},
    {"Btn_ToolOfEllipseAutoMeasuring", "P_ToolOfEllipseAutoMeasuring", "Tool of ellipse Auto Measuring", 23, false,
     true},
    {"Btn_ToolOfArcAutoMeasuring", "P_ToolOfArcAutoMeasuring", "Tool of Arc Auto Measuring", 24, false, true},
    {"Btn_ToolOfPointMeasuring", "P_ToolOfPointMeasuring", "Fit Point", 25, false, false},
    {"Btn_ToolOfLineMeasuring", "P_ToolOfLineMeasuring", "Fit Line", 26, false, false},
    {"Btn_ToolOfCircleMeasuring", "P_ToolOfCircleMeasuring", "Fit Circle", 27, false, false},
    {"Btn_ToolOfArcMeasuring", "P_ToolOfArcMeasuring", "Fit Arc", 28, false, false},
    {"Btn_ToolOfEllipseMeasuring", "P_ToolOfEllipseMeasuring", "Fit Elllipse", 29, false, false},
    {"Btn_ToolOfpointGroupMeasuring", "P_ToolOfPointCloudMeasuring", "Fit Point Clouds", 30, false, false},
    {"Btn_EdgePointMeasuring", "P_ToolOfeEdgePointMeasuring", "Fit Edge Point", 31, false, false},
};

struct ConstructionCase {
    const char* Button;
    const char* Item;
    // Index into VmMessage->StatusTexts. The expected prompt is read from there and not written
    // out in the row, unlike in the image tool table.
    int PromptIndex;
    // Expected in two places after the command: the document's ToolKind and the measuring object's
    // GeometryToolCode.
    int Code;
    // Text, because it is compared with the edit field as it stands; the test converts it for
    // PointsToPick. The value "7" means that the command left the preset count alone, any other
    // that it loaded a count of its own.
    const char* Count;  // NumOfPoint after the command, from "7"
    // A null pointer leaves the panel unchecked for that row, as for Btn_Width.
    const char* Step;   // the step panel
    bool Counted;
};

// The step panel does not simply repeat the point count. Btn_Line keeps the preset "7" but shows
// 0/2, while Btn_RegressionLine and Btn_PointGroup keep "7" and show 0/7. A changed preset in the
// test therefore has to be followed up in both columns.
const ConstructionCase ConstructionCases[] = {
    {"Btn_Point", "G_Point", 1, 0, "7", "0/1:0/1", false},
    {"Btn_Line", "G_Line", 2, 1, "7", "0/2:0/1", true},
    {"Btn_Circle", "G_Circle", 3, 2, "3", "0/3:0/1", true},
    {"Btn_Ellipse", "G_Ellipse", 57, 4, "5", "0/5:0/1", true},
    {"Btn_LineMidPoint", "G_LineMidPoint", 4, 5, "7", "0/2:0/1", false},
    {"Btn_CenterToCenterDistance", "G_CenterToCenterDistance", 8, 6, "3", "0/6:0/2", false},
    {"Btn_TwoLineCrossPoint", "G_TwoLineCrossPoint", 5, 7, "7", "0/4:0/2", false},
    {"Btn_PointLineDistance", "G_PointLineDistance", 6, 8, "7", "0/3:0/2", false},
    {"Btn_CenterToLineDistance", "G_CenterToLineDistance", 9, 9, "3", "0/5:0/2", false},
    {"Btn_CircleAndLineIntersection", "G_CircleAndLineIntersection", 10, 10, "3", "0/5:0/2", false},
    {"Btn_CirclesIntersection", "G_CirclesIntersection", 11, 11, "3", "0/6:0/2", false},
    {"Btn_CentralLine", "G_CentralLine", 7, 12, "7", "0/4:0/2", false},
    {"Btn_PointCircleTangentLines", "G_PointCircleTangentLines", 12, 13, "3", "0/4:0/2", false},
    {"Btn_RegressionLine", "G_RegressionLine", 13, 14, "7", "0/7:0/1", false},
    {"Btn_Arc", "G_Arc", 15, 15, "3", "0/3:0/1", false},
    {"Btn_BSpline", "G_BSpline", 14, 16, "3", "0/3:0/1", false},
    {"Btn_PointGroup", "G_PointGroup", 16, 17, "7", "0/7:0/1", false},
    {"Btn_Width", "G_Width", 43, 18, "7", nullptr, false},
    {"Btn_TwoCircleTangentLine", "G_TwoCircleTangentLine", 44, 19, "3", "0/6:0/2", false},
};

// Gathers the names of the buttons that are down, across both tables and four further buttons.
// Comparing the result with a one-element list proves two things at once: the expected button is
// down and no other listed one is. Several names would come out in table order.
std::vector<std::string> PressedToolButtons(TMainForm& form)
{
    std::vector<std::string> down;
    for (const auto& c : ImageToolCases)
        if (static_cast<TToolButton*>(form.FindComponent(c.Button))->Down()) down.push_back(c.Button);
    for (const auto& c : ConstructionCases)
        if (static_cast<TToolButton*>(form.FindComponent(c.Button))->Down()) down.push_back(c.Button);
    for (const char* name : {"Btn_Depth", "Btn_Lock", "Btn_InputCoordinates", "Btn_CMMPointPoint"})
        if (static_cast<TToolButton*>(form.FindComponent(name))->Down()) down.push_back(name);
    return down;
}

// The menu counterpart of PressedToolButtons, built from the same tables with the manual input
// item added. An item ticked by an earlier command and not cleared would show up as an extra
// entry.
std::vector<std::string> CheckedToolItems(TMainForm& form)
{
    std::vector<std::string> checked;
    for (const auto& c : ImageToolCases)
        if (static_cast<TMenuItem*>(form.FindComponent(c.Item))->Checked()) checked.push_back(c.Item);
    for (const auto& c : ConstructionCases)
        if (static_cast<TMenuItem*>(form.FindComponent(c.Item))->Checked()) checked.push_back(c.Item);
    if (form.G_InputCoordinates->Checked()) checked.push_back("G_InputCoordinates");
    return checked;
}

TEST_F(LiveImageCommandsTest, EveryImageToolCommandPressesOnlyItsButtonAndChoosesItsTool)
{
    TMainForm& f = *form;
    for (const ImageToolCase& c : ImageToolCases) {
        SCOPED_TRACE(c.Button);
        // Start from a construction and a set lock, so the command has something to undo.
        Click(f.Btn_Circle);
        f.MeasureUI.Measure.AlternateVariant = true;
        // Read after the circle command, which raises the counter itself. Taken any earlier, the
        // difference checked at the end of the pass would be one too high.
        const int counted = f.MeasureUI.ToolSelectionCount;
        Click(static_cast<TControl*>(f.FindComponent(c.Button)));
        EXPECT_EQ(PressedToolButtons(f), std::vector<std::string>{c.Button});
        EXPECT_EQ(CheckedToolItems(f), std::vector<std::string>{c.Item});
        EXPECT_EQ(f.StatusBar1->SimpleText(), AnsiString(c.Prompt));
        EXPECT_TRUE(f.StatusBar1->SimplePanel());
        EXPECT_EQ(f.MeasureUI.Measure.ToolKind, c.Kind);
        EXPECT_TRUE(f.MeasureUI.bImageToolArmed);
        EXPECT_FALSE(f.MeasureUI.bGeometryToolArmed);
        // An image tool leaves 1000 here, which lies outside the codes 0 to 19 of the construction
        // table, so no construction can be taken for the chosen one.
        EXPECT_EQ(f.MeasureUI.GeometryToolCode, 1000);
        EXPECT_EQ(f.Btn_Lock->Enabled(), c.Lock);
        EXPECT_EQ(f.P_LockRegressionObject->Enabled(), c.Lock);
        // Lock and automatic rows end the lock; the others leave the engine's flag.
        const bool automatic = c.Kind >= 19 && c.Kind <= 24;
        // The flag was set to true before the command. Btn_LineInRectangle has Lock, so it becomes
        // false; kind 24 is automatic, so it becomes false as well; Btn_PointInRectangle, kind 1
        // without Lock, leaves it true.
        EXPECT_EQ(f.MeasureUI.Measure.AlternateVariant, !(c.Lock || automatic));
        EXPECT_EQ(f.MeasureUI.ToolSelectionCount, counted + (c.Counted ? 1 : 0));
    }
}

TEST_F(LiveImageCommandsTest, MenuItemsForwardToTheirButtons)
{
    TMainForm& f = *form;
    // Only the menu item is clicked, yet the button's state and the engine's tool are checked, so
    // the item has to go through the same command as the button.
    Click(f.P_ObjectCircleMeasuring);
    EXPECT_TRUE(f.Btn_ObjectOfCircleMeasuring->Down());
    EXPECT_EQ(f.MeasureUI.Measure.ToolKind, 9);
    Click(f.Btn_ObjectOfPointMeasuring1);  // the second button presses the first
    EXPECT_EQ(PressedToolButtons(f), std::vector<std::string>{"Btn_ObjectOfPointMeasuring"});
    EXPECT_FALSE(f.Btn_ObjectOfPointMeasuring1->Down());
    // Going from an image tool to a construction must release the image tool's button; the helper
    // lists both groups, so a leftover would appear beside Btn_Ellipse.
    Click(f.G_Ellipse);
    EXPECT_EQ(PressedToolButtons(f), std::vector<std::string>{"Btn_Ellipse"});
    EXPECT_EQ(f.GeometricSet.ToolKind, 4);
}

TEST_F(LiveImageCommandsTest, EveryConstructionCommandChoosesItsCodeAndPointCount)
{
    TMainForm& f = *form;
    // The smoothing dialog of the B-spline row, cancelled.
    Responder().SetHandler([](const TDialogRequest& r) -> std::optional<TDialogAnswer> {
        if (auto* smooth = dynamic_cast<TBSSmoothFm*>(r.Form)) {
            // The dialog is left through its own Cancel handler, so the answer returned next
            // carries no result of its own. For other forms the handler returns nullopt and gives
            // no answer.
            smooth->Cancel->OnClick(smooth->Cancel);
            return TDialogAnswer{};
        }
        return std::nullopt;
    });
    for (const ConstructionCase& c : ConstructionCases) {
        SCOPED_TRACE(c.Button);
        Click(f.Btn_LineInRectangle);  // an image tool with the lock enabled
        // These presets differ from what a command would write, so a reset can be told from a
        // value left alone: the text 7, the arrow position 4, two clicked points and a pick count
        // of 5. They are renewed for each row because the previous command may have changed them.
        f.NumOfPoint->SetText("7");
        f.UpDown1->SetPosition(4);
        f.MeasureUI.ClickedPoints.assign(2, TImgPoint(1, 1));
        PickCount = 5;
        const int counted = f.MeasureUI.ToolSelectionCount;
        Click(static_cast<TControl*>(f.FindComponent(c.Button)));
        EXPECT_EQ(PressedToolButtons(f), std::vector<std::string>{c.Button});
        EXPECT_EQ(CheckedToolItems(f), std::vector<std::string>{c.Item});
        EXPECT_EQ(f.StatusBar1->SimpleText(), AnsiString(VmMessage->StatusTexts[c.PromptIndex]));
        EXPECT_FALSE(f.Btn_Lock->Enabled());
        EXPECT_EQ(f.NumOfPoint->Text(), c.Count);
        // Loading a count also returns the arrows to 0, so that the steps count from the new base.
        // Btn_Circle gives "3" and position 0; Btn_Line keeps "7" and position 4.
        EXPECT_EQ(f.UpDown1->Position(), std::string(c.Count) == "7" ? 4 : 0);
        EXPECT_EQ(PointsToPick, std::stoi(c.Count));
        EXPECT_EQ(PickCount, 0);
        EXPECT_EQ(f.GeometricSet.ToolKind, c.Code);
        if (c.Step) {
            EXPECT_EQ(f.ObjectStepPnl->Caption(), c.Step);
        }
        EXPECT_FALSE(f.MeasureUI.bImageToolArmed);
        EXPECT_TRUE(f.MeasureUI.bGeometryToolArmed);
        EXPECT_EQ(f.MeasureUI.GeometryToolCode, c.Code);
        // The point, line, circle and ellipse commands drop the points clicked so far. The other
        // rows keep both of them, so points clicked beforehand are still there after such a
        // command.
        const bool clears = c.Code == 0 || c.Code == 1 || c.Code == 2 || c.Code == 4;
        EXPECT_EQ(f.MeasureUI.ClickedPoints.size(), clears ? 0u : 2u);
        EXPECT_EQ(f.MeasureUI.ToolSelectionCount, counted + (c.Counted ? 1 : 0));
    }
    EXPECT_EQ(Responder().Shown().size(), 1u);  // the B-spline's dialog only
}

TEST_F(LiveImageCommandsTest, PointCountArrowsStepWithinTheirBounds)
{
    TMainForm& f = *form;
    Click(f.Btn_Circle);
    // The circle command has loaded the count 3 and set the arrows to 0, their lower bound. A step
    // down from there must leave both the text and PointsToPick unchanged.
    f.UpDown1->ArrowClicked(btPrev);  // at position 0: nothing
    EXPECT_EQ(f.NumOfPoint->Text(), "3");
    EXPECT_EQ(PointsToPick, 3);
    // A hundred steps take the position from 0 to its upper bound, and the text from 3 to 3 + 100
    // = 103. The bound thus limits the position, not the count itself.
    for (int i = 0; i < 100; ++i) f.UpDown1->ArrowClicked(btNext);
    EXPECT_EQ(f.NumOfPoint->Text(), "103");
    f.UpDown1->ArrowClicked(btNext);  // the 101st does nothing
    EXPECT_EQ(f.NumOfPoint->Text(), "103");
    EXPECT_EQ(PointsToPick, 103);
    f.UpDown1->ArrowClicked(btPrev);
    EXPECT_EQ(f.NumOfPoint->Text(), "102");
    EXPECT_EQ(PointsToPick, 102);
    // A line keeps the count; the next press reloads it too.
    Click(f.Btn_Line);
    EXPECT_EQ(f.NumOfPoint->Text(), "102");
    EXPECT_EQ(PointsToPick, 102);
}

TEST_F(LiveImageCommandsTest, LockToggleAndDepthButton)
{
    TMainForm& f = *form;
    // A tool whose row has Lock set is needed first, because other commands leave the lock button
    // disabled.
    Click(f.Btn_CircleInRectangle);
    Click(f.Btn_Lock);
    EXPECT_TRUE(f.Btn_Lock->Down());
    EXPECT_TRUE(f.P_LockRegressionObject->Checked());
    EXPECT_TRUE(f.MeasureUI.Measure.AlternateVariant);
    EXPECT_TRUE(f.MeasureUI.Measure.CollectPoints);
    // The menu item toggles the same state as the button: the first click set the lock through the
    // button, this one releases it through the item, and button, tick and engine flag must follow
    // together.
    Click(f.P_LockRegressionObject);
    EXPECT_FALSE(f.Btn_Lock->Down());
    EXPECT_FALSE(f.P_LockRegressionObject->Checked());
    EXPECT_FALSE(f.MeasureUI.Measure.AlternateVariant);

    Click(f.Btn_Depth);
    EXPECT_EQ(f.StatusBar1->SimpleText(), "Measure depth by auto focus");
    EXPECT_TRUE(f.P_DepthMeasuring->Checked());
    // The helper also looks at Btn_Depth and Btn_Lock, so an empty list shows that depth measuring
    // releases the locked tool and keeps its own button up. Only the tick of P_DepthMeasuring
    // shows that it is on.
    EXPECT_TRUE(PressedToolButtons(f).empty());
    EXPECT_FALSE(f.Btn_Lock->Enabled());
    Click(f.Btn_Depth);
    EXPECT_FALSE(f.P_DepthMeasuring->Checked());
}

TEST_F(LiveImageCommandsTest, ManualInputOpensItsFormOnceWithTheButtonDown)
{
    TMainForm& f = *form;
    // Filled in by the answer below, which runs while the click is still being handled. That is
    // the only moment at which the button and the flag can be seen set, since both are cleared
    // again once the form closes.
    bool downWhileOpen = false;
    Responder().AnswerWith([&](const TDialogRequest& r) {
        EXPECT_NE(dynamic_cast<TManualInput*>(r.Form), nullptr);
        downWhileOpen = f.Btn_InputCoordinates->Down() && f.CoordinateInputActive;
        TDialogAnswer answer;
        answer.Result = mrCancel;
        return answer;
    });
    Click(f.G_InputCoordinates);
    EXPECT_EQ(Responder().Shown().size(), 1u);
    EXPECT_TRUE(downWhileOpen);
    EXPECT_FALSE(f.Btn_InputCoordinates->Down());
    EXPECT_FALSE(f.CoordinateInputActive);
    EXPECT_EQ(f.StatusBar1->SimpleText(), "Manually Input point, line, or circle coordinate");
    // Already open: only the flag goes.
    f.CoordinateInputActive = true;
    Click(f.Btn_InputCoordinates);
    EXPECT_FALSE(f.CoordinateInputActive);
    EXPECT_EQ(Responder().Shown().size(), 1u);
}

// ---- Smoothing dialog ------------------------------------------------------------------------

TEST_F(LiveImageCommandsTest, SmoothingDialogKeepsItsValueOnlyOnOk)
{
    TMainForm& f = *form;
    // The cancelled pass comes first and the accepted one second, so the document ends with 35,
    // the value that the double-click part below expects to find unchanged.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        Responder().AnswerWith([ok](const TDialogRequest& r) {
            auto* smooth = dynamic_cast<TBSSmoothFm*>(r.Form);
            EXPECT_NE(smooth, nullptr);
            EXPECT_EQ(r.Caption, "Smooth Setup");
            EXPECT_EQ(smooth->lblDegree->Caption(), "100");
            EXPECT_EQ(smooth->tbSmooth->Position(), smooth->tbSmooth->Max());
            // Moving the track bar has to update the label at once, before a button is pressed;
            // the document must still wait for OK.
            smooth->tbSmooth->SetPosition(35);
            EXPECT_EQ(smooth->lblDegree->Caption(), "35");
            TButton* button = ok ? smooth->OK : smooth->Cancel;
            button->OnClick(button);
            return TDialogAnswer{};
        });
        // Set anew for each pass, so that the dialog opens at 100 and the cancelled pass has a
        // value to keep that differs from the 35 chosen inside the dialog.
        f.GeometricSet.BSplinePrototype.SmoothDegree = 100;
        Click(f.Btn_BSpline);
        EXPECT_EQ(f.GeometricSet.ToolKind, 16);
        EXPECT_EQ(f.GeometricSet.BSplinePrototype.SmoothDegree, ok ? 35 : 100);
    }
    // The double click opens only the dialog; closing by the frame keeps the value (35).
    Click(f.Btn_Point);
    Responder().Answer(TDialogKind::ModalForm, mrCancel);
    // Choosing the point tool beforehand makes the difference visible: a single click would set
    // ToolKind to 16 and press the B-spline button, whereas here ToolKind stays 0 and Btn_Point
    // stays down.
    f.Btn_BSpline->OnDblClick(f.Btn_BSpline);
    EXPECT_EQ(f.GeometricSet.ToolKind, 0);
    EXPECT_TRUE(f.Btn_Point->Down());
    EXPECT_EQ(f.GeometricSet.BSplinePrototype.SmoothDegree, 35);
    // Two dialogs from the loop and one from the double click.
    EXPECT_EQ(Responder().Shown().size(), 3u);
}

// Runs without the fixture, so it resets the responder itself at both ends. The value 150 must
// appear as 100 and -3 as 0, in the track bar and in the label alike.
TEST(BSSmoothFm, ShowsOutOfRangeSmoothnessClamped)
{
    Responder().Reset();
    for (const auto& [given, shown] : {std::pair{150, 100}, {-3, 0}}) {
        TBSSmoothFm dialog(nullptr);
        // The answer has to be in place before Execute, which shows the dialog and comes back only
        // once it is closed.
        Responder().Answer(TDialogKind::ModalForm, mrCancel);
        TBSSmoothFm::Execute(&dialog, 0, given);
        EXPECT_EQ(dialog.tbSmooth->Position(), shown);
        EXPECT_EQ(dialog.lblDegree->Caption(), AnsiString(std::to_string(shown)));
        EXPECT_FALSE(dialog.Accepted);
        EXPECT_EQ(dialog.tbSmooth->Frequency(), 5);
        EXPECT_EQ(dialog.Position(), poScreenCenter);
        EXPECT_EQ(dialog.BorderStyle(), bsSingle);
    }
    Responder().Reset();
}

// ---- Angle completion -------------------------------------------------------------------------

// A right-angle crossing of a level and an upright line appended to the
// document, as the crossing-point tool leaves it.
TTwoLineCrossPoint& AppendRightAngleCrossing(TMainForm& form)
{
    // The level line runs from x 0 to 10 and the upright one from (5, -5) to (5, 5), so they cross
    // in the middle of both. UpdateLength follows the coordinates in each case, because it works
    // from the end points.
    TLine level;
    level.Start.SetX(0);
    level.End.SetX(10);
    level.UpdateLength();
    TLine upright;
    upright.Start.SetX(5);
    upright.Start.SetY(-5);
    upright.End.SetX(5);
    upright.End.SetY(5);
    upright.UpdateLength();
    TTwoLineCrossPoint tool;
    EXPECT_TRUE(tool.Construct(level, upright, form.InspectImg->Canvas(), form.GeometricSet));
    // Set by hand to stand for a crossing that still waits for its sector; this flag is what the
    // next click reacts to.
    form.GeometricSet.AnglePending = true;
    // The element belongs to the document, so the reference holds only while the document keeps
    // it. The elements are held by pointer, so adding more of them does not move this one.
    return static_cast<TTwoLineCrossPoint&>(*form.GeometricSet.Elements.back());
}

TEST_F(LiveImageCommandsTest, AngleCompletionTakesTheClickedSector)
{
    TMainForm& f = *form;
    f.ActiveGrabber = nullptr;
    f.LoadBmp->SetChecked(true);
    TTwoLineCrossPoint& real = AppendRightAngleCrossing(f);
    const size_t count = f.GeometricSet.Elements.size();
    Responder().AnswerWith([](const TDialogRequest& r) {
        auto* dialog = dynamic_cast<TAngleSetupFm*>(r.Form);
        EXPECT_NE(dialog, nullptr);
        EXPECT_EQ(r.Caption, "Angle Setup");
        // EXPECT_NE does not stop the test, so a form of another type has to be turned away here
        // before the pointer is used.
        if (!dialog) return TDialogAnswer{};
        EXPECT_FALSE(dialog->BackImg->Visible());
        // The helper chooses sector 2 in the dialog. With two lines at right angles the expected
        // result is 270 degrees, not the 90 that sector 1 gives.
        PickAngleSector(*dialog, 2);
        return TDialogAnswer{};
    });
    Press(mbLeft, 100, 100);  // no tool chosen: the click only runs the completion
    EXPECT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(real.SectorMode, 2);
    EXPECT_NEAR(real.Angle, 270.0, 1e-5);  // the element's own pi
    EXPECT_FALSE(f.GeometricSet.AnglePending);
    // The second document serves the dialog only while it is open. After the completion it must
    // hold no elements and no image, and the first document must have neither gained nor lost an
    // element.
    EXPECT_TRUE(f.GeometricSet2.Elements.empty());
    EXPECT_EQ(f.GeometricSet2.InspectImage, nullptr);
    EXPECT_EQ(f.GeometricSet.Elements.size(), count);
    // A click without a pending angle opens nothing.
    Press(mbLeft, 100, 100);
    EXPECT_EQ(Responder().Shown().size(), 1u);
}

TEST_F(LiveImageCommandsTest, AngleCompletionWithoutAClickKeepsTheSector)
{
    TMainForm& f = *form;
    TTwoLineCrossPoint& real = AppendRightAngleCrossing(f);
    for (const auto& [mode, angle] : {std::pair{1, 90.0}, {2, 270.0}, {3, 90.0}, {4, 270.0}}) {
        real.SectorMode = mode;
        // No sector yields a negative angle, so -1 shows whether the completion worked the angle
        // out again even though no sector was picked. Modes 1 and 3 must come back with 90
        // degrees, 2 and 4 with 270.
        real.Angle = -1;
        f.GeometricSet.AnglePending = true;
        Responder().AnswerWith([](const TDialogRequest& r) {
            auto* dialog = static_cast<TAngleSetupFm*>(r.Form);
            dialog->GeoImg->OnMouseDown(dialog->GeoImg, mbLeft, {}, 0, 0);  // white: nothing
            dialog->SpeedButton1->OnClick(dialog->SpeedButton1);
            return TDialogAnswer{};
        });
        f.CompleteCrossPointAngle();
        EXPECT_EQ(real.SectorMode, mode);
        EXPECT_NEAR(real.Angle, angle, 1e-5);
    }
    // The newest element no crossing point: no dialog, the flag cleared.
    f.GeometricSet.Elements.push_back(std::make_unique<TPoint2D>());
    // The flag is set although a plain point is now the newest element. The completion must look
    // at the type of that element before it opens anything, and must still clear the flag, or
    // later clicks would try again.
    f.GeometricSet.AnglePending = true;
    const size_t dialogs = Responder().Shown().size();
    f.CompleteCrossPointAngle();
    EXPECT_FALSE(f.GeometricSet.AnglePending);
    EXPECT_EQ(Responder().Shown().size(), dialogs);
}

TEST(AngleSetupFm, ClickBeforeADocumentChangesNothing)
{
    TAngleSetupFm dialog(nullptr);
    EXPECT_EQ(dialog.GeoImg->Canvas()->Pixels(5, 5), 0x000000);
    EXPECT_EQ(dialog.BackImg->Canvas()->Pixels(5, 5), 0xFFFFFF);
    EXPECT_EQ(dialog.ScrollBox1->Width(), 377);
    EXPECT_EQ(dialog.GeoImg->Width(), 373);
    EXPECT_EQ(dialog.GeoImg->Height(), 339);
    // Without a document the handler has nothing to pick from. The pixel under the click is black
    // before and must be black after, so the handler must not fill or redraw anything.
    dialog.GeoImg->OnMouseDown(dialog.GeoImg, mbLeft, {}, 5, 5);
    EXPECT_EQ(dialog.Document, nullptr);
    EXPECT_EQ(dialog.GeoImg->Canvas()->Pixels(5, 5), 0x000000);
}

// ---- Click dispatcher ---------------------------------------------------------------------------

class RecordingRoutes : public TFundamentalPickRoutes {
public:
    // Both routes only note their name and the click position, for example "teach 30,40", so the
    // test can tell which one ran, how often and with which coordinates, without any program logic
    // behind them.
    void TeachFundamentalPick(TMainForm&, int x, int y) override { Calls.push_back("teach " + Where(x, y)); }
    void RepickFundamentalFeature(TMainForm&, int x, int y) override { Calls.push_back("repick " + Where(x, y)); }
    static std::string Where(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    std::vector<std::string> Calls;
};

struct RouteCase {
    const char* Name;
    // These go straight into the program's four state flags, all of them for each row, so no state
    // is carried over from the row before.
    bool Learning, Running, Fundamental, Paused;
    int ManualInputOp;
    // Op code of the single step placed in the program; with 0 the list of steps stays empty.
    int FirstOpCode;  // 0: no step
    bool ManualPoints;
    TMouseButton Button;
    // What happened: elements added, clicked points added, the completion ran, the route called.
    int Elements;
    // Change in the number of clicked points. A value of -2 means that the tool used up the two
    // points held for the line construction.
    int Clicked;
    // True when the dispatcher cleared AnglePending. In the table this happens in the idle rows
    // only; while the program is learning, running or waiting for its fundamental, the flag must
    // remain set.
    bool Completion;
    const char* Route;
};

const RouteCase RouteCases[] = {
    // The point construction is chosen: a left click that runs the tool adds
    // a point element and a clicked point; the line construction (two points
    // held) for right clicks: running the tool fits a line.
    {"idle left", false, false, false, false, 0, 0, false, mbLeft, 1, 1, true, ""},
    {"idle right", false, false, false, false, 0, 0, false, mbRight, 1, -2, true, ""},
    {"idle middle", false, false, false, false, 0, 0, false, mbMiddle, 0, 0, true, ""},
    {"learning 63", true, false, false, false, 63, 0, false, mbLeft, 0, 1, false, ""},
    {"learning 62", true, false, false, false, 62, 0, false, mbLeft, 1, 0, false, ""},
    {"learning left other", true, false, false, false, 0, 0, false, mbLeft, 1, 1, false, ""},
    {"learning 64", true, false, false, false, 64, 0, false, mbRight, 1, -2, false, ""},
    {"learning 66 runs the tool", true, false, false, false, 66, 0, false, mbRight, 1, -2, false, ""},
    {"learning 68 runs the tool", true, false, false, false, 68, 0, false, mbRight, 1, -2, false, ""},
    {"learning middle", true, false, false, false, 0, 0, false, mbMiddle, 0, 0, false, ""},
    {"paused run, fundamental step, right", false, true, false, true, 0, 1003, false, mbRight, 0, 0, false,
     "repick 30,40"},
    {"paused run, step 1002, right", false, true, false, true, 0, 1002, false, mbRight, 1, -2, false, ""},
    // A collecting click goes to the picks instead of the tool: it ends
    // after the collection, so 63 adds no second point.
    {"paused run, manual points, left collects only", false, true, false, true, 63, 1002, true, mbLeft, 0, 1,
     false, ""},
    // While a run waits for its fundamental's picks, a press the collection
    // and the re-pick do not take reaches no tool.
    {"paused run, fundamental step, left without manual points", false, true, false, true, 0, 1003, false, mbLeft,
     0, 0, false, ""},
    {"fundamental pending, right", false, false, true, false, 0, 1001, false, mbRight, 0, 0, false, "teach 30,40"},
    {"fundamental pending alone, left collects only", false, false, true, false, 0, 1001, false, mbLeft, 0, 1,
     false, ""},
    {"fundamental pending, no step, left", false, false, true, false, 0, 0, false, mbLeft, 0, 0, false, ""},
};

TEST_F(LiveImageCommandsTest, DispatcherRoutesByProgramStateAndButton)
{
    TMainForm& f = *form;
    f.LoadBmp->SetChecked(true);
    auto routes = std::make_unique<RecordingRoutes>();
    // The plain pointer is taken before ownership passes to the form. It stays valid as long as
    // the form keeps these routes, which is the case for the whole loop.
    RecordingRoutes* recorder = routes.get();
    f.FundamentalPickRoutes = std::move(routes);
    for (const RouteCase& c : RouteCases) {
        SCOPED_TRACE(c.Name);
        recorder->Calls.clear();
        // The tool has to be chosen before the points are added, because both commands clear the
        // clicked points. The line gets two points, so that a right click which reaches the tool
        // has enough for a fit.
        Click(c.Button == mbLeft ? f.Btn_Point : f.Btn_Line);
        f.MeasureUI.ClickedPoints.clear();
        if (c.Button != mbLeft) {
            f.AddClickedPoint(10, 10);
            f.AddClickedPoint(60, 10);
        }
        TAutoInspection& p = f.AutoInspection;
        p.LearningMode = c.Learning;
        p.RunMode = c.Running;
        p.FundamentalMode = c.Fundamental;
        p.Paused = c.Paused;
        p.ManualInputOp = static_cast<int16_t>(c.ManualInputOp);
        // Switched on for every row, so whether a click is collected depends on the row's state
        // columns and not on this switch.
        p.CollectClickedPoints = true;
        p.Steps.clear();
        if (c.FirstOpCode) {
            p.Steps.emplace_back();
            p.Steps.back().OpCode = static_cast<uint16_t>(c.FirstOpCode);
        }
        p.CurrentStep.FundamentalOption = c.ManualPoints;
        // The completion's flag without a crossing point: it only clears the flag.
        f.GeometricSet.AnglePending = true;
        // Both sizes are taken after the preparation, so the two points added for the line are
        // part of the base. For "idle right" the clicked points go from 2 to 0, giving -2, while
        // the elements grow by 1.
        const size_t elements = f.GeometricSet.Elements.size();
        const size_t clicked = f.MeasureUI.ClickedPoints.size();
        // The dispatcher is called directly, not through the image's mouse handler, so only its
        // own decisions take effect: the handler's checks and its reload of the point count play
        // no part.
        ToolClickDispatcher(f, 30, 40, c.Button, {});
        EXPECT_EQ(static_cast<int>(f.GeometricSet.Elements.size() - elements), c.Elements);
        // Each size is converted before the subtraction, because the count can shrink and an
        // unsigned difference would wrap.
        EXPECT_EQ(static_cast<int>(f.MeasureUI.ClickedPoints.size()) - static_cast<int>(clicked), c.Clicked);
        EXPECT_EQ(!f.GeometricSet.AnglePending, c.Completion);
        EXPECT_EQ(recorder->Calls, std::string(c.Route).empty() ? std::vector<std::string>{}
                                                                : std::vector<std::string>{c.Route});
    }
    f.AutoInspection.Steps.clear();
}

TEST_F(LiveImageCommandsTest, DispatcherWithoutRoutesEndsAtTheirSteps)
{
    TMainForm& f = *form;
    Click(f.Btn_Line);
    f.AddClickedPoint(10, 10);
    f.AddClickedPoint(60, 10);
    // No routes are installed in this test. The waiting fundamental still keeps the right click
    // from the line tool, although two points are ready for it, so the press ends without a call
    // and without a new element.
    f.AutoInspection.FundamentalMode = 1;
    const size_t elements = f.GeometricSet.Elements.size();
    ToolClickDispatcher(f, 30, 40, mbRight, {});
    EXPECT_EQ(f.GeometricSet.Elements.size(), elements);
    f.AutoInspection.FundamentalMode = 0;
}

// ---- Click-point operations ----------------------------------------------------------------

TEST_F(LiveImageCommandsTest, ClickedPointCarriesPixelAndMachinePosition)
{
    TMainForm& f = *form;
    f.AddClickedPoint(10, 20);
    ASSERT_EQ(f.MeasureUI.ClickedPoints.size(), 1u);
    const TImgPoint& p = f.MeasureUI.ClickedPoints[0];
    EXPECT_EQ(p.TypeName, "Point");
    EXPECT_EQ(p.PixelX, 10.0);
    EXPECT_EQ(p.PixelY, 20.0);
    TImgPoint expected(10, 20);
    // The expected position comes from the same calibration, so it can be compared exactly. The
    // checks against 0.1 and 0.2 then tie it to the scale set by the fixture and need a tolerance
    // for rounding.
    f.Calibrate.ImageToMachine(expected);
    EXPECT_EQ(p.X, expected.X);
    EXPECT_EQ(p.Y, expected.Y);
    EXPECT_NEAR(p.X, 0.1, 1e-12);
    EXPECT_NEAR(p.Y, 0.2, 1e-12);
}

TEST_F(LiveImageCommandsTest, PointLineDistanceNeedsTwoClicksAndHoldsTheDocumentUnit)
{
    TMainForm& f = *form;
    TImgCircle circle;
    // The centre lies 1 mm above the line y = 0, and its foot at x = 0.5 falls between the two
    // clicks, so the expected distance is exactly 1 mm.
    circle.Centre.X = 0.5;
    circle.Centre.Y = 1.0;
    TImgLine line;
    f.AddClickedPoint(0, 0);
    // One clicked point does not define a line. The call has to report failure and leave the
    // document without a half-made element.
    EXPECT_FALSE(f.PointLineDistanceFromClicks(0, 0, line, circle));
    EXPECT_TRUE(f.GeometricSet.Elements.empty());

    f.AddClickedPoint(100, 0);  // the machine line y = 0 from x 0 to 1
    // Both passes use the same two clicks, so a successful call must not use them up. In the inch
    // pass the document's line measures 1 / 25.4, about 0.03937, while the line handed back still
    // measures 1.
    for (const bool inch : {false, true}) {
        SCOPED_TRACE(inch);
        f.GeometricSet.InchFlag = inch;
        const size_t before = f.GeometricSet.Elements.size();
        ASSERT_TRUE(f.PointLineDistanceFromClicks(0, 0, line, circle));
        ASSERT_EQ(f.GeometricSet.Elements.size(), before + 1);
        auto* distance = dynamic_cast<TLine*>(f.GeometricSet.Elements.back().get());
        ASSERT_NE(distance, nullptr);
        const double unit = inch ? 25.4 : 1.0;
        EXPECT_NEAR(distance->GetLength(), 1.0 / unit, 1e-9);
        // The line handed back stays in millimetres: centre to its foot.
        EXPECT_NEAR(std::hypot(line.End.X - line.Start.X, line.End.Y - line.Start.Y), 1.0, 1e-9);
    }
}

TEST_F(LiveImageCommandsTest, FitsOfEdgePointsNeedEnoughPoints)
{
    TMainForm& f = *form;
    TMeasure& engine = f.MeasureUI.Measure;
    engine.AutoPoints.clear();
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 1.0}}) {
        TImgPoint p(x * 100, y * 100);
        // Machine coordinates are set directly, not through the calibration, and the fits are
        // checked in these values.
        p.X = x;
        p.Y = y;
        engine.AutoPoints.push_back(p);
    }
    // The failing circle fit shows a message, which needs its answer prepared before the call.
    Responder().Answer(IDOK);
    TImgCircle circle;
    EXPECT_FALSE(f.CircleFromEdgePoints(0, 0, circle));
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, "Not Enough Points!!");
    // A refused fit must keep its points. The line fit below depends on this, since it works with
    // the same two points that were too few for the circle.
    EXPECT_EQ(engine.AutoPoints.size(), 2u);
    TImgLine line;
    EXPECT_TRUE(f.LineFromEdgePoints(0, 0, line));
    EXPECT_TRUE(engine.AutoPoints.empty());
    // The points (0, 0) and (1, 1) are the ends of the fitted line, which gives a length of the
    // square root of 2.
    EXPECT_NEAR(std::hypot(line.End.X - line.Start.X, line.End.Y - line.Start.Y), std::sqrt(2.0), 1e-9);

    // A circle of radius 2 about (5, 5); afterwards the points are gone.
    for (int i = 0; i < 8; ++i) {
        // The step is 45 degrees in radians, so eight points go once round the circle without
        // repeating the first.
        const double a = i * 0.785398163397;
        TImgPoint p(500 + 200 * std::cos(a), 500 + 200 * std::sin(a));
        p.X = 5 + 2 * std::cos(a);
        p.Y = 5 + 2 * std::sin(a);
        engine.AutoPoints.push_back(p);
    }
    ASSERT_TRUE(f.CircleFromEdgePoints(0, 0, circle));
    EXPECT_NEAR(circle.Radius, 2.0, 1e-9);
    EXPECT_NEAR(circle.Centre.X, 5.0, 1e-9);
    EXPECT_TRUE(engine.AutoPoints.empty());
    // The circle fit has just emptied the list, so the line fit now has no points and must refuse
    // with a message of its own, the second one shown.
    Responder().Answer(IDOK);
    EXPECT_FALSE(f.LineFromEdgePoints(0, 0, line));
    EXPECT_EQ(Responder().Shown().size(), 2u);
}

TEST_F(LiveImageCommandsTest, CircleAtClickOnAPlainImageIsTheZeroCircle)
{
    TMainForm& f = *form;
    // The picture gets a size but no drawn shape, so the click at its middle lies well inside the
    // image and yet finds no outline. The result must be a named circle with zero values.
    f.ColourImage.Resize(640, 480);
    const TImgCircle circle = f.CircleAtClick(320, 240);
    EXPECT_EQ(circle.TypeName, "Circle");
    EXPECT_EQ(circle.Centre.TypeName, "Point");
    EXPECT_EQ(circle.Radius, 0.0);
    EXPECT_EQ(circle.Centre.X, 0.0);
    EXPECT_EQ(circle.Area, 0.0);
    EXPECT_EQ(f.MeasureUI.Measure.ToolKind, 9);  // the object-circle tool stays chosen
}

// ---- Mouse handlers ------------------------------------------------------------------------------

TEST(JogDirectionCursor, SectorsOfTheDragDirection)
{
    const double rad = 3.1415926535 / 180;
    const struct {
        // Dy counts upwards here, unlike image rows: (0, 1) gives cursor 1 and (1, 0) gives cursor
        // 3. The numbers go clockwise in steps of 45 degrees, so (1, 1) lies between them and
        // gives 2.
        double Dx, Dy;
        int Cursor;
    } cases[] = {
        {1, 0, 3},   {0, 1, 1},   {-1, 0, 7},  {0, -1, 5}, {0, 0, 3},  {1, 1, 2},  {-1, 1, 8},  {-1, -1, 6},
        {1, -1, 4},  
        // Either side of the sector bounds 22.5 and 337.5 degrees.
        {std::cos(22.5001 * rad), std::sin(22.5001 * rad), 2}, {std::cos(22.4999 * rad), std::sin(22.4999 * rad), 3},
        {std::cos(337.5001 * rad), std::sin(337.5001 * rad), 3}, {std::cos(337.4999 * rad), std::sin(337.4999 * rad), 4},
        {1, -1e-9, 3},
    };
    // Cursor 3 covers the directions on both sides of zero, from 337.5 degrees round to 22.5. The
    // case (1, -1e-9), just below 360 degrees, must therefore wrap to 3, and a drag of no length
    // gives 3 too.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Dx) + ", " + std::to_string(c.Dy));
        EXPECT_EQ(TMainForm::JogDirectionCursor(c.Dx, c.Dy), c.Cursor);
    }
}

TEST_F(LiveImageCommandsTest, PressWithoutAnImageReachesNoToolAndBusyChangesNothing)
{
    TMainForm& f = *form;
    Click(f.Btn_Point);
    f.NumOfPoint->SetText("5");
    // Differs from the 5 in the edit field, so a press that reloads the count shows up as 5 and
    // one that stops earlier leaves 9.
    PointsToPick = 9;
    // Set to the default so that a change to the cross can only come from the handlers called
    // next. Without a picture the cursor still changes, although no tool runs.
    f.imageRawImage->SetCursor(crDefault);
    Press(mbLeft, 50, 50);
    f.imageRawImage->OnMouseUp(f.imageRawImage, mbLeft, {}, 50, 50);
    EXPECT_TRUE(f.GeometricSet.Elements.empty());
    EXPECT_EQ(PointsToPick, 9);
    EXPECT_EQ(f.imageRawImage->Cursor(), crCross);

    f.LoadBmp->SetChecked(true);
    // The picture is marked as loaded here, so the busy flag alone has to hold back press, move
    // and release. Even the cursor must stay as it was.
    f.ImageBusy = true;
    f.imageRawImage->SetCursor(crDefault);
    Press(mbLeft, 50, 50);
    f.imageRawImage->OnMouseMove(f.imageRawImage, {}, 60, 60);
    f.imageRawImage->OnMouseUp(f.imageRawImage, mbLeft, {}, 50, 50);
    EXPECT_TRUE(f.GeometricSet.Elements.empty());
    EXPECT_EQ(PointsToPick, 9);
    EXPECT_EQ(f.imageRawImage->Cursor(), crDefault);

    // With the picture loaded the press reloads the count, then the point tool adds its point.
    f.ImageBusy = false;
    Press(mbLeft, 50, 50);
    EXPECT_EQ(PointsToPick, 5);
    EXPECT_EQ(f.GeometricSet.Elements.size(), 1u);
    f.imageRawImage->OnMouseMove(f.imageRawImage, {}, 60, 60);
    EXPECT_EQ(f.imageRawImage->Cursor(), crCross);
}

TEST_F(LiveImageCommandsTest, DirectionCursorsAreArrowsOfTheirDirections)
{
    // Each cursor is an arrow: the drawn pixel farthest from the hot spot,
    // its tip, lies in the cursor's direction (1 up, then clockwise).
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        auto* cursor = static_cast<QCursor*>(Screen->Cursors(n));
        ASSERT_NE(cursor, nullptr);
        const QImage image = cursor->pixmap().toImage();
        ASSERT_EQ(image.width(), 32);
        EXPECT_EQ(cursor->hotSpot(), QPoint(16, 16));
        // The distances below are measured from 15.5, the middle of pixel columns 0 to 31, so that
        // arrows pointing in opposite directions are treated alike; the hot spot can only be a
        // whole pixel.
        double far = 0, tipX = 0, tipY = 0;
        int drawn = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                if (qAlpha(image.pixel(x, y)) == 0)
                    continue;
                ++drawn;
                const double d = std::hypot(x - 15.5, y - 15.5);
                if (d > far) {
                    far = d;
                    tipX = x - 15.5;
                    tipY = y - 15.5;
                }
            }
        EXPECT_GT(drawn, 50);
        EXPECT_LT(drawn, 600);  // the rest is clear
        // Rows grow downwards in the image, so up is -90 degrees. Cursor 1 gives the direction (0,
        // -1), and cursor 3 gives 0 degrees, which is (1, 0), to the right.
        const double a = (-90.0 + 45.0 * (n - 1)) * 3.14159265358979 / 180.0;
        // The scalar product divided by the tip's distance is the cosine of the angle between tip
        // and direction. It must exceed cos(0.3), so the tip may be off by about 17 degrees at
        // most, less than the 22.5 that would reach the neighbouring direction.
        EXPECT_GT((tipX * std::cos(a) + tipY * std::sin(a)) / far, std::cos(0.3));
    }
    // The live image shows the cursor of the number it is given.
    form->imageRawImage->SetCursor(3);
    // The hot spot identifies the drawn cursor on the Qt widget, which shows that the number was
    // turned into the picture and not merely stored.
    EXPECT_EQ(form->imageRawImage->Widget()->cursor().hotSpot(), QPoint(16, 16));
}

TEST_F(LiveImageCommandsTest, OperatorsClickOnTheLiveImageMakesThePointThere)
{
    TMainForm& f = *form;
    f.LoadBmp->SetChecked(true);
    Click(f.Btn_Point);
    QWidget* live = f.imageRawImage->Widget();
    // Here the press and release go to the Qt widget itself, so the path from the widget to the
    // handlers is covered as well, which the direct handler calls in the other tests leave out.
    op::Press(live, QPoint(40, 30));
    op::Release(live, QPoint(40, 30));
    // Press and release together must make one point, not two. Pixel (40, 30) at 0.01 mm a pixel
    // gives (0.40, 0.30).
    ASSERT_EQ(f.GeometricSet.Elements.size(), 1u);
    auto* point = dynamic_cast<TPoint2D*>(f.GeometricSet.Elements[0].get());
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(point->GetX(), 0.40, 1e-9);
    EXPECT_NEAR(point->GetY(), 0.30, 1e-9);
    EXPECT_EQ(f.imageRawImage->Cursor(), crCross);
}

}  // namespace

// The tool and construction commands: each releases the other tool buttons,
// presses its own, checks its menu item, puts its prompt into the status
// bar and hands the choice to the measuring object (image tools) or to the
// document (constructions). The two families exclude each other.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "commands/BSSmoothFm.h"
#include "document/ManualInput.h"
#include "geometry/BSpline.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/SysUtils.h"
#include "texts/VmMessage.h"

#include <array>
#include <memory>

namespace {

using ButtonField = TToolButton* TMainForm::*;
using ItemField = TMenuItem* TMainForm::*;
using Selector = void (TMeasureUI::*)();

// What choosing a tool does to the lock button. None leaves it as the reset left it, released and
// disabled. Lock enables the button and its menu item and starts them released. Automatic also
// starts from the released state with AlternateVariant off, but keeps both disabled, so the
// operator cannot switch the lock on for these tools.
enum class TLockRule : uint8_t { None, Lock, Automatic };

// One image tool as data. Button, Item and Select are pointers to members, not to objects, so the
// table can be constant and is applied to whichever form and measuring object RunImageTool is
// given.
struct TImageToolRow {
    ButtonField Button;
    ItemField Item;
    int Prompt;  // index in StatusTexts
    Selector Select;
    TLockRule Lock;
    bool Counted;  // counts in ToolSelectionCount
};

constexpr auto L = TLockRule::Lock;
constexpr auto A = TLockRule::Automatic;
constexpr auto N = TLockRule::None;

// The position of a row is its identity: the DRAVO_IMAGE_TOOL lines below pick rows by number, 0
// to 21. A row inserted in the middle shifts the ones after it, so the numbers there must be moved
// along with it. ResetImageToolButtons walks the same table, so a tool added here is also released
// when another one is chosen.
const std::array<TImageToolRow, 22> ImageTools{{
    {&TMainForm::Btn_PointInRectangle, &TMainForm::P_RectangularSelectPointMeasuring, 18,
     &TMeasureUI::SelectPointInRectangle, N, false},
    {&TMainForm::Btn_LineInRectangle, &TMainForm::P_RectangularSelectLineMeasuring, 19,
     &TMeasureUI::SelectLineInRectangle, L, false},
    {&TMainForm::Btn_ArcInRectangle, &TMainForm::P_RectangularSelectArcMeasuring, 21,
     &TMeasureUI::SelectArcInRectangle, N, false},
    {&TMainForm::Btn_CircleInRectangle, &TMainForm::P_RectangularSelectCircleMeasuring, 20,
     &TMeasureUI::SelectCircleInRectangle, L, false},
    {&TMainForm::Btn_EllipseInRectangle, &TMainForm::P_RectangularSelectEllipseMeasuring, 59,
     &TMeasureUI::SelectEllipseInRectangle, L, false},
    {&TMainForm::Btn_ObjectOfPointMeasuring, &TMainForm::P_ObjectPointMeasuring, 29,
     &TMeasureUI::SelectObjectOfPoint, N, false},
    {&TMainForm::Btn_ObjectOfLineMeasuring, &TMainForm::P_ObjectLineMeasuring, 30, &TMeasureUI::SelectObjectOfLine,
     L, false},
    {&TMainForm::Btn_ObjectOfCircleMeasuring, &TMainForm::P_ObjectCircleMeasuring, 31,
     &TMeasureUI::SelectObjectOfCircle, L, false},
    {&TMainForm::Btn_ObjectOfEllipseMeasuring, &TMainForm::P_ObjectEllipseMeasuring, 58,
     &TMeasureUI::SelectObjectOfEllipse, L, false},
    {&TMainForm::Btn_ObjectOfCentroidMeasuring, &TMainForm::P_ObjectCentroidMeasuring, 32,
     &TMeasureUI::SelectObjectOfCentroid, N, false},
    {&TMainForm::Btn_ToolOfPointAutoMeasuring, &TMainForm::P_ToolOfPointAutoMeasuring, 22,
     &TMeasureUI::SelectToolOfPointAuto, A, false},
    {&TMainForm::Btn_ToolOfLineAutoMeasuring, &TMainForm::P_ToolOfLineAutoMeasuring, 23,
     &TMeasureUI::SelectToolOfLineAuto, A, true},
    {&TMainForm::Btn_ToolOfCircleAutoMeasuring, &TMainForm::P_ToolOfCircleAutoMeasuring, 24,
     &TMeasureUI::SelectToolOfCircleAuto, A, true},
    {&TMainForm::Btn_ToolOfEllipseAutoMeasuring, &TMainForm::P_ToolOfEllipseAutoMeasuring, 60,
     &TMeasureUI::SelectToolOfEllipseAuto, A, true},
    {&TMainForm::Btn_ToolOfArcAutoMeasuring, &TMainForm::P_ToolOfArcAutoMeasuring, 25,
     &TMeasureUI::SelectToolOfArcAuto, A, true},
    {&TMainForm::Btn_ToolOfPointMeasuring, &TMainForm::P_ToolOfPointMeasuring, 26, &TMeasureUI::SelectToolOfPoint,
     N, false},
    {&TMainForm::Btn_ToolOfLineMeasuring, &TMainForm::P_ToolOfLineMeasuring, 27, &TMeasureUI::SelectToolOfLine, N,
     false},
    {&TMainForm::Btn_ToolOfCircleMeasuring, &TMainForm::P_ToolOfCircleMeasuring, 28,
     &TMeasureUI::SelectToolOfCircle, N, false},
    {&TMainForm::Btn_ToolOfArcMeasuring, &TMainForm::P_ToolOfArcMeasuring, 95, &TMeasureUI::SelectToolOfArc, N,
     false},
    {&TMainForm::Btn_ToolOfEllipseMeasuring, &TMainForm::P_ToolOfEllipseMeasuring, 94,
     &TMeasureUI::SelectToolOfEllipse, N, false},
    {&TMainForm::Btn_ToolOfpointGroupMeasuring, &TMainForm::P_ToolOfPointCloudMeasuring, 96,
     &TMeasureUI::SelectToolOfPointGroup, N, false},
    {&TMainForm::Btn_EdgePointMeasuring, &TMainForm::P_ToolOfeEdgePointMeasuring, 97, &TMeasureUI::SelectEdgePoint,
     N, false},
}};

// One construction as data. Unlike an image tool it has no selector method: Code is handed to the
// document and to the measuring object, and the remaining fields say how the point count and the
// clicked points start.
struct TConstructionRow {
    ButtonField Button;
    ItemField Item;
    int Prompt;
    uint16_t Code;
    const char* CountText;  // the point count the command starts from; null keeps it
    bool ClearsPoints;      // empties the clicked points
    bool Counted;
};

// Rows are picked by number, 0 to 18, from the DRAVO_CONSTRUCTION lines, so the order here and the
// numbers there must change together. Row 2, the circle, shows prompt 3, starts with a count of 3,
// empties the clicked points and is counted; row 4, the line midpoint, keeps both the count and
// the points.
const std::array<TConstructionRow, 19> Constructions{{
    {&TMainForm::Btn_Point, &TMainForm::G_Point, 1, ToolPointCode, nullptr, true, false},
    {&TMainForm::Btn_Line, &TMainForm::G_Line, 2, ToolLineCode, nullptr, true, true},
    {&TMainForm::Btn_Circle, &TMainForm::G_Circle, 3, ToolCircleCode, "3", true, true},
    {&TMainForm::Btn_Ellipse, &TMainForm::G_Ellipse, 57, ToolEllipseCode, "5", true, true},
    {&TMainForm::Btn_LineMidPoint, &TMainForm::G_LineMidPoint, 4, ToolLineMidPointCode, nullptr, false, false},
    {&TMainForm::Btn_CenterToCenterDistance, &TMainForm::G_CenterToCenterDistance, 8, ToolCenterToCenterDistanceCode,
     "3", false, false},
    {&TMainForm::Btn_TwoLineCrossPoint, &TMainForm::G_TwoLineCrossPoint, 5, ToolTwoLineCrossPointCode,
     nullptr, false, false},
    {&TMainForm::Btn_PointLineDistance, &TMainForm::G_PointLineDistance, 6, ToolPointLineDistanceCode,
     nullptr, false, false},
    {&TMainForm::Btn_CenterToLineDistance, &TMainForm::G_CenterToLineDistance, 9, ToolCenterToLineDistanceCode,
     "3", false, false},
    {&TMainForm::Btn_CircleAndLineIntersection, &TMainForm::G_CircleAndLineIntersection, 10,
     ToolCircleAndLineIntersectionCode, "3", false, false},
    {&TMainForm::Btn_CirclesIntersection, &TMainForm::G_CirclesIntersection, 11, ToolCirclesIntersectionCode,
     "3", false, false},
    {&TMainForm::Btn_CentralLine, &TMainForm::G_CentralLine, 7, ToolCentralLineCode, nullptr, false, false},
    {&TMainForm::Btn_PointCircleTangentLines, &TMainForm::G_PointCircleTangentLines, 12,
     ToolPointCircleTangentLinesCode, "3", false, false},
    {&TMainForm::Btn_RegressionLine, &TMainForm::G_RegressionLine, 13, ToolRegressionLineCode, nullptr, false, false},
    {&TMainForm::Btn_Arc, &TMainForm::G_Arc, 15, ToolArcCode, "3", false, false},
    {&TMainForm::Btn_BSpline, &TMainForm::G_BSpline, 14, ToolBSplineCode, "3", false, false},
    {&TMainForm::Btn_PointGroup, &TMainForm::G_PointGroup, 16, ToolPointGroupCode, nullptr, false, false},
    {&TMainForm::Btn_Width, &TMainForm::G_Width, 43, ToolWidthCode, nullptr, false, false},
    {&TMainForm::Btn_TwoCircleTangentLine, &TMainForm::G_TwoCircleTangentLine, 44, ToolTwoCircleTangentLineCode,
     "3", false, false},
}};

constexpr int InputCoordinatesPrompt = 17;
constexpr int DepthPrompt = 61;

// The simple text is displayed only while the status bar is in simple-panel mode, so the mode is
// set along with each prompt. The index must be a valid place in StatusTexts; it is not checked
// here.
void ShowPrompt(TMainForm& form, int index)
{
    form.StatusBar1->SetSimplePanel(true);
    form.StatusBar1->SetSimpleText(VmMessage->StatusTexts[index]);
}

// Common route of the image tool buttons. Choosing the line in a rectangle, row 1, shows prompt
// 19, releases both families, presses its own button, enables the lock in its released state and
// then calls SelectLineInRectangle. The selector runs last so that it finds AlternateVariant
// already cleared for the tools with a lock rule.
void RunImageTool(TMainForm& form, const TImageToolRow& row)
{
    ShowPrompt(form, row.Prompt);
    // Both resets come before the tool's own button is pressed, since they release that button as
    // well. The image reset also disables the lock, which the lock rule below may enable again;
    // run later, it would undo that.
    form.ResetGeometryToolButtons();
    form.ResetImageToolButtons();
    (form.*row.Button)->SetDown(true);
    (form.*row.Item)->SetChecked(true);
    // Tools without a lock rule skip this block, and AlternateVariant keeps its value for them.
    // For the others each new choice begins unlocked, whatever the previous tool had.
    if (row.Lock != TLockRule::None) {
        if (row.Lock == TLockRule::Lock) {
            form.Btn_Lock->SetEnabled(true);
            form.P_LockRegressionObject->SetEnabled(true);
        }
        // Button, menu item and AlternateVariant are three views of one state. Btn_LockClick
        // decides by AlternateVariant, so they have to be changed together.
        form.Btn_Lock->SetDown(false);
        form.P_LockRegressionObject->SetChecked(false);
        form.MeasureUI.Measure.AlternateVariant = false;
    }
    (form.MeasureUI.*row.Select)();
    if (row.Counted)
        ++form.MeasureUI.ToolSelectionCount;
}

// The smoothing of the B-spline prototype through its dialog; OK keeps the
// dialog's value, Cancel or closing the window the prototype's.
void EditSmoothness(TMainForm& form)
{
    auto dialog = std::make_unique<TBSSmoothFm>(nullptr);
    // The dialog starts from the prototype's present value. Accepted and the slider position are
    // read while the dialog object still exists; it is destroyed when this function returns.
    TBSSmoothFm::Execute(dialog.get(), form.Language, form.GeometricSet.BSplinePrototype.SmoothDegree);
    if (dialog->Accepted)
        form.GeometricSet.BSplinePrototype.SmoothDegree = dialog->tbSmooth->Position();
}

// Common route of the construction buttons. It prepares the point count, releases the other tools,
// tells the document the new kind and arms the geometry side of the measuring object. The pick
// counter starts from zero each time, so choosing the same construction again begins a new pick.
void RunConstruction(TMainForm& form, const TConstructionRow& row)
{
    ShowPrompt(form, row.Prompt);
    // The arrows' position goes back to 0, the lower end of their range, together with the
    // starting count. From "3" the operator can therefore step up to 4 and back to 3, but not
    // below it. Rows without a text leave both the edit and the arrows alone.
    if (row.CountText) {
        form.UpDown1->SetPosition(0);
        form.NumOfPoint->SetText(row.CountText);
    }
    form.ResetImageToolButtons();
    form.ResetGeometryToolButtons();
    (form.*row.Button)->SetDown(true);
    (form.*row.Item)->SetChecked(true);
    // The edit holds only integers the commands wrote; should it not, the
    // count stays.
    int count = 0;
    // The count is read back from the edit instead of the row, so that a construction with no
    // starting text takes over the number shown there. After a circle has set "3", choosing the
    // line midpoint still gives PointsToPick 3.
    if (TryStrToInt(form.NumOfPoint->Text().Trim(), count))
        PointsToPick = count;
    form.GeometricSet.SetToolKind(row.Code);
    PickCount = 0;
    // True only for point, line, circle and ellipse, the first four rows. The other constructions
    // leave the points clicked so far in place.
    if (row.ClearsPoints)
        form.MeasureUI.ClickedPoints.clear();
    // At most one of the two families is armed: the image flag is taken back before the geometry
    // flag is set, and the code tells which construction is meant.
    form.MeasureUI.bImageToolArmed = false;
    form.MeasureUI.bGeometryToolArmed = true;
    form.MeasureUI.GeometryToolCode = row.Code;
    if (row.Counted)
        ++form.MeasureUI.ToolSelectionCount;
    // The dialog comes after the tool is fully armed, so cancelling it does not cancel the tool;
    // the B-spline then goes on with the previous smoothing.
    if (row.Code == ToolBSplineCode)
        EditSmoothness(form);
}

}  // namespace

// Releases each image tool of the table, then the depth and lock buttons, which have no row. The
// lock ends disabled, so a tool that offers it has to enable it after this call. AlternateVariant
// is not changed here.
void TMainForm::ResetImageToolButtons()
{
    for (const TImageToolRow& row : ImageTools) {
        (this->*row.Button)->SetDown(false);
        (this->*row.Item)->SetChecked(false);
    }
    Btn_Depth->SetDown(false);
    Btn_Lock->SetDown(false);
    P_LockRegressionObject->SetEnabled(false);
    Btn_Lock->SetEnabled(false);
}

// Releases each construction and the buttons outside the table. One of these,
// Btn_ObjectOfPointMeasuring, is an image tool with its own row in ImageTools, so a caller that
// presses it must do so after this reset, as RunImageTool does.
void TMainForm::ResetGeometryToolButtons()
{
    for (const TConstructionRow& row : Constructions) {
        (this->*row.Button)->SetDown(false);
        (this->*row.Item)->SetChecked(false);
    }
    Btn_InputCoordinates->SetDown(false);
    Btn_ObjectOfPointMeasuring->SetDown(false);
    Btn_CMMPointPoint->SetDown(false);
    G_InputCoordinates->SetChecked(false);
}

// Image tool buttons and their menu forwarders.
#define DRAVO_IMAGE_TOOL(Button, Index) \
    void TMainForm::Button##Click(TObject*) { RunImageTool(*this, ImageTools[Index]); }
// A menu item runs the click handler of its button, so both ways to a command share one body and
// the button is pressed whichever way is used.
#define DRAVO_FORWARD(Item, Button) \
    void TMainForm::Item##Click(TObject* Sender) { Button##Click(Sender); }

// The number must be that of the row naming the same button: 0 is Btn_PointInRectangle, 21 is
// Btn_EdgePointMeasuring. With a wrong number the handler would press and select another tool.
DRAVO_IMAGE_TOOL(Btn_PointInRectangle, 0)
DRAVO_IMAGE_TOOL(Btn_LineInRectangle, 1)
DRAVO_IMAGE_TOOL(Btn_ArcInRectangle, 2)
DRAVO_IMAGE_TOOL(Btn_CircleInRectangle, 3)
DRAVO_IMAGE_TOOL(Btn_EllipseInRectangle, 4)
DRAVO_IMAGE_TOOL(Btn_ObjectOfPointMeasuring, 5)
DRAVO_IMAGE_TOOL(Btn_ObjectOfLineMeasuring, 6)
DRAVO_IMAGE_TOOL(Btn_ObjectOfCircleMeasuring, 7)
DRAVO_IMAGE_TOOL(Btn_ObjectOfEllipseMeasuring, 8)
DRAVO_IMAGE_TOOL(Btn_ObjectOfCentroidMeasuring, 9)
DRAVO_IMAGE_TOOL(Btn_ToolOfPointAutoMeasuring, 10)
DRAVO_IMAGE_TOOL(Btn_ToolOfLineAutoMeasuring, 11)
DRAVO_IMAGE_TOOL(Btn_ToolOfCircleAutoMeasuring, 12)
DRAVO_IMAGE_TOOL(Btn_ToolOfEllipseAutoMeasuring, 13)
DRAVO_IMAGE_TOOL(Btn_ToolOfArcAutoMeasuring, 14)
DRAVO_IMAGE_TOOL(Btn_ToolOfPointMeasuring, 15)
DRAVO_IMAGE_TOOL(Btn_ToolOfLineMeasuring, 16)
DRAVO_IMAGE_TOOL(Btn_ToolOfCircleMeasuring, 17)
DRAVO_IMAGE_TOOL(Btn_ToolOfArcMeasuring, 18)
DRAVO_IMAGE_TOOL(Btn_ToolOfEllipseMeasuring, 19)
DRAVO_IMAGE_TOOL(Btn_ToolOfpointGroupMeasuring, 20)
DRAVO_IMAGE_TOOL(Btn_EdgePointMeasuring, 21)
// The second object-point button presses the first.
void TMainForm::Btn_ObjectOfPointMeasuring1Click(TObject* Sender) { Btn_ObjectOfPointMeasuringClick(Sender); }

// Each line defines the item's own click handler, for instance
// P_RectangularSelectPointMeasuringClick, which passes the sender on to Btn_PointInRectangleClick.
DRAVO_FORWARD(P_RectangularSelectPointMeasuring, Btn_PointInRectangle)
DRAVO_FORWARD(P_RectangularSelectLineMeasuring, Btn_LineInRectangle)
DRAVO_FORWARD(P_RectangularSelectArcMeasuring, Btn_ArcInRectangle)
DRAVO_FORWARD(P_RectangularSelectCircleMeasuring, Btn_CircleInRectangle)
DRAVO_FORWARD(P_RectangularSelectEllipseMeasuring, Btn_EllipseInRectangle)
DRAVO_FORWARD(P_ObjectPointMeasuring, Btn_ObjectOfPointMeasuring)
DRAVO_FORWARD(P_ObjectLineMeasuring, Btn_ObjectOfLineMeasuring)
DRAVO_FORWARD(P_ObjectCircleMeasuring, Btn_ObjectOfCircleMeasuring)
DRAVO_FORWARD(P_ObjectEllipseMeasuring, Btn_ObjectOfEllipseMeasuring)
DRAVO_FORWARD(P_ObjectCentroidMeasuring, Btn_ObjectOfCentroidMeasuring)
DRAVO_FORWARD(P_ToolOfPointAutoMeasuring, Btn_ToolOfPointAutoMeasuring)
DRAVO_FORWARD(P_ToolOfLineAutoMeasuring, Btn_ToolOfLineAutoMeasuring)
DRAVO_FORWARD(P_ToolOfCircleAutoMeasuring, Btn_ToolOfCircleAutoMeasuring)
DRAVO_FORWARD(P_ToolOfEllipseAutoMeasuring, Btn_ToolOfEllipseAutoMeasuring)
DRAVO_FORWARD(P_ToolOfArcAutoMeasuring, Btn_ToolOfArcAutoMeasuring)
DRAVO_FORWARD(P_ToolOfPointMeasuring, Btn_ToolOfPointMeasuring)
DRAVO_FORWARD(P_ToolOfLineMeasuring, Btn_ToolOfLineMeasuring)
DRAVO_FORWARD(P_ToolOfCircleMeasuring, Btn_ToolOfCircleMeasuring)

// Construction buttons and their menu forwarders.
#define DRAVO_CONSTRUCTION(Button, Item, Index)                                             \
    void TMainForm::Button##Click(TObject*) { RunConstruction(*this, Constructions[Index]); } \
    DRAVO_FORWARD(Item, Button)

DRAVO_CONSTRUCTION(Btn_Point, G_Point, 0)
DRAVO_CONSTRUCTION(Btn_Line, G_Line, 1)
DRAVO_CONSTRUCTION(Btn_Circle, G_Circle, 2)
DRAVO_CONSTRUCTION(Btn_Ellipse, G_Ellipse, 3)
DRAVO_CONSTRUCTION(Btn_LineMidPoint, G_LineMidPoint, 4)
DRAVO_CONSTRUCTION(Btn_CenterToCenterDistance, G_CenterToCenterDistance, 5)
DRAVO_CONSTRUCTION(Btn_TwoLineCrossPoint, G_TwoLineCrossPoint, 6)
DRAVO_CONSTRUCTION(Btn_PointLineDistance, G_PointLineDistance, 7)
DRAVO_CONSTRUCTION(Btn_CenterToLineDistance, G_CenterToLineDistance, 8)
DRAVO_CONSTRUCTION(Btn_CircleAndLineIntersection, G_CircleAndLineIntersection, 9)
DRAVO_CONSTRUCTION(Btn_CirclesIntersection, G_CirclesIntersection, 10)
DRAVO_CONSTRUCTION(Btn_CentralLine, G_CentralLine, 11)
DRAVO_CONSTRUCTION(Btn_PointCircleTangentLines, G_PointCircleTangentLines, 12)
DRAVO_CONSTRUCTION(Btn_RegressionLine, G_RegressionLine, 13)
DRAVO_CONSTRUCTION(Btn_Arc, G_Arc, 14)
DRAVO_CONSTRUCTION(Btn_BSpline, G_BSpline, 15)
DRAVO_CONSTRUCTION(Btn_PointGroup, G_PointGroup, 16)
DRAVO_CONSTRUCTION(Btn_Width, G_Width, 17)
DRAVO_CONSTRUCTION(Btn_TwoCircleTangentLine, G_TwoCircleTangentLine, 18)

// A double click on the B-spline button only edits the smoothing.
void TMainForm::Btn_BSplineDblClick(TObject*) { EditSmoothness(*this); }

// The point count: each arrow steps the count in NumOfPoint by one; the
// arrows report only while their position moves within 0..100.
void TMainForm::UpDown1Click(TObject*, TUDBtnType Button)
{
    // Text that is no integer ends the command with the edit and the count unchanged.
    int count = 0;
    if (!TryStrToInt(NumOfPoint->Text().Trim(), count))
        return;
    count += Button == btNext ? 1 : -1;
    // Edit and PointsToPick change together, because RunConstruction later reads the edit again.
    // With "3" shown, the up arrow gives "4" and a count of 4.
    NumOfPoint->SetText(IntToStr(count));
    PointsToPick = count;
}

// The tool lock of the window and object tools.
void TMainForm::Btn_LockClick(TObject*)
{
    // Toggles by the state of the measuring object, not by whether the button looks pressed, and
    // then sets the look explicitly. Releasing comes first, so it works even while a program is
    // recorded; only switching on can be refused.
    if (MeasureUI.Measure.AlternateVariant) {
        Btn_Lock->SetDown(false);
        P_LockRegressionObject->SetChecked(false);
        MeasureUI.Measure.AlternateVariant = false;
    } else if (RefuseWhileRecording()) {
        // One step holds one window: the collecting variants are not taught.
        Btn_Lock->SetDown(false);
        P_LockRegressionObject->SetChecked(false);
    } else {
        Btn_Lock->SetDown(true);
        P_LockRegressionObject->SetChecked(true);
        MeasureUI.Measure.AlternateVariant = true;
        // Set with the lock but not taken back by the release branch, which clears
        // AlternateVariant alone.
        MeasureUI.Measure.CollectPoints = true;
    }
}

DRAVO_FORWARD(P_LockRegressionObject, Btn_Lock)

// The depth button chooses no tool: it only toggles its menu item's check.
void TMainForm::Btn_DepthClick(TObject*)
{
    // Shows the depth prompt and releases both families like the other commands, but calls no
    // selector and arms nothing.
    ShowPrompt(*this, DepthPrompt);
    ResetGeometryToolButtons();
    ResetImageToolButtons();
    Btn_Depth->SetDown(true);
    P_DepthMeasuring->SetChecked(!P_DepthMeasuring->Checked());
    // The button is let go at once, so the check on the menu item is the only lasting sign of the
    // toggle.
    Btn_Depth->SetDown(false);
}

// The manual coordinate input form, modal; a second command while it is
// open only ends the open state.
void TMainForm::Btn_InputCoordinatesClick(TObject*)
{
    // Tested before anything else, so a refusal leaves the prompt and the pressed tool as they
    // were.
    if (RefuseWhileDefiningFundamental())
        return;
    ShowPrompt(*this, InputCoordinatesPrompt);
    ResetImageToolButtons();
    ResetGeometryToolButtons();
    // ShowForDocument returns only when the form is closed, so this flag can be found true only by
    // a click that arrives during that call. Such a click clears the flag and returns without
    // making a second form.
    if (CoordinateInputActive) {
        CoordinateInputActive = false;
        return;
    }
    Btn_InputCoordinates->SetDown(true);
    CoordinateInputActive = true;
    {
        // The inner block destroys the form before the flag is cleared and the button released.
        auto input = std::make_unique<TManualInput>(nullptr);
        input->ShowForDocument(input.get(), &GeometricSet);
    }
    CoordinateInputActive = false;
    Btn_InputCoordinates->SetDown(false);
}

DRAVO_FORWARD(G_InputCoordinates, Btn_InputCoordinates)

#undef DRAVO_CONSTRUCTION
#undef DRAVO_FORWARD
#undef DRAVO_IMAGE_TOOL

void RegisterToolSelectionHandlers(THandlerRegistry& handlers)
{
// Builds the registered name and the method from one word, so the two cannot differ: Btn_Line
// gives "Btn_LineClick" and TMainForm::Btn_LineClick. A command has to be in the handler list to
// be registered by this expansion.
#define DRAVO_REGISTER_TOOL(Name) handlers.Add(#Name "Click", &TMainForm::Name##Click);
    DRAVO_TOOL_COMMAND_HANDLERS(DRAVO_REGISTER_TOOL)
#undef DRAVO_REGISTER_TOOL
    handlers.Add("UpDown1Click", &TMainForm::UpDown1Click);
    handlers.Add("Btn_BSplineDblClick", &TMainForm::Btn_BSplineDblClick);
}

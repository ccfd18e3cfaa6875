// The object trees and the value grid of the main window: selecting and
// deleting elements from the trees, the grid's selected cell and its
// out-of-tolerance cells, "Delete Data" for the newest clicked point, the
// main page change, and the coordinate commands that follow the measuring
// program's coordinate steps.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "reports/ShapeFm.h"
#include "texts/VmMessage.h"

#include <algorithm>

namespace {

constexpr int TextDeletePreviousPoint = 114;  // StatusTexts
constexpr int ToleranceColumn = 3;
constexpr uint8_t TeachMode = 1;

void RefreshToleranceWindow()
{
    if (ShapeFm)
        ShapeFm->ShowElementTolerance();
}

}  // namespace

void TMainForm::ObjectTreeViewClick(TObject*)
{
    // The tolerance window keeps what was typed for the element shown so far.
    if (!GeometricSet.Elements.empty() && ShapeFm)
        ShapeFm->CommitCurrentElement();
    GeometricSet.SelectFromTreeNode();
    RefreshToleranceWindow();
    // The program list follows the selection without changing the tool in use.
    const int16_t tool = GeometricSet.ToolKind;
    SyncProgramListSelection();
    GeometricSet.ToolKind = tool;
}

void TMainForm::ObjectTreeViewKeyDown(TObject*, WORD& Key, TShiftState)
{
    GeometricSet.SelectByArrowKey(Key);
}

void TMainForm::PopmenuDeleteNodeClick(TObject*)
{
    if (RefuseWhileTeachingOrRunning())
        return;
    GeometricSet.DeleteTreeNode();
    RefreshToleranceWindow();
}

void TMainForm::PopmenuDeleteAllClick(TObject* Sender)
{
    if (RefuseWhileTeachingOrRunning())
        return;
    NewClick(Sender);
    RefreshToleranceWindow();
}

void TMainForm::ObjectStringGridSelectCell(TObject*, int ACol, int ARow, bool& CanSelect)
{
    GridColumn = ACol;
    GridRow = ARow;
    ObjectStringGrid->SetHint(ObjectStringGrid->Cells(ACol, ARow));
    CanSelect = true;
}

// Column 3 of a value row holds text only when the value is out of its
// tolerance: such a cell is drawn on red.
void TMainForm::ObjectStringGridDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState)
{
    if (ACol != ToleranceColumn || ARow < 1)
        return;
    const AnsiString text = ObjectStringGrid->Cells(ACol, ARow);
    if (text.IsEmpty())
        return;
    TCanvas* canvas = ObjectStringGrid->Canvas();
    const TColor saved = canvas->Brush()->Color();
    canvas->Brush()->SetColor(clRed);
    canvas->FillRect(Rect);
    canvas->TextOut(Rect.Left, Rect.Top, text);
    canvas->Brush()->SetColor(saved);
}

void TMainForm::P_DataDeleteClick(TObject*)
{
    if (AutoInspection.RecordMode == TeachMode)
        return;
    auto& points = MeasureUI.ClickedPoints;
    if (points.empty())
        return;
    if (Application->MessageBox(VmMessage->StatusTexts[TextDeletePreviousPoint], VmMessage->EditionCaption,
                                MB_YESNO) == IDYES)
        points.pop_back();
}

void TMainForm::PageControl1Change(TObject*)
{
    const bool imagePage = PageControl1->ActivePage() == TS_Image;
    if (imagePage && (ActiveGrabber || LoadBmp->Checked())) {
        SetImageDeviceState(true);
        if (ActiveGrabber) {
            ActiveGrabber->SwitchCamera(SelectedCamera);
            CurrentCamera = SelectedCamera;
        }
    } else {
        SetImageDeviceState(false);
    }
    if (imagePage)
        PositionDisplayEnabled = true;
}

bool TMainForm::ApplyCoordinateStep(const TAutoMethodInspection& step)
{
    if (step.OpCode >= OpTranslate && step.OpCode <= OpRePan) {
        EnableCoordinateCommands(false);
        return true;
    }
    if (step.OpCode == OpMachineOrigin) {
        EnableCoordinateCommands(true);
        return true;
    }
    return false;
}

void TMainForm::UpdateCoordinateCommandsFromSteps(int index)
{
    if (index == -1) {
        EnableCoordinateCommands(true);
        return;
    }
    const auto& steps = AutoInspection.Steps;
    // An index beyond the list starts at its last step.
    const int last = static_cast<int>(steps.size()) - 1;
    for (int i = std::min(index, last); i >= 1; --i)
        if (ApplyCoordinateStep(steps[static_cast<size_t>(i)]))
            break;
}

void RegisterObjectTreeHandlers(THandlerRegistry& handlers)
{
    handlers.Add("ObjectTreeViewClick", &TMainForm::ObjectTreeViewClick);
    handlers.Add("ObjectTreeViewKeyDown", &TMainForm::ObjectTreeViewKeyDown);
    handlers.Add("PopmenuDeleteNodeClick", &TMainForm::PopmenuDeleteNodeClick);
    handlers.Add("PopmenuDeleteAllClick", &TMainForm::PopmenuDeleteAllClick);
    handlers.Add("ObjectStringGridSelectCell", &TMainForm::ObjectStringGridSelectCell);
    handlers.Add("ObjectStringGridDrawCell", &TMainForm::ObjectStringGridDrawCell);
    handlers.Add("P_DataDeleteClick", &TMainForm::P_DataDeleteClick);
    handlers.Add("PageControl1Change", &TMainForm::PageControl1Change);
}

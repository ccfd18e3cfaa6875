/*
 * Shows and hides tool buttons and menu items of the main window by ticks in check lists, and
 * keeps the ticks in a text file. One table, UIItems, drives it all: the constructor fills the
 * lists from it, and applying, saving and loading walk it in the same order, so the index of an
 * item is also its place in the file. On creation the ticks first take the window's present state,
 * then the file's values, which are applied at once. Later a tick takes effect immediately but
 * reaches the file only through the save button.
 */
#include "commands/UISetupForm.h"

#include "app/MainForm.h"
#include "platform/vcl/FileUtil.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace {

// The lists come from the header's list macro, which also generates ListPlaces, so a value here is
// the index of its row there. UIListCount follows the last list and doubles as the mark for "no
// list" in Pages.
enum TUIList {
#define DRAVO_UI_SETUP_ENUM(List) List,
    DRAVO_UI_SETUP_LISTS(DRAVO_UI_SETUP_ENUM)
#undef DRAVO_UI_SETUP_ENUM
    UIListCount
};

// One line of a check list. The caption is only displayed; the component is looked up by its name
// at run time, so a renamed component must be renamed here as well.
struct TUIItem {
    TUIList List;
    const char* Caption;
    const char* Control;  // the main window's component; nullptr: saved and loaded only
};

// Every item in file order: list by list, item by item.
constexpr TUIItem UIItems[] = {
    // clDDMFile: 9
    {clDDMFile, "Create Project", "New"},
    {clDDMFile, "Open Project", "Open"},
    {clDDMFile, "Save Project", "Save"},
    {clDDMFile, "Save Project As...", "SaveNewFile"},
    {clDDMFile, "Import DXF", "DXFINPUT"},
    {clDDMFile, "Export DXF", "DXF"},
    {clDDMFile, "Export Word", "Word1"},
    {clDDMFile, "Export Excel", "Excel1"},
    {clDDMFile, "Exit", "Exit"},
    // clbtnEdit: 3
    {clbtnEdit, "Select View", "Btn_SelectView"},
    {clbtnEdit, "Fill View", "Btn_BestFittedWindow"},
    {clbtnEdit, "Rectangular Select Delete", "Btn_DeleteSelect"},
    // clDDMEdit: 5
    {clDDMEdit, "Undo", "E_Undo"},
    {clDDMEdit, "Select View", "E_SelectView"},
    {clDDMEdit, "Fill View", "E_FillView"},
    {clDDMEdit, "Delete", "E_DeletebyCall"},
    {clDDMEdit, "Rectangular Select Delete ", "E_RegtangleSelectDelete"},
    // clbtnGeo: 23
    {clbtnGeo, "Point", "Btn_Point"},
    {clbtnGeo, "Line", "Btn_Line"},
    {clbtnGeo, "Circle", "Btn_Circle"},
    {clbtnGeo, "Arc", "Btn_Arc"},
    {clbtnGeo, "Ellipse", "Btn_Ellipse"},
    {clbtnGeo, "BSpline", "Btn_BSpline"},
    {clbtnGeo, "Regression Line", "Btn_RegressionLine"},
    {clbtnGeo, "Point Clouds", "Btn_PointGroup"},
    {clbtnGeo, "Line Midpoint", "Btn_LineMidPoint"},
    {clbtnGeo, "Point to Line Distance", "Btn_PointLineDistance"},
    {clbtnGeo, "Point Tangent Line to Circle", "Btn_PointCircleTangentLines"},
    {clbtnGeo, "Line Intersection", "Btn_TwoLineCrossPoint"},
    {clbtnGeo, "Central Line", "Btn_CentralLine"},
    {clbtnGeo, "Avg. Width", "Btn_Width"},
    {clbtnGeo, "Center to Line Distance", "Btn_CenterToLineDistance"},
    {clbtnGeo, "Circle and Line Intersection", "Btn_CircleAndLineIntersection"},
    {clbtnGeo, "Circles Intersection", "Btn_CirclesIntersection"},
    {clbtnGeo, "Center to Center Distance", "Btn_CenterToCenterDistance"},
    {clbtnGeo, "Two Circles Tangent Lines", "Btn_TwoCircleTangentLine"},
    {clbtnGeo, "Input Coordinates...", "Btn_InputCoordinates"},
    {clbtnGeo, "Display Data Group Number", "Btn_DisplayDataGroupNumber"},
    {clbtnGeo, "Show Cross Mark", "Btn_ShowCrossMark"},
    {clbtnGeo, "Btn_bCall", "Btn_bCall"},
    // clDDMGeo: 24
    {clDDMGeo, "Point", "G_Point"},
    {clDDMGeo, "Line", "G_Line"},
    {clDDMGeo, "Circle", "G_Circle"},
    {clDDMGeo, "Arc", "G_Arc"},
    {clDDMGeo, "Ellipse", "G_Ellipse"},
    {clDDMGeo, "BSpline", "G_BSpline"},
    {clDDMGeo, "Regression Line", "G_RegressionLine"},
    {clDDMGeo, "Point Clouds", "G_PointGroup"},
    {clDDMGeo, "Line Midpoint", "G_LineMidPoint"},
    {clDDMGeo, "Point to Line Distance", "G_PointLineDistance"},
    {clDDMGeo, "Point Tangent Line to Circle", "G_PointCircleTangentLines"},
    {clDDMGeo, "Line Intersection", "G_TwoLineCrossPoint"},
    {clDDMGeo, "Central Line", "G_CentralLine"},
    {clDDMGeo, "Avg. Width", "G_Width"},
    {clDDMGeo, "Center to Line Distance", "G_CenterToLineDistance"},
    {clDDMGeo, "Circle and Line Intersection", "G_CircleAndLineIntersection"},
    {clDDMGeo, "Circles Intersection", "G_CirclesIntersection"},
    {clDDMGeo, "Center to Center Distance", "G_CenterToCenterDistance"},
    {clDDMGeo, "Two Circles Tangent Lines", "G_TwoCircleTangentLine"},
    {clDDMGeo, "Input Coordinates...", "G_InputCoordinates"},
    {clDDMGeo, "Display Data Group Number", "G_DisplayDataGroupNumber"},
    {clDDMGeo, "Show Cross Mark", "G_ShowCrossMark"},
    {clDDMGeo, "Options...", nullptr},
    {clDDMGeo, "Output Format...", nullptr},
    // clbtnImage: 24
    {clbtnImage, "Object Point Clouds Measuring", "Btn_ObjectOfPointMeasuring"},
    {clbtnImage, "Object Line Measuring", "Btn_ObjectOfLineMeasuring"},
    {clbtnImage, "Object Circle Measuring", "Btn_ObjectOfCircleMeasuring"},
    {clbtnImage, "Object Ellipse Measuring", "Btn_ObjectOfEllipseMeasuring"},
    {clbtnImage, "Object Centroid Measuring", "Btn_ObjectOfCentroidMeasuring"},
    {clbtnImage, "Rectangular Select Point Clouds Measuring", "Btn_PointInRectangle"},
    {clbtnImage, "Rectangular Select Line Measuring", "Btn_LineInRectangle"},
    {clbtnImage, "Rectangular Select Circle Measuring", "Btn_CircleInRectangle"},
    {clbtnImage, "Rectangular Select Ellipse Measuring", "Btn_EllipseInRectangle"},
    {clbtnImage, "Rectangular Select Arc Measuring", "Btn_ArcInRectangle"},
    {clbtnImage, "Auto Tool of Point Measuring", "Btn_ToolOfPointAutoMeasuring"},
    {clbtnImage, "Auto Tool of Line Measuring", "Btn_ToolOfLineAutoMeasuring"},
    {clbtnImage, "Auto Tool of Circle Measuring", "Btn_ToolOfCircleAutoMeasuring"},
    {clbtnImage, "Auto Tool of Ellipse Measuring", "Btn_ToolOfEllipseAutoMeasuring"},
    {clbtnImage, "Auto Tool of Arc Measuring", "Btn_ToolOfArcAutoMeasuring"},
    {clbtnImage, "Tool of Point Measuring", "Btn_ToolOfPointMeasuring"},
    {clbtnImage, "Tool of Line Measuring", "Btn_ToolOfLineMeasuring"},
    {clbtnImage, "Tool of Circle Measuring", "Btn_ToolOfCircleMeasuring"},
    {clbtnImage, "Tool of Ellipse Measuring", "Btn_ToolOfEllipseMeasuring"},
    {clbtnImage, "Tool of Arc Measuring", "Btn_ToolOfArcMeasuring"},
    {clbtnImage, "Tool of Point Clouds Measuring", "Btn_ToolOfpointGroupMeasuring"},
    {clbtnImage, "Tool of Edge Point Measuring", "Btn_EdgePointMeasuring"},
    {clbtnImage, "Depth Measuring", "Btn_Depth"},
    {clbtnImage, "Lock Regression Object", "Btn_Lock"},
    // clDDMImage: 31
    {clDDMImage, "CCD setup", nullptr},
    {clDDMImage, "Camera", nullptr},
    {clDDMImage, "Capture still image", nullptr},
    {clDDMImage, "Object Point Clouds Measuring", "P_ObjectPointMeasuring"},
    {clDDMImage, "Object Line Measuring", "P_ObjectLineMeasuring"},
    {clDDMImage, "Object Circle Measuring", "P_ObjectCircleMeasuring"},
    {clDDMImage, "Object Ellipse Measuring", "P_ObjectEllipseMeasuring"},
    {clDDMImage, "Object Centroid Measuring", "P_ObjectCentroidMeasuring"},
    {clDDMImage, "Rectangular Select Point Clouds Measuring", "P_RectangularSelectPointMeasuring"},
    {clDDMImage, "Rectangular Select Line Measuring", "P_RectangularSelectLineMeasuring"},
    {clDDMImage, "Rectangular Select Circle Measuring", "P_RectangularSelectCircleMeasuring"},
    {clDDMImage, "Rectangular Select Ellipse Measuring", "P_RectangularSelectEllipseMeasuring"},
    {clDDMImage, "Rectangular Select Arc Measuring", "P_RectangularSelectArcMeasuring"},
    {clDDMImage, "Auto Tool of Point Measuring", "P_ToolOfPointAutoMeasuring"},
    {clDDMImage, "Auto Tool of Line Measuring", "P_ToolOfLineAutoMeasuring"},
    {clDDMImage, "Auto Tool of Circle Measuring", "P_ToolOfCircleAutoMeasuring"},
    {clDDMImage, "Auto Tool of Ellipse Measuring", "P_ToolOfEllipseAutoMeasuring"},
    {clDDMImage, "Auto Tool of Arc Measuring", "P_ToolOfArcAutoMeasuring"},
    {clDDMImage, "Tool of Point Measuring", "P_ToolOfPointMeasuring"},
    {clDDMImage, "Tool of Line Measuring", "P_ToolOfLineMeasuring"},
    {clDDMImage, "Tool of Circle Measuring", "P_ToolOfCircleMeasuring"},
    {clDDMImage, "Tool of Ellipse Measuring", "P_ToolOfEllipseMeasuring"},
    {clDDMImage, "Tool of Arc Measuring", "P_ToolOfArcMeasuring"},
    {clDDMImage, "Tool of Point Clouds Measuring", "P_ToolOfPointCloudMeasuring"},
    {clDDMImage, "Tool of Edge Point Measuring", "P_ToolOfeEdgePointMeasuring"},
    {clDDMImage, "Depth Measuring", nullptr},
    {clDDMImage, "Lock Regression Object", nullptr},
    {clDDMImage, "Black White Exchange", "P_BlackWhiteExchange"},
    {clDDMImage, "Image Process Configuration", nullptr},
    {clDDMImage, "Clear Image", "P_ClearImage"},
    {clDDMImage, "Show Ruler", "P_ShowRuler"},
    // clbtnCoor: 11
    {clbtnCoor, "Machinery Origin", "Btn_MachineOrigin"},
    {clbtnCoor, "Translational Coordinate Transform", "Btn_TranslateCoordinate"},
    {clbtnCoor, "Two Points Form X", "Btn_2PointsFormX"},
    {clbtnCoor, "Two Points Form Y", "Btn_2PointsFormY"},
    {clbtnCoor, "Rotate Coordinate", "Btn_RotateCoordinate"},
    {clbtnCoor, "Line-Point Cross point 1", "Btn_PointLineTransform1"},
    {clbtnCoor, "Line-Point Cross point 2", "Btn_PointLineTransform2"},
    {clbtnCoor, "Midpoint of Two Points", "Btn_TwoPointsMidpoint"},
    {clbtnCoor, "Two Lines Intersection", "Btn_TwoLinesIntersection"},
    {clbtnCoor, "RePan", "Btn_RePan"},
    {clbtnCoor, "Coordinate Setup...", "Btn_CoorSetup"},
    // clDDMCoor: 11
    {clDDMCoor, "Machinery Origin", "T_MachineOrigin"},
    {clDDMCoor, "Translational Coordinate Transform", "T_TranslateCoordinate"},
    {clDDMCoor, "Two Points Form X", "T_2PointsFormX"},
    {clDDMCoor, "Two Points Form Y", "T_2PointsFormY"},
    {clDDMCoor, "Rotate Coordinate", "T_RotateCoordinate"},
    {clDDMCoor, "Line-Point Cross point 1", "T_PointLineTransform1"},
    {clDDMCoor, "Line-Point Cross point 2", "T_PointLineTransform2"},
    {clDDMCoor, "Midpoint of Two Points", "T_TwoPointsMidpoint"},
    {clDDMCoor, "Two Lines Intersection", "T_TwoLinesIntersection"},
    {clDDMCoor, "RePan", "T_RePan"},
    {clDDMCoor, "Coordinate Setup...", "T_CoorSetup"},
    // clDDMCalibration: 11
    {clDDMCalibration, "Linear Calibration", "C_LinearCalibration"},
    {clDDMCalibration, "Load Calibrated File", "C_LoadCalibratedFile"},
    {clDDMCalibration, "Load Calibrated File 1", "C_LoadCalibratedFile1"},
    {clDDMCalibration, "Load Calibrated File 2", "C_LoadCalibratedFile2"},
    {clDDMCalibration, "Load Calibrated File 3", "C_LoadCalibratedFile3"},
    {clDDMCalibration, "Load Calibrated File 4", "C_LoadCalibratedFile4"},
    {clDDMCalibration, "Save Calibrated File", "C_SaveCalibratedFile"},
    {clDDMCalibration, "Save Calibrated File 1", "C_SaveCalibratedFile1"},
    {clDDMCalibration, "Save Calibrated File 2", "C_SaveCalibratedFile2"},
    {clDDMCalibration, "Save Calibrated File 3", "C_SaveCalibratedFile3"},
    {clDDMCalibration, "Save Calibrated File 4", "C_SaveCalibratedFile4"},
    // clDDMLang: 3
    {clDDMLang, "English\t\t", "L_English"},
    {clDDMLang, "Triditional Chinese\t\t", "L_TriditionalChinese"},
    {clDDMLang, "Simplified Chinese\t\t", "L_SimplifiedChinese"},
};
// The file holds one value for each row and no names, so the number of rows is part of its format.
// Adding or removing a row needs the constant changed too, and a row put in the middle makes
// existing files give their later values to the wrong items.
static_assert(std::size(UIItems) == UISettingsItemCount);

// Where the form keeps the four controls of one list. Through these member pointers the
// constructor can fill the form's named fields in a loop. Name is both the component name of the
// list and the ending of its companions' names.
struct TUIListPlace {
    TCheckListBox* TUISetupForm::*List;
    TLabel* TUISetupForm::*Label;
    TButton* TUISetupForm::*SelectAll;
    TButton* TUISetupForm::*RemoveAll;
    const char* Name;
};

// Generated in the order of TUIList, which allows ListPlaces[list] without a search. For clDDMFile
// the row holds the fields clDDMFile, lbclDDMFile, btnSAclDDMFile and btnRAclDDMFile.
constexpr TUIListPlace ListPlaces[] = {
#define DRAVO_UI_SETUP_PLACE(List) \
    {&TUISetupForm::List, &TUISetupForm::lb##List, &TUISetupForm::btnSA##List, &TUISetupForm::btnRA##List, #List},
    DRAVO_UI_SETUP_LISTS(DRAVO_UI_SETUP_PLACE)
#undef DRAVO_UI_SETUP_PLACE
};

// One tab with its one or two lists; First goes into the left column, Second into the right one.
struct TUIPage {
    TTabSheet* TUISetupForm::*Sheet;
    const char* Name;
    const char* Caption;
    TUIList First;
    TUIList Second;  // UIListCount: the page holds one list
};

// The order of the rows is the order in which the tabs are made. Each list used in UIItems must
// stand on a page, because the constructor makes list boxes only from these rows, while ItemList
// is used for every item.
constexpr TUIPage Pages[] = {
    {&TUISetupForm::tsFile, "tsFile", "File", clDDMFile, UIListCount},
    {&TUISetupForm::tsEdit, "tsEdit", "Edit", clbtnEdit, clDDMEdit},
    {&TUISetupForm::tsGeo, "tsGeo", "Geometric", clbtnGeo, clDDMGeo},
    {&TUISetupForm::tsImage, "tsImage", "Image", clbtnImage, clDDMImage},
    {&TUISetupForm::tsCoor, "tsCoor", "Coordinate", clbtnCoor, clDDMCoor},
    {&TUISetupForm::tsCalibration, "tsCalibration", "Calibration", clDDMCalibration, UIListCount},
    {&TUISetupForm::tsLang, "tsLang", "Language", clDDMLang, UIListCount},
};

// Decides only the heading above a list, tool buttons or drop-down menu; both kinds are filled and
// applied alike.
constexpr bool IsButtonList(TUIList list)
{
    return list == clbtnEdit || list == clbtnGeo || list == clbtnImage || list == clbtnCoor;
}

// Design sizes: the page control fills the window above the three buttons.
constexpr int FormWidth = 560;
constexpr int PageHeight = 520;
// Two columns fit into the form: the second starts at 8 + 250 + 16 = 274 and ends at 524, within
// the width of 560. The lists end at 28 + 400 = 428, and their buttons take 436 to 461, within the
// page height of 520.
constexpr int ListWidth = 250;
constexpr int ListHeight = 400;
constexpr int TabWidth = 68;
// The image tool bar's widths of an apply: first 60, then 156 pixels.
constexpr int ImageBarNarrow = 60;
constexpr int ImageBarWidth = 156;

// Gives null for an item without a component, for a name the main window does not have, and while
// there is no main window. The callers handle these cases alike, so such an item still has its
// tick and its place in the file.
TComponent* ItemControl(const TUIItem& item)
{
    return item.Control && MainForm ? MainForm->FindComponent(item.Control) : nullptr;
}

// A null control matches neither cast and counts as shown, which is how an item without a
// component starts out ticked. Menu items are asked separately from the controls.
bool ControlShown(TComponent* control)
{
    if (auto* menuItem = dynamic_cast<TMenuItem*>(control)) return menuItem->Visible();
    if (auto* shown = dynamic_cast<TControl*>(control)) return shown->Visible();
    return true;
}

// Null or a component of another kind is left alone.
void ShowControl(TComponent* control, bool shown)
{
    if (auto* menuItem = dynamic_cast<TMenuItem*>(control)) menuItem->SetVisible(shown);
    else if (auto* button = dynamic_cast<TControl*>(control)) button->SetVisible(shown);
}

// Sets the ticks only. The two buttons that use it do not apply them; that is left to the Apply
// button or to the next tick the operator changes.
void CheckAll(TCheckListBox* list, bool on)
{
    for (int i = 0; i < list->Count(); ++i) list->SetChecked(i, on);
}

// The first UISettingsReadLimit bytes of a regular file; nothing for a
// missing file, a folder, a special file or one that cannot be read.
std::string ReadSettingsPrefix(const std::string& path)
{
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined gives false instead of an
    // exception, and the caller gets an empty text.
    if (!std::filesystem::is_regular_file(path, ec)) return {};
    // Binary mode keeps the length equal to the bytes on disk; line ends of either style are
    // skipped later as white space.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string bytes(UISettingsReadLimit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the limit ends the read early, and gcount tells how much arrived: 310
    // bytes on disk leave a text of 310. A text as long as the limit tells LoadUISettings that the
    // file may go on.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

}  // namespace

// Creates all controls in code with the form as their owner, so the form frees them. The pages and
// lists are built before the handlers are bound, because the binding goes through the fields
// filled in the loop.
TUISetupForm::TUISetupForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("UISetupForm");
    SetCaption("UISetupForm");
    SetPosition(poScreenCenter);
    SetBounds(Left(), Top(), FormWidth, PageHeight + 48);

    PageControl1 = new TPageControl(this, this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetBounds(0, 0, FormWidth, PageHeight);
    PageControl1->SetMultiLine(true);
    PageControl1->SetTabWidth(TabWidth);
    for (const TUIPage& page : Pages) {
        auto* sheet = new TTabSheet(this);
        sheet->SetName(page.Name);
        sheet->SetCaption(page.Caption);
        sheet->SetPageControl(PageControl1);
        this->*page.Sheet = sheet;
        int column = 0;
        // The first list of a page gets left = 8 and the second 274. The column is advanced only
        // for a real list, so a page with a single list uses the left one.
        for (TUIList index : {page.First, page.Second}) {
            if (index == UIListCount) continue;
            const TUIListPlace& place = ListPlaces[index];
            const int left = 8 + column * (ListWidth + 16);
            ++column;
            auto* label = new TLabel(this, sheet);
            label->SetName(AnsiString("lb") + place.Name);
            label->SetCaption(IsButtonList(index) ? "Button setup" : "Drop down menu setup");
            label->SetBounds(left, 8, ListWidth, 16);
            auto* list = new TCheckListBox(this, sheet);
            list->SetName(place.Name);
            list->SetBounds(left, 28, ListWidth, ListHeight);
            // The lines are added in table order. ItemLine counts on this, so the list boxes must
            // not be sorted or have lines inserted.
            for (const TUIItem& item : UIItems)
                if (item.List == index) list->Items()->Add(item.Caption);
            auto* selectAll = new TButton(this, sheet);
            selectAll->SetName(AnsiString("btnSA") + place.Name);
            selectAll->SetCaption("Select all");
            selectAll->SetBounds(left, 36 + ListHeight, 100, 25);
            auto* removeAll = new TButton(this, sheet);
            removeAll->SetName(AnsiString("btnRA") + place.Name);
            removeAll->SetCaption("Remove all");
            removeAll->SetBounds(left + ListWidth - 100, 36 + ListHeight, 100, 25);
            // Stores the new controls in the form's named fields; from here on ItemList and the
            // handlers can reach them.
            this->*place.List = list;
            this->*place.Label = label;
            this->*place.SelectAll = selectAll;
            this->*place.RemoveAll = removeAll;
        }
    }
    // The three buttons start at 220, 330 and 440. Each is 100 wide, which leaves gaps of 10 and a
    // margin of 20 on the right.
    auto button = [this](const char* name, const char* caption, int left) {
        auto* b = new TButton(this, this);
        b->SetName(name);
        b->SetCaption(caption);
        b->SetBounds(left, PageHeight + 10, 100, 28);
        return b;
    };
    btnApply = button("btnApply", "Apply", FormWidth - 340);
    btnSaveSettings = button("btnSaveSettings", "Save settings", FormWidth - 230);
    btnClose = button("btnClose", "Close", FormWidth - 120);

    // FormCreate sets ticks in the lists and may change the main window, so it is bound as an
    // event and not called from here.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    btnApply->OnClick = [this](TObject* s) { btnApplyClick(s); };
    btnSaveSettings->OnClick = [this](TObject* s) { btnSaveSettingsClick(s); };
    btnClose->OnClick = [this](TObject* s) { btnCloseClick(s); };
// For each list, binds the select-all and remove-all buttons and the tick event to the methods
// that DRAVO_UI_SETUP_HANDLERS defines below.
#define DRAVO_UI_SETUP_BIND(List) \
    btnSA##List->OnClick = [this](TObject* s) { btnSA##List##Click(s); }; \
    btnRA##List->OnClick = [this](TObject* s) { btnRA##List##Click(s); }; \
    List->OnClickCheck = [this](TObject* s) { List##ClickCheck(s); };
    DRAVO_UI_SETUP_LISTS(DRAVO_UI_SETUP_BIND)
#undef DRAVO_UI_SETUP_BIND
}

// A changed tick runs the whole apply, not just its own item, so ticks set earlier by select all
// or remove all take effect with it.
#define DRAVO_UI_SETUP_HANDLERS(List) \
    void TUISetupForm::btnSA##List##Click(TObject*) { CheckAll(List, true); } \
    void TUISetupForm::btnRA##List##Click(TObject*) { CheckAll(List, false); } \
    void TUISetupForm::List##ClickCheck(TObject* Sender) { btnApplyClick(Sender); }
DRAVO_UI_SETUP_LISTS(DRAVO_UI_SETUP_HANDLERS)
#undef DRAVO_UI_SETUP_HANDLERS

TCheckListBox* TUISetupForm::ItemList(int item) const { return this->*ListPlaces[UIItems[item].List].List; }

int TUISetupForm::ItemLine(int item) const
{
    int line = 0;
    for (int i = 0; i < item; ++i)
        if (UIItems[i].List == UIItems[item].List) ++line;
    return line;
}

// Writes each tick as "1" or "0" with a line end, in table order, the form LoadUISettings reads.
// That makes two bytes an item, which is what the reserve asks for.
std::string TUISetupForm::SettingsText() const
{
    std::string text;
    text.reserve(2 * UISettingsItemCount);
    for (int i = 0; i < UISettingsItemCount; ++i) text += ItemList(i)->Checked(ItemLine(i)) ? "1\n" : "0\n";
    return text;
}

void TUISetupForm::FormCreate(TObject*)
{
    PageControl1->SetActivePage(tsImage);
    // The items the file does not give keep these: the window as its layout
    // and the start-up left it, and ticked where there is no control.
    for (int i = 0; i < UISettingsItemCount; ++i)
        ItemList(i)->SetChecked(ItemLine(i), ControlShown(ItemControl(UIItems[i])));
    // Has to follow the loop above: loading may stop early, and the items it does not reach must
    // already hold a tick that matches the window, since the load ends by applying all of them.
    LoadUISettings(this);
}

// Passes every tick on to its component; items without one are skipped. It can run repeatedly, as
// it sets the visibility outright and does not toggle it.
void TUISetupForm::btnApplyClick(TObject*)
{
    for (int i = 0; i < UISettingsItemCount; ++i)
        if (TComponent* control = ItemControl(UIItems[i])) ShowControl(control, ItemList(i)->Checked(ItemLine(i)));
    // The geometry tool bar keeps its layout size: narrower, it would cut
    // off the buttons it holds. The image tool bar takes its two widths.
    if (MainForm && MainForm->tbImage) {
        // Going through 60 makes the step to 156 a real change of width even when the bar is
        // already 156 wide; setting 156 alone would then change nothing.
        MainForm->tbImage->SetWidth(ImageBarNarrow);
        MainForm->tbImage->SetWidth(ImageBarWidth);
    }
}

void TUISetupForm::btnSaveSettingsClick(TObject*) { SaveUISettings(this); }

// The form is hidden, not destroyed, so the ticks are still there when it is shown again. Closing
// does not write them to the file.
void TUISetupForm::btnCloseClick(TObject*) { Hide(); }

// Saves the ticks as they stand, whether or not they have been applied. Success is silent; a
// failed write is reported with the file's path, and the dialog stays usable for another try.
void SaveUISettings(TUISetupForm* dialog)
{
    const AnsiString path = ProgramFile(UISettingsFileName);
    if (WriteFileAtomically(path, dialog->SettingsText())) return;
    // The operator would lose the layout at the next start believing it saved.
    Application->MessageBox(FileMessageText(path, VmMessage->Slot(660)), VmMessage->EditionCaption, MB_OK);
}

// Reads values separated by white space and gives the first to item 0, the second to item 1 and so
// on. From "1 0 x 1" item 0 is ticked and item 1 unticked; "x" ends the reading, so item 2 and all
// later ones keep their ticks. Values beyond the last item are ignored.
void LoadUISettings(TUISetupForm* dialog)
{
    const std::string bytes = ReadSettingsPrefix(ProgramFile(UISettingsFileName).str());
    size_t at = 0;
    for (int i = 0; i < UISettingsItemCount; ++i) {
        while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
        // The token runs to the next white space or the end of the text. The cast to unsigned char
        // is needed because isspace is undefined for negative values, which bytes above 127 would
        // give where char is signed.
        size_t end = at;
        while (end < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[end]))) ++end;
        // A token cut by the read limit is not a whole token.
        if (end == bytes.size() && bytes.size() == UISettingsReadLimit) break;
        // The view points into bytes and copies nothing, so it is valid only while bytes lives
        // unchanged. At the end of the text it is empty.
        const std::string_view token(bytes.data() + at, end - at);
        // Only exactly "0" or "1" counts; "01" or an empty token ends the reading. A missing or
        // short file therefore stops here without an error. Skipping a bad token instead would
        // move the later values to the wrong items.
        if (token != "0" && token != "1") break;
        dialog->ItemList(i)->SetChecked(dialog->ItemLine(i), token == "1");
        at = end;
    }
    // Runs even when nothing could be read, so the window always agrees with the ticks afterwards.
    dialog->btnApplyClick(dialog);
}

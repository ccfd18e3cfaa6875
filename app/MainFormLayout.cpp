/*
 * Describes the main window as read-only tables, with one row for a component, menu item or
 * control, and hands them out as a whole or one row by name. Small constexpr builders fill the
 * slots a kind of row does not use, so the tables stay short. Rows are tied together by name
 * strings: a parent, an image list or a pop-up menu is named, not pointed to. Order therefore
 * matters: a parent stands before its children, and image lists and pop-up menus before the rows
 * that name them. The tables hold the starting state; methods such as ShowEngineerCommandsLevel1
 * change it at run time.
 */
#include "app/MainFormLayout.h"

#include <array>

namespace {

using K = TLayoutKind;

// The state of a row is a set of bits, so this short form is joined to others with |, as in H | D
// or H | lsAllowAllUp. It gives the starting state and no more: C_LensCalibration and cbZoom start
// hidden here, and the engineer levels of the about box show them later. Hiding a container hides
// what lies on it, so the children of a hidden bar or menu item need no bit of their own;
// C_OpticalCenterCalibration under C_LensCalibration is such a row.
constexpr unsigned H = lsHidden;
// Kept apart from hiding, since a control may be shown but greyed, as Btn_Home is until
// ShowEngineerCommandsLevel2 enables it. For a timer row the bit means that it does not tick from
// the start: timerLive, JoyStickTimer and PedalTm carry their intervals but wait until they are
// enabled. T_RePan and its twin Btn_RePan in the pop-up menu both start with it; keep such pairs
// alike, since they stand for the same command.
constexpr unsigned D = lsDisabled;

// A control placed on its parent.
constexpr TLayoutRow C(const char* name, K kind, const char* parent, int l, int t, int w, int h,
                       const char* caption, const char* role, unsigned state = 0, int group = 0,
                       const char* settings = nullptr)
{
    // The values go in by position, so their order must match the fields of TLayoutRow; two
    // swapped integers would still compile. The image slot gets -1 and the short cut nullptr.
    // Btn_XY, for example, becomes left 224, top 4, width 32, height 24, caption "XY", state
    // lsDown, group 1, image -1. Settings come last among the parameters, which is why rows with a
    // font or a glyph but no state spell out "0, 0" before it. A null parent puts the control on
    // the form itself, as with PanelMain.
    return {name, kind, parent, l, t, w, h, caption, role, state, group, -1, nullptr, settings};
}

// A menu item under its parent item (or menu).
constexpr TLayoutRow M(const char* name, const char* parent, const char* caption, const char* role,
                       unsigned state = 0, const char* shortCut = nullptr, int group = 0, int image = -1)
{
    // Place and size are zero because a menu arranges its items itself, in the order of their
    // rows. Mind the tail of the parameters: state, short cut, group, image. T_RePan passes D,
    // nullptr, 1, 9 and so gets group 1 and picture 9; with the group left out, the 9 would become
    // the group and the picture would stay at -1. The default is -1 and not 0 because 0 is a real
    // picture, the one of New in its list.
    return {name, K::MenuItem, parent, 0, 0, 0, 0, caption, role, state, group, image, shortCut, nullptr};
}

// A menu item whose items take their pictures from an image list.
constexpr TLayoutRow Sub(const char* name, const char* parent, const char* role, const char* images,
                         unsigned state = 0, int image = -1)
{
    // The images text lands in the settings slot unchanged, so the caller writes the whole
    // "SubMenuImages=..." pair. That list serves the items below this one; the image number is the
    // picture of the item itself and counts in the list of its parent. C_LensCalibration, for
    // example, has picture 3 of ImageListCalibration, named by Calibration, while its own items
    // count in ImageListCalibration1. The caption is null, and there is no parameter for a
    // caption, short cut or group; an item that needs one of them is written with M.
    return {name, K::MenuItem, parent, 0, 0, 0, 0, nullptr, role, state, 0, image, nullptr, images};
}

// The dividing line is an ordinary menu item with the caption "-", the mark that VCL menus draw as
// a line. It still has a name of its own, so it can be found and hidden like other items. The
// state lets a line start hidden together with the items it divides, as P_Separator1 does in the
// Image menu; otherwise a lone line would remain there. The group is for menus whose items share
// one.
constexpr TLayoutRow Separator(const char* name, const char* parent, unsigned state = 0, int group = 0)
{
    // The nullptr fills the short cut's place so that the group reaches its own parameter, and the
    // image keeps M's default. Separator("N1", "Coordinate", 0, 1) thus gives state 0, group 1,
    // image -1, and the line carries the same group as the transform commands above it and
    // T_CoorSetup below it.
    return M(name, parent, "-", "separator", state, nullptr, group);
}

// A button of a tool bar with its picture.
constexpr TLayoutRow B(const char* name, const char* bar, int image, const char* role, unsigned state = 0,
                       const char* caption = nullptr)
{
    // The bar places its buttons in row order with the ButtonWidth and ButtonHeight of its own
    // settings, so the four place values stay zero. The image is an index into the list that the
    // bar names under Images: 3 for Btn_Arc means picture 3 of ImageListGeo48. Here the image
    // comes before the role, unlike in M, where it is last. There is no parameter for settings;
    // Btn_bCall with its hint and tbCoor with its drop-down menu are written as full rows for that
    // reason.
    return {name, K::ToolButton, bar, 0, 0, 0, 0, caption, role, state, 0, image, nullptr, nullptr};
}

// A non-visual component of the form.
constexpr TLayoutRow N(const char* name, K kind, const char* role, unsigned state = 0, const char* settings = nullptr)
{
    // With no parent and no place, such a row belongs to the form directly. Menus are made this
    // way too, and their items then name them as parent: File hangs under MainFormMainMenu.
    // Settings are Key=Value pairs with a semicolon between them, as in
    // "DefaultExt=bmp;Filter=...". Inside a Filter value the | divides a description from its
    // pattern, so a filter with two choices has four parts: "Project File(*.vmf)", "*.vmf", "All
    // Files(*.*)", "*.*".
    return {name, kind, nullptr, 0, 0, 0, 0, nullptr, role, state, 0, -1, nullptr, settings};
}

// An image list has no size on the window, so the width and height slots carry the size of one
// picture instead. One number is enough because the pictures are square. It has to fit the buttons
// that use the list: the 48 of ImageListGeo48 goes into buttons of 55 by 54, and the 32 of
// ImageListImg into buttons of 39 by 38.
constexpr TLayoutRow Images(const char* name, int size, const char* role)
{
    // The size is written twice, first as width and then as height: Images("ImageListGeo48", 48,
    // ...) gives 0, 0, 48, 48. The row names no picture file or resource, and its settings are
    // null; it fixes the name by which bars, trees and menus refer to the list, and the picture
    // size. Renaming a list means changing the settings texts that mention it too, since the
    // compiler does not check names inside strings.
    return {name, K::ImageList, nullptr, 0, 0, size, size, nullptr, role, 0, 0, -1, nullptr, nullptr};
}

// --- Non-visual components: image lists first, since controls refer to them.

constexpr TLayoutRow Components[] = {
    Images("ImageListFile1", 16, "file menu pictures"),
    Images("ImageListFile", 16, "file menu pictures"),
    Images("ImageListGeo", 16, "geometric menu pictures"),
    Images("ImageListImg", 32, "image menu and image tool bar pictures"),
    Images("ImageListCoor", 16, "coordinate system pictures"),
    Images("ImageListCalibration", 16, "calibration menu pictures"),
    Images("ImageListCalibration1", 16, "calibration menu pictures"),
    Images("ImageListLanguage", 16, "language pictures"),
    Images("ImageListHelp", 16, "help menu pictures"),
    Images("ImageListEdit", 16, "edit menu pictures"),
    Images("ImageListWindows", 16, "windows menu pictures"),
    Images("ImageListGeo48", 48, "geometry tool bar pictures"),
    Images("ImageList1", 16, "tree node icons"),
    Images("ImageList2", 16, "measuring program pictures"),
    Images("ImageList3", 32, "calibration guide arrows"),
    N("timerLive", K::Timer, "live image", D, "Interval=80"),
    N("JoyStickTimer", K::Timer, "joystick", D, "Interval=200"),
    N("PedalTm", K::Timer, "foot switch", D, "Interval=250"),
    N("OpenDialog1", K::OpenDialog, "open project", 0, "Filter=Project File(*.vmf)|*.vmf|All Files(*.*)|*.*"),
    N("SaveDialog1", K::SaveDialog, "save project", 0, "Filter=Project File(*.vmf)|*.vmf|All Files(*.*)|*.*"),
    N("SaveDialog2", K::SaveDialog, "export DXF", 0, "Filter=DXF File(*.dxf)|*.dxf|All Files(*.*)|*.*"),
    N("OpenDialogDXF", K::OpenDialog, "import DXF", 0, "Filter=dxf file(*.dxf)|*.dxf"),
    N("OpenDialog2", K::OpenDialog, "load calibration", 0, "Filter=(*.clf)|*.clf"),
    N("SaveDialog3", K::SaveDialog, "save calibration", 0, "Filter=(*.clf)|*.clf"),
    N("OpticalCpOpenDlg", K::OpenDialog, "load scale compensation", 0,
      "Filter=Project File(*.ocf)|*.ocf|All Files(*.*)|*.*"),
    N("OpticalCpSaveDlg", K::SaveDialog, "save scale compensation", 0,
      "Filter=Project File(*.ocf)|*.ocf|All Files(*.*)|*.*"),
    N("SaveDialog4", K::SaveDialog, "save measuring program", 0,
      "Filter=Auto Inspection Files(*.amf)|*.amf|All Files(*.*)|*.*"),
    N("AIOpenDialog1", K::OpenDialog, "open measuring program", 0,
      "Filter=Auto Inspection Files(*.amf)|*.amf|All Files(*.*)|*.*"),
    N("SavePictureDialog1", K::SavePictureDialog, "save still image", 0,
      "DefaultExt=bmp;Filter=Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg"),
    N("OpenPictureDialog1", K::OpenPictureDialog, "load still image", 0, "Filter=Bitmaps (*.bmp)|*.bmp"),
    N("PrintDialog1", K::PrintDialog, "print"),
};

// --- Menus.

constexpr TLayoutRow MainMenu[] = {
    N("MainFormMainMenu", K::MainMenu, "main menu"),
    Sub("File", "MainFormMainMenu", "file", "SubMenuImages=ImageListFile"),
    M("New", "File", nullptr, "create project", 0, "Ctrl+N", 0, 0),
    M("Open", "File", nullptr, "open project", 0, "Ctrl+O", 0, 1),
    M("Save", "File", nullptr, "save project", 0, "Ctrl+S", 0, 2),
    M("SaveNewFile", "File", nullptr, "save project as", 0, "Ctrl+Alt+S", 0, 3),
    M("UISetup", "File", nullptr, "user interface", H, "Ctrl+Shift+O"),
    M("DXFINPUT", "File", nullptr, "import DXF", 0, nullptr, 0, 4),
    M("LoadBmp", "File", nullptr, "load picture", 0, nullptr, 0, 5),
    M("ShowImageBox1", "File", nullptr, "show image box", 0, "Ctrl+Alt+Z", 0, 6),
    Separator("F_Separator1", "File"),
    M("ExportTxt", "File", "Export Txt", "export text", 0, nullptr, 0, 7),
    M("DXF", "File", nullptr, "export DXF", 0, nullptr, 0, 8),
    M("Word1", "File", nullptr, "export Word", 0, nullptr, 0, 9),
    M("Excel1", "File", nullptr, "export Excel", 0, nullptr, 0, 10),
    M("Exit", "File", nullptr, "exit", 0, "Esc", 0, 11),

    Sub("Edit", "MainFormMainMenu", "edit", "SubMenuImages=ImageListEdit"),
    M("E_Undo", "Edit", nullptr, "undo", 0, "Ctrl+Z", 0, 0),
    Separator("E_Separator1", "Edit"),
    M("E_SelectView", "Edit", nullptr, "select view", 0, "R", 0, 1),
    M("E_FillView", "Edit", nullptr, "fill view", 0, "T", 0, 2),
    Separator("E_Separator2", "Edit"),
    M("E_DeletebyCall", "Edit", nullptr, "delete", 0, "Ctrl+Del", 0, 3),
    M("E_RegtangleSelectDelete", "Edit", nullptr, "rectangular select delete", 0, nullptr, 0, 4),

    Sub("Image", "MainFormMainMenu", "image measuring", "SubMenuImages=ImageListImg"),
    M("P_CCDSetup", "Image", nullptr, "camera setup", H, "Ctrl+Shift+Alt+F12"),
    M("P_Camera", "Image", nullptr, "live camera", H),
    M("P_Capture", "Image", nullptr, "capture still image", H),
    Separator("P_Separator1", "Image", H),
    Sub("P_ObjectMeasuring", "Image", "object measuring", "SubMenuImages=ImageListImg", H),
    M("P_ObjectPointMeasuring", "P_ObjectMeasuring", nullptr, "object point", 0, nullptr, 0, 4),
    M("P_ObjectLineMeasuring", "P_ObjectMeasuring", nullptr, "object line", 0, nullptr, 0, 5),
    M("P_ObjectCircleMeasuring", "P_ObjectMeasuring", nullptr, "object circle", 0, nullptr, 0, 6),
    M("P_ObjectEllipseMeasuring", "P_ObjectMeasuring", nullptr, "object ellipse", 0, nullptr, 0, 7),
    M("P_ObjectCentroidMeasuring", "P_ObjectMeasuring", nullptr, "object centroid", 0, nullptr, 0, 8),
    Sub("P_RectangularSelectMeasuring", "Image", "box measuring", "SubMenuImages=ImageListImg", H),
    M("P_RectangularSelectPointMeasuring", "P_RectangularSelectMeasuring", nullptr, "box point", 0, nullptr, 0, 10),
    M("P_RectangularSelectLineMeasuring", "P_RectangularSelectMeasuring", nullptr, "box line", 0, nullptr, 0, 11),
    M("P_RectangularSelectCircleMeasuring", "P_RectangularSelectMeasuring", nullptr, "box circle", 0, nullptr, 0, 12),
    M("P_RectangularSelectEllipseMeasuring", "P_RectangularSelectMeasuring", nullptr, "box ellipse", 0, nullptr, 0, 13),
    M("P_RectangularSelectArcMeasuring", "P_RectangularSelectMeasuring", nullptr, "box arc", 0, nullptr, 0, 14),
    M("P_ToolOfAutoMeasuring", "Image", nullptr, "automatic measuring tools", H),
    Sub("P_ToolOfMeasuring", "Image", "measuring tools", "SubMenuImages=ImageListImg", H),
    M("P_ToolOfPointMeasuring", "P_ToolOfMeasuring", nullptr, "point tool", 0, nullptr, 0, 22),
    M("P_ToolOfLineMeasuring", "P_ToolOfMeasuring", nullptr, "line tool", 0, nullptr, 0, 23),
    M("P_ToolOfCircleMeasuring", "P_ToolOfMeasuring", nullptr, "circle tool", 0, nullptr, 0, 24),
    M("P_ToolOfEllipseMeasuring", "P_ToolOfMeasuring", nullptr, "ellipse tool", 0, nullptr, 0, 26),
    M("P_ToolOfArcMeasuring", "P_ToolOfMeasuring", nullptr, "arc tool", 0, nullptr, 0, 25),
    M("P_ToolOfPointCloudMeasuring", "P_ToolOfMeasuring", nullptr, "point-cloud tool", 0, nullptr, 0, 35),
    M("P_ToolOfeEdgePointMeasuring", "P_ToolOfMeasuring", nullptr, "edge-point tool", 0, nullptr, 0, 36),
    M("P_DepthMeasuring", "Image", nullptr, "height measuring", H | D, nullptr, 0, 27),
    Separator("P_Separator5", "Image", H),
    M("P_LockRegressionObject", "Image", nullptr, "lock regression object", H, nullptr, 0, 28),
    M("P_BlackWhiteExchange", "Image", nullptr, "invert black and white", H),
    M("P_ImageProcessConfiguration", "Image", nullptr, "image process configuration", H),
    Separator("P_Separator6", "Image", H),
    M("P_ClearImage", "Image", nullptr, "clear image", 0, "Ctrl+P"),
    M("P_ShowRuler", "Image", nullptr, "show ruler"),
    M("P_ShowMagnification", "Image", nullptr, "show magnification", H),
    M("P_DataDelete", "Image", nullptr, "delete data", 0, "Del"),
    M("P_CallSwitch", "Image", "", "recall switch", H),
    M("P_PlotRealObject", "Image", " ", "plot real object", H | lsTicked),

    Sub("Geometric", "MainFormMainMenu", "geometric measuring", "SubMenuImages=ImageListGeo"),
    Sub("G_BasicElement", "Geometric", "basic elements", "SubMenuImages=ImageListGeo", 0, 0),
    M("G_Point", "G_BasicElement", nullptr, "point", 0, nullptr, 0, 0),
    M("G_Line", "G_BasicElement", nullptr, "line", 0, nullptr, 0, 1),
    M("G_Circle", "G_BasicElement", nullptr, "circle", 0, nullptr, 0, 2),
    M("G_Arc", "G_BasicElement", nullptr, "arc", 0, nullptr, 0, 3),
    M("G_Ellipse", "G_BasicElement", nullptr, "ellipse", 0, nullptr, 0, 4),
    M("P_ToolOfPointAutoMeasuring", "G_BasicElement", nullptr, "automatic point tool", 0, nullptr, 0, 20),
    M("P_ToolOfLineAutoMeasuring", "G_BasicElement", nullptr, "automatic line tool", 0, nullptr, 0, 21),
    M("P_ToolOfCircleAutoMeasuring", "G_BasicElement", nullptr, "automatic circle tool", 0, nullptr, 0, 22),
    M("P_ToolOfEllipseAutoMeasuring", "G_BasicElement", nullptr, "automatic ellipse tool", 0, nullptr, 0, 23),
    M("P_ToolOfArcAutoMeasuring", "G_BasicElement", nullptr, "automatic arc tool", 0, nullptr, 0, 24),
    M("PointToPontDist1", "G_BasicElement", "PointToPontDist", "point-to-point distance"),
    Sub("G_Compound", "Geometric", "compound objects", "SubMenuImages=ImageListGeo", 0, 16),
    M("G_BSpline", "G_Compound", nullptr, "B-spline", 0, nullptr, 0, 5),
    M("G_RegressionLine", "G_Compound", nullptr, "regression line", 0, nullptr, 0, 6),
    M("G_PointGroup", "G_Compound", nullptr, "point cloud", 0, nullptr, 0, 7),
    M("G_LineMidPoint", "G_Compound", nullptr, "line midpoint", 0, nullptr, 0, 8),
    M("G_PointLineDistance", "G_Compound", nullptr, "point to line distance", 0, nullptr, 0, 9),
    M("G_PointCircleTangentLines", "G_Compound", nullptr, "tangent lines from a point to a circle", 0, nullptr, 0, 10),
    M("G_TwoLineCrossPoint", "G_Compound", nullptr, "intersection of two lines", 0, nullptr, 0, 11),
    M("G_CentralLine", "G_Compound", nullptr, "central line (bisector) of two lines", 0, nullptr, 0, 12),
    M("G_Width", "G_Compound", nullptr, "mean distance of two lines", 0, nullptr, 0, 13),
    M("G_CenterToLineDistance", "G_Compound", nullptr, "circle to line distance", 0, nullptr, 0, 14),
    M("G_CircleAndLineIntersection", "G_Compound", nullptr, "circle and line intersection", 0, nullptr, 0, 15),
    M("G_CirclesIntersection", "G_Compound", nullptr, "intersection of two circles", 0, nullptr, 0, 16),
    M("G_CenterToCenterDistance", "G_Compound", nullptr, "centre to centre distance", 0, nullptr, 0, 17),
    M("G_TwoCircleTangentLine", "G_Compound", nullptr, "outer tangent of two circles", 0, nullptr, 0, 18),
    Separator("G_Separator5", "Geometric"),
    M("G_InputCoordinates", "Geometric", nullptr, "input coordinates", 0, nullptr, 0, 19),
    Separator("G_Separator6", "Geometric"),
    M("G_DisplayDataGroupNumber", "Geometric", nullptr, "show element numbers", lsTicked),
    M("G_ShowCrossMark", "Geometric", nullptr, "show cross mark", lsTicked),
    M("G_GoeMothod", "Geometric", nullptr, "distance method options", H),
    M("G_OuputFormat", "Geometric", nullptr, "output format", H),
    M("G_Digit", "Geometric", nullptr, "position display digits", H),

    Sub("Coordinate", "MainFormMainMenu", "coordinate transform", "SubMenuImages=ImageListCoor"),
    M("T_MachineOrigin", "Coordinate", nullptr, "machine origin", 0, nullptr, 1, 0),
    M("T_TranslateCoordinate", "Coordinate", nullptr, "translate the coordinate system", 0, nullptr, 1, 1),
    M("T_2PointsFormX", "Coordinate", nullptr, "two points form the X axis", 0, nullptr, 1, 2),
    M("T_2PointsFormY", "Coordinate", nullptr, "two points form the Y axis", 0, nullptr, 1, 3),
    M("T_RotateCoordinate", "Coordinate", nullptr, "rotate the coordinate system", 0, nullptr, 1, 4),
    M("T_PointLineTransform1", "Coordinate", nullptr, "line-point cross point 1", 0, nullptr, 1, 5),
    M("T_PointLineTransform2", "Coordinate", nullptr, "line-point cross point 2", 0, nullptr, 1, 6),
    M("T_TwoPointsMidpoint", "Coordinate", nullptr, "midpoint of two points", 0, nullptr, 1, 7),
    M("T_TwoLinesIntersection", "Coordinate", nullptr, "intersection of two lines", 0, nullptr, 1, 8),
    M("T_RePan", "Coordinate", nullptr, "translate again", D, nullptr, 1, 9),
    Separator("N1", "Coordinate", 0, 1),
    M("T_CoorSetup", "Coordinate", nullptr, "coordinate setup", 0, nullptr, 1, 10),

    Sub("Calibration", "MainFormMainMenu", "calibration", "SubMenuImages=ImageListCalibration"),
    Sub("C_ImageCalibration", "Calibration", "image calibration", "SubMenuImages=ImageListCalibration1", 0, 0),
    M("C_LinearCalibration", "C_ImageCalibration", nullptr, "linear calibration", 0, nullptr, 0, 0),
    M("C_NonlinearCalibration", "C_ImageCalibration", nullptr, "nonlinear calibration", H, nullptr, 0, 0),
    M("C_MatrixCalibration", "C_ImageCalibration", nullptr, "matrix calibration", H, nullptr, 0, 0),
    Sub("C_LoadCalibration", "Calibration", "load calibration", "SubMenuImages=ImageListCalibration1", 0, 1),
    M("C_LoadCalibratedFile", "C_LoadCalibration", nullptr, "load a calibration file", 0, nullptr, 0, 1),
    M("C_LoadCalibratedFile1", "C_LoadCalibration", nullptr, "load stored calibration slot 1"),
    M("C_LoadCalibratedFile2", "C_LoadCalibration", nullptr, "load stored calibration slot 2"),
    M("C_LoadCalibratedFile3", "C_LoadCalibration", nullptr, "load stored calibration slot 3"),
    M("C_LoadCalibratedFile4", "C_LoadCalibration", nullptr, "load stored calibration slot 4"),
    M("C_LoadCalibratedFile5", "C_LoadCalibration", nullptr, "load stored calibration slot 5"),
    M("C_LoadCalibratedFile6", "C_LoadCalibration", nullptr, "load stored calibration slot 6"),
    M("C_LoadCalibratedFile7", "C_LoadCalibration", nullptr, "load stored calibration slot 7"),
    M("C_LoadCalibratedFile8", "C_LoadCalibration", nullptr, "load stored calibration slot 8"),
    M("C_LoadCalibratedFile9", "C_LoadCalibration", nullptr, "load stored calibration slot 9"),
    M("C_LoadCalibratedFile10", "C_LoadCalibration", nullptr, "load stored calibration slot 10"),
    M("C_LoadCalibratedFile11", "C_LoadCalibration", nullptr, "load stored calibration slot 11"),
    M("C_LoadCalibratedFile12", "C_LoadCalibration", nullptr, "load stored calibration slot 12"),
    Sub("C_SaveCalibration", "Calibration", "save calibration", "SubMenuImages=ImageListCalibration1", 0, 2),
    M("C_SaveCalibratedFile", "C_SaveCalibration", nullptr, "save a calibration file", 0, nullptr, 0, 2),
    M("C_SaveCalibratedFile1", "C_SaveCalibration", nullptr, "store calibration slot 1"),
    M("C_SaveCalibratedFile2", "C_SaveCalibration", nullptr, "store calibration slot 2"),
    M("C_SaveCalibratedFile3", "C_SaveCalibration", nullptr, "store calibration slot 3"),
    M("C_SaveCalibratedFile4", "C_SaveCalibration", nullptr, "store calibration slot 4"),
    M("C_SaveCalibratedFile5", "C_SaveCalibration", nullptr, "store calibration slot 5"),
    M("C_SaveCalibratedFile6", "C_SaveCalibration", nullptr, "store calibration slot 6"),
    M("C_SaveCalibratedFile7", "C_SaveCalibration", nullptr, "store calibration slot 7"),
    M("C_SaveCalibratedFile8", "C_SaveCalibration", nullptr, "store calibration slot 8"),
    M("C_SaveCalibratedFile9", "C_SaveCalibration", nullptr, "store calibration slot 9"),
    M("C_SaveCalibratedFile10", "C_SaveCalibration", nullptr, "store calibration slot 10"),
    M("C_SaveCalibratedFile11", "C_SaveCalibration", nullptr, "store calibration slot 11"),
    M("C_SaveCalibratedFile12", "C_SaveCalibration", nullptr, "store calibration slot 12"),
    Sub("C_LensCalibration", "Calibration", "lens calibration", "SubMenuImages=ImageListCalibration1", H, 3),
    M("C_RCalibration", "C_LensCalibration", nullptr, "ratio calibration", H, nullptr, 0, 3),
    M("C_OpticalCenterCalibration", "C_LensCalibration", nullptr, "lens centre calibration", 0, nullptr, 0, 3),
    Sub("G_OpticalCalibration", "Calibration", "scale compensation", "SubMenuImages=ImageListCalibration1", H, 4),
    M("OpticalCalibration", "G_OpticalCalibration", nullptr, "run scale compensation", 0, nullptr, 0, 4),
    M("OpenOpticalfileMIt", "G_OpticalCalibration", nullptr, "load compensation file", 0, nullptr, 0, 1),
    M("SaveOpticalFileMIt", "G_OpticalCalibration", nullptr, "save compensation file", 0, nullptr, 0, 2),
    M("StartOpticalCompFunMIt", "G_OpticalCalibration", nullptr, "switch compensation on"),
    Sub("C_TableSetup", "Calibration", "machine setup", "SubMenuImages=ImageListCalibration1", 0, 5),
    M("C_XYHome", "C_TableSetup", nullptr, "home the X and Y axes", 0, nullptr, 0, 5),
    M("C_ZHome", "C_TableSetup", nullptr, "home the Z axis", 0, nullptr, 0, 5),
    M("C_PlaneCalibration", "C_TableSetup", nullptr, "plane calibration", 0, nullptr, 0, 6),
    M("C_PlaneCalTranform", "C_TableSetup", nullptr, "activate plane calibration", 0, nullptr, 0, 6),
    Separator("N4", "Calibration", H),
    M("C_FunctionSet", "Calibration", nullptr, "function settings", H),
    M("C_CNCSetup", "Calibration", nullptr, "CNC settings", H),

    Sub("Windows", "MainFormMainMenu", "windows", "SubMenuImages=ImageListWindows", H),
    M("W_SPC", "Windows", nullptr, "SPC window", D, "F4", 0, 0),
    M("Cardew1", "Windows", "Cardew", "companion program", 0, nullptr, 0, 1),

    M("setup", "MainFormMainMenu", nullptr, "setup"),
    M("userinterfase", "setup", nullptr, "user interface", 0, "Ctrl+Shift+O"),
    M("Outputformat", "setup", nullptr, "output format"),
    M("Options", "setup", nullptr, "options"),
    M("DRODigitSetup1", "setup", nullptr, "position display digits"),
    M("CCDSetup1", "setup", nullptr, "camera setup", 0, "Ctrl+Shift+Alt+F12"),
    M("LiveImage1", "setup", nullptr, "live image"),
    M("CaptureStillImage1", "setup", nullptr, "capture still image"),
    M("ImageProcessConfiguration1", "setup", nullptr, "image process configuration"),
    Sub("LanguageEnglish1", "setup", "language", "SubMenuImages=ImageListLanguage"),
    M("EnglishE1", "LanguageEnglish1", nullptr, "English", 0, nullptr, 0, 0),
    M("TraditionalChineseT1", "LanguageEnglish1", nullptr, "Traditional Chinese", 0, nullptr, 0, 1),
    M("SimplifiedChinese1", "LanguageEnglish1", nullptr, "Simplified Chinese", 0, nullptr, 0, 2),
    M("SetPassword1", "setup", nullptr, "set password"),

    M("S1", "MainFormMainMenu", nullptr, "special tools", H | D),
    M("N2", "S1", nullptr, "gear analysis"),

    Sub("Language", "MainFormMainMenu", "language", "SubMenuImages=ImageListLanguage", H | D),
    M("L_TriditionalChinese", "Language", nullptr, "Traditional Chinese", lsRadioItem, nullptr, 0, 1),
    M("L_English", "Language", nullptr, "English", lsRadioItem, nullptr, 0, 0),
    M("L_SimplifiedChinese", "Language", nullptr, "Simplified Chinese", lsRadioItem, nullptr, 0, 2),

    Sub("Help", "MainFormMainMenu", "help", "SubMenuImages=ImageListHelp"),
    M("H_Dravo25Help", "Help", nullptr, "help file", H | D, "F1", 0, 0),
    M("H_AboutQuellor", "Help", "Marlowen", "maker's web page", 0, nullptr, 0, 1),
    M("H_AboutDravo25", "Help", nullptr, "about box", 0, nullptr, 0, 2),
    M("AutoAction", "Help", nullptr, "automatic action", H, "Ctrl+Alt+A"),
};

// PopupMenu1 is tied to ObjectTreeView and PopupMenuCoor to the drop-down button tbCoor, both
// through their settings, so this table comes before the regions with those controls. The items of
// PopupMenuCoor repeat the Coordinate menu with the same picture numbers 0 to 10 of ImageListCoor;
// reordering that list changes both menus and the picture of tbCoor. The list is named by
// "Images=" on the menu itself, where a submenu item uses "SubMenuImages=". A new transform
// command belongs in both menus, under two different names.
constexpr TLayoutRow PopupMenus[] = {
    N("PopupMenu1", K::PopupMenu, "feature list menu"),
    M("PopmenuDeleteNode", "PopupMenu1", nullptr, "delete"),
    M("PopmenuDeleteAll", "PopupMenu1", nullptr, "delete all"),
    M("rResourceReturn", "PopupMenu1", nullptr, "undo"),
    M("CallInput", "PopupMenu1", nullptr, "recall input"),
    M("PopmenuDetail", "PopupMenu1", nullptr, "details"),
    N("PopupMenuCoor", K::PopupMenu, "coordinate systems menu", 0, "Images=ImageListCoor"),
    M("Btn_MachineOrigin", "PopupMenuCoor", nullptr, "machine origin", 0, nullptr, 0, 0),
    M("Btn_TranslateCoordinate", "PopupMenuCoor", nullptr, "translate", 0, nullptr, 0, 1),
    M("Btn_2PointsFormX", "PopupMenuCoor", nullptr, "two points form X", 0, nullptr, 0, 2),
    M("Btn_2PointsFormY", "PopupMenuCoor", nullptr, "two points form Y", 0, nullptr, 0, 3),
    M("Btn_RotateCoordinate", "PopupMenuCoor", nullptr, "rotate", 0, nullptr, 0, 4),
    M("Btn_PointLineTransform1", "PopupMenuCoor", nullptr, "line-point cross point 1", 0, nullptr, 0, 5),
    M("Btn_PointLineTransform2", "PopupMenuCoor", nullptr, "line-point cross point 2", 0, nullptr, 0, 6),
    M("Btn_TwoPointsMidpoint", "PopupMenuCoor", nullptr, "midpoint of two points", 0, nullptr, 0, 7),
    M("Btn_TwoLinesIntersection", "PopupMenuCoor", nullptr, "intersection of two lines", 0, nullptr, 0, 8),
    M("Btn_RePan", "PopupMenuCoor", nullptr, "translate again", D, nullptr, 0, 9),
    Separator("N3", "PopupMenuCoor"),
    M("Btn_CoorSetup", "PopupMenuCoor", nullptr, "coordinate system setup", 0, nullptr, 0, 10),
};

// --- The window's frame. SpeedButton47 and SpeedButton7 lie on the form
// outside PanelMain, left of the client area where nothing shows them.

constexpr TLayoutRow Frame[] = {
    C("SpeedButton47", K::SpeedButton, nullptr, -48, 0, 23, 22, "+", "show cross mark"),
    C("SpeedButton7", K::SpeedButton, nullptr, -24, 0, 23, 22, "", "spare button"),
    C("PanelMain", K::Panel, nullptr, 0, 0, 1152, 773, "", "main area", 0, 0, "Bevel=None"),
    C("StatusBar1", K::StatusBar, nullptr, 0, 773, 1152, 19, "", "status bar"),
};

// The five lines stand 32 apart, at tops 4, 36, 68, 100 and 132; at a height of 30 the last ends
// at 162, inside the 166 of PanelDRO. Buttons of one group on one parent release each other, so XY
// and RA, mm and inch, D.D and DMS are three pairs, each with one button down at the start. Group
// numbers count per parent, so group 1 here does not touch group 1 on PanelXYAF. The caption of
// Panel_A is a starting value: SetLanguage writes "A" or the Greek letter over it.
constexpr TLayoutRow PositionDisplay[] = {
    C("PanelDRO", K::Panel, "PanelMain", 0, 0, 321, 166, "", "position display"),
    C("Panel_X", K::Panel, "PanelDRO", 4, 4, 26, 30, "X", "X axis label", 0, 0, "Font=16"),
    C("Panel_Y", K::Panel, "PanelDRO", 4, 36, 26, 30, "Y", "Y axis label", 0, 0, "Font=16"),
    C("Panel_Z", K::Panel, "PanelDRO", 4, 68, 26, 30, "Z", "Z axis label", 0, 0, "Font=16"),
    C("Panel_R", K::Panel, "PanelDRO", 4, 100, 26, 30, "R", "radius label", 0, 0, "Font=16"),
    C("Panel_A", K::Panel, "PanelDRO", 4, 132, 26, 30, "A", "angle label", 0, 0, "Font=16"),
    C("Xdimension", K::Panel, "PanelDRO", 32, 4, 188, 30, "0.000", "X value", 0, 0, "Font=20;Dro"),
    C("Ydimension", K::Panel, "PanelDRO", 32, 36, 188, 30, "0.000", "Y value", 0, 0, "Font=20;Dro"),
    C("Zdimension", K::Panel, "PanelDRO", 32, 68, 188, 30, "0.000", "Z value", 0, 0, "Font=20;Dro"),
    C("Rdimension", K::Panel, "PanelDRO", 32, 100, 188, 30, "0.000", "R value", 0, 0, "Font=20;Dro"),
    C("Adimension", K::Panel, "PanelDRO", 32, 132, 188, 30, "0.000", "A value", 0, 0, "Font=20;Dro"),
    C("Btn_XY", K::SpeedButton, "PanelDRO", 224, 4, 32, 24, "XY", "Cartesian display", lsDown, 1),
    C("Btn_RA", K::SpeedButton, "PanelDRO", 256, 4, 32, 24, "RA", "polar display", 0, 1),
    C("Btn_mm", K::SpeedButton, "PanelDRO", 224, 30, 32, 24, "mm", "millimetres", lsDown, 2),
    C("Btn_inch", K::SpeedButton, "PanelDRO", 256, 30, 32, 24, "inch", "inches", 0, 2),
    C("Btn_dd", K::SpeedButton, "PanelDRO", 224, 56, 32, 24, "D.D", "decimal degrees", lsDown, 3),
    C("Btn_dms", K::SpeedButton, "PanelDRO", 256, 56, 32, 24, "DMS", "degrees, minutes, seconds", 0, 3),
    C("Btn_Reset", K::SpeedButton, "PanelDRO", 290, 4, 28, 24, "R", "reset to absolute", lsDisabled),
    C("Btn_ClearXY", K::SpeedButton, "PanelDRO", 290, 30, 28, 24, "0", "zero X and Y"),
    C("Btn_LocalMachineSwitch", K::SpeedButton, "PanelDRO", 290, 56, 28, 24, "A/I", "absolute or relative",
      lsDisabled | lsAllowAllUp, 334),
    C("Btn_Home", K::SpeedButton, "PanelDRO", 290, 82, 28, 24, "H", "search home", D),
    C("ObjectStepPnl", K::Panel, "PanelDRO", 224, 110, 94, 24, "0/0:0/0", "pick counter"),
    C("NumOfPoint", K::Edit, "PanelDRO", 224, 138, 60, 22, "3", "points to pick"),
    C("UpDown1", K::UpDown, "PanelDRO", 284, 138, 16, 22, "", "point count arrows", 0, 0,
      "Min=0;Max=100;Position=0"),
};

// A lamp has two buttons on the same spot: LED00 is the picture of the dark segment and LED01,
// hidden at first, the lit one. Showing one and hiding the other changes the picture, so a pair
// must keep equal places and sizes; if LED00 moves, LED01 has to move with it. The ten buttons
// have groups 10 to 19 of their own and lsAllowAllUp, so pressing one releases no other and it can
// come up again. The level slider runs from 50 to 254 and starts at the top.
constexpr TLayoutRow LightControls[] = {
    C("LED00", K::SpeedButton, "PanelMain", 327, 6, 32, 32, "", "surface light segment 1", lsAllowAllUp, 10,
      "Glyph=LampSegment"),
    C("LED10", K::SpeedButton, "PanelMain", 361, 6, 32, 32, "", "surface light segment 2", lsAllowAllUp, 11,
      "Glyph=LampSegment"),
    C("LED20", K::SpeedButton, "PanelMain", 327, 40, 32, 32, "", "surface light segment 3", lsAllowAllUp, 12,
      "Glyph=LampSegment"),
    C("LED30", K::SpeedButton, "PanelMain", 361, 40, 32, 32, "", "surface light segment 4", lsAllowAllUp, 13,
      "Glyph=LampSegment"),
    C("LED40", K::SpeedButton, "PanelMain", 397, 6, 64, 64, "", "profile light", lsAllowAllUp, 14,
      "Glyph=Lamp"),
    C("LED01", K::SpeedButton, "PanelMain", 327, 6, 32, 32, "", "on button of surface light segment 1",
      H | lsAllowAllUp, 15, "Glyph=LampSegmentLit"),
    C("LED11", K::SpeedButton, "PanelMain", 361, 6, 32, 32, "", "on button of surface light segment 2",
      H | lsAllowAllUp, 16, "Glyph=LampSegmentLit"),
    C("LED21", K::SpeedButton, "PanelMain", 327, 40, 32, 32, "", "on button of surface light segment 3",
      H | lsAllowAllUp, 17, "Glyph=LampSegmentLit"),
    C("LED31", K::SpeedButton, "PanelMain", 361, 40, 32, 32, "", "on button of surface light segment 4",
      H | lsAllowAllUp, 18, "Glyph=LampSegmentLit"),
    C("LED41", K::SpeedButton, "PanelMain", 397, 6, 64, 64, "", "on button of the profile light",
      H | lsAllowAllUp, 19, "Glyph=LampLit"),
    C("LED0123OFF", K::SpeedButton, "PanelMain", 327, 74, 66, 22, "Off", "surface light off"),
    C("LED4OFF", K::SpeedButton, "PanelMain", 397, 74, 64, 22, "Off", "profile light off"),
    C("tbLEDLight", K::TrackBar, "PanelMain", 467, 4, 34, 158, "", "light level", 0, 0,
      "Vertical;Min=50;Max=254;Position=254;Frequency=16"),
    C("RdgLampSelect", K::RadioGroup, "PanelMain", 327, 100, 136, 62, "operating Type", "lamp control"),
    C("RbHandLamp", K::RadioButton, "RdgLampSelect", 8, 24, 60, 20, "Manual", "manual lamp control", lsTicked),
    C("RbAutoLamp", K::RadioButton, "RdgLampSelect", 70, 24, 60, 20, "Auto", "automatic lamp control"),
};

// Both trees fill the same rectangle of ScrollBox2 and neither row is hidden, so one covers the
// other; code that wants a certain tree seen must set their visibility. The pop-up menu is tied to
// ObjectTreeView and not to the check-box tree. In the grid, four columns of 74 take 296 of the
// 303 pixels, while 20 rows of 18 need 360 and only 158 are there, so it scrolls downwards. No row
// or column is fixed, so the first row scrolls away with the rest.
constexpr TLayoutRow FeatureList[] = {
    C("PanelFeature", K::Panel, "PanelMain", 0, 168, 503, 178, "", "feature list"),
    C("ObjectIDPanel", K::Panel, "PanelFeature", 0, 0, 503, 20, "", "selected element", 0, 0,
      "Alignment=Left"),
    C("ScrollBox2", K::ScrollBox, "PanelFeature", 0, 20, 200, 158, "", "tree area"),
    C("ObjectTreeView", K::TreeView, "ScrollBox2", 0, 0, 196, 154, "", "object tree", 0, 0,
      "Images=ImageList1;PopupMenu=PopupMenu1"),
    C("ObjectXTreeView", K::XTreeView, "ScrollBox2", 0, 0, 196, 154, "", "check-box object tree", 0, 0,
      "Images=ImageList1"),
    C("ObjectStringGrid", K::StringGrid, "PanelFeature", 200, 20, 303, 158, "", "value grid", 0, 0,
      "Cols=4;Rows=20;FixedCols=0;FixedRows=0;ColWidth=74;RowHeight=18"),
};

// The three images share one rectangle of 495 by 414, a little less than the 500 by 420 of the
// scroll box, so no scroll bars are needed at the start. InspectImg is the one on view; the other
// two start hidden and serve as picture stores, for the background and for the report. Change the
// size of all three together, or a picture carried from one to another no longer fits. The panel
// begins at 348, two pixels below the end of the feature list at 168 + 178 = 346.
constexpr TLayoutRow FeatureView[] = {
    C("PanelInspection", K::Panel, "PanelMain", 0, 348, 500, 420, "", "feature view"),
    C("ViewScrollBox", K::ScrollBox, "PanelInspection", 0, 0, 500, 420, "", "view area"),
    C("InspectImg", K::Image, "ViewScrollBox", 0, 0, 495, 414, "", "drawing of the measured elements", 0, 0,
      "Fill=White"),
    C("InspectionBackImage1", K::Image, "ViewScrollBox", 0, 0, 495, 414, "", "background copy", H),
    C("WordExcelImage", K::Image, "ViewScrollBox", 0, 0, 495, 414, "", "report picture", H),
};

// The sheets have zero place and size because a page control fits its sheets to itself. lsActive
// picks the page in front at the start, here TS_Image. The table stands before the live image, the
// tool bars, the view buttons and the hidden parts, since their rows name TS_Image or TabSheet2 as
// parent. TabSheet2 is not as empty as its role suggests: PageControl2, with the measuring
// program, lies on it below Panel5, which ends at 200 while the page control begins at 204.
constexpr TLayoutRow Pages[] = {
    C("PageControl1", K::PageControl, "PanelMain", 505, 0, 671, 773, "", "pages", 0, 0, "TabPosition=Right"),
    C("TS_Image", K::TabSheet, "PageControl1", 0, 0, 0, 0, nullptr, "Image", lsActive),
    C("TS_Geometric", K::TabSheet, "PageControl1", 0, 0, 0, 0, nullptr, "Geometric"),
    C("TabSheet2", K::TabSheet, "PageControl1", 0, 0, 0, 0, "TabSheet2", "spare page"),
    C("Panel5", K::Panel, "TabSheet2", 0, 0, 300, 200, "", "empty panel"),
};

// Three containers lie in one another, Panel3, Panel1 and ScrollBox1, and the 640 by 480 images
// fit in the innermost without scrolling. PlotImage and BWImage cover the camera image exactly, so
// a point has the same coordinates in all three; keep their rectangles equal. The pan buttons and
// cbZoom float over the upper right of the image, from 566 to 638. Btn_OpenPicture has the very
// place of Btn_Focus and starts hidden, so only one of the two should be shown. The zoom items "
// 1X" to " 9X" begin with a space, which belongs to the text when it is compared or parsed.
constexpr TLayoutRow LiveImage[] = {
    C("Panel3", K::Panel, "TS_Image", 0, 0, 650, 492, "", "live image frame", 0, 0, "Bevel=None"),
    C("Panel1", K::Panel, "Panel3", 0, 0, 650, 490, nullptr, "image box", 0, 0, "Dock"),
    C("ScrollBox1", K::ScrollBox, "Panel1", 2, 2, 646, 486, "", "image area", 0, 0, "Color=0xFF0000"),
    C("imageRawImage", K::Image, "ScrollBox1", 0, 0, 640, 480, "", "camera image", 0, 0, "Fill=Black"),
    C("PlotImage", K::Image, "ScrollBox1", 0, 0, 640, 480, "", "overlay image", H),
    C("BWImage", K::Image, "ScrollBox1", 0, 0, 640, 480, "", "black and white image", H),
    C("ShowMagnification", K::Label, "ScrollBox1", 8, 8, 80, 16, "1.0X", "magnification", H),
    C("PanelXYAF", K::Panel, "ScrollBox1", 566, 4, 72, 64, "", "pan buttons"),
    C("Btn_PanXY", K::SpeedButton, "PanelXYAF", 2, 2, 34, 28, "XY", "X-Y movement", lsDown, 1),
    C("Btn_PanZ", K::SpeedButton, "PanelXYAF", 36, 2, 34, 28, "Z", "Z movement", 0, 1),
    C("Btn_Focus", K::SpeedButton, "PanelXYAF", 2, 32, 68, 28, "AF", "auto focus"),
    C("Btn_OpenPicture", K::SpeedButton, "PanelXYAF", 2, 32, 68, 28, "Open", "open project", H),
    C("cbZoom", K::ComboBox, "ScrollBox1", 566, 72, 72, 21, "", "zoom", H, 0,
      "Items= 1X, 2X, 3X, 4X, 5X, 6X, 7X, 8X, 9X,10X,11X,12X"),
    C("RadioGroupCall", K::RadioGroup, "ScrollBox1", 8, 380, 150, 92, nullptr, "recall choice", H, 0,
      "Items=Clear,Select Coordinate,Cancel"),
};

// Row order is the order on the bar, and the picture number is independent of it: the arc tool
// with 24 stands before the ellipse tool with 23. The numbers agree with those of the menus,
// Btn_BSpline and G_BSpline both having 5, so ImageListGeo and ImageListGeo48 must keep the same
// sequence. With Wrap, tbGeo fits 650 / 55 = 11 buttons in a line, and its 16 visible ones take
// two lines, 2 x 54 = 108 of 110 pixels. A line more would need a taller bar and push down Panel6,
// which starts at 662.
constexpr TLayoutRow ToolBars[] = {
    C("tbGeoBasic", K::ToolBar, "TS_Image", 0, 494, 650, 56, "", "basic measuring tools", 0, 0,
      "Images=ImageListGeo48;ButtonWidth=55;ButtonHeight=54"),
    B("Btn_Point", "tbGeoBasic", 0, "point"),
    B("Btn_Line", "tbGeoBasic", 1, "line"),
    B("Btn_Circle", "tbGeoBasic", 2, "circle"),
    B("Btn_Arc", "tbGeoBasic", 3, "arc"),
    B("Btn_Ellipse", "tbGeoBasic", 4, "ellipse"),
    B("Btn_ToolOfPointAutoMeasuring", "tbGeoBasic", 20, "automatic point tool"),
    B("Btn_ToolOfLineAutoMeasuring", "tbGeoBasic", 21, "automatic line tool"),
    B("Btn_ToolOfCircleAutoMeasuring", "tbGeoBasic", 22, "automatic circle tool"),
    B("Btn_ToolOfArcAutoMeasuring", "tbGeoBasic", 24, "automatic arc tool"),
    B("Btn_ToolOfEllipseAutoMeasuring", "tbGeoBasic", 23, "automatic ellipse tool"),
    B("Btn_CMMPointPoint", "tbGeoBasic", 26, "point-to-point distance"),
    B("Btn_PCIFoot", "tbGeoBasic", 25, "foot switch on the counter card"),

    C("tbGeo", K::ToolBar, "TS_Image", 0, 550, 650, 110, "", "construction tools", 0, 0,
      "Images=ImageListGeo48;ButtonWidth=55;ButtonHeight=54;Wrap"),
    B("Btn_BSpline", "tbGeo", 5, "B-spline"),
    B("Btn_RegressionLine", "tbGeo", 6, "regression line"),
    B("Btn_PointGroup", "tbGeo", 7, "point cloud"),
    B("Btn_LineMidPoint", "tbGeo", 8, "line midpoint"),
    B("Btn_PointLineDistance", "tbGeo", 9, "point to line distance"),
    B("Btn_PointCircleTangentLines", "tbGeo", 10, "tangents from a point to a circle"),
    B("Btn_TwoLineCrossPoint", "tbGeo", 11, "intersection of two lines"),
    B("Btn_CentralLine", "tbGeo", 12, "central line"),
    B("Btn_CenterToLineDistance", "tbGeo", 14, "circle to line distance"),
    B("Btn_Width", "tbGeo", 13, "mean distance of two lines"),
    B("Btn_CircleAndLineIntersection", "tbGeo", 15, "circle and line intersection"),
    B("Btn_CirclesIntersection", "tbGeo", 16, "intersection of two circles"),
    B("Btn_CenterToCenterDistance", "tbGeo", 17, "centre to centre distance"),
    B("Btn_TwoCircleTangentLine", "tbGeo", 18, "outer tangent of two circles"),
    B("Btn_InputCoordinates", "tbGeo", 19, "input coordinates"),
    B("Btn_ObjectOfPointMeasuring", "tbGeo", 27, "object point"),
    {"Btn_bCall", K::ToolButton, "tbGeo", 0, 0, 0, 0, "", "recall", H | D, 0, -1, nullptr, "Hint=I.U.I."},

    C("tbImage", K::ToolBar, "TS_Image", 0, 724, 650, 40, "", "image measuring tools", H, 0,
      "Images=ImageListImg;ButtonWidth=39;ButtonHeight=38;Wrap"),
    B("Btn_ObjectOfPointMeasuring1", "tbImage", 4, "object point"),
    B("Btn_PointInRectangle", "tbImage", 10, "box point"),
    B("Btn_ToolOfPointMeasuring", "tbImage", 22, "point tool"),
    B("Btn_ObjectOfLineMeasuring", "tbImage", 5, "object line"),
    B("Btn_LineInRectangle", "tbImage", 11, "box line"),
    B("Btn_ToolOfLineMeasuring", "tbImage", 23, "line tool"),
    B("Btn_ObjectOfCircleMeasuring", "tbImage", 6, "object circle"),
    B("Btn_CircleInRectangle", "tbImage", 12, "box circle"),
    B("Btn_ToolOfCircleMeasuring", "tbImage", 24, "circle tool"),
    B("Btn_ObjectOfEllipseMeasuring", "tbImage", 7, "object ellipse"),
    B("Btn_EllipseInRectangle", "tbImage", 13, "box ellipse"),
    B("Btn_ToolOfEllipseMeasuring", "tbImage", 26, "ellipse tool"),
    B("Btn_ObjectOfCentroidMeasuring", "tbImage", 8, "object centroid"),
    B("Btn_ArcInRectangle", "tbImage", 14, "box arc"),
    B("Btn_ToolOfArcMeasuring", "tbImage", 25, "arc tool"),
    B("Btn_Depth", "tbImage", 27, "height", H),
    B("Btn_Lock", "tbImage", 28, "lock regression object"),
    B("Btn_ToolOfpointGroupMeasuring", "tbImage", 35, "point-cloud tool"),
    B("Btn_EdgePointMeasuring", "tbImage", 36, "edge-point tool"),
    B("Btn_RS232FootInput", "tbImage", 34, "serial foot switch", H),
    B("Btn_FootInput", "tbImage", 33, "USB foot switch", H),
};

// Btn_SelectView and Btn_DeleteSelect share group 5 with lsAllowAllUp, so at most one of these
// mouse modes is pressed and both may be up. The number and cross-mark buttons start down to agree
// with the ticked menu items G_DisplayDataGroupNumber and G_ShowCrossMark; change such a pair
// together. The twelve entries of cbCalibrateFile match the twelve load and save slots of the
// Calibration menu, so another slot means another entry in all three places. The buttons of Panel6
// stand 55 apart from 2 on, and the last ends at 387 of 388.
constexpr TLayoutRow ViewButtons[] = {
    C("Panel6", K::Panel, "TS_Image", 0, 662, 388, 58, "", "view buttons"),
    C("Btn_SelectView", K::SpeedButton, "Panel6", 2, 2, 55, 54, "", "select view", lsAllowAllUp, 5,
      "Glyph=SelectView"),
    C("Btn_BestFittedWindow", K::SpeedButton, "Panel6", 57, 2, 55, 54, "", "best fit", 0, 0, "Glyph=BestFit"),
    C("Btn_DisplayDataGroupNumber", K::SpeedButton, "Panel6", 112, 2, 55, 54, "", "show element numbers",
      lsDown, 20, "Glyph=Numbers"),
    C("Btn_ShowCrossMark", K::SpeedButton, "Panel6", 167, 2, 55, 54, "", "show cross mark",
      lsDown, 22, "Glyph=CrossMark"),
    C("Btn_DeleteSelect", K::SpeedButton, "Panel6", 222, 2, 55, 54, "", "rectangle delete", lsAllowAllUp, 5,
      "Glyph=DeleteSelect"),
    C("Btn_CrossLine_abs_inc", K::SpeedButton, "Panel6", 277, 2, 55, 54, "", "machine or part coordinates",
      0, 333, "Glyph=AbsInc"),
    C("SectionPL", K::SpeedButton, "Panel6", 332, 2, 55, 54, "", "section", H),
    C("ToolBar5", K::ToolBar, "TS_Image", 390, 662, 70, 58, "", "coordinate systems", 0, 0,
      "Images=ImageListCoor;ButtonWidth=66;ButtonHeight=54"),
    {"tbCoor", K::ToolButton, "ToolBar5", 0, 0, 0, 0, "", "coordinate transform", 0, 0, 4, nullptr,
     "Style=DropDown;DropdownMenu=PopupMenuCoor"},
    C("cbCalibrateFile", K::ComboBox, "TS_Image", 464, 680, 120, 21, "", "calibration set", 0, 0,
      "Style=DropDownList;Items=Calibrated 1,Calibrated 2,Calibrated 3,Calibrated 4,Calibrated 5,"
      "Calibrated 6,Calibrated 7,Calibrated 8,Calibrated 9,Calibrated 10,Calibrated 11,Calibrated 12"),
    C("Btn_OpenGate", K::SpeedButton, "TS_Image", 590, 668, 26, 26, "O", "open gate", H, 0, "FontColor=0x0000FF"),
    C("Btn_CloseGate", K::SpeedButton, "TS_Image", 618, 668, 26, 26, "I", "close gate", H, 0,
      "FontColor=0xFF0000"),
    C("sbFocusSection", K::ScrollBar, "TS_Image", 0, 724, 300, 16, "", "zoom step", H | D, 0, "Min=0;Max=2000"),
    C("SpeedButton5", K::SpeedButton, "TS_Image", 302, 722, 40, 20, "1X", "zoom step", H | D),
};

// ToolBar1 holds speed buttons at their own places, one after the other.
constexpr TLayoutRow SpeedButton1(const char* name, int index, const char* role, unsigned state = 0,
                                  int group = 0)
{
    // Each button is 23 wide and starts at 23 times its index, so neighbours touch without
    // overlapping: index 8 covers 184 to 207. The index is given by hand, so inserting a button
    // means renumbering those after it, and an index used twice would put two buttons on one spot.
    // The bar is 460 wide and has room for indexes 0 to 19; 0 to 18 are taken. ToolBar1 must have
    // its row before the first call, as it is the parent of them all.
    return C(name, K::SpeedButton, "ToolBar1", 23 * index, 0, 23, 22, "", role, state, group);
}

// Hidden controls are still part of the form and can be used by code, as Panel2 is by its role as
// owner window for the capture device; do not drop a row because nothing shows it. The bars and
// panels on PanelMain lie over each other at 0, 0, which does no harm while they are hidden, but
// showing one needs a place for it first. PageControl2 has no hidden bit: it is out of sight
// because its parent page is not the active one. Learn and insert have groups 41 and 42, so each
// stays pressed independently of the other.
constexpr TLayoutRow HiddenParts[] = {
    C("ToolBar1", K::ToolBar, "PanelMain", 0, 0, 460, 24, "", "project, export, unit and coordinate buttons", H),
    SpeedButton1("Btn_NewProject", 0, "new project"),
    SpeedButton1("Btn_OpenProject", 1, "open project"),
    SpeedButton1("Btn_SaveProject", 2, "save project"),
    SpeedButton1("Btn_ExportDXF", 3, "export DXF"),
    SpeedButton1("Btn_ToWord", 4, "export Word"),
    SpeedButton1("Btn_ToExcel", 5, "export Excel"),
    SpeedButton1("MM2Inch", 6, "millimetres to inches"),
    SpeedButton1("Degree2Sec", 7, "degrees to minutes and seconds"),
    SpeedButton1("temp1SBtn", 8, "idle tool state", D, 5),
    SpeedButton1("Btn_MachineOrigin1", 9, "machine origin"),
    SpeedButton1("Btn_TranslateCoordinate1", 10, "translate"),
    SpeedButton1("Btn_2PointsFormX1", 11, "two points form X"),
    SpeedButton1("Btn_2PointsFormY1", 12, "two points form Y"),
    SpeedButton1("Btn_RotateCoordinate1", 13, "rotate"),
    SpeedButton1("Btn_PointLineTransform11", 14, "line-point cross point 1"),
    SpeedButton1("Btn_PointLineTransform21", 15, "line-point cross point 2"),
    SpeedButton1("Btn_TwoPointsMidpoint1", 16, "midpoint of two points"),
    SpeedButton1("Btn_TwoLinesIntersection1", 17, "intersection of two lines"),
    SpeedButton1("Btn_PanAfterRotate1", 18, "translate after rotating"),
    C("ToolBar2", K::ToolBar, "PanelMain", 0, 0, 200, 24, "", "spare tool bar", H),
    C("ToolBarCoor", K::ToolBar, "PanelMain", 0, 0, 200, 24, "", "coordinate tool bar", H, 0,
      "Images=ImageListCoor"),
    C("Panel7", K::Panel, "PanelMain", 0, 0, 100, 40, "", "spare panel", H),
    C("Panel2", K::Panel, "PanelMain", 0, 0, 100, 40, "", "capture device owner window", H),

    // The measuring-program page, on the spare page beside the image page:
    // the step list shows about twelve lines under the program buttons.
    C("PageControl2", K::PageControl, "TabSheet2", 0, 204, 320, 260, "", "motorised pages"),
    C("tsCNC_AutoInspection", K::TabSheet, "PageControl2", 0, 0, 0, 0, "Inspection", "inspection", lsActive),
    C("ListBox1", K::ListBox, "tsCNC_AutoInspection", 4, 68, 304, 160, "", "measuring program steps", 0, 0,
      "ItemHeight=13;Items=Steps"),
    C("Btn_AINew", K::SpeedButton, "tsCNC_AutoInspection", 4, 4, 28, 28, "", "new program", 0, 0, "Glyph=NewFile"),
    C("Btn_AIOpen", K::SpeedButton, "tsCNC_AutoInspection", 32, 4, 28, 28, "", "open program", 0, 0, "Glyph=OpenFile"),
    C("Btn_AISave", K::SpeedButton, "tsCNC_AutoInspection", 60, 4, 28, 28, "", "save program", 0, 0, "Glyph=SaveFile"),
    C("Btn_CNCAutoLearn", K::SpeedButton, "tsCNC_AutoInspection", 88, 4, 28, 28, "", "learn", lsAllowAllUp,
      41, "Glyph=Learn"),
    C("Btn_AIRun", K::SpeedButton, "tsCNC_AutoInspection", 116, 4, 28, 28, "", "run", 0, 0, "Glyph=Run"),
    C("Btn_AIRunRepeat", K::SpeedButton, "tsCNC_AutoInspection", 144, 4, 28, 28, "", "run repeatedly",
      0, 0, "Glyph=RunRepeat"),
    C("Btn_AIStop", K::SpeedButton, "tsCNC_AutoInspection", 172, 4, 28, 28, "", "stop", 0, 0, "Glyph=Stop"),
    C("Btn_AIFundamental", K::SpeedButton, "tsCNC_AutoInspection", 200, 4, 28, 28, "", "define fundamental", 0, 0,
      "Glyph=Fundamental;Hint=Define Fundamental"),
    C("InsertSbtn", K::SpeedButton, "tsCNC_AutoInspection", 4, 36, 28, 28, "", "insert",
      lsAllowAllUp, 42, "Glyph=Insert"),
    C("Btn_AIDelete", K::SpeedButton, "tsCNC_AutoInspection", 32, 36, 28, 28, "", "delete", 0, 0, "Glyph=DeleteStep"),
    C("Btn_CloneCopy", K::SpeedButton, "tsCNC_AutoInspection", 60, 36, 28, 28, "", "copy", 0, 0, "Glyph=CloneCopy"),
    C("Btn_RotateCopy", K::SpeedButton, "tsCNC_AutoInspection", 88, 36, 28, 28, "", "rotate copy",
      0, 0, "Glyph=RotateCopy"),
    C("Btn_CNCHome", K::SpeedButton, "tsCNC_AutoInspection", 116, 36, 28, 28, "", "home", 0, 0, "Glyph=Home"),
    C("Btn_CNCStop", K::SpeedButton, "tsCNC_AutoInspection", 144, 36, 28, 28, "", "stop the stage",
      0, 0, "Glyph=StageStop"),
    C("tsCNC_AutoScan", K::TabSheet, "PageControl2", 0, 0, 0, 0, nullptr, "scan", H),
    C("GroupBox1", K::GroupBox, "tsCNC_AutoScan", 4, 4, 300, 40, nullptr, "step control"),
    C("GroupBox_ManualInputScanRange", K::GroupBox, "tsCNC_AutoScan", 4, 48, 300, 50, nullptr, "manual scan range"),
    C("Btn_InputScanEdge", K::Button, "GroupBox_ManualInputScanRange", 8, 18, 70, 24, nullptr, "input"),
    C("Btn_RunAutoScan", K::Button, "GroupBox_ManualInputScanRange", 84, 18, 70, 24, nullptr, "run"),
    C("GroupBox_JoystickInputScanRange", K::GroupBox, "tsCNC_AutoScan", 4, 102, 300, 50, nullptr,
      "joystick scan range"),
    C("Btn_ActivateJoyStickSetEdge", K::Button, "GroupBox_JoystickInputScanRange", 8, 18, 70, 24, nullptr,
      "begin"),
    C("Btn_JoyStickInputEdge", K::Button, "GroupBox_JoystickInputScanRange", 84, 18, 70, 24, nullptr, "input"),
    C("Btn_RunJoyStickAutoScan", K::Button, "GroupBox_JoystickInputScanRange", 160, 18, 70, 24, nullptr, "run"),
    C("gbXYZPosition", K::GroupBox, "tsCNC_AutoScan", 4, 156, 300, 60, nullptr, "position"),
    C("tsCNC_AutoFocus", K::TabSheet, "PageControl2", 0, 0, 0, 0, nullptr, "focus", H),
    C("gbAFMethod", K::GroupBox, "tsCNC_AutoFocus", 4, 4, 200, 50, nullptr, "focus method"),
    C("rbSpeedyFocus", K::RadioButton, "gbAFMethod", 8, 20, 80, 20, nullptr, "speedy", lsTicked),
    C("rbPreciseFocus", K::RadioButton, "gbAFMethod", 100, 20, 80, 20, nullptr, "precise"),
    C("LblFocusSense", K::Label, "tsCNC_AutoFocus", 4, 60, 150, 16, nullptr, "focus sensitivity"),
    C("lblFocusPrecision", K::Label, "tsCNC_AutoFocus", 4, 80, 150, 16, nullptr, "focus precision"),
    C("tbAFInitialStep", K::TrackBar, "tsCNC_AutoFocus", 4, 100, 200, 30, "", "focus sensitivity"),
    C("cbAFShowArea", K::CheckBox, "tsCNC_AutoFocus", 4, 134, 200, 20, nullptr, "show focus area"),
    C("sbAFStart", K::SpeedButton, "tsCNC_AutoFocus", 4, 158, 28, 28, "", "start auto focus"),
    C("sbAFStop", K::SpeedButton, "tsCNC_AutoFocus", 34, 158, 28, 28, "", "stop auto focus"),
    C("tsFourthAxis", K::TabSheet, "PageControl2", 0, 0, 0, 0, "4th Axis", "fourth axis", H),
    C("tsFocusIndicator", K::TabSheet, "PageControl2", 0, 0, 0, 0, nullptr, "focus indicator", H),
    C("cbEnableManulFocus", K::CheckBox, "tsFocusIndicator", 4, 4, 100, 20, nullptr, "focus indicator on"),
    C("sbFocusIndicatorReset", K::SpeedButton, "tsFocusIndicator", 4, 28, 60, 24, nullptr, "reset indicator"),
    C("cbbSelectFunction", K::ComboBox, "tsFocusIndicator", 4, 56, 120, 21, "", "focus method", 0, 0,
      "Style=DropDownList"),
    C("tsBrightness", K::TabSheet, "PageControl2", 0, 0, 0, 0, nullptr, "brightness histogram", H),
    C("CheckHistogram", K::CheckBox, "tsBrightness", 4, 4, 100, 20, nullptr, "histogram on"),
    C("RadioGroup1", K::RadioGroup, "tsBrightness", 4, 28, 200, 50, nullptr, "histogram range"),
    C("GolobLighterRadioButton", K::RadioButton, "RadioGroup1", 8, 20, 80, 20, nullptr, "whole image", lsTicked),
    C("SectionLighterRadioButton", K::RadioButton, "RadioGroup1", 100, 20, 80, 20, nullptr, "image section"),
};

// The order is that in which the parts depend on each other: components first, the menus next, the
// frame before what lies on PanelMain, and the pages before what lies on their sheets. Whoever
// goes through the regions from first to last has met a parent before its children. A new table
// has to be entered here, after the region of its parents; otherwise neither MainFormLayout nor
// FindLayoutRow reaches it, and the compiler need not complain. The text is a label for the region
// and plays no part in finding rows.
constexpr TLayoutRegion Regions[] = {
    {"components", Components},         {"main menu", MainMenu},
    {"pop-up menus", PopupMenus},       {"frame", Frame},
    {"position display", PositionDisplay}, {"light controls", LightControls},
    {"feature list", FeatureList},      {"feature view", FeatureView},
    {"pages", Pages},                   {"live image", LiveImage},
    {"tool bars", ToolBars},            {"view buttons", ViewButtons},
    {"hidden parts", HiddenParts},
};

}  // namespace

// The span is a view of the constant table and copies nothing. The table lives as long as the
// program, so the caller may keep the span or pointers into it and has nothing to free. As the
// data is constexpr, it is ready before any constructor of a global object runs. The rows cannot
// be changed through it; a change in the window is made on the controls themselves.
std::span<const TLayoutRegion> MainFormLayout() { return Regions; }

// Finds a row by its exact name, with case and length taken into account: "G_Circle" does not stop
// at G_CircleAndLineIntersection, and "Setup" does not find "setup". The result points into the
// static table, so it stays valid and must not be deleted. Should a name occur twice, the first
// row in region order is returned and the later one cannot be reached this way, so new rows need
// names of their own, as Btn_Point beside G_Point shows.
const TLayoutRow* FindLayoutRow(std::string_view name)
{
    // A plain search through the tables without an index: a name in the components is found early,
    // while CheckHistogram in the last region costs a comparison with almost every row. Call it
    // once and keep the pointer rather than asking again in a loop. The inner loop variable must
    // remain a reference, because its address is returned; with a copy, the pointer would refer to
    // a local that is gone after the return. The return leaves both loops at once.
    for (const TLayoutRegion& region : Regions)
        for (const TLayoutRow& row : region.Rows)
            if (name == row.Name)
                return &row;
    // Reached when no row has the name, the empty name included, since no row is named so. An
    // unknown name is an ordinary answer here and not an error, so the caller has to test the
    // pointer before reading the row. Names of objects outside these tables, such as AboutBox, end
    // here as well.
    return nullptr;
}

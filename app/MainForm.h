// The main window: the hub of the program. Every control and component of
// its design layout is a field of its design name, created by the layout
// builder from the layout tables (MainFormLayout.cpp) while the window is
// constructed. The window's handlers are defined in the files of the
// subsystem that owns them and bound through the handler registry
// (MainFormEvents.h); an event whose handler is not registered stays unbound.
#pragma once

#include "app/DdeResultLink.h"
#include "app/XTreeView.h"
#include "document/GeometricSet.h"
#include "geometry/Calibrate.h"
#include "geometry/ImageElement.h"
#include "imaging/QevImage.h"
#include "imaging/QevImageBW8.h"
#include "imaging/QevImageC24.h"
#include "machine/AutoFocus.h"
#include "machine/CNC.h"
#include "machine/CounterCard.h"
#include "machine/JoyStick.h"
#include "machine/LampManager.h"
#include "machine/MotionCard.h"
#include "machine/QevFrameGrabber.h"
#include "machine/RS232COM.h"
#include "machine/TenMoonsGrabber.h"
#include "measureui/CrossAxis.h"
#include "measureui/MeasureUI.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DdeServer.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <memory>

class TAutoInspection;
class TCombineImageElement;
class TFundamentalPickRoutes;
class TShapeFm;
class TSpcDefineForm;
class TSpcFm;
class TTriggerManager;
class TVmMessage;

// The components of the window, class and field name, in the form's order.
// The component name is the field name, but for LanguageMenu (see below).
#define DRAVO_MAIN_FORM_COMPONENTS(X) \
    /* regions */ \
    X(TPanel, PanelMain) X(TStatusBar, StatusBar1) \
    X(TSpeedButton, SpeedButton47) X(TSpeedButton, SpeedButton7) \
    /* position display */ \
    X(TPanel, PanelDRO) \
    X(TPanel, Panel_X) X(TPanel, Panel_Y) X(TPanel, Panel_Z) X(TPanel, Panel_R) X(TPanel, Panel_A) \
    X(TPanel, Xdimension) X(TPanel, Ydimension) X(TPanel, Zdimension) X(TPanel, Rdimension) X(TPanel, Adimension) \
    X(TSpeedButton, Btn_XY) X(TSpeedButton, Btn_RA) X(TSpeedButton, Btn_mm) X(TSpeedButton, Btn_inch) \
    X(TSpeedButton, Btn_dd) X(TSpeedButton, Btn_dms) \
    X(TSpeedButton, Btn_Reset) X(TSpeedButton, Btn_ClearXY) X(TSpeedButton, Btn_LocalMachineSwitch) \
    X(TSpeedButton, Btn_Home) \
    X(TPanel, ObjectStepPnl) X(TEdit, NumOfPoint) X(TUpDown, UpDown1) \
    /* light controls */ \
    X(TSpeedButton, LED00) X(TSpeedButton, LED10) X(TSpeedButton, LED20) X(TSpeedButton, LED30) \
    X(TSpeedButton, LED40) X(TSpeedButton, LED0123OFF) X(TSpeedButton, LED4OFF) \
    X(TSpeedButton, LED01) X(TSpeedButton, LED11) X(TSpeedButton, LED21) X(TSpeedButton, LED31) \
    X(TSpeedButton, LED41) \
    X(TTrackBar, tbLEDLight) X(TRadioGroup, RdgLampSelect) X(TRadioButton, RbHandLamp) X(TRadioButton, RbAutoLamp) \
    /* feature list */ \
    X(TPanel, PanelFeature) X(TScrollBox, ScrollBox2) X(TTreeView, ObjectTreeView) X(TXTreeView, ObjectXTreeView) \
    X(TPanel, ObjectIDPanel) X(TStringGrid, ObjectStringGrid) \
    /* feature view */ \
    X(TPanel, PanelInspection) X(TScrollBox, ViewScrollBox) X(TImage, InspectImg) \
    X(TImage, InspectionBackImage1) X(TImage, WordExcelImage) \
    /* pages */ \
    X(TPageControl, PageControl1) X(TTabSheet, TS_Image) X(TTabSheet, TS_Geometric) X(TTabSheet, TabSheet2) \
    X(TPanel, Panel5) \
    /* live image */ \
    X(TPanel, Panel3) X(TPanel, Panel1) X(TScrollBox, ScrollBox1) X(TImage, imageRawImage) X(TImage, PlotImage) \
    X(TImage, BWImage) X(TLabel, ShowMagnification) X(TPanel, PanelXYAF) X(TSpeedButton, Btn_PanXY) \
    X(TSpeedButton, Btn_PanZ) X(TSpeedButton, Btn_Focus) X(TSpeedButton, Btn_OpenPicture) X(TComboBox, cbZoom) \
    X(TRadioGroup, RadioGroupCall) \
    /* tool bars */ \
    X(TToolBar, tbGeoBasic) \
    X(TToolButton, Btn_Point) X(TToolButton, Btn_Line) X(TToolButton, Btn_Circle) X(TToolButton, Btn_Arc) \
    X(TToolButton, Btn_Ellipse) X(TToolButton, Btn_ToolOfPointAutoMeasuring) \
    X(TToolButton, Btn_ToolOfLineAutoMeasuring) X(TToolButton, Btn_ToolOfCircleAutoMeasuring) \
    X(TToolButton, Btn_ToolOfArcAutoMeasuring) X(TToolButton, Btn_ToolOfEllipseAutoMeasuring) \
    X(TToolButton, Btn_CMMPointPoint) X(TToolButton, Btn_PCIFoot) \
    X(TToolBar, tbGeo) \
    X(TToolButton, Btn_BSpline) X(TToolButton, Btn_RegressionLine) X(TToolButton, Btn_PointGroup) \
    X(TToolButton, Btn_LineMidPoint) X(TToolButton, Btn_PointLineDistance) \
    X(TToolButton, Btn_PointCircleTangentLines) X(TToolButton, Btn_TwoLineCrossPoint) \
    X(TToolButton, Btn_CentralLine) X(TToolButton, Btn_CenterToLineDistance) X(TToolButton, Btn_Width) \
    X(TToolButton, Btn_CircleAndLineIntersection) X(TToolButton, Btn_CirclesIntersection) \
    X(TToolButton, Btn_CenterToCenterDistance) X(TToolButton, Btn_TwoCircleTangentLine) \
    X(TToolButton, Btn_InputCoordinates) X(TToolButton, Btn_ObjectOfPointMeasuring) X(TToolButton, Btn_bCall) \
    X(TToolBar, tbImage) \
    X(TToolButton, Btn_ObjectOfPointMeasuring1) X(TToolButton, Btn_PointInRectangle) \
    X(TToolButton, Btn_ToolOfPointMeasuring) X(TToolButton, Btn_ObjectOfLineMeasuring) \
    X(TToolButton, Btn_LineInRectangle) X(TToolButton, Btn_ToolOfLineMeasuring) \
    X(TToolButton, Btn_ObjectOfCircleMeasuring) X(TToolButton, Btn_CircleInRectangle) \
    X(TToolButton, Btn_ToolOfCircleMeasuring) X(TToolButton, Btn_ObjectOfEllipseMeasuring) \
    X(TToolButton, Btn_EllipseInRectangle) X(TToolButton, Btn_ToolOfEllipseMeasuring) \
    X(TToolButton, Btn_ObjectOfCentroidMeasuring) X(TToolButton, Btn_ArcInRectangle) \
    X(TToolButton, Btn_ToolOfArcMeasuring) X(TToolButton, Btn_Depth) X(TToolButton, Btn_Lock) \
    X(TToolButton, Btn_ToolOfpointGroupMeasuring) X(TToolButton, Btn_EdgePointMeasuring) \
    X(TToolButton, Btn_RS232FootInput) X(TToolButton, Btn_FootInput) \
    X(TPanel, Panel6) \
    X(TSpeedButton, Btn_SelectView) X(TSpeedButton, Btn_BestFittedWindow) X(TSpeedButton, Btn_DisplayDataGroupNumber) \
    X(TSpeedButton, Btn_ShowCrossMark) X(TSpeedButton, Btn_DeleteSelect) X(TSpeedButton, Btn_CrossLine_abs_inc) \
    X(TSpeedButton, SectionPL) \
    X(TToolBar, ToolBar5) X(TToolButton, tbCoor) X(TComboBox, cbCalibrateFile) \
    X(TSpeedButton, Btn_OpenGate) X(TSpeedButton, Btn_CloseGate) \
    X(TScrollBar, sbFocusSection) X(TSpeedButton, SpeedButton5) \
    /* hidden parts */ \
    X(TToolBar, ToolBar1) \
    X(TSpeedButton, Btn_NewProject) X(TSpeedButton, Btn_OpenProject) X(TSpeedButton, Btn_SaveProject) \
    X(TSpeedButton, Btn_ExportDXF) X(TSpeedButton, Btn_ToWord) X(TSpeedButton, Btn_ToExcel) \
    X(TSpeedButton, MM2Inch) X(TSpeedButton, Degree2Sec) X(TSpeedButton, temp1SBtn) \
    X(TSpeedButton, Btn_MachineOrigin1) X(TSpeedButton, Btn_TranslateCoordinate1) X(TSpeedButton, Btn_2PointsFormX1) \
    X(TSpeedButton, Btn_2PointsFormY1) X(TSpeedButton, Btn_RotateCoordinate1) \
    X(TSpeedButton, Btn_PointLineTransform11) X(TSpeedButton, Btn_PointLineTransform21) \
    X(TSpeedButton, Btn_TwoPointsMidpoint1) X(TSpeedButton, Btn_TwoLinesIntersection1) \
    X(TSpeedButton, Btn_PanAfterRotate1) \
    X(TToolBar, ToolBar2) X(TToolBar, ToolBarCoor) X(TPanel, Panel7) X(TPanel, Panel2) X(TListBox, ListBox1) \
    X(TPageControl, PageControl2) \
    X(TTabSheet, tsCNC_AutoInspection) \
    X(TSpeedButton, Btn_AINew) X(TSpeedButton, Btn_AIOpen) X(TSpeedButton, Btn_AISave) \
    X(TSpeedButton, Btn_CNCAutoLearn) X(TSpeedButton, Btn_AIRun) X(TSpeedButton, Btn_AIRunRepeat) \
    X(TSpeedButton, Btn_AIStop) X(TSpeedButton, InsertSbtn) X(TSpeedButton, Btn_AIDelete) \
    X(TSpeedButton, Btn_AIFundamental) \
    X(TSpeedButton, Btn_CloneCopy) X(TSpeedButton, Btn_RotateCopy) X(TSpeedButton, Btn_CNCHome) \
    X(TSpeedButton, Btn_CNCStop) \
    X(TTabSheet, tsCNC_AutoScan) X(TGroupBox, GroupBox1) X(TGroupBox, GroupBox_ManualInputScanRange) \
    X(TButton, Btn_InputScanEdge) X(TButton, Btn_RunAutoScan) X(TGroupBox, GroupBox_JoystickInputScanRange) \
    X(TButton, Btn_ActivateJoyStickSetEdge) X(TButton, Btn_JoyStickInputEdge) X(TButton, Btn_RunJoyStickAutoScan) \
    X(TGroupBox, gbXYZPosition) \
    X(TTabSheet, tsCNC_AutoFocus) X(TGroupBox, gbAFMethod) X(TRadioButton, rbSpeedyFocus) \
    X(TRadioButton, rbPreciseFocus) X(TLabel, LblFocusSense) X(TLabel, lblFocusPrecision) \
    X(TTrackBar, tbAFInitialStep) X(TCheckBox, cbAFShowArea) X(TSpeedButton, sbAFStart) X(TSpeedButton, sbAFStop) \
    X(TTabSheet, tsFourthAxis) \
    X(TTabSheet, tsFocusIndicator) X(TCheckBox, cbEnableManulFocus) X(TSpeedButton, sbFocusIndicatorReset) \
    X(TComboBox, cbbSelectFunction) \
    X(TTabSheet, tsBrightness) X(TCheckBox, CheckHistogram) X(TRadioGroup, RadioGroup1) \
    X(TRadioButton, GolobLighterRadioButton) X(TRadioButton, SectionLighterRadioButton) \
    /* main menu */ \
    X(TMainMenu, MainFormMainMenu) \
    X(TMenuItem, File) X(TMenuItem, New) X(TMenuItem, Open) X(TMenuItem, Save) X(TMenuItem, SaveNewFile) \
    X(TMenuItem, UISetup) X(TMenuItem, DXFINPUT) X(TMenuItem, LoadBmp) X(TMenuItem, ShowImageBox1) \
    X(TMenuItem, F_Separator1) X(TMenuItem, ExportTxt) X(TMenuItem, DXF) X(TMenuItem, Word1) X(TMenuItem, Excel1) \
    X(TMenuItem, Exit) \
    X(TMenuItem, Edit) X(TMenuItem, E_Undo) X(TMenuItem, E_Separator1) X(TMenuItem, E_SelectView) \
    X(TMenuItem, E_FillView) X(TMenuItem, E_Separator2) X(TMenuItem, E_DeletebyCall) \
    X(TMenuItem, E_RegtangleSelectDelete) \
    X(TMenuItem, Image) X(TMenuItem, P_CCDSetup) X(TMenuItem, P_Camera) X(TMenuItem, P_Capture) \
    X(TMenuItem, P_Separator1) X(TMenuItem, P_ObjectMeasuring) X(TMenuItem, P_ObjectPointMeasuring) \
    X(TMenuItem, P_ObjectLineMeasuring) X(TMenuItem, P_ObjectCircleMeasuring) X(TMenuItem, P_ObjectEllipseMeasuring) \
    X(TMenuItem, P_ObjectCentroidMeasuring) X(TMenuItem, P_RectangularSelectMeasuring) \
    X(TMenuItem, P_RectangularSelectPointMeasuring) X(TMenuItem, P_RectangularSelectLineMeasuring) \
    X(TMenuItem, P_RectangularSelectCircleMeasuring) X(TMenuItem, P_RectangularSelectEllipseMeasuring) \
    X(TMenuItem, P_RectangularSelectArcMeasuring) X(TMenuItem, P_ToolOfAutoMeasuring) \
    X(TMenuItem, P_ToolOfMeasuring) X(TMenuItem, P_ToolOfPointMeasuring) X(TMenuItem, P_ToolOfLineMeasuring) \
    X(TMenuItem, P_ToolOfCircleMeasuring) X(TMenuItem, P_ToolOfEllipseMeasuring) X(TMenuItem, P_ToolOfArcMeasuring) \
    X(TMenuItem, P_ToolOfPointCloudMeasuring) X(TMenuItem, P_ToolOfeEdgePointMeasuring) \
    X(TMenuItem, P_DepthMeasuring) X(TMenuItem, P_Separator5) X(TMenuItem, P_LockRegressionObject) \
    X(TMenuItem, P_BlackWhiteExchange) X(TMenuItem, P_ImageProcessConfiguration) X(TMenuItem, P_Separator6) \
    X(TMenuItem, P_ClearImage) X(TMenuItem, P_ShowRuler) X(TMenuItem, P_ShowMagnification) \
    X(TMenuItem, P_DataDelete) X(TMenuItem, P_CallSwitch) X(TMenuItem, P_PlotRealObject) \
    X(TMenuItem, Geometric) X(TMenuItem, G_BasicElement) X(TMenuItem, G_Point) X(TMenuItem, G_Line) \
    X(TMenuItem, G_Circle) X(TMenuItem, G_Arc) X(TMenuItem, G_Ellipse) X(TMenuItem, P_ToolOfPointAutoMeasuring) \
    X(TMenuItem, P_ToolOfLineAutoMeasuring) X(TMenuItem, P_ToolOfCircleAutoMeasuring) \
    X(TMenuItem, P_ToolOfEllipseAutoMeasuring) X(TMenuItem, P_ToolOfArcAutoMeasuring) \
    X(TMenuItem, PointToPontDist1) X(TMenuItem, G_Compound) X(TMenuItem, G_BSpline) \
    X(TMenuItem, G_RegressionLine) X(TMenuItem, G_PointGroup) X(TMenuItem, G_LineMidPoint) \
    X(TMenuItem, G_PointLineDistance) X(TMenuItem, G_PointCircleTangentLines) X(TMenuItem, G_TwoLineCrossPoint) \
    X(TMenuItem, G_CentralLine) X(TMenuItem, G_Width) X(TMenuItem, G_CenterToLineDistance) \
    X(TMenuItem, G_CircleAndLineIntersection) X(TMenuItem, G_CirclesIntersection) \
    X(TMenuItem, G_CenterToCenterDistance) X(TMenuItem, G_TwoCircleTangentLine) X(TMenuItem, G_Separator5) \
    X(TMenuItem, G_InputCoordinates) X(TMenuItem, G_Separator6) X(TMenuItem, G_DisplayDataGroupNumber) \
    X(TMenuItem, G_ShowCrossMark) X(TMenuItem, G_GoeMothod) X(TMenuItem, G_OuputFormat) X(TMenuItem, G_Digit) \
    X(TMenuItem, Coordinate) X(TMenuItem, T_MachineOrigin) X(TMenuItem, T_TranslateCoordinate) \
    X(TMenuItem, T_2PointsFormX) X(TMenuItem, T_2PointsFormY) X(TMenuItem, T_RotateCoordinate) \
    X(TMenuItem, T_PointLineTransform1) X(TMenuItem, T_PointLineTransform2) X(TMenuItem, T_TwoPointsMidpoint) \
    X(TMenuItem, T_TwoLinesIntersection) X(TMenuItem, T_RePan) X(TMenuItem, N1) X(TMenuItem, T_CoorSetup) \
    X(TMenuItem, Calibration) X(TMenuItem, C_ImageCalibration) X(TMenuItem, C_LinearCalibration) \
    X(TMenuItem, C_NonlinearCalibration) X(TMenuItem, C_MatrixCalibration) X(TMenuItem, C_LoadCalibration) \
    X(TMenuItem, C_LoadCalibratedFile) X(TMenuItem, C_LoadCalibratedFile1) X(TMenuItem, C_LoadCalibratedFile2) \
    X(TMenuItem, C_LoadCalibratedFile3) X(TMenuItem, C_LoadCalibratedFile4) X(TMenuItem, C_LoadCalibratedFile5) \
    X(TMenuItem, C_LoadCalibratedFile6) X(TMenuItem, C_LoadCalibratedFile7) X(TMenuItem, C_LoadCalibratedFile8) \
    X(TMenuItem, C_LoadCalibratedFile9) X(TMenuItem, C_LoadCalibratedFile10) X(TMenuItem, C_LoadCalibratedFile11) \
    X(TMenuItem, C_LoadCalibratedFile12) X(TMenuItem, C_SaveCalibration) X(TMenuItem, C_SaveCalibratedFile) \
    X(TMenuItem, C_SaveCalibratedFile1) X(TMenuItem, C_SaveCalibratedFile2) X(TMenuItem, C_SaveCalibratedFile3) \
    X(TMenuItem, C_SaveCalibratedFile4) X(TMenuItem, C_SaveCalibratedFile5) X(TMenuItem, C_SaveCalibratedFile6) \
    X(TMenuItem, C_SaveCalibratedFile7) X(TMenuItem, C_SaveCalibratedFile8) X(TMenuItem, C_SaveCalibratedFile9) \
    X(TMenuItem, C_SaveCalibratedFile10) X(TMenuItem, C_SaveCalibratedFile11) X(TMenuItem, C_SaveCalibratedFile12) \
    X(TMenuItem, C_LensCalibration) X(TMenuItem, C_RCalibration) X(TMenuItem, C_OpticalCenterCalibration) \
    X(TMenuItem, G_OpticalCalibration) X(TMenuItem, OpticalCalibration) X(TMenuItem, OpenOpticalfileMIt) \
    X(TMenuItem, SaveOpticalFileMIt) X(TMenuItem, StartOpticalCompFunMIt) X(TMenuItem, C_TableSetup) \
    X(TMenuItem, C_XYHome) X(TMenuItem, C_ZHome) X(TMenuItem, C_PlaneCalibration) X(TMenuItem, C_PlaneCalTranform) \
    X(TMenuItem, N4) X(TMenuItem, C_FunctionSet) X(TMenuItem, C_CNCSetup) \
    X(TMenuItem, Windows) X(TMenuItem, W_SPC) X(TMenuItem, Cardew1) \
    X(TMenuItem, setup) X(TMenuItem, userinterfase) X(TMenuItem, Outputformat) X(TMenuItem, Options) \
    X(TMenuItem, DRODigitSetup1) X(TMenuItem, CCDSetup1) X(TMenuItem, LiveImage1) X(TMenuItem, CaptureStillImage1) \
    X(TMenuItem, ImageProcessConfiguration1) X(TMenuItem, LanguageEnglish1) X(TMenuItem, EnglishE1) \
    X(TMenuItem, TraditionalChineseT1) X(TMenuItem, SimplifiedChinese1) X(TMenuItem, SetPassword1) \
    X(TMenuItem, S1) X(TMenuItem, N2) \
    X(TMenuItem, LanguageMenu) X(TMenuItem, L_TriditionalChinese) X(TMenuItem, L_English) \
    X(TMenuItem, L_SimplifiedChinese) \
    X(TMenuItem, Help) X(TMenuItem, H_Dravo25Help) X(TMenuItem, H_AboutQuellor) X(TMenuItem, H_AboutDravo25) \
    X(TMenuItem, AutoAction) \
    /* pop-up menus */ \
    X(TPopupMenu, PopupMenu1) X(TMenuItem, PopmenuDeleteNode) X(TMenuItem, PopmenuDeleteAll) \
    X(TMenuItem, rResourceReturn) X(TMenuItem, CallInput) X(TMenuItem, PopmenuDetail) \
    X(TPopupMenu, PopupMenuCoor) X(TMenuItem, Btn_MachineOrigin) X(TMenuItem, Btn_TranslateCoordinate) \
    X(TMenuItem, Btn_2PointsFormX) X(TMenuItem, Btn_2PointsFormY) X(TMenuItem, Btn_RotateCoordinate) \
    X(TMenuItem, Btn_PointLineTransform1) X(TMenuItem, Btn_PointLineTransform2) \
    X(TMenuItem, Btn_TwoPointsMidpoint) X(TMenuItem, Btn_TwoLinesIntersection) X(TMenuItem, Btn_RePan) \
    X(TMenuItem, N3) X(TMenuItem, Btn_CoorSetup) \
    /* timers, dialogs, image lists */ \
    X(TTimer, timerLive) X(TTimer, JoyStickTimer) X(TTimer, PedalTm) \
    X(TDdeServerConv, DdeServerConv1) X(TDdeServerItem, DdeServerItem1) \
    X(TOpenDialog, OpenDialog1) X(TSaveDialog, SaveDialog1) X(TSaveDialog, SaveDialog2) \
    X(TOpenDialog, OpenDialogDXF) X(TOpenDialog, OpenDialog2) X(TSaveDialog, SaveDialog3) \
    X(TOpenDialog, OpticalCpOpenDlg) X(TSaveDialog, OpticalCpSaveDlg) X(TSaveDialog, SaveDialog4) \
    X(TOpenDialog, AIOpenDialog1) X(TSavePictureDialog, SavePictureDialog1) \
    X(TOpenPictureDialog, OpenPictureDialog1) X(TPrintDialog, PrintDialog1) \
    X(TImageList, ImageListFile1) X(TImageList, ImageListFile) X(TImageList, ImageListGeo) \
    X(TImageList, ImageListImg) X(TImageList, ImageListCoor) X(TImageList, ImageListCalibration) \
    X(TImageList, ImageListCalibration1) X(TImageList, ImageListLanguage) X(TImageList, ImageListHelp) \
    X(TImageList, ImageListEdit) X(TImageList, ImageListWindows) X(TImageList, ImageListGeo48) \
    X(TImageList, ImageList1) X(TImageList, ImageList2) X(TImageList, ImageList3)

// The tool and construction commands of the main window: each name has
// its handler NameClick.
#define DRAVO_TOOL_COMMAND_HANDLERS(X) \
    X(Btn_PointInRectangle) X(Btn_LineInRectangle) X(Btn_ArcInRectangle) X(Btn_CircleInRectangle) \
    X(Btn_EllipseInRectangle) X(Btn_ObjectOfPointMeasuring) X(Btn_ObjectOfPointMeasuring1) \
    X(Btn_ObjectOfLineMeasuring) X(Btn_ObjectOfCircleMeasuring) X(Btn_ObjectOfEllipseMeasuring) \
    X(Btn_ObjectOfCentroidMeasuring) X(Btn_ToolOfPointAutoMeasuring) X(Btn_ToolOfLineAutoMeasuring) \
    X(Btn_ToolOfCircleAutoMeasuring) X(Btn_ToolOfEllipseAutoMeasuring) X(Btn_ToolOfArcAutoMeasuring) \
    X(Btn_ToolOfPointMeasuring) X(Btn_ToolOfLineMeasuring) X(Btn_ToolOfCircleMeasuring) \
    X(Btn_ToolOfArcMeasuring) X(Btn_ToolOfEllipseMeasuring) X(Btn_ToolOfpointGroupMeasuring) \
    X(Btn_EdgePointMeasuring) \
    X(P_RectangularSelectPointMeasuring) X(P_RectangularSelectLineMeasuring) X(P_RectangularSelectArcMeasuring) \
    X(P_RectangularSelectCircleMeasuring) X(P_RectangularSelectEllipseMeasuring) X(P_ObjectPointMeasuring) \
    X(P_ObjectLineMeasuring) X(P_ObjectCircleMeasuring) X(P_ObjectEllipseMeasuring) \
    X(P_ObjectCentroidMeasuring) X(P_ToolOfPointAutoMeasuring) X(P_ToolOfLineAutoMeasuring) \
    X(P_ToolOfCircleAutoMeasuring) X(P_ToolOfEllipseAutoMeasuring) X(P_ToolOfArcAutoMeasuring) \
    X(P_ToolOfPointMeasuring) X(P_ToolOfLineMeasuring) X(P_ToolOfCircleMeasuring) \
    X(Btn_Point) X(Btn_Line) X(Btn_Circle) X(Btn_Ellipse) X(Btn_LineMidPoint) X(Btn_CenterToCenterDistance) \
    X(Btn_TwoLineCrossPoint) X(Btn_PointLineDistance) X(Btn_CenterToLineDistance) \
    X(Btn_CircleAndLineIntersection) X(Btn_CirclesIntersection) X(Btn_CentralLine) \
    X(Btn_PointCircleTangentLines) X(Btn_RegressionLine) X(Btn_Arc) X(Btn_BSpline) X(Btn_PointGroup) \
    X(Btn_Width) X(Btn_TwoCircleTangentLine) \
    X(G_Point) X(G_Line) X(G_Circle) X(G_Ellipse) X(G_LineMidPoint) X(G_CenterToCenterDistance) \
    X(G_TwoLineCrossPoint) X(G_PointLineDistance) X(G_CenterToLineDistance) X(G_CircleAndLineIntersection) \
    X(G_CirclesIntersection) X(G_CentralLine) X(G_PointCircleTangentLines) X(G_RegressionLine) X(G_Arc) \
    X(G_BSpline) X(G_PointGroup) X(G_Width) X(G_TwoCircleTangentLine) \
    X(Btn_Lock) X(P_LockRegressionObject) X(Btn_Depth) X(Btn_InputCoordinates) X(G_InputCoordinates)

class TMainForm : public TForm {
public:
    // Builds the window from its design layout and binds the events whose
    // handlers are registered; nothing touches devices or settings here.
    explicit TMainForm(TComponent* AOwner);
    ~TMainForm() override;

#define DRAVO_MAIN_FORM_FIELD(Class, Field) Class* Field = nullptr;
    DRAVO_MAIN_FORM_COMPONENTS(DRAVO_MAIN_FORM_FIELD)
#undef DRAVO_MAIN_FORM_FIELD
    // The component of this field is named "Language", the hidden language
    // menu; the field name Language is the language index below.
    static constexpr const char* LanguageMenuName = "Language";

    // ---- The window's members, in declaration order. Each starts at its
    // value here; the constructor sets the folders and a few more. The
    // window owns what its pointers hold; ActiveGrabber and the record's
    // grabber only name PicoloGrabber or TenMoonsGrabber.
    std::unique_ptr<TIniFile> IniFile;  // the program's own INI file, open while the window lives
    // User-interface language: 0 English, 1 Traditional Chinese, 2 Simplified Chinese.
    int Language = 0;
    std::unique_ptr<TRS232COM> PedalSerialPort;  // the foot switch's serial port
    std::unique_ptr<TTriggerManager> TriggerManager;  // foot-switch polling thread
private:
    // The measuring program, made and destroyed at this place of the
    // member order; AutoInspection names it.
    std::unique_ptr<TAutoInspection> AutoInspectionBlock;

public:
    TAutoInspection& AutoInspection;  // the measuring program
    std::unique_ptr<TCounterCard> CounterCard;
    std::unique_ptr<TMotionCard> MotionCard;  // motorised machines only
    TLampManager LampManager;
    bool PlaneCalibrating = false;
    TCNC CNC;
    TJoyStick JoyStick;
    TGeometricSet GeometricSet;   // the measurement document
    TGeometricSet GeometricSet2;  // the angle dialog's preview
    TMeasureUI MeasureUI;
    TCalibrate Calibrate;
    bool GrayFrame = false;  // the camera grabbed now delivers grey frames
    bool ShowRuler = false;
    bool CoordinateInputActive = false;
    bool CameraGray[3] = {false, false, false};  // per camera: grey (true) or colour frames
    int SelectedCamera = 0;
    int CurrentCamera = 0;
    QevImageBW8 GrayImage;
    QevImageC24 ColourImage;
    TDravoFrameGrabber* ActiveGrabber = nullptr;  // the grabber in use; names one of the two below
    std::unique_ptr<QevFrameGrabber> PicoloGrabber;
    std::unique_ptr<TTenMoonsGrabber> TenMoonsGrabber;
    int ImageCardType = 0;
    int ActiveVideoStandard = 0;  // 1 NTSC, 0 PAL: the video standard of the camera in use
    int LiveTimerInterval = 0;
    TDdeResultLink AcquisitionContext;
    bool PositionDisplayEnabled = true;
    bool RelativeAxis[3] = {false, false, false};
    bool CameraNtscPal[3] = {false, false, false};  // per camera: PAL (true) or NTSC
    float PositionValues[12] = {};
    TImgPoint DragStart;
    TImgPoint DragEnd;
    int GridColumn = 0;
    int GridRow = 0;
    AnsiString ImageFolder;
    AnsiString ProgramFolder;  // ends in the separator
    AnsiString IconFolder;
    AnsiString QIconFolder;
    AnsiString FIconFolder;
    TAutoFocus AutoFocus;
    int8_t Edition = 0;
    TFrameMarker CircleMarker;
    int MmDroDigits = 0;
    int InchDroDigits = 0;
    int ImageProcessCount = 20;
    bool CrossLineAbsolute = true;
    bool MagnificationShown = false;
    TCrossAxis CrossAxis;
    TColor PixelColour = 0xFFFFFF;
    bool LoadImageAtStart = false;
    // Relation builder of picked image elements, and its wiring into the measuring object.
private:
    std::unique_ptr<TCombineImageElement> CombineImageElementBlock;  // made and destroyed here

public:
    TCombineImageElement& CombineImageElement;
    void SetUpCombineImageElement();
    // Call mode: the radio group shown while one element is picked.
    void RadioGroupCallClick(TObject* Sender);
    // The call mode is on while Btn_bCall is down: a right press on the
    // feature view or the live image then picks an element for a relation.
    bool CallMode = false;
    // Takes the mode from the button's down state, re-labels P_CallSwitch
    // and drops any pick held.
    void Btn_bCallClick(TObject* Sender);
    // The Image menu's switch: toggles Btn_bCall, then as Btn_bCallClick.
    void P_CallSwitchClick(TObject* Sender);
    // The picks emptied and the call radio group hidden.
    void ClearRelationPicks();
    // The call-mode pick of element index at pick (machine millimetres),
    // pressed at pixel (x, y): recorded while teaching, combined once two
    // are held, the radio group shown while exactly one is.
    void PickForRelation(int32_t index, const TImgPoint& pick, int x, int y);
    // P_CallSwitch's caption for the present down state of Btn_bCall.
    void ApplyCallSwitchCaption();
    QevImage ImageOps;
    bool DeleteSelectActive = false;
    int LastProgramStep = 0;
    bool ImageBusy = false;
    // A live-image right press picked in call mode: its release measures nothing.
    bool CallPickReleasePending = false;
    AnsiString CompanionPath;
    bool CoordinateSetupFixed = false;
    bool PointPointMode = false;
    TImgPoint PointPointFirst;
    TImgPoint PointPointSecond;
    bool PointPointHaveFirst = false;
    bool PointPointHaveSecond = false;
    float CoordinateSetupX = 0.0f;
    float CoordinateSetupY = 0.0f;
    double CoordinateSetupAngle = 0.0;
    int DistanceMethod = 0;
    uint8_t LampMode = 0;  // 0 manual lamp control, 1 automatic
    bool NoLampPort = true;

    // Row 0 of ObjectStringGrid: the four column headers from the table in use.
    void SetObjectGridHeaders();
    // Called with true when an image source opens and false when none is;
    // nothing happens.
    void SetImageDeviceState(bool open);

    // Camera setup: the acquisition device dialog, re-labelled, shown modally.
    void P_CCDSetupClick(TObject* Sender);
    // The setup menu's entry runs the image menu's.
    void CCDSetup1Click(TObject* Sender);

    // The language steps: refill the message table in the language and
    // re-label the window from it.
    void SwitchToEnglish();
    void SwitchToTraditionalChinese();
    void SwitchToSimplifiedChinese();
    // Sets every caption, hint and list text that the message table gives
    // the window, from the table in use.
    void ApplyLanguageCaptions();

    // ---- Stage homing, gate, jog and joystick; image and lens calibration
    // commands with calibration files; coefficient sets and zoom slots.
    void Btn_HomeClick(TObject* Sender);
    void C_XYHomeClick(TObject* Sender);
    void C_ZHomeClick(TObject* Sender);
    void Btn_OpenGateClick(TObject* Sender);
    void Btn_CloseGateClick(TObject* Sender);
    void Btn_PanXYClick(TObject* Sender);
    void Btn_PanZClick(TObject* Sender);
    void JoyStickTimerTimer(TObject* Sender);
    void AutoActionClick(TObject* Sender);
    void C_LinearCalibrationClick(TObject* Sender);
    void C_NonlinearCalibrationClick(TObject* Sender);
    void C_MatrixCalibrationClick(TObject* Sender);
    void C_LoadCalibratedFileClick(TObject* Sender);
    void C_SaveCalibratedFileClick(TObject* Sender);
    void C_RCalibrationClick(TObject* Sender);
    void C_OpticalCenterCalibrationClick(TObject* Sender);
    // The 13 stored coefficient sets from and to the program's INI file.
    void ReadCalibrationCoefficients();
    void WriteCalibrationCoefficients();
    // Store the calibration in use into zoom slot n (1 to 12), or recall the
    // slot into it after the question.
    void StoreCalibrationSlot(int slot);
    void RecallCalibrationSlot(int slot);
#define DRAVO_CALIBRATION_SLOT_HANDLERS(n) \
    void C_SaveCalibratedFile##n##Click(TObject* Sender); \
    void C_LoadCalibratedFile##n##Click(TObject* Sender);
    DRAVO_CALIBRATION_SLOT_HANDLERS(1) DRAVO_CALIBRATION_SLOT_HANDLERS(2) DRAVO_CALIBRATION_SLOT_HANDLERS(3)
    DRAVO_CALIBRATION_SLOT_HANDLERS(4) DRAVO_CALIBRATION_SLOT_HANDLERS(5) DRAVO_CALIBRATION_SLOT_HANDLERS(6)
    DRAVO_CALIBRATION_SLOT_HANDLERS(7) DRAVO_CALIBRATION_SLOT_HANDLERS(8) DRAVO_CALIBRATION_SLOT_HANDLERS(9)
    DRAVO_CALIBRATION_SLOT_HANDLERS(10) DRAVO_CALIBRATION_SLOT_HANDLERS(11) DRAVO_CALIBRATION_SLOT_HANDLERS(12)
#undef DRAVO_CALIBRATION_SLOT_HANDLERS
    // Asks for the name of zoom slot n and records it in [ZoomLens] and as
    // item n - 1 of cbCalibrateFile.
    void StoreZoomLensName(int slot);
    void cbCalibrateFileChange(TObject* Sender);
    // ---- Inspection view, edit and view commands, part coordinate systems.
    // The feature view's mouse: presses to the document (then the angle
    // completion and the tolerance window), moves to the hover and the
    // rubber band, releases end the box and follow the step list.
    void InspectImgMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void InspectImgMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void InspectImgMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // The step list selects the line of the step that made the current element.
    void SyncProgramListSelection();
    // Edit, view and display commands.
    void E_UndoClick(TObject* Sender);
    void rResourceReturnClick(TObject* Sender);
    // Delete: the boxed elements while a box delete is open, else the
    // current element (the one the trees and the grid show).
    void E_DeletebyCallClick(TObject* Sender);
    void E_SelectViewClick(TObject* Sender);
    void Btn_SelectViewClick(TObject* Sender);
    void E_FillViewClick(TObject* Sender);
    void Btn_BestFittedWindowClick(TObject* Sender);
    void E_RegtangleSelectDeleteClick(TObject* Sender);
    void Btn_DeleteSelectClick(TObject* Sender);
    void temp1SBtnClick(TObject* Sender);
    void CallInputClick(TObject* Sender);
    void P_ClearImageClick(TObject* Sender);
    void ClearPointBuffers();
    void Btn_ShowCrossMarkClick(TObject* Sender);
    void Btn_DisplayDataGroupNumberClick(TObject* Sender);
    // Part coordinate-system commands and the coordinate setup dialog.
    void Btn_MachineOriginClick(TObject* Sender);
    void Btn_TranslateCoordinateClick(TObject* Sender);
    void Btn_RotateCoordinateClick(TObject* Sender);
    void Btn_PointLineTransform1Click(TObject* Sender);
    void Btn_PointLineTransform2Click(TObject* Sender);
    void Btn_TwoPointsMidpointClick(TObject* Sender);
    void Btn_TwoLinesIntersectionClick(TObject* Sender);
    void Btn_2PointsFormXClick(TObject* Sender);
    void Btn_2PointsFormYClick(TObject* Sender);
    void Btn_RePanClick(TObject* Sender);
    void T_RePanClick(TObject* Sender);
    void Btn_CoorSetupClick(TObject* Sender);
    void T_CoorSetupClick(TObject* Sender);
    // The translate, rotate and feature items to the argument, re-pan to its negation.
    void EnableCoordinateCommands(bool enabled);
    // After a right press on the feature view: when a part-system tool's
    // pick missed (tool the code before the press), the tools' missed beep
    // and the command's status text; when the miss ended the command, the
    // coordinate commands are enabled again so that it can be chosen anew.
    void TellMissedCoordinatePick(int16_t tool);
    // The part origin marker at the grid's origin pixel, in machine coordinates.
    void PrepareLocalOrigin();
    // A feature-based command: the setup dialog first unless the offsets are
    // fixed or askOffsets is false; cancelled, nothing changes.
    void StartFeatureCoordinate(int16_t code, int statusText, bool askOffsets);
    // Report commands (Word and Excel reports): the hourglass while the
    // document's report runs, the cursor set before back on every path.
    void Word1Click(TObject* Sender);
    void Btn_ToWordClick(TObject* Sender);
    void Excel1Click(TObject* Sender);
    void Btn_ToExcelClick(TObject* Sender);
    // Distance-method dialog: made once for the run (without owner, its
    // variant copied into DistanceMethod) and freed at close; the Options
    // command and the geometry menu's hidden entry show it to change the
    // stored variant.
    void CreateDistanceMethodForm();
    void FreeDistanceMethodForm();
    void G_GoeMothodClick(TObject* Sender);
    void OptionsClick(TObject* Sender);
    // ---- The SPC window and its setup form (MainFormSpc.cpp). Both are made
    // once at start-up, the window with this window as its owner, and freed
    // at close (or when this window goes without its close).
    void CreateSpcForms();
    void FreeSpcWindow();
    void FreeSpcSetupForm();
    TSpcFm* CreatedSpcFm = nullptr;
    TSpcDefineForm* CreatedSpcDefineForm = nullptr;
    // Windows > SPC (F4): shows the SPC window, or closes it when shown.
    void W_SPCClick(TObject* Sender);
    // A double click on the value grid while the program records: the setup
    // form for the selected value, then a new SPC item with the value as its
    // first sample (or, for the name of an earlier output-item step, that
    // step's item fed from this element) and an output-item step.
    void ObjectStringGridDblClick(TObject* Sender);
    // The setup form's texts and the measured quantity (its key and value)
    // as a new SPC item, appended to the SPC window's items and shown; the
    // work item's element number is the caller's. False, after its box,
    // when the window holds the most items a project can; a text that is no
    // number, a sample number outside 1 to 6 or a limit or value that is no
    // finite number raises EConvertError. Either way nothing is appended and
    // the work item is left as it was.
    bool DefineSpcItem(const AnsiString& key, double value);
    // ---- Teaching a measuring program: the Inspection page's New and Learn.
    void Btn_AINewClick(TObject* Sender);
    void Btn_CNCAutoLearnClick(TObject* Sender);
    // True (after the box "Learning mode is not available!!") while a step is
    // being recorded: a command that adds, removes or reorders elements
    // without a step is refused then.
    bool RefuseWhileRecording();
    // The same refusal also while a program runs, paused at its fundamental
    // or not: a command that removes, replaces or reorders elements would
    // leave the run's later steps naming the wrong elements.
    bool RefuseWhileTeachingOrRunning();
    // The ruler key held since its point was refused while teaching.
    bool RulerPointRefused = false;
    // ---- Running a taught program: the Inspection page's Run and Stop (commands/ProgramRun.cpp).
    void Btn_AIRunClick(TObject* Sender);
    void Btn_AIStopClick(TObject* Sender);
    // X and Y the position display shows with the stage at (stageX, stageY).
    void PositionOnDisplay(double stageX, double stageY, double& x, double& y);
    // ---- DXF drawings (commands/DxfCommands.cpp): File > Export DXF writes the
    // document, in part coordinates after Yes to the question a part system
    // raises; File > Import DXF reads a drawing's entities into the document
    // in the drawing's unit (asked for a drawing without one), refused while
    // a program is taught or run. A drawing the reader refuses changes nothing.
    void DXFClick(TObject* Sender);
    void Btn_ExportDXFClick(TObject* Sender);
    void DXFINPUTClick(TObject* Sender);
    // ---- Help menu, about box and the engineering commands (MainFormHelp.cpp).
    // Help > help file: the edition's help file in the program folder to the shell.
    void H_Dravo25HelpClick(TObject* Sender);
    // Help > the maker: the maker's web page, when the settings give one.
    void H_AboutQuellorClick(TObject* Sender);
    // Help > About: a new about box shown modally; the level it was left
    // with shows or hides the engineering commands.
    void H_AboutDravo25Click(TObject* Sender);
    void HideEngineerCommands();
    void ShowEngineerCommandsLevel1();
    void ShowEngineerCommandsLevel2();
    // ---- The companion program and its DDE link (MainFormCompanion.cpp).
    // CompanionPath from the program folder; true when the companion's
    // program file is there.
    bool LocateCompanionProgram();
    // Window > Cardew: starts the companion or brings it forward, then
    // posts it the message that it connects on.
    void Cardew1Click(TObject* Sender);
    void DdeServerConv1Open(TObject* Sender);
    void DdeServerConv1Close(TObject* Sender);
    // ---- Projects, units and number formats, the object tree and the value grid.
    void NewClick(TObject* Sender);
    void OpenClick(TObject* Sender);
    void SaveClick(TObject* Sender);
    void SaveNewFileClick(TObject* Sender);
    void Btn_NewProjectClick(TObject* Sender);
    void Btn_OpenProjectClick(TObject* Sender);
    void Btn_SaveProjectClick(TObject* Sender);
    // True for a name ending in exactly ".vmf" or ".VMF" after the last separator.
    static bool IsMeasurementFileName(const AnsiString& fileName);
    void MM2InchClick(TObject* Sender);
    void Btn_mmClick(TObject* Sender);
    void Btn_inchClick(TObject* Sender);
    void Degree2SecClick(TObject* Sender);
    void Btn_ddClick(TObject* Sender);
    void Btn_dmsClick(TObject* Sender);
    void ObjectTreeViewClick(TObject* Sender);
    void ObjectTreeViewKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void PopmenuDeleteNodeClick(TObject* Sender);
    void PopmenuDeleteAllClick(TObject* Sender);
    void ObjectStringGridSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
    void ObjectStringGridDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void P_DataDeleteClick(TObject* Sender);
    void PageControl1Change(TObject* Sender);
    // Walks the program's steps from index down to 1 until one is a
    // coordinate step and applies it; -1 enables the coordinate commands.
    void UpdateCoordinateCommandsFromSteps(int index);
    // A machine-origin step enables the coordinate commands, a part-system
    // step disables them (true for both); any other step changes nothing.
    bool ApplyCoordinateStep(const TAutoMethodInspection& step);
    // ---- Inserting steps into a taught program, and the coordinate steps of a run.
    // Insert down (only while recording a program with steps): new steps
    // and their elements go after the current step; up, at the end again.
    void InsertSbtnClick(TObject* Sender);
    // After a run applied the coordinate step at index: the coordinate
    // commands match the system now in force, and the step is the one
    // applied last.
    void CoordinateStepRun(int32_t index, const TAutoMethodInspection& step);

private:
    // The save question before a new project; false when the operator
    // cancelled it or the work could not be saved.
    bool AskSaveAndResetProject();
    // Save As; true when the document was written.
    bool SaveProjectAs();
    // Writes the document under the name and makes it the project's; false
    // when it could not be written.
    bool SaveProjectTo(const AnsiString& fileName);

public:
    // ---- Measuring by mouse on the live image: tool and construction choice,
    // the click path and the angle of a two-line crossing point.
#define DRAVO_MAIN_FORM_TOOL_DECLARE(Name) void Name##Click(TObject* Sender);
    DRAVO_TOOL_COMMAND_HANDLERS(DRAVO_MAIN_FORM_TOOL_DECLARE)
#undef DRAVO_MAIN_FORM_TOOL_DECLARE
    void ResetImageToolButtons();
    void ResetGeometryToolButtons();
    void UpDown1Click(TObject* Sender, TUDBtnType Button);
    void Btn_BSplineDblClick(TObject* Sender);
    // The choice of the four angles of the newest crossing point, when the
    // last click made one.
    void CompleteCrossPointAngle();
    // Points and features from single clicks on the live image.
    void AddClickedPoint(int X, int Y);
    bool AddEdgePointAtClick(int X, int Y);
    bool CircleFromEdgePoints(int X, int Y, TImgCircle& circle);
    bool LineFromEdgePoints(int X, int Y, TImgLine& line);
    TImgCircle CircleAtClick(int X, int Y);
    bool PointLineDistanceFromClicks(int X, int Y, TImgLine& line, TImgCircle& circle);
    // The live image's mouse.
    void imageRawImageMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void imageRawImageMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void imageRawImageMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // The arrow cursor (1 up, then clockwise to 8) of a drag direction.
    static int JogDirectionCursor(double dx, double dy);
    // The routes of a measuring program that teaches or re-picks its
    // workpiece fundamental; none until those routes are installed.
    std::unique_ptr<TFundamentalPickRoutes> FundamentalPickRoutes;
    // ---- Start-up, settings file, close and language switch (MainFormStartUp.cpp,
    // MainFormShutDown.cpp, MainFormLanguage.cpp)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    // File > Exit closes the window (the close query asks first).
    void ExitClick(TObject* Sender);
    // The position panels in their cartesian and polar arrangements.
    void Btn_XYClick(TObject* Sender);
    void Btn_RAClick(TObject* Sender);
    // File > Load Picture: a 24-bit bitmap into the colour image and onto the
    // live image, or the live image blanked when cancelled.
    void LoadBmpClick(TObject* Sender);
    // The stage position X, Y, Z into the point's machine coordinates; the
    // point is left as it is without a counter card.
    void ReadStagePosition(TImgPoint& point);
    // The document draws into the window's feature view, trees, grid and
    // panels (the start-up binds them; tests that skip the start-up too).
    // The measuring object on this window's frame buffers, calibration,
    // document, program, relation markers, counter card and identification
    // map, as the start-up binds it.
    void BindMeasuringObject();
    void BindDocumentViews();
    // Hands the light panel's controls (the ten lamp buttons, the bar, the
    // lamp mode) to the measuring program, which puts a step's light back on them.
    void BindProgramLampPanel();
    // Applies a language index (0 English, 1 Traditional Chinese, 2
    // Simplified Chinese; anything else re-labels nothing) to the window and
    // the message table; the index is not stored.
    void SetLanguage(int index);
    void L_EnglishClick(TObject* Sender);
    void L_TriditionalChineseClick(TObject* Sender);
    void L_SimplifiedChineseClick(TObject* Sender);
    void EnglishE1Click(TObject* Sender);
    void TraditionalChineseT1Click(TObject* Sender);
    void SimplifiedChinese1Click(TObject* Sender);
    // The tolerance window this window created at start-up; freed at close
    // or, when the close handler never ran, when this window goes.
    TShapeFm* CreatedShapeFm = nullptr;
    // ---- Live image loop, position display and camera commands
    void timerLiveTimer(TObject* Sender);
    // Grabs a frame from the camera in use (unless a still picture is
    // loaded) and processes it.
    void GrabLiveFrame();
    void ProcessLiveFrame();
    void UpdatePositionDisplay();
    // A machine position (and Z reading) in the position display's form: the
    // unit, the relative zero or the part system the display shows.
    void MachineToDisplay(double& x, double& y, double& z) const;
    // The crosshair's point (the object point) at the calibration's present
    // stage position.
    TImgPoint CrosshairOnMachine();
    void SetDroFormat(bool inch);
    void Btn_CrossLine_abs_incClick(TObject* Sender);
    void P_ShowMagnificationClick(TObject* Sender);
    void UpdateMagnification();
    void P_CameraClick(TObject* Sender);
    void P_CaptureClick(TObject* Sender);
    void P_BlackWhiteExchangeClick(TObject* Sender);
    // The image-process configuration dialog on the measuring object, the
    // cross axis and the delay count ImageProcessCount, made and freed here.
    void P_ImageProcessConfigurationClick(TObject* Sender);
    void P_ShowRulerClick(TObject* Sender);
    // Whether the live overlay draws the document's elements at all; the
    // item's tick follows.
    void P_PlotRealObjectClick(TObject* Sender);
    void ShowImageBox1Click(TObject* Sender);
    void Panel1Resize(TObject* Sender);
    void Panel1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void sbAFStartClick(TObject* Sender);
    void sbFocusIndicatorResetClick(TObject* Sender);
    // The direction of (x, y) in radians, 0 up to but excluding 2 pi; 0 for
    // a zero vector.
    static double GetVectorAngle(double x, double y);
    // Starts the live timer at the interval the start-up chose (150 ms when
    // none was chosen).
    void StartLiveTimer();
    // The active window is the main window (its text is the caption).
    bool MainWindowActive() const;
    // No frame grabber when a frame is due: the timer stops, the box says
    // so and the program ends through the shut-down without the question.
    void EndWithoutGrabber();

private:
    // The relative display switched on: switch and reset enabled, switch down.
    void MakeRelative();
    // The X (axis 0) or Y (axis 1) preset through the coordinate dialog.
    void PresetAxis(int axis);
public:

    // ---- Relative origins of the position display
    void Panel_XDblClick(TObject* Sender);
    void Panel_YDblClick(TObject* Sender);
    void Panel_ZDblClick(TObject* Sender);
    void Btn_ClearXYClick(TObject* Sender);
    void Btn_LocalMachineSwitchClick(TObject* Sender);
    void Btn_ResetClick(TObject* Sender);
    // The machine X and Y of the live image's reference point (the seed
    // point through the calibration, the stage position refreshed first).
    TImgPoint ReferencePointPosition();
    // The digits dialog of the position display (geometry and setup menus).
    void G_DigitClick(TObject* Sender);
    void DRODigitSetup1Click(TObject* Sender);
    // ---- The Setup menu behind the operator password (MainFormSetupCommands.cpp).
    // Opening the menu asks the password while the lock is on and the run
    // is not unlocked, then enables the Setup commands only when allowed.
    void setupClick(TObject* Sender);
    // The lock is off ("DravoPAR.ini" [PSWD] start, else [start] PSWD, not
    // 1; read afresh) or the run is unlocked. Every Setup command checks it
    // first and does nothing otherwise.
    bool SetupCommandsAllowed() const;
    // For a Setup command reached from outside the Setup menu (the hidden
    // items UISetup and P_CCDSetup, which come first in menu order and so
    // take the shortcuts Ctrl+Shift+O and Ctrl+Shift+Alt+F12): while the
    // lock is shut it asks the operator password first, as opening the
    // Setup menu does; then SetupCommandsAllowed.
    bool SetupCommandsAllowedAsking();
    void userinterfaseClick(TObject* Sender);
    void UISetupClick(TObject* Sender);
    void OutputformatClick(TObject* Sender);
    void LiveImage1Click(TObject* Sender);
    void CaptureStillImage1Click(TObject* Sender);
    void ImageProcessConfiguration1Click(TObject* Sender);
    void SetPassword1Click(TObject* Sender);

    // ---- The light panel (commands/LightCommands.cpp): the on and off
    // buttons of the four ring segments and the fifth light, the brightness
    // bar, the two "Off" buttons and the lamp controller's control type.
    void LED00Click(TObject* Sender);
    void LED10Click(TObject* Sender);
    void LED20Click(TObject* Sender);
    void LED30Click(TObject* Sender);
    void LED40Click(TObject* Sender);
    void LED01Click(TObject* Sender);
    void LED11Click(TObject* Sender);
    void LED21Click(TObject* Sender);
    void LED31Click(TObject* Sender);
    void LED41Click(TObject* Sender);
    void tbLEDLightChange(TObject* Sender);
    void LED0123OFFClick(TObject* Sender);
    void LED4OFFClick(TObject* Sender);
    void RbHandLampClick(TObject* Sender);
    void RbAutoLampClick(TObject* Sender);
    // The light recorded with a step put back on the panel and sent: the
    // control type (only when it differs), the five on buttons, the bar and
    // one brightness change. True when anything on the panel changed; a
    // step without a recorded bar position changes nothing.
    bool RestoreLight(const TAutoMethodInspection& step);

    // ---- Scale compensation and plane calibration (Calibration menu,
    // commands/ScaleCompensationCommands.cpp). Without a counter card each
    // command but the compensation switch only says so.
    void OpticalCalibrationClick(TObject* Sender);
    void OpenOpticalfileMItClick(TObject* Sender);
    void SaveOpticalFileMItClick(TObject* Sender);
    void StartOpticalCompFunMItClick(TObject* Sender);
    void C_PlaneCalibrationClick(TObject* Sender);
    void C_PlaneCalTranformClick(TObject* Sender);

    // ---- Foot switch, probe point-to-point measuring and the live tick's
    // marker (commands/FootSwitchCommands.cpp, commands/ProbePointCommands.cpp,
    // app/MainFormLive.cpp)
    // The foot switch polled by the trigger thread, by PedalTm, and the
    // hidden switch that only inverts its flag. Without a trigger manager
    // the first three do nothing.
    void Btn_RS232FootInputClick(TObject* Sender);
    void Btn_PCIFootClick(TObject* Sender);
    void PedalTmTimer(TObject* Sender);
    void Btn_FootInputClick(TObject* Sender);
    // The probe mode: on, it waits for probe hits on the counter card's first
    // input while the program keeps running; two hits make a depth.
    void Btn_CMMPointPointClick(TObject* Sender);
    // One poll of the probe input: a hit waits for its release, beeps and
    // hands the latched position to AddProbedPoint.
    void PollProbeTrigger();
    void AddProbedPoint(TImgPoint point);
    // The mode off with its latch, as the command's second click leaves it.
    void EndProbeMode();
    // The longest wait for an event between two polls of the probe input.
    static constexpr unsigned ProbeWaitMs = 10;
    // The probe command's waiting loop is running (a nested click does not
    // start a second one).
    bool ProbeLoopRunning = false;
    // Gates the marker drawing of the live tick; set by nothing.
    bool MarkerEnabled = false;
    // Called by the start-up once the stage controller is open; nothing happens.
    void StageReadyHook();
    // The zoom step bar: the fourth axis to the position + 50, then to the position.
    void sbFocusSectionScroll(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos);

    // ---- The depth and gear wizards (commands/DepthFm.cpp, commands/GearFm.cpp):
    // the Image menu's "Depth Measuring" and the special-tools menu's "gear
    // analysis" show their wizard without waiting; neither does anything
    // while a program runs.
    void P_DepthMeasuringClick(TObject* Sender);
    void N2Click(TObject* Sender);

    // ---- The workpiece fundamental of a measuring program
    // (commands/FundamentalSetupFm.cpp, commands/FundamentalPicks.cpp)
    // The Inspection page's "Define Fundamental": the method and fixture
    // from the dialog, the program's first step recorded, then the picks
    // taught by right clicks on the live image. Only while Learn is down on
    // an empty program, Insert up.
    void Btn_AIFundamentalClick(TObject* Sender);
    // Pick 0 or 1 of a two-pick fundamental being taught, and being
    // re-picked during a run.
    int32_t FundamentalTeachPick = 0;
    int32_t FundamentalRunPick = 0;
    // A definition waits for its picks: nothing else may record a step
    // between the first step and its picks. Refused with the teaching
    // refusal's box when true.
    bool RefuseWhileDefiningFundamental();
    // Learn up ends a definition still waiting for its picks.
    void EndFundamentalDefinition();

protected:
    // PanelMain fills the client area above the status bar.
    void Resized() override;

private:
    // Cursors 1 to 8 of the screen: the eight direction arrows of the jog
    // by mouse, drawn by the program.
    void LoadCustomCursors();
    // Frees the pointer members that are left, the thread first.
    void ReleaseOwnedObjects();
    void BindFields();
    // Gives the controls that the re-labelling sets their English texts as
    // design captions and hints.
    void ApplyDesignCaptions();
    void LayOutClientArea();
};

extern TMainForm* MainForm;

// The start-up steps of the main window's creation handler: the machine
// parameter file and the devices; the edition texts, caption and live timer.
void StartUpInit(TMainForm& form);
void SetupEdition(TMainForm& form);
// The live tick's step while the marker is enabled; nothing happens.
void LiveImageStep(TMainForm& form);
// The saved language of MainForm: English first, then the saved index (0, 1
// or 2; any other value leaves English). The index itself stays as it is.
void ApplySavedLanguage();
// The folder of the autosave copies in the program folder, and the copy's
// name for a local date and time ("Dravo2006_5_14_9_5.vmf").
inline constexpr const char* AutosaveFolderName = "DravoTEMP";
AnsiString AutosaveFileName(const TDateTime& when);

/*
 * Connects the main window's controls to their handlers at run time, by name. A constant table
 * pairs each control and event with a handler name, and a registry, filled on its first use by one
 * registration call per feature, maps those names to typed functions. The binding pass walks the
 * table, finds the component on the form, looks the handler up and hands both to a dispatcher that
 * assigns a closure to the matching event property. The handler's signature and the control's
 * class are checked only at that moment, and a mismatch ends the pass with an exception. The
 * closures keep a pointer to the form, so the form has to outlive every event they serve.
 */
#include "app/MainFormEvents.h"

#include "app/MainForm.h"
#include "app/MainFormReports.h"

#include <stdexcept>

namespace {

using E = TFormEvent;

// Builds a row whose handler name is the control name plus "Click": CLICK(New) becomes {"New",
// E::Click, "NewClick"}. The name is only turned into text, so the compiler does not check it. A
// misspelt control shows up as an exception when the window is bound, a misspelt handler only as a
// control that does nothing.
#define CLICK(name) {#name, E::Click, #name "Click"}

// Rows are written out in full where the event is not a click or where a control borrows another's
// handler, as PointToPontDist1 does with Btn_CMMPointPointClick and both object trees do with the
// ObjectTreeView handlers. One control may have several rows with different events, such as
// Btn_BSpline with Click and DblClick. A second row for the same control and event would replace
// the first, because binding assigns the event property.
constexpr TEventBinding Bindings[] = {
    // the form
    {"MainForm", E::Create, "FormCreate"},
    {"MainForm", E::Show, "FormShow"},
    {"MainForm", E::CloseQuery, "FormCloseQuery"},
    {"MainForm", E::Close, "FormClose"},
    // timers
    {"timerLive", E::Timer, "timerLiveTimer"},
    {"JoyStickTimer", E::Timer, "JoyStickTimerTimer"},
    {"PedalTm", E::Timer, "PedalTmTimer"},
    // the companion program's DDE conversation
    {"DdeServerConv1", E::Open, "DdeServerConv1Open"},
    {"DdeServerConv1", E::Close, "DdeServerConv1Close"},
    // File
    CLICK(New), CLICK(Open), CLICK(Save), CLICK(SaveNewFile), CLICK(UISetup), CLICK(DXFINPUT), CLICK(LoadBmp),
    CLICK(ShowImageBox1), CLICK(ExportTxt), CLICK(DXF), CLICK(Word1), CLICK(Excel1), CLICK(Exit),
    // Edit
    CLICK(E_Undo), CLICK(E_SelectView), CLICK(E_FillView), CLICK(E_DeletebyCall), CLICK(E_RegtangleSelectDelete),
    // Image
    CLICK(P_CCDSetup), CLICK(P_Camera), CLICK(P_Capture), CLICK(P_ObjectPointMeasuring),
    CLICK(P_ObjectLineMeasuring), CLICK(P_ObjectCircleMeasuring), CLICK(P_ObjectEllipseMeasuring),
    CLICK(P_ObjectCentroidMeasuring), CLICK(P_RectangularSelectPointMeasuring),
    CLICK(P_RectangularSelectLineMeasuring), CLICK(P_RectangularSelectCircleMeasuring),
    CLICK(P_RectangularSelectEllipseMeasuring), CLICK(P_RectangularSelectArcMeasuring),
    CLICK(P_ToolOfPointMeasuring), CLICK(P_ToolOfLineMeasuring), CLICK(P_ToolOfCircleMeasuring),
    CLICK(P_LockRegressionObject), CLICK(P_BlackWhiteExchange), CLICK(P_ImageProcessConfiguration),
    CLICK(P_ClearImage), CLICK(P_ShowRuler), CLICK(P_ShowMagnification), CLICK(P_DataDelete),
    CLICK(P_CallSwitch), CLICK(P_PlotRealObject), CLICK(P_DepthMeasuring),
    // Geometric
    CLICK(G_Point), CLICK(G_Line), CLICK(G_Circle), CLICK(G_Arc), CLICK(G_Ellipse),
    CLICK(P_ToolOfPointAutoMeasuring), CLICK(P_ToolOfLineAutoMeasuring), CLICK(P_ToolOfCircleAutoMeasuring),
    CLICK(P_ToolOfEllipseAutoMeasuring), CLICK(P_ToolOfArcAutoMeasuring),
    {"PointToPontDist1", E::Click, "Btn_CMMPointPointClick"},
    CLICK(G_BSpline), CLICK(G_RegressionLine), CLICK(G_PointGroup), CLICK(G_LineMidPoint),
    CLICK(G_PointLineDistance), CLICK(G_PointCircleTangentLines), CLICK(G_TwoLineCrossPoint),
    CLICK(G_CentralLine), CLICK(G_Width), CLICK(G_CenterToLineDistance), CLICK(G_CircleAndLineIntersection),
    CLICK(G_CirclesIntersection), CLICK(G_CenterToCenterDistance), CLICK(G_TwoCircleTangentLine),
    CLICK(G_InputCoordinates), CLICK(G_DisplayDataGroupNumber), CLICK(G_ShowCrossMark), CLICK(G_GoeMothod),
    CLICK(G_OuputFormat), CLICK(G_Digit),
    // Coordinate
    CLICK(T_MachineOrigin), CLICK(T_TranslateCoordinate), CLICK(T_2PointsFormX), CLICK(T_2PointsFormY),
    CLICK(T_RotateCoordinate), CLICK(T_PointLineTransform1), CLICK(T_PointLineTransform2),
    CLICK(T_TwoPointsMidpoint), CLICK(T_TwoLinesIntersection), CLICK(T_RePan), CLICK(T_CoorSetup),
    // Calibration
    CLICK(C_LinearCalibration), CLICK(C_NonlinearCalibration), CLICK(C_MatrixCalibration),
    CLICK(C_LoadCalibratedFile), CLICK(C_LoadCalibratedFile1), CLICK(C_LoadCalibratedFile2),
    CLICK(C_LoadCalibratedFile3), CLICK(C_LoadCalibratedFile4), CLICK(C_LoadCalibratedFile5),
    CLICK(C_LoadCalibratedFile6), CLICK(C_LoadCalibratedFile7), CLICK(C_LoadCalibratedFile8),
    CLICK(C_LoadCalibratedFile9), CLICK(C_LoadCalibratedFile10), CLICK(C_LoadCalibratedFile11),
    CLICK(C_LoadCalibratedFile12), CLICK(C_SaveCalibratedFile), CLICK(C_SaveCalibratedFile1),
    CLICK(C_SaveCalibratedFile2), CLICK(C_SaveCalibratedFile3), CLICK(C_SaveCalibratedFile4),
    CLICK(C_SaveCalibratedFile5), CLICK(C_SaveCalibratedFile6), CLICK(C_SaveCalibratedFile7),
    CLICK(C_SaveCalibratedFile8), CLICK(C_SaveCalibratedFile9), CLICK(C_SaveCalibratedFile10),
    CLICK(C_SaveCalibratedFile11), CLICK(C_SaveCalibratedFile12), CLICK(C_RCalibration),
    CLICK(C_OpticalCenterCalibration), CLICK(OpticalCalibration), CLICK(OpenOpticalfileMIt),
    CLICK(SaveOpticalFileMIt), CLICK(StartOpticalCompFunMIt), CLICK(C_XYHome), CLICK(C_ZHome),
    CLICK(C_PlaneCalibration), CLICK(C_PlaneCalTranform), CLICK(C_FunctionSet),
    // Windows, setup, Language, Help
    CLICK(W_SPC), CLICK(Cardew1), CLICK(setup), CLICK(userinterfase), CLICK(Outputformat), CLICK(Options),
    CLICK(DRODigitSetup1), CLICK(CCDSetup1), CLICK(LiveImage1), CLICK(CaptureStillImage1),
    CLICK(ImageProcessConfiguration1), CLICK(EnglishE1), CLICK(TraditionalChineseT1), CLICK(SimplifiedChinese1),
    CLICK(SetPassword1), CLICK(L_TriditionalChinese), CLICK(L_English), CLICK(L_SimplifiedChinese),
    CLICK(H_Dravo25Help), CLICK(H_AboutQuellor), CLICK(H_AboutDravo25), CLICK(AutoAction),
    // special tools
    CLICK(N2),
    // pop-up menus
    CLICK(PopmenuDeleteNode), CLICK(PopmenuDeleteAll), CLICK(rResourceReturn), CLICK(CallInput),
    CLICK(PopmenuDetail), CLICK(Btn_MachineOrigin), CLICK(Btn_TranslateCoordinate), CLICK(Btn_2PointsFormX),
    CLICK(Btn_2PointsFormY), CLICK(Btn_RotateCoordinate), CLICK(Btn_PointLineTransform1),
    CLICK(Btn_PointLineTransform2), CLICK(Btn_TwoPointsMidpoint), CLICK(Btn_TwoLinesIntersection),
    CLICK(Btn_RePan), CLICK(Btn_CoorSetup),
    // tool bars
    CLICK(Btn_Point), CLICK(Btn_Line), CLICK(Btn_Circle), CLICK(Btn_Arc), CLICK(Btn_Ellipse),
    CLICK(Btn_ToolOfPointAutoMeasuring), CLICK(Btn_ToolOfLineAutoMeasuring), CLICK(Btn_ToolOfCircleAutoMeasuring),
    CLICK(Btn_ToolOfArcAutoMeasuring), CLICK(Btn_ToolOfEllipseAutoMeasuring), CLICK(Btn_CMMPointPoint),
    CLICK(Btn_PCIFoot), CLICK(Btn_BSpline), CLICK(Btn_RegressionLine), CLICK(Btn_PointGroup),
    CLICK(Btn_LineMidPoint), CLICK(Btn_PointLineDistance), CLICK(Btn_PointCircleTangentLines),
    CLICK(Btn_TwoLineCrossPoint), CLICK(Btn_CentralLine), CLICK(Btn_CenterToLineDistance), CLICK(Btn_Width),
    CLICK(Btn_CircleAndLineIntersection), CLICK(Btn_CirclesIntersection), CLICK(Btn_CenterToCenterDistance),
    CLICK(Btn_TwoCircleTangentLine), CLICK(Btn_InputCoordinates), CLICK(Btn_ObjectOfPointMeasuring),
    CLICK(Btn_bCall), CLICK(Btn_ObjectOfPointMeasuring1), CLICK(Btn_PointInRectangle),
    CLICK(Btn_ToolOfPointMeasuring), CLICK(Btn_ObjectOfLineMeasuring), CLICK(Btn_LineInRectangle),
    CLICK(Btn_ToolOfLineMeasuring), CLICK(Btn_ObjectOfCircleMeasuring), CLICK(Btn_CircleInRectangle),
    CLICK(Btn_ToolOfCircleMeasuring), CLICK(Btn_ObjectOfEllipseMeasuring), CLICK(Btn_EllipseInRectangle),
    CLICK(Btn_ToolOfEllipseMeasuring), CLICK(Btn_ObjectOfCentroidMeasuring), CLICK(Btn_ArcInRectangle),
    CLICK(Btn_ToolOfArcMeasuring), CLICK(Btn_Depth), CLICK(Btn_Lock), CLICK(Btn_ToolOfpointGroupMeasuring),
    CLICK(Btn_EdgePointMeasuring), CLICK(Btn_RS232FootInput), CLICK(Btn_FootInput),
    {"Btn_BSpline", E::DblClick, "Btn_BSplineDblClick"},
    // view buttons, calibration set, the form's own cross-mark button
    CLICK(Btn_SelectView), CLICK(Btn_BestFittedWindow), CLICK(Btn_DisplayDataGroupNumber),
    CLICK(Btn_ShowCrossMark), CLICK(Btn_DeleteSelect), CLICK(Btn_CrossLine_abs_inc),
    {"cbCalibrateFile", E::Change, "cbCalibrateFileChange"},
    {"SpeedButton47", E::Click, "Btn_ShowCrossMarkClick"},
    // ToolBar1
    CLICK(Btn_NewProject), CLICK(Btn_OpenProject), CLICK(Btn_SaveProject), CLICK(Btn_ExportDXF),
    CLICK(Btn_ToWord), CLICK(Btn_ToExcel), CLICK(MM2Inch), CLICK(Degree2Sec), CLICK(temp1SBtn),
    CLICK(Btn_MachineOrigin1), CLICK(Btn_TranslateCoordinate1), CLICK(Btn_2PointsFormX1),
    CLICK(Btn_2PointsFormY1), CLICK(Btn_RotateCoordinate1), CLICK(Btn_PointLineTransform11),
    CLICK(Btn_PointLineTransform21), CLICK(Btn_TwoPointsMidpoint1), CLICK(Btn_TwoLinesIntersection1),
    CLICK(Btn_PanAfterRotate1),
    // the Inspection page
    CLICK(Btn_AINew), CLICK(Btn_CNCAutoLearn), CLICK(InsertSbtn), CLICK(Btn_AIRun), CLICK(Btn_AIStop),
    CLICK(Btn_AIFundamental),
    // other control events
    {"imageRawImage", E::MouseDown, "imageRawImageMouseDown"},
    {"imageRawImage", E::MouseMove, "imageRawImageMouseMove"},
    {"imageRawImage", E::MouseUp, "imageRawImageMouseUp"},
    {"InspectImg", E::MouseDown, "InspectImgMouseDown"},
    {"InspectImg", E::MouseMove, "InspectImgMouseMove"},
    {"InspectImg", E::MouseUp, "InspectImgMouseUp"},
    {"Panel1", E::MouseMove, "Panel1MouseMove"},
    {"Panel1", E::Resize, "Panel1Resize"},
    {"PageControl1", E::Change, "PageControl1Change"},
    {"ObjectTreeView", E::Click, "ObjectTreeViewClick"},
    {"ObjectTreeView", E::KeyDown, "ObjectTreeViewKeyDown"},
    {"ObjectXTreeView", E::Click, "ObjectTreeViewClick"},
    {"ObjectXTreeView", E::KeyDown, "ObjectTreeViewKeyDown"},
    {"ObjectStringGrid", E::SelectCell, "ObjectStringGridSelectCell"},
    {"ObjectStringGrid", E::DblClick, "ObjectStringGridDblClick"},
    {"ObjectStringGrid", E::DrawCell, "ObjectStringGridDrawCell"},
    {"ObjectIDPanel", E::Click, "ObjectIDPanelClick"},
    {"RadioGroupCall", E::Click, "RadioGroupCallClick"},
    {"Panel_X", E::DblClick, "Panel_XDblClick"},
    {"Panel_Y", E::DblClick, "Panel_YDblClick"},
    {"Panel_Z", E::DblClick, "Panel_ZDblClick"},
    CLICK(Btn_XY), CLICK(Btn_RA), CLICK(Btn_mm), CLICK(Btn_inch), CLICK(Btn_dd), CLICK(Btn_dms),
    CLICK(Btn_Reset), CLICK(Btn_ClearXY), CLICK(Btn_LocalMachineSwitch), CLICK(Btn_Home), CLICK(UpDown1),
    CLICK(LED00), CLICK(LED10), CLICK(LED20), CLICK(LED30), CLICK(LED40), CLICK(LED01), CLICK(LED11),
    CLICK(LED21), CLICK(LED31), CLICK(LED41), CLICK(LED0123OFF), CLICK(LED4OFF),
    {"tbLEDLight", E::Change, "tbLEDLightChange"},
    CLICK(RbHandLamp), CLICK(RbAutoLamp), CLICK(Btn_PanXY), CLICK(Btn_PanZ),
    {"Btn_OpenPicture", E::Click, "Btn_OpenProjectClick"},
    CLICK(Btn_OpenGate), CLICK(Btn_CloseGate),
    {"sbFocusSection", E::Change, "sbFocusSectionChange"},
    {"sbFocusSection", E::Scroll, "sbFocusSectionScroll"},
    CLICK(sbAFStart), CLICK(sbFocusIndicatorReset),
};

#undef CLICK

// The common failure of both checks below. It does not return, which is what lets As and Control
// use their pointer right after the test.
[[noreturn]] void Misfit(const TEventBinding& b)
{
    // The text is the same whether the signature or the control class is wrong. A mouse handler
    // registered as "NewClick" would give "events: NewClick does not fit New".
    throw std::logic_error(std::string("events: ") + b.Handler + " does not fit " + b.Control);
}

// Takes the function out of the variant if it was registered with exactly the signature H; nothing
// is converted between signatures. The reference points into the registry's entry, so Bind copies
// the function before capturing it.
template <class H>
const H& As(const THandlerRegistry::Handler& handler, const TEventBinding& b)
{
    const H* h = std::get_if<H>(&handler);
    if (!h)
        Misfit(b);
    return *h;
}

// Narrows the component to the class that declares the wanted event property. A control of another
// class raises Misfit here instead of being written to through a wrong pointer.
template <class T>
T* Control(TComponent* c, const TEventBinding& b)
{
    T* t = dynamic_cast<T*>(c);
    if (!t)
        Misfit(b);
    return t;
}

// Assigns one handler to one event of one component. Each closure holds its own copy of the
// registered function, so replacing or removing the name in the registry later does not change a
// window that is already bound.
void Bind(TMainForm& form, TComponent* c, const TEventBinding& b, const THandlerRegistry::Handler& h)
{
    using R = THandlerRegistry;
    // Captured by value in the closures, which run long after this call has returned.
    TMainForm* f = &form;
    // Shared by the events whose handler takes just the sender. It is a lambda and not a ready
    // value because the signature check must run only for those events: done up front, it would
    // throw for every mouse or key handler. Its captures by reference are good only during this
    // call, but the closure it returns holds copies.
    const auto notify = [&]() {
        R::Notify n = As<R::Notify>(h, b);
        return [f, n](TObject* sender) { n(*f, sender); };
    };
    // There is no default case, so a value added to TFormEvent without a case here would leave its
    // rows unbound without an exception.
    switch (b.Event) {
    case E::Click:
        // Menu items are components but not controls, so they are tested apart from the TControl
        // branch.
        if (auto* item = dynamic_cast<TMenuItem*>(c)) {
            item->OnClick = notify();
        } else if (auto* updown = dynamic_cast<TUpDown*>(c)) {
            // An up-down also reports which of its buttons was pressed, so its click needs a
            // signature of its own. It has to be tested before the general branch, which would ask
            // for a plain Notify and throw.
            R::UpDownClick u = As<R::UpDownClick>(h, b);
            updown->OnClick = [f, u](TObject* sender, TUDBtnType button) { u(*f, sender, button); };
        } else {
            Control<TControl>(c, b)->OnClick = notify();
        }
        break;
    case E::DblClick: Control<TControl>(c, b)->OnDblClick = notify(); break;
    case E::Resize: Control<TControl>(c, b)->OnResize = notify(); break;
    case E::MouseDown:
    case E::MouseUp: {
        // Press and release share one signature and one closure. The conditional below yields the
        // event property itself, so the assignment goes to OnMouseDown or OnMouseUp.
        R::Mouse m = As<R::Mouse>(h, b);
        auto event = [f, m](TObject* s, TMouseButton button, TShiftState shift, int x, int y) {
            m(*f, s, button, shift, x, y);
        };
        (b.Event == E::MouseDown ? Control<TControl>(c, b)->OnMouseDown : Control<TControl>(c, b)->OnMouseUp) =
            event;
        break;
    }
    case E::MouseMove: {
        R::MouseMove m = As<R::MouseMove>(h, b);
        Control<TControl>(c, b)->OnMouseMove = [f, m](TObject* s, TShiftState shift, int x, int y) {
            m(*f, s, shift, x, y);
        };
        break;
    }
    case E::Change:
        // Each of these classes has an OnChange of its own, so each is tried in turn. The scroll
        // bar comes last through Control, which makes any other class a misfit; a new kind of
        // control needs its own branch before it.
        if (auto* pages = dynamic_cast<TPageControl*>(c))
            pages->OnChange = notify();
        else if (auto* combo = dynamic_cast<TComboBox*>(c))
            combo->OnChange = notify();
        else if (auto* track = dynamic_cast<TTrackBar*>(c))
            track->OnChange = notify();
        else
            Control<TScrollBar>(c, b)->OnChange = notify();
        break;
    case E::KeyDown: {
        // The key travels by reference, so a handler can change it; setting it to 0 marks the key
        // as handled in the VCL.
        R::Key k = As<R::Key>(h, b);
        Control<TWinControl>(c, b)->OnKeyDown = [f, k](TObject* s, WORD& key, TShiftState shift) {
            k(*f, s, key, shift);
        };
        break;
    }
    case E::SelectCell: {
        // The last argument is passed by reference and carries the answer back: a handler that
        // sets it to false refuses the cell.
        R::SelectCell sc = As<R::SelectCell>(h, b);
        Control<TStringGrid>(c, b)->OnSelectCell = [f, sc](TObject* s, int col, int row, bool& can) {
            sc(*f, s, col, row, can);
        };
        break;
    }
    case E::DrawCell: {
        R::DrawCell dc = As<R::DrawCell>(h, b);
        Control<TStringGrid>(c, b)->OnDrawCell = [f, dc](TObject* s, int col, int row, TRect r, TGridDrawState st) {
            dc(*f, s, col, row, r, st);
        };
        break;
    }
    case E::Timer: Control<TTimer>(c, b)->OnTimer = notify(); break;
    // Assigning the property does not raise the event, so the binding must be done before the form
    // raises OnCreate.
    case E::Create: Control<TForm>(c, b)->OnCreate = notify(); break;
    case E::Show: Control<TForm>(c, b)->OnShow = notify(); break;
    case E::CloseQuery: {
        // The flag goes by reference so that the handler can keep the window open by setting it to
        // false.
        R::CloseQuery q = As<R::CloseQuery>(h, b);
        Control<TForm>(c, b)->OnCloseQuery = [f, q](TObject* s, bool& can) { q(*f, s, can); };
        break;
    }
    case E::Open: Control<TDdeServerConv>(c, b)->OnOpen = notify(); break;
    case E::Close: {
        // Close stands for two different events. The DDE conversation's takes a plain Notify,
        // while the form's also passes the close action by reference, so the class has to be known
        // before the signature is checked.
        if (auto* conv = dynamic_cast<TDdeServerConv*>(c)) {
            conv->OnClose = notify();
            break;
        }
        R::Close cl = As<R::Close>(h, b);
        Control<TForm>(c, b)->OnClose = [f, cl](TObject* s, TCloseAction& action) { cl(*f, s, action); };
        break;
    }
    case E::Scroll: {
        // The position is passed by reference, so the handler can correct where the thumb ends up.
        R::Scroll sc = As<R::Scroll>(h, b);
        Control<TScrollBar>(c, b)->OnScroll = [f, sc](TObject* s, TScrollCode code, int& pos) {
            sc(*f, s, code, pos);
        };
        break;
    }
    }
}

// Every folder's registration call of its main-window handlers.
void RegisterBuiltHandlers(THandlerRegistry& handlers)
{
    // Add replaces an existing name, so if two of these calls registered the same one, the later
    // call would win. A feature whose call is left out of this list raises no error; its controls
    // simply stay dead.
    RegisterReportHandlers<TMainForm>(handlers);
    RegisterDetailWindowHandlers(handlers);
    RegisterCameraSetupHandlers(handlers);
    RegisterStageCommandHandlers(handlers);
    RegisterCalibrationCommandHandlers(handlers);
    // A member can be registered under several names. This call adds Btn_ShowCrossMarkClick also
    // as "G_ShowCrossMarkClick", because the CLICK row of the menu entry looks for a name built
    // from its own control.
    RegisterInspectionViewHandlers(handlers);
    RegisterCoordinateHandlers(handlers);
    RegisterCallModeHandlers(handlers);
    RegisterDistanceMethodHandlers(handlers);
    RegisterProjectHandlers(handlers);
    RegisterObjectTreeHandlers(handlers);
    RegisterToolSelectionHandlers(handlers);
    RegisterLiveImageMouseHandlers(handlers);
    RegisterStartUpHandlers(handlers);
    RegisterLiveImageHandlers(handlers);
    RegisterRelativeOriginHandlers(handlers);
    RegisterDigitSetupHandlers(handlers);
    RegisterProgramTeachingHandlers(handlers);
    RegisterProgramInsertHandlers(handlers);
    RegisterProgramRunHandlers(handlers);
    RegisterFundamentalHandlers(handlers);
    RegisterSpcHandlers(handlers);
    RegisterLightHandlers(handlers);
    RegisterFootSwitchHandlers(handlers);
    RegisterProbePointHandlers(handlers);
    RegisterDxfCommandHandlers(handlers);
    RegisterSetupCommandHandlers(handlers);
    RegisterHelpHandlers(handlers);
    RegisterCompanionHandlers(handlers);
    RegisterDepthWizardHandlers(handlers);
    RegisterGearWizardHandlers(handlers);
}

}  // namespace

// The span refers to the static table, so it stays valid for the whole run.
std::span<const TEventBinding> MainFormEventBindings() { return Bindings; }

// Gives null for an unknown name. Otherwise the pointer leads into the map entry and holds until
// that name is removed or the registry is destroyed; adding other names does not move it, and
// adding the same name again changes the handler behind it.
const THandlerRegistry::Handler* THandlerRegistry::Find(const std::string& name) const
{
    const auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
}

// The names come out sorted and without duplicates, as the map keeps them. The order is by
// character code, so "UISetupClick" stands before "setupClick".
std::vector<std::string> THandlerRegistry::Names() const
{
    std::vector<std::string> names;
    for (const auto& [name, handler] : handlers_)
        names.push_back(name);
    return names;
}

THandlerRegistry& MainFormHandlers()
{
    // Built on the first call and kept for the process, with the language guaranteeing a single
    // initialisation even when threads meet here. The registration calls must work on the registry
    // they are given: calling MainFormHandlers from inside one would re-enter this initialisation,
    // which is undefined.
    static THandlerRegistry handlers = [] {
        THandlerRegistry r;
        RegisterBuiltHandlers(r);
        return r;
    }();
    // The reference is not const, so handlers may still be added or removed, but only windows
    // bound afterwards see the change.
    return handlers;
}

// Rows are bound one by one, so an exception leaves the earlier ones in place. Binding the same
// form again overwrites events whose handler is found and leaves the others as they were; nothing
// is cleared.
void BindMainFormEvents(TMainForm& form, const THandlerRegistry& handlers)
{
    for (const TEventBinding& b : Bindings) {
        // FindComponent searches the components the form owns, and the form is not among them,
        // hence the special name. The string_view makes this a comparison of the text, not of the
        // pointers.
        TComponent* c = std::string_view(b.Control) == "MainForm" ? &form : form.FindComponent(b.Control);
        // Tested before the handler is looked up, so a control missing from the layout is reported
        // even when nobody has registered its handler.
        if (!c)
            throw std::logic_error(std::string("events: no component ") + b.Control);
        if (const THandlerRegistry::Handler* h = handlers.Find(b.Handler))
            Bind(form, c, b, *h);
    }
}

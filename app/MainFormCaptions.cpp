// The language steps and the re-labelling of the main window.
#include "app/MainFormCaptions.h"

#include "app/MainForm.h"
#include "app/MainFormLayout.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/vcl/SysUtils.h"
#include "texts/VmMessage.h"

#include <stdexcept>
#include <string>

namespace {

using P = TCaptionProperty;
using S = TCaptionSource;

// Builds a caption row for the table. The values follow the field order of TCaptionBinding, so a
// change to that struct has to be repeated here. Item is a mere filler 0, since Apply reads it for
// item rows alone. The suffix is kept as a pointer and must outlive the table, which string
// literals do.
constexpr TCaptionBinding Cap(const char* control, int slot, const char* suffix = nullptr)
{
    return {control, P::Caption, 0, S::Slot, slot, suffix};
}
// Builds a hint row. A control that needs both a caption and a hint gets two rows, as
// cbEnableManulFocus does with slots 248 and 249.
constexpr TCaptionBinding Hint(const char* control, int slot) { return {control, P::Hint, 0, S::Slot, slot, nullptr}; }
// Builds a row for one entry of a radio group or combo box. The index counts from 0 and the entry
// must already exist, because SetItem replaces texts and adds none.
constexpr TCaptionBinding Item(const char* control, int item, int slot)
{
    return {control, P::Item, item, S::Slot, slot, nullptr};
}

// Each name is looked up as a string at run time, so it must match the component's name letter for
// letter, odd spellings included. A name that is not found throws, which ends the pass at that
// row: the rows above it are already re-labelled, the rows below it are not. One slot may serve
// several controls, as 213 does for LED00 to LED31, so changing a text in the message table can
// show in many places. The rows written out in braces are those whose source is not a plain slot.
constexpr TCaptionBinding Bindings[] = {
    // File menu and image-box panel
    Cap("File", 341, "[&F]"), Cap("New", 343), Cap("Open", 344), Cap("Save", 345), Cap("SaveNewFile", 346),
    Cap("UISetup", 118), Cap("userinterfase", 118), Cap("DXFINPUT", 119), Cap("LoadBmp", 120), Cap("DXF", 347),
    Cap("Word1", 348), Cap("Excel1", 349), Cap("Exit", 350), Cap("ShowImageBox1", 776), Cap("Panel1", 777),
    {"cbCalibrateFile", P::Item, 0, S::ZoomLens, 0, nullptr},
    // Edit menu
    Cap("Edit", 351, "[&E]"), Cap("E_Undo", 357), Cap("E_SelectView", 353), Cap("E_FillView", 354),
    Cap("E_DeletebyCall", 358), Cap("E_RegtangleSelectDelete", 355),
    // Geometric menu, with its twins under setup
    Cap("Geometric", 359, "[&G]"), Cap("G_BasicElement", 125), Cap("G_Point", 360), Cap("G_Line", 361),
    Cap("G_Circle", 362), Cap("G_RegressionLine", 366), Cap("G_BSpline", 365), Cap("G_Arc", 363),
    Cap("G_Ellipse", 364), Cap("G_Compound", 127), Cap("G_LineMidPoint", 368), Cap("G_TwoLineCrossPoint", 371),
    Cap("G_PointLineDistance", 369), Cap("G_Width", 373), Cap("G_CentralLine", 372),
    Cap("G_CenterToCenterDistance", 377), Cap("G_CenterToLineDistance", 374),
    Cap("G_CircleAndLineIntersection", 375), Cap("G_CirclesIntersection", 376),
    Cap("G_PointCircleTangentLines", 370), Cap("G_TwoCircleTangentLine", 378), Cap("G_PointGroup", 367),
    Cap("G_InputCoordinates", 128), Cap("G_DisplayDataGroupNumber", 129), Cap("G_ShowCrossMark", 381),
    Cap("G_GoeMothod", 383), Cap("Options", 383), Cap("G_OuputFormat", 384), Cap("Outputformat", 384),
    Cap("G_Digit", 130), Cap("DRODigitSetup1", 130),
    // Image menu, with its twins under setup and the automatic tools
    Cap("Image", 410, "[&I]"), Cap("P_CCDSetup", 411), Cap("CCDSetup1", 411), Cap("P_Camera", 412),
    Cap("LiveImage1", 412), Cap("P_Capture", 413), Cap("CaptureStillImage1", 413), Cap("P_ObjectMeasuring", 131),
    Cap("P_ObjectPointMeasuring", 386), Cap("P_ObjectLineMeasuring", 387), Cap("P_ObjectCircleMeasuring", 388),
    Cap("P_ObjectEllipseMeasuring", 389), Cap("P_ObjectCentroidMeasuring", 390),
    Cap("P_RectangularSelectMeasuring", 132), Cap("P_RectangularSelectPointMeasuring", 391),
    Cap("P_RectangularSelectLineMeasuring", 392), Cap("P_RectangularSelectArcMeasuring", 395),
    Cap("P_RectangularSelectCircleMeasuring", 393), Cap("P_RectangularSelectEllipseMeasuring", 394),
    Cap("P_ToolOfMeasuring", 133), Cap("P_ToolOfPointMeasuring", 401), Cap("P_ToolOfLineMeasuring", 402),
    Cap("P_ToolOfCircleMeasuring", 403), Cap("P_ToolOfEllipseMeasuring", 404), Cap("P_ToolOfArcMeasuring", 405),
    Cap("P_ToolOfPointCloudMeasuring", 406), Cap("P_ToolOfeEdgePointMeasuring", 407),
    Cap("P_ToolOfAutoMeasuring", 134), Cap("P_ToolOfPointAutoMeasuring", 396),
    Cap("P_ToolOfLineAutoMeasuring", 397), Cap("P_ToolOfCircleAutoMeasuring", 398),
    Cap("P_ToolOfEllipseAutoMeasuring", 399), Cap("P_ToolOfArcAutoMeasuring", 400), Cap("P_DepthMeasuring", 408),
    Cap("P_LockRegressionObject", 409), Cap("P_BlackWhiteExchange", 414), Cap("P_ImageProcessConfiguration", 415),
    Cap("ImageProcessConfiguration1", 415), Cap("P_ClearImage", 416), Cap("P_ShowRuler", 417),
    Cap("P_ShowMagnification", 136), Cap("P_DataDelete", 137),
    {"P_CallSwitch", P::Caption, 0, S::CallSwitch, 773, nullptr}, Cap("P_PlotRealObject", 138),
    // Coordinate menu
    Cap("Coordinate", 429, "[&T]"), Cap("T_MachineOrigin", 418, "(&M)"), Cap("T_TranslateCoordinate", 419, "(&T)"),
    Cap("T_RotateCoordinate", 422, "(&R)"), Cap("T_2PointsFormX", 420, "(&X)"), Cap("T_2PointsFormY", 421, "(&Y)"),
    Cap("T_PointLineTransform1", 423, "(&1)"), Cap("T_PointLineTransform2", 424, "(&2)"),
    Cap("T_TwoPointsMidpoint", 425), Cap("T_TwoLinesIntersection", 426), Cap("T_RePan", 427),
    Cap("T_CoorSetup", 428),
    // Calibration menu
    Cap("Calibration", 441, "[&C]"), Cap("C_ImageCalibration", 139), Cap("C_LinearCalibration", 430),
    Cap("C_NonlinearCalibration", 140), Cap("C_MatrixCalibration", 141), Cap("C_LoadCalibration", 431),
    Cap("C_LoadCalibratedFile", 431), Cap("C_LoadCalibratedFile1", 432), Cap("C_LoadCalibratedFile2", 433),
    Cap("C_LoadCalibratedFile3", 434), Cap("C_LoadCalibratedFile4", 435), Cap("C_SaveCalibration", 436),
    Cap("C_SaveCalibratedFile", 436), Cap("C_SaveCalibratedFile1", 437), Cap("C_SaveCalibratedFile2", 438),
    Cap("C_SaveCalibratedFile3", 439), Cap("C_SaveCalibratedFile4", 440), Cap("C_SaveCalibratedFile5", 790),
    Cap("C_SaveCalibratedFile6", 791), Cap("C_SaveCalibratedFile7", 792), Cap("C_SaveCalibratedFile8", 793),
    Cap("C_SaveCalibratedFile9", 794), Cap("C_SaveCalibratedFile10", 795), Cap("C_SaveCalibratedFile11", 796),
    Cap("C_SaveCalibratedFile12", 797), Cap("C_LoadCalibratedFile5", 782), Cap("C_LoadCalibratedFile6", 783),
    Cap("C_LoadCalibratedFile7", 784), Cap("C_LoadCalibratedFile8", 785), Cap("C_LoadCalibratedFile9", 786),
    Cap("C_LoadCalibratedFile10", 787), Cap("C_LoadCalibratedFile11", 788), Cap("C_LoadCalibratedFile12", 789),
    Cap("C_LensCalibration", 142), Cap("C_RCalibration", 143), Cap("C_OpticalCenterCalibration", 144),
    Cap("G_OpticalCalibration", 145), Cap("StartOpticalCompFunMIt", 146), Cap("OpticalCalibration", 147),
    Cap("OpenOpticalfileMIt", 148), Cap("SaveOpticalFileMIt", 149), Cap("C_TableSetup", 150), Cap("C_XYHome", 151),
    Cap("C_ZHome", 152), Cap("C_PlaneCalibration", 153), Cap("C_PlaneCalTranform", 154), Cap("C_FunctionSet", 155),
    Cap("C_CNCSetup", 156),
    // Windows, Language, setup and Help menus
    Cap("Windows", 157), Cap("Language", 442, "[&L]"), Cap("LanguageEnglish1", 442, "[&L]"), Cap("L_English", 158),
    Cap("EnglishE1", 158), Cap("L_TriditionalChinese", 159), Cap("TraditionalChineseT1", 159),
    Cap("L_SimplifiedChinese", 160), Cap("SimplifiedChinese1", 160), Cap("setup", 798), Cap("SetPassword1", 799),
    Cap("Help", 161, "[&H]"), {"H_Dravo25Help", P::Caption, 0, S::EditionThenSlot, 161, nullptr},
    {"H_AboutDravo25", P::Caption, 0, S::SlotThenEdition, 162, nullptr}, Cap("H_AboutQuellor", 163),
    // Scan, inspection, focus and brightness pages
    Hint("Btn_CNCHome", 164), Hint("Btn_CNCStop", 165), Cap("tsCNC_AutoScan", 166), Cap("GroupBox1", 167),
    Cap("GroupBox_ManualInputScanRange", 168), Cap("Btn_InputScanEdge", 259), Cap("Btn_RunAutoScan", 169),
    Cap("GroupBox_JoystickInputScanRange", 170), Cap("Btn_ActivateJoyStickSetEdge", 171),
    Cap("Btn_JoyStickInputEdge", 259), Cap("Btn_RunJoyStickAutoScan", 169), Cap("gbXYZPosition", 172),
    Cap("tsCNC_AutoInspection", 173), Hint("Btn_AINew", 174), Hint("Btn_AIOpen", 175), Hint("Btn_AISave", 176),
    Hint("Btn_CNCAutoLearn", 177), Hint("Btn_AIRun", 173), Hint("Btn_AIRunRepeat", 178), Hint("Btn_AIStop", 165),
    Hint("InsertSbtn", 179), Hint("Btn_AIDelete", 358), Hint("Btn_CloneCopy", 180), Hint("Btn_RotateCopy", 181),
    Cap("tsCNC_AutoFocus", 182), Cap("gbAFMethod", 183), Cap("rbSpeedyFocus", 184), Cap("rbPreciseFocus", 185),
    Cap("LblFocusSense", 186), Cap("lblFocusPrecision", 187), Hint("tbAFInitialStep", 188),
    Cap("cbAFShowArea", 189), Hint("sbAFStart", 190), Hint("sbAFStop", 165), Cap("tsBrightness", 191),
    Cap("CheckHistogram", 192), Cap("RadioGroup1", 193), Cap("GolobLighterRadioButton", 194),
    Cap("SectionLighterRadioButton", 195),
    // Position display, lights, feature list, view controls and the two main pages
    Hint("Panel_X", 196), Hint("Panel_Y", 197), Hint("Panel_R", 198), Hint("Panel_A", 199), Hint("Btn_Home", 200),
    Hint("Btn_LocalMachineSwitch", 201), Hint("Btn_ClearXY", 202), Hint("Btn_Reset", 203), Hint("Btn_XY", 204),
    Hint("Btn_RA", 205), Hint("Btn_mm", 206), Hint("Btn_inch", 207), Hint("Btn_dd", 208), Hint("Btn_dms", 209),
    Hint("ObjectStepPnl", 210), Hint("NumOfPoint", 211), Hint("tbLEDLight", 212), Hint("LED00", 213),
    Hint("LED01", 213), Hint("LED10", 213), Hint("LED11", 213), Hint("LED20", 213), Hint("LED21", 213),
    Hint("LED30", 213), Hint("LED31", 213), Hint("LED40", 214), Hint("LED41", 214), Hint("LED0123OFF", 215),
    Hint("LED4OFF", 216), Hint("ObjectStringGrid", 217), Hint("ObjectTreeView", 218), Hint("ObjectXTreeView", 218),
    Hint("Btn_PanXY", 219), Hint("Btn_PanZ", 220), Hint("Btn_Focus", 221), Hint("cbZoom", 222),
    Hint("Btn_OpenGate", 223), Hint("Btn_CloseGate", 224), Cap("TS_Image", 410), Cap("TS_Geometric", 359),
    // Feature-list pop-up menu, main tool bar, view buttons and coordinate pop-up menu
    Cap("PopmenuDeleteNode", 358), Cap("PopmenuDeleteAll", 225), Cap("rResourceReturn", 357),
    Cap("CallInput", 226), Cap("PopmenuDetail", 227), Hint("Btn_NewProject", 343), Hint("Btn_OpenProject", 344),
    Hint("Btn_SaveProject", 345), Hint("Btn_ExportDXF", 347), Hint("Btn_ToWord", 348), Hint("Btn_ToExcel", 349),
    Hint("MM2Inch", 228), Hint("Degree2Sec", 229), Hint("Btn_SelectView", 353), Hint("Btn_BestFittedWindow", 230),
    Hint("Btn_DeleteSelect", 231), Hint("Btn_CrossLine_abs_inc", 232), Hint("tbCoor", 233),
    Cap("Btn_MachineOrigin", 418), Cap("Btn_TranslateCoordinate", 419), Cap("Btn_2PointsFormX", 420),
    Cap("Btn_2PointsFormY", 421), Cap("Btn_RotateCoordinate", 422), Cap("Btn_PointLineTransform1", 423),
    Cap("Btn_PointLineTransform2", 424), Cap("Btn_TwoPointsMidpoint", 425), Cap("Btn_TwoLinesIntersection", 426),
    Cap("Btn_RePan", 234), Cap("Btn_CoorSetup", 428),
    // Tool bars of the measuring and construction tools
    Hint("Btn_Point", 360), Hint("Btn_Line", 361), Hint("Btn_Circle", 362), Hint("Btn_PointGroup", 367),
    Hint("Btn_LineMidPoint", 368), Hint("Btn_PointLineDistance", 369), Hint("Btn_PointCircleTangentLines", 370),
    Hint("Btn_TwoLineCrossPoint", 235), Hint("Btn_CentralLine", 372), Hint("Btn_Width", 236),
    Hint("Btn_CenterToLineDistance", 237), Hint("Btn_CircleAndLineIntersection", 375),
    Hint("Btn_CirclesIntersection", 376), Hint("Btn_CenterToCenterDistance", 377),
    Hint("Btn_TwoCircleTangentLine", 378), Hint("Btn_BSpline", 365), Hint("Btn_Arc", 363), Hint("Btn_Ellipse", 364),
    Hint("Btn_RegressionLine", 366), Hint("Btn_InputCoordinates", 238), Hint("Btn_DisplayDataGroupNumber", 239),
    Hint("Btn_ShowCrossMark", 240), Hint("Btn_PointInRectangle", 391), Hint("Btn_LineInRectangle", 392),
    Hint("Btn_CircleInRectangle", 393), Hint("Btn_ArcInRectangle", 395), Hint("Btn_EllipseInRectangle", 394),
    Hint("Btn_ToolOfPointMeasuring", 401), Hint("Btn_ToolOfLineMeasuring", 402),
    Hint("Btn_ToolOfCircleMeasuring", 403), Hint("Btn_ToolOfArcMeasuring", 405),
    Hint("Btn_ToolOfEllipseMeasuring", 404), Hint("Btn_ToolOfpointGroupMeasuring", 406),
    Hint("Btn_EdgePointMeasuring", 407), Hint("Btn_ObjectOfPointMeasuring", 386),
    Hint("Btn_ObjectOfLineMeasuring", 387), Hint("Btn_ObjectOfCircleMeasuring", 388),
    Hint("Btn_ObjectOfCentroidMeasuring", 390), Hint("Btn_ObjectOfEllipseMeasuring", 389),
    Hint("Btn_ToolOfPointAutoMeasuring", 396), Hint("Btn_ToolOfLineAutoMeasuring", 397),
    Hint("Btn_ToolOfCircleAutoMeasuring", 398), Hint("Btn_ToolOfArcAutoMeasuring", 400),
    Hint("Btn_ToolOfEllipseAutoMeasuring", 399), Hint("Btn_Depth", 241), Hint("Btn_Lock", 242),
    Hint("Btn_FootInput", 243), Hint("Btn_RS232FootInput", 244),
    // Focus indicator page and call-out choice
    Cap("tsFocusIndicator", 247), Cap("cbEnableManulFocus", 248), Hint("cbEnableManulFocus", 249),
    Cap("sbFocusIndicatorReset", 250), Hint("sbFocusIndicatorReset", 251), Hint("cbbSelectFunction", 252),
    Item("RadioGroupCall", 0, 253), Item("RadioGroupCall", 1, 254), Item("RadioGroupCall", 2, 41),
};

// These rows are not part of Bindings, so neither ApplyLanguageCaptions nor ApplyDesignCaptions
// touches them; they are set by SwitchTo through SetLampCaptions. The texts stand in the order
// English, traditional Chinese, simplified Chinese, and swapping two columns would compile without
// complaint.
constexpr TLampCaption LampCaptions[] = {
    {"RdgLampSelect", "operating Type", "操作類型", "操作类型"},
    {"RbHandLamp", "Manual", "手動", "手动"},
    {"RbAutoLamp", "Auto", "自動", "自动"},
};

// The combo box needs at least this many entries beforehand. With 11 entries the refill would
// replace indexes 0 to 10 and throw at index 11.
constexpr int ZoomLensItems = 12;
// The text for the raised button. The one for the pressed button, 773, is the Slot of the
// P_CallSwitch row, so the pair is split between the table and this constant.
constexpr int CallSwitchUpSlot = 774;

TComponent* Find(TMainForm& form, const char* name)
{
    // The result is never null, so the callers use it unchecked. An unknown name is treated as a
    // mistake in the tables and not as a condition to pass over, hence the logic_error carrying
    // the name.
    TComponent* c = form.FindComponent(name);
    if (!c)
        throw std::logic_error(std::string("captions: no component ") + name);
    return c;
}

void SetCaption(TComponent* c, const AnsiString& text)
{
    // Menu items are components but not controls, so they have no caption setter in common with
    // buttons, labels and panels and are tried separately. A component that is neither, such as a
    // timer, ends in the exception.
    if (auto* item = dynamic_cast<TMenuItem*>(c))
        item->SetCaption(text);
    else if (auto* control = dynamic_cast<TControl*>(c))
        control->SetCaption(text);
    else
        throw std::logic_error("captions: " + std::string(c->Name().c_str()) + " has no caption");
}

void SetHint(TComponent* c, const AnsiString& text)
{
    // Same two-way split as in SetCaption: the hint of a menu item and the hint of a control are
    // reached through unrelated classes.
    if (auto* item = dynamic_cast<TMenuItem*>(c))
        item->SetHint(text);
    else if (auto* control = dynamic_cast<TControl*>(c))
        control->SetHint(text);
    else
        throw std::logic_error("captions: " + std::string(c->Name().c_str()) + " has no hint");
}

TStrings* ItemsOf(TComponent* c)
{
    // Radio groups and combo boxes each bring their own Items, so each class is asked in turn. The
    // list returned still belongs to the control; callers change its entries but must not delete
    // it.
    if (auto* group = dynamic_cast<TRadioGroup*>(c))
        return group->Items();
    if (auto* combo = dynamic_cast<TComboBox*>(c))
        return combo->Items();
    throw std::logic_error("captions: " + std::string(c->Name().c_str()) + " has no items");
}

// Replaces item i's text; the list keeps its length.
void SetItem(TComponent* c, int index, const AnsiString& text)
{
    TStrings* items = ItemsOf(c);
    // The index is checked against the present length before anything is written. A radio group
    // with 3 entries accepts 0 to 2; index 3 throws and leaves the list as it was.
    if (index < 0 || index >= items->Count())
        throw std::logic_error("captions: " + std::string(c->Name().c_str()) + " has no item " +
                               std::to_string(index));
    items->SetString(index, text);
}

// The zoom-lens texts of the program's settings file, the calibration set
// still selected afterwards.
void RefillZoomLensList(TComponent* c)
{
    // SetItem would accept a radio group as well. The cast is needed for the selection, which is
    // read and put back through the combo box.
    auto* combo = dynamic_cast<TComboBox*>(c);
    if (!combo)
        throw std::logic_error("captions: the zoom-lens list is no combo box");
    // Replacing an entry's text can cost a combo box its selection, so the index is taken before
    // the loop and put back after it. If nothing was selected, the index is -1 and setting it
    // again keeps it so.
    const int selected = combo->ItemIndex();
    // The settings file has the program's own path and base name with the extension exchanged: a
    // program file Demo.exe reads Demo.INI from the same folder.
    const TIniFile ini(ChangeFileExt(ProgramExeName(), ".INI"));
    // Entries count from 0 and the keys from 1: entry 0 takes ZoomLens1 and entry 11 takes
    // ZoomLens12. A key missing from the section "ZoomLens" shows as "0.0", so every entry ends up
    // with some text.
    for (int i = 0; i < ZoomLensItems; ++i)
        SetItem(combo, i, ini.ReadString("ZoomLens", "ZoomLens" + IntToStr(i + 1), "0.0"));
    combo->SetItemIndex(selected);
}

// The text of one binding from the table given.
AnsiString TextOf(const TCaptionBinding& b, const TVmMessage& table, const TMainForm& form)
{
    // Each source builds its text from the table passed in and not from the global VmMessage,
    // which lets ApplyDesignCaptions use an English table of its own. The case without a return
    // falls through to the empty string; Apply handles that source before it gets here.
    switch (b.Source) {
    // A null suffix is turned into "" because a null pointer must not be appended to a string. The
    // ampersand in a suffix marks the access key: a slot text "File" with "[&F]" becomes
    // "File[&F]" and answers to Alt+F.
    case S::Slot: return AnsiString(table.Slot(b.Slot) + (b.Suffix ? b.Suffix : ""));
    case S::EditionThenSlot: return table.EditionCaption + AnsiString(table.Slot(b.Slot));
    case S::SlotThenEdition: return AnsiString(table.Slot(b.Slot)) + table.EditionCaption;
    case S::CallSwitch:
        // The && binds tighter than the ?:, so the whole test picks the slot. A button that does
        // not exist counts as raised and gives 774; one that exists and is pressed gives the row's
        // own slot, 773.
        return AnsiString(table.Slot(form.Btn_bCall && form.Btn_bCall->Down() ? b.Slot : CallSwitchUpSlot));
    case S::ZoomLens: break;
    }
    return AnsiString();
}

void Apply(TMainForm& form, const TCaptionBinding& b, const TVmMessage& table)
{
    // The lookup comes first for every row, so a wrong control name shows up whatever the row's
    // source is.
    TComponent* c = Find(form, b.Control);
    // This row stands for the whole list and not for one entry. Its Property, Item and Slot are
    // not read, and it must leave here: going on would write TextOf's empty string over entry 0.
    if (b.Source == S::ZoomLens) {
        RefillZoomLensList(c);
        return;
    }
    const AnsiString text = TextOf(b, table, form);
    // Property decides where the text goes, independently of the source it came from. Item is read
    // in the last case alone.
    switch (b.Property) {
    case P::Caption: SetCaption(c, text); break;
    case P::Hint: SetHint(c, text); break;
    case P::Item: SetItem(c, b.Item, text); break;
    }
}

void SetLampCaptions(TMainForm& form, unsigned char languageCode)
{
    for (const TLampCaption& lamp : LampCaptions) {
        // The test names two languages and gives simplified Chinese to any other code, so a
        // further language would silently show simplified Chinese here until it gets a branch and
        // a column.
        const char* text = languageCode == TVmMessage::English              ? lamp.English
                           : languageCode == TVmMessage::TraditionalChinese ? lamp.TraditionalChinese
                                                                            : lamp.SimplifiedChinese;
        SetCaption(Find(form, lamp.Control), text);
    }
}

void SwitchTo(TMainForm& form, unsigned char languageCode)
{
    // The table has to change language first, because ApplyLanguageCaptions reads its texts from
    // the same global object; the other way round the window would show the previous language. The
    // lamp texts get the code itself, as they are not looked up in that table. An exception from
    // the labelling leaves the table already switched.
    VmMessage->SetLanguage(languageCode);
    form.ApplyLanguageCaptions();
    SetLampCaptions(form, languageCode);
}

}  // namespace

// The span refers to the static table, which lives as long as the program, so callers may keep it.
// Its order is the order in which the rows are applied.
std::span<const TCaptionBinding> MainFormCaptionBindings() { return Bindings; }
std::span<const TLampCaption> MainFormLampCaptions() { return LampCaptions; }

// The three language steps differ in the code alone. Anything a language change must do in
// addition belongs in SwitchTo, so that it happens for all of them.
void TMainForm::SwitchToEnglish() { SwitchTo(*this, TVmMessage::English); }
void TMainForm::SwitchToTraditionalChinese() { SwitchTo(*this, TVmMessage::TraditionalChinese); }
void TMainForm::SwitchToSimplifiedChinese() { SwitchTo(*this, TVmMessage::SimplifiedChinese); }

void TMainForm::ApplyLanguageCaptions()
{
    // A full pass also renews what does not depend on the language: the zoom-lens list is read
    // from the settings file again, and the call switch takes the text for the present state of
    // its button.
    for (const TCaptionBinding& b : Bindings)
        Apply(*this, b, *VmMessage);
}

void TMainForm::ApplyCallSwitchCaption()
{
    // The switch's caption depends on a button as well as on the language, so it can be renewed
    // alone, without running the whole table. Rows are picked by source and not by control name,
    // so another row with this source would follow along.
    for (const TCaptionBinding& b : Bindings)
        if (b.Source == S::CallSwitch)
            Apply(*this, b, *VmMessage);
}

// Until the first language switch the controls that the re-labelling sets
// show its English texts, except those whose layout gives a caption of its
// own; the zoom-lens list keeps its form texts.
void TMainForm::ApplyDesignCaptions()
{
    // A separate English table is used, so the global message table keeps its current language.
    const TVmMessage english(TVmMessage::English);
    for (const TCaptionBinding& b : Bindings) {
        if (b.Source == S::ZoomLens)
            continue;
        // A null row means that the layout does not know the control, and a row may also come
        // without a caption; in both cases the binding is applied.
        const TLayoutRow* row = FindLayoutRow(b.Control);
        // This holds back captions alone. If the layout gives cbEnableManulFocus a caption, the
        // row with slot 248 is skipped while its hint from slot 249 is still set.
        if (b.Property == P::Caption && row && row->Caption)
            continue;
        // The call switch passes through here too, so its English text already matches the state
        // of Btn_bCall.
        Apply(*this, b, english);
    }
}

// The main window's creation and show handlers: the settings file, the
// machine parameter file, the devices, the edition texts and the wiring of
// the engine objects; and the small commands the start-up calls.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "app/MainFormSettings.h"
#include "app/ProgramEntry.h"
#include "machine/Acquisitiondevice.h"
#include "machine/CounterCardFactory.h"
#include "machine/MachineMessage.h"
#include "machine/TriggerManager.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vendor/LampPro.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "reports/ShapeFm.h"
#include "texts/VmMessage.h"

#include <memory>
#include <utility>

namespace {

// Brings the program from a freshly made window to a working one. FormCreate does most of it in a
// fixed order: it reads the saved settings, calls StartUpInit to open the counter, lamps, stage
// and foot switch, and then hands the engine objects plain addresses of this window's members.
// FormShow follows with the camera dialog and the autofocus. The settings file stays open in
// IniFile until the close, while the machine parameter file is opened afresh and dropped by
// StartUpInit and by FormShow. The engine objects own nothing they are given here, so the close
// clears their counter pointers before it frees the card.
constexpr const char* MachineParameterFile = "DravoPAR.ini";
constexpr const char* Kernel = "KERNEL";
constexpr int LiveIntervalPicolo = 150;
constexpr DWORD LedSettleMs = 200;

AnsiString MachineParameterFileName() { return ProgramFolder() + MachineParameterFile; }

// Sets the brush of the image's own canvas and leaves it set, so later drawing there starts with a
// solid brush of this colour.
void FillRectangle(TImage* image, TColor colour)
{
    TCanvas* canvas = image->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(colour);
    canvas->Rectangle(0, 0, image->Width(), image->Height());
}

void ShowLampControls(TMainForm& form, bool shown)
{
    form.RdgLampSelect->SetVisible(shown);
    form.RbHandLamp->SetVisible(shown);
    form.RbAutoLamp->SetVisible(shown);
}

// The lamp on the library's port 1, else on port 0. Only an answering lamp
// leaves a port open; with none open the lamp controls stay hidden.
void ProbeLamp(TMainForm& form)
{
    // A result of 0 means the port is open. When port 1 does not open, the probe ends here and the
    // controls stay hidden, as StartUpInit left them.
    if (_OpenRs232ForLamp(1) != 0)
        return;
    form.NoLampPort = false;
    ShowLampControls(form, true);
    // Sending level 0 to the ring lamp doubles as the question whether a lamp is there: a result
    // of 0 counts as the answer, and the port stays open for later use.
    if (form.LampManager.SendLamp(0, RingLampChannel, 0) == 0)
        return;
    // The library's close call takes no port number, so port 1 is closed before port 0 is opened.
    _CloseRs232ForLamp();
    if (_OpenRs232ForLamp(0) != 0) {
        // No port is open any more: no lamp.
        form.NoLampPort = true;
        ShowLampControls(form, false);
        return;
    }
    if (form.LampManager.SendLamp(0, RingLampChannel, 0) == 0)
        return;
    _CloseRs232ForLamp();
    // NoLampPort must match the real state of the port, because FormClose closes the lamp port
    // only while this flag is false.
    form.NoLampPort = true;
    ShowLampControls(form, false);
}

// Position panels: (top, left) of each in the cartesian and the polar
// arrangement. The two rows in use are the display's first two rows as laid
// out (labels at left 4, values at left 32, tops 4 and 36); a panel out of
// use is parked below the display (tops 460 and 500).
struct TPanelPlace {
    // A pointer to member, so that the table can be constant and name the panels without a form;
    // PlacePanels applies it to the form it is given.
    TPanel* TMainForm::*Panel;
    int Cartesian[2];
    int Polar[2];
};
constexpr TPanelPlace PanelPlaces[] = {
    {&TMainForm::Panel_X, {4, 4}, {500, 4}},       {&TMainForm::Xdimension, {4, 32}, {500, 32}},
    {&TMainForm::Panel_Y, {36, 4}, {460, 4}},      {&TMainForm::Ydimension, {36, 32}, {460, 32}},
    {&TMainForm::Panel_R, {500, 4}, {4, 4}},       {&TMainForm::Rdimension, {500, 32}, {4, 32}},
    {&TMainForm::Panel_A, {460, 4}, {36, 4}},      {&TMainForm::Adimension, {460, 32}, {36, 32}},
};

void PlacePanels(TMainForm& form, bool polar)
{
    for (const TPanelPlace& p : PanelPlaces) {
        // Each pair holds top first, but SetBounds takes left first, hence place[1] before
        // place[0]. Rdimension in the polar arrangement is {4, 32}: left 32, top 4. Width and
        // height stay as they are.
        const int* place = polar ? p.Polar : p.Cartesian;
        TPanel* panel = form.*p.Panel;
        panel->SetBounds(place[1], place[0], panel->Width(), panel->Height());
    }
}

}  // namespace

void TMainForm::BindDocumentViews()
{
    GeometricSet.Init(ObjectStepPnl, InspectImg, InspectionBackImage1, ObjectTreeView, ObjectXTreeView,
                      ObjectStringGrid, ObjectIDPanel, ViewScrollBox, WordExcelImage);
}

void TMainForm::BindMeasuringObject()
{
    // The frame buffers first: the gauging tools take the colour frame they
    // search when the calibration is set.
    MeasureUI.SetImageBuffers(&ColourImage, &GrayImage);
    MeasureUI.SetCalibration(&Calibrate, Screen);
    MeasureUI.SetDocument(&GeometricSet);
    MeasureUI.SetAutoInspection(&AutoInspection);
    SetUpCombineImageElement();
    // A borrowed pointer, null when there is no counter. StartUpInit must have created the card
    // before this runs, and FormClose sets the pointer to null before the card is freed.
    MeasureUI.CounterCard = CounterCard.get();
    MeasureUI.PlotImage = PlotImage;
}

void TMainForm::FormCreate(TObject*)
{
    // 1
    FillRectangle(PlotImage, clBlack);
    // A TColor holds blue in its high byte, so this value is pure blue, not red.
    FillRectangle(imageRawImage, static_cast<TColor>(0xFF0000));
    // 2: the forms this window owns itself.
    CreateDistanceMethodForm();
    // Made without an owner, so this window must delete it. CreatedShapeFm remembers the form for
    // that, even if the global ShapeFm points elsewhere by then.
    ShapeFm = CreatedShapeFm = new TShapeFm(nullptr);
    ShapeFm->Document = &GeometricSet;
    // The SPC window replaces the message table by an English one; the saved
    // language is applied to it below.
    CreateSpcForms();
    // 3 to 5
    Btn_XYClick(this);
    MeasureUI.SetRawImage(imageRawImage);
    BindDocumentViews();
    GeometricSet.BWImage = BWImage;
    GeometricSet.PlotImage = PlotImage;
    // 6, 7
    // It holds the operator password's digest: made readable by its owner only.
    IniFile = std::make_unique<TIniFile>(ProgramSettingsFileName(), TNewFileAccess::OwnerOnly);
    // Refers to the object IniFile owns, which lives until FormClose has written the settings back
    // and resets it.
    const TIniFile& ini = *IniFile;
    ReadSetting(*this, ini, "MainForm", "MeasureFailureMethod");
    ReadSetting(*this, ini, "MainForm", "DeleteAllObjects");
    ReadSetting(*this, ini, "MainForm", "IniLanguage");
    // 8 to 10
    ApplySavedLanguage();
    // StartUpInit tests this flag after opening the stage, to decide whether a foot switch is set
    // up, so it needs a defined value before the call.
    CNC.Motorised = false;
    StartUpInit(*this);
    // 11
    ReadSetting(*this, ini, "MainForm", "InimmDROdigit");
    ReadSetting(*this, ini, "MainForm", "IniInDROdigit");
    // The saved decimals count from the first tick, not only after a unit
    // switch or the decimals dialog.
    SetDroFormat(CounterCard ? CounterCard->InchDisplay : GeometricSet.InchFlag);
    ReadSetting(*this, ini, "MyMeasureUI", "VsDist");
    ReadSetting(*this, ini, "MainForm", "Machinetype");
    // 12, 13
    SetupEdition(*this);
    PanelXYAF->SetVisible(false);
    // The depth wizard's command and the special tools stay reachable.
    P_DepthMeasuring->SetVisible(true);
    P_DepthMeasuring->SetEnabled(true);
    S1->SetVisible(true);
    S1->SetEnabled(true);
    Btn_PanXY->SetVisible(false);
    Btn_PanZ->SetVisible(false);
    Btn_Focus->SetVisible(false);
    cbZoom->SetVisible(false);
    Btn_Home->SetEnabled(true);
    AutoAction->SetEnabled(false);
    C_TableSetup->SetVisible(true);
    C_RCalibration->SetVisible(false);
    // 14 to 17
    for (const char* key : {"Top", "Left", "Width", "Height"})
        ReadSetting(*this, ini, "MainForm", key);
    ReadSetting(*this, ini, "MainForm", "NTSCPAL");
    // The section and the key stem have the same name here, so it is passed twice: section
    // CoeffLinear holds the keys CoeffLinear0 and so on.
    for (const char* stem : {"CoeffLinear", "CoeffLinearMatrix", "CoeffNonLinear"})
        ReadSetting(*this, ini, stem, stem);
    // The inverse matrices are kept in the section of their forward ones. WriteSettings uses the
    // same pairs, and a change on one side alone would lose the saved values.
    ReadSetting(*this, ini, "CoeffLinearMatrix", "InverCoeffLinearMatrix");
    ReadSetting(*this, ini, "CoeffNonLinear", "InverCoeffNonLinear");
    ReadSetting(*this, ini, "Calibration", "InitialPointX");
    ReadSetting(*this, ini, "Calibration", "InitialPointY");
    // 18: the 13 stored calibration sets.
    ReadCalibrationCoefficients();
    // 19: the engine objects are connected by address.
    ShowRuler = false;
    AcquisitionContext.Grabber = ActiveGrabber;
    // From here on the context holds addresses, so it sees later changes to these members without
    // being bound again. The members must stay in place as long as the context is used.
    AcquisitionContext.GrayFrame = &GrayFrame;
    AcquisitionContext.GrayImage = &GrayImage;
    AcquisitionContext.ColourImage = &ColourImage;
    AcquisitionContext.ShowRuler = &ShowRuler;
    AcquisitionContext.Calibrate = &Calibrate;
    AcquisitionContext.Measure = &MeasureUI.Measure;
    BindMeasuringObject();
    // The same measuring engine that MeasureUI owns and the acquisition context points to, so an
    // object point set on it below holds for all three.
    AutoInspection.SetMeasureEngine(&MeasureUI.Measure);
    AutoInspection.Document = &GeometricSet;
    AutoInspection.ColourImage = &ColourImage;
    AutoInspection.GrayImage = &GrayImage;
    AutoInspection.Calibrate = &Calibrate;
    AutoInspection.ContextRecord = &AcquisitionContext;
    AutoInspection.ImageList2 = ImageList2;
    AutoInspection.ImageList3 = ImageList3;
    AutoInspection.PlotImage = PlotImage;
    AutoInspection.LiveImage = imageRawImage;
    AutoInspection.LiveTimer = timerLive;
    AutoInspection.CounterCard = CounterCard.get();
    // The address the acquisition context received as well, here seen as a byte: both work on one
    // ruler switch.
    AutoInspection.ShowRulerFlag = reinterpret_cast<uint8_t*>(&ShowRuler);
    AutoInspection.ZoomBox = cbZoom;
    BindProgramLampPanel();
    AutoInspection.IconFolder = IconFolder;
    AutoInspection.LampState = &LampManager;
    // 20, 21
    PageControl1->SetActivePage(TS_Image);
    ReadSetting(*this, ini, "MainForm", "TimerInterval");
    // Not final for image card type 0: FormShow then sets the interval to LiveIntervalPicolo.
    timerLive->SetInterval(static_cast<DWORD>(LiveTimerInterval));
    // 22: the zoom lens.
    ReadSetting(*this, ini, "ZoomCalibration", "bLenCenter");
    if (Calibrate.bLenCenter) {
        ReadSetting(*this, ini, "ZoomCalibration", "Rc");
        ReadSetting(*this, ini, "ZoomCalibration", "LenCenterU");
        ReadSetting(*this, ini, "ZoomCalibration", "LenCenterV");
        MeasureUI.Measure.SetObjectPoint(Calibrate.LenCenter.PixelX, Calibrate.LenCenter.PixelY);
        ReadSetting(*this, ini, "ZoomCalibration", "bMotorized");
        if (Calibrate.MotorizedZoom) {
            ReadSetting(*this, ini, "ZoomCalibration", "NumOfZoom");
            // Compared unsigned, and never beyond the table's entries.
            const unsigned count = static_cast<unsigned>(Calibrate.NumOfZoom);
            // A count of -1 in the file becomes 4294967295 as unsigned, and the loop then ends at
            // the table's size. A count of 0 reads nothing.
            for (unsigned i = 0; i < count && i < Calibrate.ZoomTable.size(); ++i) {
                ReadSetting(*this, ini, "ZoomCalibration", "ZoomPulse", static_cast<int>(i));
                ReadSetting(*this, ini, "ZoomCalibration", "Ratio", static_cast<int>(i));
            }
            // Only a full table of 12 entries counts as a motorised zoom. With a count of 8,
            // entries 0 to 7 are read and the flag is then cleared; while it stays false, the
            // close leaves the motorised keys in the file untouched.
            if (Calibrate.NumOfZoom != 12)
                Calibrate.MotorizedZoom = false;
        }
    }
    // 23: the gate buttons by the machine type.
    switch (CNC.MachineType) {
    case 999: case 5: case 6: case 0: case 1: case 4: case 7:
        for (TSpeedButton* b : {Btn_OpenGate, Btn_CloseGate}) {
            b->SetEnabled(false);
            b->SetVisible(false);
        }
        break;
    case 2: case 3:
        for (TSpeedButton* b : {Btn_OpenGate, Btn_CloseGate}) {
            b->SetEnabled(true);
            b->SetVisible(true);
        }
        break;
    // An unlisted machine type leaves both gate buttons as they are.
    default:
        break;
    }
    // 24, 25
    MeasureUI.SetCNC(&CNC);
    AutoInspection.StageController = &CNC;
    AutoInspection.StepList = ListBox1;
    // Sets the object point on every start, with or without the zoom settings. Without a lens
    // centre it is the middle of the plot image: 640 by 480 pixels give 320.0 and 240.0, and an
    // odd width of 641 gives 320.5.
    if (Calibrate.MotorizedZoom || Calibrate.bLenCenter)
        MeasureUI.Measure.SetObjectPoint(Calibrate.LenCenter.PixelX, Calibrate.LenCenter.PixelY);
    else
        MeasureUI.Measure.SetObjectPoint(PlotImage->Width() * 0.5, PlotImage->Height() * 0.5);
    // 26 to 28
    CircleMarker.Init(&ColourImage);
    TImgPoint stage;
    // Without a counter card this leaves the point as it was constructed, and the calibration is
    // given that.
    ReadStagePosition(stage);
    Calibrate.SetStagePosition(stage);
    TImgPoint origin;
    if (Calibrate.bLenCenter)
        origin = Calibrate.LenCenter;
    else {
        origin.PixelX = PlotImage->Width() * 0.5;
        origin.PixelY = PlotImage->Height() * 0.5;
    }
    Calibrate.SetImageOrigin(origin);
    // 29
    ReadSetting(*this, ini, "MainForm", "bLoadImgeFile");
    // Opens the file dialog while the window is still being created; cancelling it paints the live
    // image black.
    if (LoadImageAtStart)
        LoadBmpClick(this);
    // 30 to 32
    for (const char* key : {"bCrossAxisShow", "bAutoDetective", "bVirtual", "bScaleShow"})
        ReadSetting(*this, ini, "CrossAxis", key);
    CrossAxis.Calibrate = &Calibrate;
    CrossAxis.Image = imageRawImage;
    // Taken after the object point was set above, so that the cross starts at the same point the
    // measuring engine uses.
    CrossAxis.Center = MeasureUI.Measure.GetObjectPoint();
    Btn_bCall->SetDown(false);
}

void StartUpInit(TMainForm& form)
{
    // 1, 2
    const std::unique_ptr<TIniFile> parameters = std::make_unique<TIniFile>(MachineParameterFileName());
    // Hidden first, because ProbeLamp only shows the controls again when a lamp port opens.
    ShowLampControls(form, false);
    // 3: a counter kind the factory does not know leaves no counter; the
    // program runs without one and says so once.
    TCounterCardSetup counter = CreateCounterCard(*parameters);
    // The form becomes the card's owner; the CNC, the foot switch and the engine objects get the
    // bare pointer only.
    form.CounterCard = std::move(counter.Card);
    if (!form.CounterCard)
        ShowMachineMessage(VmMessage->MessageBoxTexts[4]);
    // The compensation came on from "OpticalComp " and the default file:
    // its menu item shows it.
    form.StartOpticalCompFunMIt->SetChecked(counter.CompensationOn);
    form.CNC.CounterCard = form.CounterCard.get();
    // 5, 6: the LED controllers; their results are not used.
    TLampManager& lamps = form.LampManager;
    // A missing key leaves the controller off. The flag follows the file and not the outcome of
    // the opening, and either flag being on skips the lamp probe below.
    lamps.Led1Enabled = parameters->ReadBool(Kernel, "QLEnable1", false);
    if (lamps.Led1Enabled)
        lamps.Led1.OpenLedController(parameters->ReadString(Kernel, "QLPort1", "COM1").c_str());
    lamps.Led2Enabled = parameters->ReadBool(Kernel, "QLEnable2", false);
    if (lamps.Led2Enabled)
        lamps.Led2.OpenLedController(parameters->ReadString(Kernel, "QLPort2", "COM2").c_str());
    // 7, 8
    form.CNC.Lamps = &lamps;
    if (lamps.Led1Enabled || lamps.Led2Enabled)
        ShowLampControls(form, false);
    else
        ProbeLamp(form);
    // 9, 10
    form.CNC.Open();
    form.StageReadyHook();
    if (form.CounterCard)
        form.CounterCard->MotionCard = form.CNC.MotionCard;
    // 11: the foot switch, suspended until its button starts it.
    const int pedalType = parameters->ReadInteger(Kernel, "PedalType", DefaultPedalType);
    // A motorised stage gets no foot switch, whatever PedalType says. TriggerManager then stays
    // empty, which is why the close tests it.
    if (pedalType != TTrigger::NoDevice && !form.CNC.Motorised) {
        // The PedalPort key is read only for a pedal on a serial line; other kinds pass the
        // default port name.
        const AnsiString port =
            pedalType == TTrigger::SerialLine ? parameters->ReadString(Kernel, "PedalPort", DefaultPedalPort)
                                              : AnsiString(DefaultPedalPort);
        TFootSwitchSetUp footSwitch = SetUpFootSwitch(pedalType, port, &form.MeasureUI, form.CounterCard.get());
        // The form takes over both the manager and the serial port. The manager works with the
        // counter card, so the close stops it before the card is freed.
        form.TriggerManager = std::move(footSwitch.Manager);
        form.PedalSerialPort = std::move(footSwitch.SerialPort);
        if (footSwitch.ShowFootInputButton)
            form.Btn_RS232FootInput->SetVisible(true);
    }
    // 12 to 15
    form.ImageCardType = 1;
    // Blocks the start for 200 ms on every machine, with or without LED controllers, before the
    // segments are darkened.
    Sleep(LedSettleMs);
    lamps.DarkenSegments();
}

void SetupEdition(TMainForm& form)
{
    form.Edition = 0;
    VmMessage->VersionText = "V2.05.02";
    VmMessage->BuildText = " 5.14.2006.001";
    form.SetCaption(VmMessage->EditionCaption + VmMessage->VersionText);
    VmMessage->EditionCaption = "Dravo Kerno";
    form.timerLive->SetEnabled(true);
}

void TMainForm::FormShow(TObject*)
{
    {
        // Scoped so that the parameter file object is gone before the camera device is opened.
        const TIniFile parameters(MachineParameterFileName());
        ImageCardType = parameters.ReadInteger(Kernel, "ImageCardType", 1);
    }
    if (TAcquisitionDeviceForm* dialog = AcquisitionDeviceForm) {
        // Type 0 selects camera 1 and the slower or faster fixed live interval. Every other value
        // selects camera 2, hides the groups of camera 1 and moves those of camera 2 up to top 13
        // in their place.
        if (ImageCardType == 0) {
            dialog->cbEnableCamera1->SetChecked(true);
            dialog->cbEnableCamera2->SetChecked(false);
            dialog->cbEnableCamera3->SetChecked(false);
            timerLive->SetInterval(LiveIntervalPicolo);
            dialog->edit2DCameraIndex->SetText("1");
        } else {
            dialog->cbEnableCamera1->SetChecked(false);
            dialog->cbEnableCamera2->SetChecked(true);
            dialog->cbEnableCamera3->SetChecked(false);
            dialog->gbCamera1->SetVisible(false);
            dialog->GroupBox1->SetVisible(false);
            dialog->gbCamera2->SetTop(13);
            dialog->GroupBox2->SetTop(13);
            dialog->edit2DCameraIndex->SetText("2");
        }
        dialog->gbAcqDeviceSetting->SetHeight(138);
        dialog->SetHeight(270);
        dialog->Panel1->SetHeight(240);
        dialog->btnDefault->SetTop(184);
        dialog->btnClose->SetTop(184);
        // Comes last, after the camera check boxes and the index are set, so that the device is
        // opened with this choice.
        dialog->OpenDevice();
    }
    // The context was filled in FormCreate, which must have run first. The counter pointer given
    // next may be null and is cleared again at the close.
    AutoFocus.SetAcquisition(&AcquisitionContext);
    AutoFocus.SetDevices(&CNC, CounterCard.get());
}

// Does nothing here. StartUpInit calls it after the stage is opened and before the counter card
// receives the motion card.
void TMainForm::StageReadyHook() {}

// An ordinary definition, so the linker takes it in place of the weak one that reads the three
// axes singly. Without a counter card the caller's point stays unchanged.
void TMainForm::ReadStagePosition(TImgPoint& point)
{
    if (CounterCard)
        CounterCard->ReadStagePosition(point);
}

void TMainForm::Btn_XYClick(TObject*) { PlacePanels(*this, false); }
void TMainForm::Btn_RAClick(TObject*) { PlacePanels(*this, true); }

void TMainForm::LoadBmpClick(TObject*)
{
    // The menu item's check mark tells whether a picture was chosen: cancelling clears it and also
    // wipes a picture shown before.
    if (OpenPictureDialog1->Execute()) {
        ColourImage.LoadBitmap(OpenPictureDialog1->FileName());
        ColourImage.Draw(imageRawImage->Canvas()->Handle(), 0, 0, 1.0f, 1.0f);
        LoadBmp->SetChecked(true);
    } else {
        FillRectangle(imageRawImage, clBlack);
        LoadBmp->SetChecked(false);
    }
}

void RegisterStartUpHandlers(THandlerRegistry& handlers)
{
    handlers.Add("FormCreate", &TMainForm::FormCreate);
    handlers.Add("FormShow", &TMainForm::FormShow);
    // The three close handlers are defined with the shut-down code, and the language handlers
    // further down are not defined here either; they are only registered together with the
    // start-up ones.
    handlers.Add("FormCloseQuery", &TMainForm::FormCloseQuery);
    handlers.Add("FormClose", &TMainForm::FormClose);
    handlers.Add("ExitClick", &TMainForm::ExitClick);
    handlers.Add("Btn_XYClick", &TMainForm::Btn_XYClick);
    handlers.Add("Btn_RAClick", &TMainForm::Btn_RAClick);
    handlers.Add("LoadBmpClick", &TMainForm::LoadBmpClick);
    handlers.Add("L_EnglishClick", &TMainForm::L_EnglishClick);
    handlers.Add("L_TriditionalChineseClick", &TMainForm::L_TriditionalChineseClick);
    handlers.Add("L_SimplifiedChineseClick", &TMainForm::L_SimplifiedChineseClick);
    handlers.Add("EnglishE1Click", &TMainForm::EnglishE1Click);
    handlers.Add("TraditionalChineseT1Click", &TMainForm::TraditionalChineseT1Click);
    handlers.Add("SimplifiedChinese1Click", &TMainForm::SimplifiedChinese1Click);
}

void TMainForm::BindProgramLampPanel()
{
    // The order is part of the meaning: index i stands for the button whose first digit is i % 5
    // and whose second is i / 5, so index 7 is LED21.
    TSpeedButton* const lampButtons[10] = {LED00, LED10, LED20, LED30, LED40, LED01, LED11, LED21, LED31, LED41};
    for (int i = 0; i < 10; ++i)
        AutoInspection.LampButtons[i] = lampButtons[i];
    AutoInspection.LampTrackBar = tbLEDLight;
    // An address, so the running program and this window share one lamp mode.
    AutoInspection.LampModeState = &LampMode;
}

/*
 * Builds the camera set-up dialog and, from its controls, creates the frame grabber that the main
 * window then uses. The controls of three camera rows feed SetUpGrabber, which releases the old
 * grabber, makes one for the machine's image card, publishes it through Main() and then sends the
 * levels to it or reads them back. The level bars reach the device only through the published
 * ActiveGrabber, so publishing has to come before the levels. Camera 2's choices pass between its
 * controls and the program's INI file in ReadCcd and StoreCcd.
 */
#include "machine/Acquisitiondevice.h"

#include "geometry/Calibrate.h"
#include "imaging/Measure.h"
#include "machine/QevFrameGrabber.h"
#include "machine/TenMoonsGrabber.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The design layout: three camera rows, each a camera box and a level box.
constexpr int DesignWidth = 600;
// The height covers the group box, the button row and the status bar; a change to RowStep moves
// the buttons, which are placed below the box.
constexpr int DesignHeight = 500;
constexpr int RowTop = 13;
constexpr int RowStep = 120;
constexpr int RowHeight = 110;
constexpr int LevelMax = 1000;
constexpr int LevelTick = 100;

// Section CCD: camera 2's settings. SynType holds the image type and
// ImgType the sync type; files the system wrote depend on that pairing.
constexpr const char* CcdSection = "CCD";
// The middle of the bars' range of 0 to 1000, used for a level the INI file does not hold.
constexpr int CcdDefaultLevel = 500;

// The sizes of the two image views per sync type.
constexpr int NtscWidth = 640, NtscHeight = 480;
constexpr int PalWidth = 768, PalHeight = 576;
// Half the size difference to NTSC, (640 - 768) / 2 = -64 and (480 - 576) / 2 = -48, so the larger
// PAL picture is centred over the area of the NTSC one.
constexpr int PalLeft = -64, PalTop = -48;

// The program's own INI file: the program's path with ".INI".
AnsiString ProgramIniName() { return ChangeFileExt(ProgramExeName(), ".INI"); }

// Asks the main window's hook anew on each call. Both a hook that is not set and one that returns
// nothing end in a logic_error, so callers need no check of their own.
TAcquisitionWindow Main()
{
    std::optional<TAcquisitionWindow> window =
        AcquisitionMainWindow.Window ? AcquisitionMainWindow.Window() : std::nullopt;
    if (!window)
        throw std::logic_error("the acquisition device dialog needs the main window");
    return std::move(*window);
}

void ShowImageDeviceState(const TAcquisitionWindow& window, bool open)
{
    // This hook is optional; without it the state change is simply not shown.
    if (window.SetImageDeviceState)
        window.SetImageDeviceState(open);
}

TTrackBar* MakeBar(TComponent* owner, TWinControl* parent, const char* name, int top)
{
    // Created with an owner, which frees the control under the VCL's ownership rule; the raw
    // pointers kept by the form are not deleted by hand.
    auto* bar = new TTrackBar(owner, parent);
    bar->SetName(name);
    bar->SetBounds(60, top, 190, 26);
    bar->SetMax(LevelMax);
    bar->SetFrequency(LevelTick);
    bar->SetPosition(0);
    return bar;
}

TRadioGroup* MakeGroup(TComponent* owner, TWinControl* parent, const char* name, int left, const char* caption,
                       const char* item0, const char* item1, int index)
{
    auto* group = new TRadioGroup(owner, parent);
    group->SetName(name);
    group->SetBounds(left, 38, 136, 64);
    group->SetCaption(caption);
    group->Items()->Add(item0);
    group->Items()->Add(item1);
    group->SetItemIndex(index);
    return group;
}

}  // namespace

// The hook must be filled in before a TAcquisitionDeviceForm is constructed, because the
// constructor calls Main().
TAcquisitionMainWindow AcquisitionMainWindow;

TAcquisitionDeviceForm::TAcquisitionDeviceForm(TComponent* AOwner) : TForm(AOwner)
{
    // Fetched first, so that a missing main window stops the construction before any control is
    // made.
    TAcquisitionWindow main = Main();
    SetName("AcquisitionDeviceForm");
    SetCaption("CCD Setup");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, DesignWidth, DesignHeight);

    Panel1 = new TPanel(this, this);
    Panel1->SetName("Panel1");
    Panel1->SetBounds(0, 0, DesignWidth, DesignHeight - 30);
    Panel1->SetCaption("");
    gbAcqDeviceSetting = new TGroupBox(this, Panel1);
    gbAcqDeviceSetting->SetName("gbAcqDeviceSetting");
    gbAcqDeviceSetting->SetBounds(8, 4, DesignWidth - 16, RowTop + 3 * RowStep);
    gbAcqDeviceSetting->SetCaption("Acquisition device setting");
    for (int camera = 0; camera < CameraCount; ++camera)
        BuildCameraRow(camera);
    // Camera 2's box is the TenMoons machine's camera: never the operator's to change.
    cbEnableCamera2->SetEnabled(false);

    // Never shown, yet SetUpGrabber reads the board number from its text.
    editFGIndex = new TEdit(this, Panel1);
    editFGIndex->SetName("editFGIndex");
    editFGIndex->SetText("0");
    editFGIndex->SetVisible(false);
    edit2DCameraIndex = new TEdit(this, Panel1);
    edit2DCameraIndex->SetName("edit2DCameraIndex");
    edit2DCameraIndex->SetText("1");
    edit2DCameraIndex->SetVisible(false);
    edit3DCameraIndex = new TEdit(this, Panel1);
    edit3DCameraIndex->SetName("edit3DCameraIndex");
    edit3DCameraIndex->SetText("3");
    edit3DCameraIndex->SetVisible(false);

    // Derived from the group box: top 4 plus height 373 plus a gap of 12 puts the buttons at 389.
    const int buttonTop = gbAcqDeviceSetting->Top() + gbAcqDeviceSetting->Height() + 12;
    btnDefault = new TButton(this, Panel1);
    btnDefault->SetName("btnDefault");
    btnDefault->SetBounds(DesignWidth - 200, buttonTop, 90, 27);
    btnDefault->SetCaption("Default");
    btnDefault->OnClick = [this](TObject* s) { btnDefaultClick(s); };
    btnClose = new TButton(this, Panel1);
    btnClose->SetName("btnClose");
    btnClose->SetBounds(DesignWidth - 100, buttonTop, 90, 27);
    btnClose->SetCaption("OK");
    btnClose->SetDefault(true);
    btnClose->OnClick = [this](TObject* s) { btnCloseClick(s); };

    sbStatus = new TStatusBar(this, this);
    sbStatus->SetName("sbStatus");
    // Captions and values alternate, so the values sit in panels 1, 3 and 5. GainChanged,
    // OffsetChanged, HueChanged and SetUpGrabber write to these indexes; a panel inserted in
    // between would shift them.
    const struct {
        const char* Text;
        int Width;
    } panels[] = {{"Gain", 40}, {"", 80}, {"Offset", 50}, {"", 80}, {"Hue", 40}, {"", 80}};
    for (const auto& p : panels) {
        TStatusPanel* panel = sbStatus->Panels()->Add();
        panel->SetText(p.Text);
        panel->SetWidth(p.Width);
    }
    // Called once the status bar exists, because it places the bar at the lower edge.
    Resized();

    main.GrayFrame = false;
    // Replaces the PAL selection that BuildCameraRow gave each group by the main window's setting:
    // index 1 is PAL, 0 is NTSC, the same order SetUpGrabber decodes.
    for (int camera = 0; camera < CameraCount; ++camera)
        SyncGroup(camera)->SetItemIndex(main.CameraNtscPal[camera] ? 1 : 0);
}

// Makes one row's controls in local variables, then stores them in the members of that camera. The
// change handlers are connected last, so the initial positions and selections set while building
// do not reach a grabber.
void TAcquisitionDeviceForm::BuildCameraRow(int camera)
{
    static const char* const boxNames[] = {"gbCamera1", "gbCamera2", "gbCamera3"};
    static const char* const checkNames[] = {"cbEnableCamera1", "cbEnableCamera2", "cbEnableCamera3"};
    static const char* const syncNames[] = {"rgSyncTypeCamera1", "rgSyncTypeCamera2", "rgSyncTypeCamera3"};
    static const char* const typeNames[] = {"rgCamera1ImageType", "rgCamera2ImageType", "rgCamera3ImageType"};
    static const char* const levelNames[] = {"GroupBox1", "GroupBox2", "GroupBox3"};
    static const char* const bars[3][3] = {
        {"tbGain", "tbOffset", "tbHue"}, {"tbGain2", "tbOffset2", "tbHue2"}, {"tbGain3", "tbOffset3", "tbHue3"}};
    // Initial selection per camera, where 0 is Color and 1 is BW.
    static const int designImageType[] = {0, 0, 1};

    // The camera index counts from 0, the captions from 1. The tops are 13, 133 and 253, and a row
    // height of 110 leaves a gap of 10 between boxes.
    const int top = RowTop + camera * RowStep;
    auto* box = new TGroupBox(this, gbAcqDeviceSetting);
    box->SetName(boxNames[camera]);
    box->SetBounds(8, top, 296, RowHeight);
    box->SetCaption(AnsiString("Camera ") + IntToStr(camera + 1));
    auto* check = new TCheckBox(this, box);
    check->SetName(checkNames[camera]);
    check->SetBounds(8, 16, 200, 18);
    check->SetCaption(AnsiString("Enable camera ") + IntToStr(camera + 1));
    auto* sync = MakeGroup(this, box, syncNames[camera], 8, "Sync type", "NTSC (EIA)", "PAL (CCIR)", 1);
    auto* type = MakeGroup(this, box, typeNames[camera], 152, "ImageType", "Color", "BW", designImageType[camera]);
    auto* levels = new TGroupBox(this, gbAcqDeviceSetting);
    levels->SetName(levelNames[camera]);
    levels->SetBounds(312, top, 264, RowHeight);
    levels->SetCaption("Gain / Offset");
    static const char* const labels[] = {"Gain", "Offset", "Hue"};
    TTrackBar* made[3] = {};
    // The order gain, offset, hue must match both the name table and the assignments from made[0]
    // to made[2] below.
    for (int k = 0; k < 3; ++k) {
        auto* label = new TLabel(this, levels);
        label->SetBounds(8, 20 + 28 * k, 48, 16);
        label->SetCaption(labels[k]);
        made[k] = MakeBar(this, levels, bars[camera][k], 16 + 28 * k);
    }

    switch (camera) {
    case 0:
        gbCamera1 = box, cbEnableCamera1 = check, rgSyncTypeCamera1 = sync, rgCamera1ImageType = type;
        GroupBox1 = levels, tbGain = made[0], tbOffset = made[1], tbHue = made[2];
        cbEnableCamera1->OnClick = [this](TObject* s) { cbEnableCamera1Click(s); };
        tbGain->OnChange = [this](TObject* s) { tbGainChange(s); };
        tbOffset->OnChange = [this](TObject* s) { tbOffsetChange(s); };
        tbHue->OnChange = [this](TObject* s) { tbHueChange(s); };
        break;
    case 1:
        gbCamera2 = box, cbEnableCamera2 = check, rgSyncTypeCamera2 = sync, rgCamera2ImageType = type;
        GroupBox2 = levels, tbGain2 = made[0], tbOffset2 = made[1], tbHue2 = made[2];
        cbEnableCamera2->OnClick = [this](TObject* s) { cbEnableCamera2Click(s); };
        tbGain2->OnChange = [this](TObject* s) { tbGain2Change(s); };
        tbOffset2->OnChange = [this](TObject* s) { tbOffset2Change(s); };
        tbHue2->OnChange = [this](TObject* s) { tbHue2Change(s); };
        break;
    default:
        gbCamera3 = box, cbEnableCamera3 = check, rgSyncTypeCamera3 = sync, rgCamera3ImageType = type;
        GroupBox3 = levels, tbGain3 = made[0], tbOffset3 = made[1], tbHue3 = made[2];
        cbEnableCamera3->OnClick = [this](TObject* s) { cbEnableCamera3Click(s); };
        tbGain3->OnChange = [this](TObject* s) { tbGain3Change(s); };
        tbOffset3->OnChange = [this](TObject* s) { tbOffset3Change(s); };
        tbHue3->OnChange = [this](TObject* s) { tbHue3Change(s); };
        break;
    }
}

void TAcquisitionDeviceForm::Resized()
{
    TForm::Resized();
    // The base class may report a size before the bar has been made, hence the null test. The top
    // is held at 0 when the client area is lower than the bar's 20 pixels.
    if (sbStatus)
        sbStatus->SetBounds(0, std::max(ClientHeight() - 20, 0), ClientWidth(), 20);
}

TCheckBox* TAcquisitionDeviceForm::EnableBox(int c) const
{
    // As in the other lookups by camera below, an index other than 0 or 1 yields the third
    // camera's control; callers keep it in 0 to 2.
    return c == 0 ? cbEnableCamera1 : c == 1 ? cbEnableCamera2 : cbEnableCamera3;
}
TRadioGroup* TAcquisitionDeviceForm::SyncGroup(int c) const
{
    return c == 0 ? rgSyncTypeCamera1 : c == 1 ? rgSyncTypeCamera2 : rgSyncTypeCamera3;
}
TRadioGroup* TAcquisitionDeviceForm::ImageTypeGroup(int c) const
{
    return c == 0 ? rgCamera1ImageType : c == 1 ? rgCamera2ImageType : rgCamera3ImageType;
}
TTrackBar* TAcquisitionDeviceForm::GainBar(int c) const { return c == 0 ? tbGain : c == 1 ? tbGain2 : tbGain3; }
TTrackBar* TAcquisitionDeviceForm::OffsetBar(int c) const
{
    return c == 0 ? tbOffset : c == 1 ? tbOffset2 : tbOffset3;
}
TTrackBar* TAcquisitionDeviceForm::HueBar(int c) const { return c == 0 ? tbHue : c == 1 ? tbHue2 : tbHue3; }

void TAcquisitionDeviceForm::SetLanguageTexts()
{
    const TVmMessage& t = *VmMessage;
    SetCaption(t.CcdSetupTexts[0]);
    gbAcqDeviceSetting->SetCaption(t.CcdSetupTexts[1]);
    rgSyncTypeCamera1->SetCaption(t.CcdSetupTexts[4]);
    rgCamera1ImageType->SetCaption(t.CcdSetupTexts[5]);
    // The item order carries meaning: SetUpGrabber takes index 0 as colour and any other as grey,
    // so text 6 has to be the colour entry and text 7 the grey one.
    rgCamera1ImageType->Items()->SetString(0, t.CcdSetupTexts[6]);
    rgCamera1ImageType->Items()->SetString(1, t.CcdSetupTexts[7]);
    btnDefault->SetCaption(t.CcdSetupTexts[8]);
    btnClose->SetCaption(t.OkText);
    gbCamera1->SetCaption(t.CcdSetupTexts[9]);
    cbEnableCamera1->SetCaption(t.CcdSetupTexts[10]);
    gbCamera2->SetCaption(t.CcdSetupTexts[11]);
    cbEnableCamera2->SetCaption(t.CcdSetupTexts[12]);
    gbCamera3->SetCaption(t.CcdSetupTexts[13]);
    cbEnableCamera3->SetCaption(t.CcdSetupTexts[14]);
}

// --- Camera boxes ---------------------------------------------------------------------

void TAcquisitionDeviceForm::CameraBoxClicked(int camera)
{
    // This branch also ends the recursion started by the loop below: a box cleared there arrives
    // here unchecked, disables its sync group and returns without touching the other boxes.
    if (!EnableBox(camera)->Checked()) {
        SyncGroup(camera)->SetEnabled(false);
        return;
    }
    SyncGroup(camera)->SetEnabled(true);
    // At most one camera: a box that was checked runs its own handler as it clears.
    for (int other = 0; other < CameraCount; ++other)
        if (other != camera)
            EnableBox(other)->SetChecked(false);
}

void TAcquisitionDeviceForm::cbEnableCamera1Click(TObject*) { CameraBoxClicked(0); }
void TAcquisitionDeviceForm::cbEnableCamera2Click(TObject*) { CameraBoxClicked(1); }
void TAcquisitionDeviceForm::cbEnableCamera3Click(TObject*) { CameraBoxClicked(2); }

// --- Levels: every bar acts on the active grabber, whatever camera is enabled ---------

void TAcquisitionDeviceForm::GainChanged(TTrackBar* bar)
{
    // Looked up on each change because SetUpGrabber may have replaced or released the grabber.
    // Without one, neither the device nor the status text changes.
    TDravoFrameGrabber* grabber = Main().ActiveGrabber;
    if (!grabber)
        return;
    const int v = bar->Position();
    // Grey and colour gain get the same value, so the image type need not be known here.
    grabber->SetGainBW(v);
    grabber->SetGainColor(v);
    sbStatus->Panels()->Items(1)->SetText(IntToStr(v));
}

void TAcquisitionDeviceForm::OffsetChanged(TTrackBar* bar)
{
    TDravoFrameGrabber* grabber = Main().ActiveGrabber;
    if (!grabber)
        return;
    const int v = bar->Position();
    // Both offsets are kept equal in the same way as the gains.
    grabber->SetOffsetBW(v);
    grabber->SetOffsetColor(v);
    sbStatus->Panels()->Items(3)->SetText(IntToStr(v));
}

void TAcquisitionDeviceForm::HueChanged(TTrackBar* bar)
{
    TDravoFrameGrabber* grabber = Main().ActiveGrabber;
    if (!grabber)
        return;
    const int v = bar->Position();
    // Hue is set for colour only; SetUpGrabber reads it back through the matching GetHueColor.
    grabber->SetHueColor(v);
    sbStatus->Panels()->Items(5)->SetText(IntToStr(v));
}

void TAcquisitionDeviceForm::tbGainChange(TObject*) { GainChanged(tbGain); }
void TAcquisitionDeviceForm::tbOffsetChange(TObject*) { OffsetChanged(tbOffset); }
void TAcquisitionDeviceForm::tbHueChange(TObject*) { HueChanged(tbHue); }
void TAcquisitionDeviceForm::tbGain2Change(TObject*) { GainChanged(tbGain2); }
void TAcquisitionDeviceForm::tbOffset2Change(TObject*) { OffsetChanged(tbOffset2); }
void TAcquisitionDeviceForm::tbHue2Change(TObject*) { HueChanged(tbHue2); }
void TAcquisitionDeviceForm::tbGain3Change(TObject*) { GainChanged(tbGain3); }
void TAcquisitionDeviceForm::tbOffset3Change(TObject*) { OffsetChanged(tbOffset3); }
void TAcquisitionDeviceForm::tbHue3Change(TObject*) { HueChanged(tbHue3); }

void TAcquisitionDeviceForm::ApplyLevelsOfCamera(int camera)
{
    // Calls the handlers' code directly instead of moving the bars, because a bar that already
    // stands at its value would report no change and a new grabber would miss the level.
    GainChanged(GainBar(camera));
    OffsetChanged(OffsetBar(camera));
    HueChanged(HueBar(camera));
}

// --- The grabber set-up sequence ----------------------------------------------------

void ReleaseActiveGrabber(TAcquisitionWindow& form)
{
    TDravoFrameGrabber* grabber = form.ActiveGrabber;
    // Both borrowed pointers are cleared before the object is destroyed, so nothing that looks at
    // them during its destructor finds a dying grabber.
    form.ActiveGrabber = nullptr;
    form.RecordGrabber = nullptr;
    if (!grabber)
        return;
    // ActiveGrabber does not own the object; the member that does is found by comparing addresses.
    // A grabber held by neither is only forgotten, not deleted.
    if (grabber == form.PicoloGrabber.get())
        form.PicoloGrabber.reset();
    else if (grabber == form.TenMoonsGrabber.get())
        form.TenMoonsGrabber.reset();
}

// The arrays arrive as plain pointers, so the 3 in the parameters is not checked; each must hold
// an entry for every camera, with disabled cameras included.
std::unique_ptr<QevFrameGrabber> TAcquisitionDeviceForm::NewPicoloGrabber(int board, const bool enabled[3],
                                                                          const int standards[3])
{
    return std::make_unique<QevFrameGrabber>(board, enabled[0], enabled[1], enabled[2], standards[0], 1,
                                             standards[1], 1, standards[2], 1);
}

// Takes the same camera arguments as the Picolo factory, plus a window handle, for which
// SetUpGrabber passes that of the main window's Panel2.
std::unique_ptr<TTenMoonsGrabber> TAcquisitionDeviceForm::NewTenMoonsGrabber(int board, const bool enabled[3],
                                                                             const int standards[3], HWND owner)
{
    return std::make_unique<TTenMoonsGrabber>(board, enabled[0], enabled[1], enabled[2], standards[0], 1,
                                              standards[1], 1, standards[2], 1, owner);
}

// Runs the whole sequence for opening a grabber. It returns false only when the new grabber fails
// the first connection check; a grabber lost by the second check is released and reported, yet the
// result is still true, so callers must not read true as a working device.
bool TAcquisitionDeviceForm::SetUpGrabber(TLevels levels)
{
    TAcquisitionWindow main = Main();
    // 1. The grabber in use goes first.
    ReleaseActiveGrabber(main);

    // 2. The enabled cameras into the main window. A camera whose sync group
    // has no selection runs NTSC, the grabbers' default.
    bool enabled[CameraCount] = {};
    int standards[CameraCount] = {NtscCode, NtscCode, NtscCode};
    for (int camera = 0; camera < CameraCount; ++camera) {
        // The click handlers leave at most one box checked. Should several be checked, the last
        // one becomes the selected camera.
        enabled[camera] = EnableBox(camera)->Checked();
        if (!enabled[camera])
            continue;
        // A group without selection has index -1 and so counts as grey.
        main.CameraGray[camera] = ImageTypeGroup(camera)->ItemIndex() != 0;
        main.SelectedCamera = camera;
        main.CurrentCamera = camera;
        TImage* views[] = {main.PlotImage, main.imageRawImage};
        // Besides the code for the grabber, the sync type decides the size of both image views.
        switch (SyncGroup(camera)->ItemIndex()) {
        case 0:
            standards[camera] = NtscCode;
            for (TImage* view : views)
                view->SetBounds(0, 0, NtscWidth, NtscHeight);
            break;
        case 1:
            standards[camera] = PalCode;
            for (TImage* view : views) {
                // The bitmap is given the full PAL size too, so it has room for all 768 by 576
                // pixels; the negative position shifts the larger view over the NTSC area.
                view->SetBounds(PalLeft, PalTop, PalWidth, PalHeight);
                view->Picture()->Bitmap()->SetSize(PalWidth, PalHeight);
            }
            break;
        // Without a selection the views keep their bounds and the standard stays at the NTSC code
        // set above.
        default: break;
        }
    }

    // 3. The grabber of the machine's image card, kept by its owning member.
    // A board index that is not a whole number is board 0.
    const int board = StrToIntDef(editFGIndex->Text().Trim(), 0);
    TDravoFrameGrabber* grabber = nullptr;
    // Card type 0 means Picolo, and any other value TenMoons. The unique_ptr in the main window
    // owns the object; grabber only borrows it for the steps below.
    if (main.ImageCardType == 0) {
        main.PicoloGrabber = NewPicoloGrabber(board, enabled, standards);
        grabber = main.PicoloGrabber.get();
    } else {
        main.TenMoonsGrabber = NewTenMoonsGrabber(board, enabled, standards, main.Panel2->Handle());
        grabber = main.TenMoonsGrabber.get();
    }

    // 4. First connection check: a grabber that did not connect goes at once.
    if (!grabber || !grabber->IsConnected()) {
        // Only the owning member needs resetting, because ActiveGrabber and RecordGrabber have
        // been null since step 1.
        const bool picolo = main.ImageCardType == 0;
        if (picolo)
            main.PicoloGrabber.reset();
        else
            main.TenMoonsGrabber.reset();
        if (picolo)
            MessageBoxA(nullptr, "Can not initialized Picolo card!", VmMessage->EditionCaption.c_str(), MB_OK);
        // The callers neither close the dialog nor store the settings on false, so the operator
        // can change them and try again.
        return false;
    }
    // Must precede step 7: the level code fetches the grabber through Main() and would return
    // without effect while this is null.
    main.ActiveGrabber = grabber;
    // 5, 6.
    main.RecordGrabber = grabber;
    // Takes the standard of the first enabled camera. With none enabled it falls to the third
    // entry, which still holds the NTSC code.
    main.ActiveVideoStandard = enabled[0] ? standards[0] : enabled[1] ? standards[1] : standards[2];

    // 7. The levels: applied from the bars, or the grabber's own read back.
    if (levels == TLevels::Apply) {
        // Only an enabled camera's bars are sent, since all rows act on the same grabber and a
        // later row would overwrite an earlier one.
        for (int camera = 0; camera < CameraCount; ++camera)
            if (EnableBox(camera)->Checked())
                ApplyLevelsOfCamera(camera);
    } else {
        // All three values are read before a bar moves, because a bar's change handler writes its
        // position back to the grabber.
        const int g = grabber->GetGainBW();
        const int o = grabber->GetOffsetBW();
        const int h = grabber->GetHueColor();
        // Every row shows the same values, as the levels belong to the grabber and not to a
        // camera.
        for (int camera = 0; camera < CameraCount; ++camera) {
            GainBar(camera)->SetPosition(g);
            OffsetBar(camera)->SetPosition(o);
            HueBar(camera)->SetPosition(h);
        }
        // Written explicitly, since a bar already standing at the value need not run its handler.
        sbStatus->Panels()->Items(1)->SetText(IntToStr(g));
        sbStatus->Panels()->Items(3)->SetText(IntToStr(o));
        sbStatus->Panels()->Items(5)->SetText(IntToStr(h));
    }

    // 8. Second connection check.
    if (main.ActiveGrabber && main.ActiveGrabber->IsConnected()) {
        // The object point is the calibrated lens centre with a motorised zoom or when bLenCenter
        // is set. Otherwise it is the middle of the view, for instance 320, 240 after NTSC or 384,
        // 288 after PAL, so it relies on the bounds set in step 2.
        const TCalibrate& cal = main.Calibrate;
        if (cal.MotorizedZoom || cal.bLenCenter)
            main.Measure.SetObjectPoint(cal.LenCenter.PixelX, cal.LenCenter.PixelY);
        else
            main.Measure.SetObjectPoint(main.PlotImage->Width() * 0.5, main.PlotImage->Height() * 0.5);
        // Optional hook, run after the object point has been set and before the device is reported
        // open.
        if (main.PrepareGeometryTool)
            main.PrepareGeometryTool();
        ShowImageDeviceState(main, true);
    } else {
        // The connection was lost while the levels were handled; the grabber is released before
        // the message box opens, so nothing can use it while the box waits.
        ReleaseActiveGrabber(main);
        Application->MessageBox(VmMessage->StatusTexts[53], VmMessage->EditionCaption, MB_OK);
        ShowImageDeviceState(main, false);
    }
    return true;
}

// --- Section CCD ----------------------------------------------------------------------

void TAcquisitionDeviceForm::ReadCcd()
{
    // Limits a stored selection to what a group of two items can show: -1 for none, 0 or 1. A
    // value of 7 in the file becomes 1.
    const auto index = [](int value) { return std::clamp(value, -1, 1); };
    const TIniFile ini(ProgramIniName());
    // Fills only the controls of camera 2 and checks no enable box, so the camera to be used must
    // have been checked before.
    rgCamera2ImageType->SetItemIndex(index(ini.ReadInteger(CcdSection, "SynType", 0)));
    rgSyncTypeCamera2->SetItemIndex(index(ini.ReadInteger(CcdSection, "ImgType", 0)));
    // Moving a bar can run its change handler, so a grabber that is active at this moment may
    // receive the level right away.
    tbGain2->SetPosition(ini.ReadInteger(CcdSection, "Gain", CcdDefaultLevel));
    tbOffset2->SetPosition(ini.ReadInteger(CcdSection, "Offset", CcdDefaultLevel));
    tbHue2->SetPosition(ini.ReadInteger(CcdSection, "Hue", CcdDefaultLevel));
}

void TAcquisitionDeviceForm::StoreCcd()
{
    // The file also holds the operator password's digest.
    TIniFile ini(ProgramIniName(), TNewFileAccess::OwnerOnly);
    // The crossed key names must match those in ReadCcd; changing them on one side only would swap
    // image type and sync type at the next start.
    ini.WriteInteger(CcdSection, "SynType", rgCamera2ImageType->ItemIndex());
    ini.WriteInteger(CcdSection, "ImgType", rgSyncTypeCamera2->ItemIndex());
    ini.WriteInteger(CcdSection, "Gain", tbGain2->Position());
    ini.WriteInteger(CcdSection, "Offset", tbOffset2->Position());
    ini.WriteInteger(CcdSection, "Hue", tbHue2->Position());
}

// --- Entry points -----------------------------------------------------------------------

void TAcquisitionDeviceForm::OpenDevice()
{
    // The stored settings have to be in the controls before SetUpGrabber, which takes its input
    // from them. Nothing is written back, as the values just came from the file; on failure Close
    // is not called.
    ReadCcd();
    if (SetUpGrabber(TLevels::Apply))
        Close();
}

void TAcquisitionDeviceForm::btnCloseClick(TObject*)
{
    // On failure the dialog stays open and the file keeps its former settings.
    if (!SetUpGrabber(TLevels::Apply))
        return;
    Close();
    // Still reads the controls after Close, so closing must not destroy them at once.
    StoreCcd();
}

void TAcquisitionDeviceForm::btnDefaultClick(TObject*)
{
    // ReadBack moves the bars to the grabber's own levels, so the StoreCcd below saves those
    // instead of the positions the operator had set. The image type and sync type are stored as
    // selected.
    if (!SetUpGrabber(TLevels::ReadBack))
        return;
    StoreCcd();
    Close();
}

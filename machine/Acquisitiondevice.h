// The acquisition device dialog: the camera settings of the frame grabber
// (which camera input, its sync type and image type, gain, offset and hue)
// and the sequence that builds and opens the grabber of the machine's image
// card. It writes the main window's grabber and camera members; camera 2's
// settings are kept in section CCD of the program's own INI file.
#pragma once

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <memory>
#include <optional>

class QevFrameGrabber;
class TCalibrate;
class TDravoFrameGrabber;
class TMeasure;
class TTenMoonsGrabber;

class TAcquisitionDeviceForm : public TForm {
public:
    static constexpr int CameraCount = 3;
    // The video standard codes handed to the grabbers per camera.
    static constexpr int NtscCode = 1;
    static constexpr int PalCode = 0;

    // Builds the dialog and takes the sync types from the main window's
    // CameraNtscPal, so the main window must exist.
    explicit TAcquisitionDeviceForm(TComponent* AOwner);

    // The visible texts from the message table in use.
    void SetLanguageTexts();
    // At the main window's first showing: reads CCD into camera 2's
    // controls and opens the grabber; closes the dialog when it connected.
    void OpenDevice();

    void cbEnableCamera1Click(TObject* Sender);
    void cbEnableCamera2Click(TObject* Sender);
    void cbEnableCamera3Click(TObject* Sender);
    void tbGainChange(TObject* Sender);
    void tbOffsetChange(TObject* Sender);
    void tbHueChange(TObject* Sender);
    void tbGain2Change(TObject* Sender);
    void tbOffset2Change(TObject* Sender);
    void tbHue2Change(TObject* Sender);
    void tbGain3Change(TObject* Sender);
    void tbOffset3Change(TObject* Sender);
    void tbHue3Change(TObject* Sender);
    // OK: a new grabber with the dialog's settings; closes and stores CCD
    // when it connected.
    void btnCloseClick(TObject* Sender);
    // Reset: a new grabber, whose own levels the bars then show; stores CCD
    // and closes when it connected.
    void btnDefaultClick(TObject* Sender);

    // Controls, in the design's order.
    TPanel* Panel1 = nullptr;
    TGroupBox* gbAcqDeviceSetting = nullptr;
    TGroupBox* gbCamera1 = nullptr;
    TCheckBox* cbEnableCamera1 = nullptr;
    TRadioGroup* rgSyncTypeCamera1 = nullptr;
    TRadioGroup* rgCamera1ImageType = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TTrackBar* tbGain = nullptr;
    TTrackBar* tbOffset = nullptr;
    TTrackBar* tbHue = nullptr;
    TGroupBox* gbCamera2 = nullptr;
    TCheckBox* cbEnableCamera2 = nullptr;
    TRadioGroup* rgSyncTypeCamera2 = nullptr;
    TRadioGroup* rgCamera2ImageType = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TTrackBar* tbGain2 = nullptr;
    TTrackBar* tbOffset2 = nullptr;
    TTrackBar* tbHue2 = nullptr;
    TGroupBox* gbCamera3 = nullptr;
    TCheckBox* cbEnableCamera3 = nullptr;
    TRadioGroup* rgSyncTypeCamera3 = nullptr;
    TRadioGroup* rgCamera3ImageType = nullptr;
    TGroupBox* GroupBox3 = nullptr;
    TTrackBar* tbGain3 = nullptr;
    TTrackBar* tbOffset3 = nullptr;
    TTrackBar* tbHue3 = nullptr;
    TEdit* editFGIndex = nullptr;
    TEdit* edit2DCameraIndex = nullptr;
    TEdit* edit3DCameraIndex = nullptr;
    TButton* btnDefault = nullptr;
    TButton* btnClose = nullptr;
    TStatusBar* sbStatus = nullptr;

protected:
    // The grabbers the sequence builds, with the board, channels and video
    // standards it chose; a test puts a grabber of its own kind in their place.
    virtual std::unique_ptr<QevFrameGrabber> NewPicoloGrabber(int board, const bool enabled[3],
                                                              const int standards[3]);
    virtual std::unique_ptr<TTenMoonsGrabber> NewTenMoonsGrabber(int board, const bool enabled[3],
                                                                 const int standards[3], HWND owner);
    // The status bar stays at the bottom whatever height the dialog gets.
    void Resized() override;

private:
    enum class TLevels { Apply, ReadBack };
    // The grabber set-up sequence; true when the new grabber passed its
    // first connection check.
    bool SetUpGrabber(TLevels levels);
    void ApplyLevelsOfCamera(int camera);
    void ReadCcd();
    void StoreCcd();
    void CameraBoxClicked(int camera);
    void GainChanged(TTrackBar* bar);
    void OffsetChanged(TTrackBar* bar);
    void HueChanged(TTrackBar* bar);
    void BuildCameraRow(int camera);

    TCheckBox* EnableBox(int camera) const;
    TRadioGroup* SyncGroup(int camera) const;
    TRadioGroup* ImageTypeGroup(int camera) const;
    TTrackBar* GainBar(int camera) const;
    TTrackBar* OffsetBar(int camera) const;
    TTrackBar* HueBar(int camera) const;
};

extern TAcquisitionDeviceForm* AcquisitionDeviceForm;

// The members of the main window that the dialog reads and sets, by
// reference, and what that window does for it. The window fills one at each
// use; it names the window's own members and owns nothing.
struct TAcquisitionWindow {
    bool& GrayFrame;
    bool (&CameraNtscPal)[3];  // per camera: PAL (true) or NTSC
    bool (&CameraGray)[3];     // per camera: grey (true) or colour frames
    int& SelectedCamera;
    int& CurrentCamera;
    TImage* const& PlotImage;
    TImage* const& imageRawImage;
    TPanel* const& Panel2;  // the owner window of a TenMoons grabber
    const int& ImageCardType;
    TDravoFrameGrabber*& ActiveGrabber;  // names one of the two owning members below
    std::unique_ptr<QevFrameGrabber>& PicoloGrabber;
    std::unique_ptr<TTenMoonsGrabber>& TenMoonsGrabber;
    TDravoFrameGrabber*& RecordGrabber;  // the grabber of the window's acquisition record
    int& ActiveVideoStandard;
    const TCalibrate& Calibrate;
    TMeasure& Measure;  // the measuring object's engine
    // The measuring object readies its geometry tool for the new image.
    std::function<void()> PrepareGeometryTool;
    // How the window shows the image device open or closed; empty: not shown.
    std::function<void(bool open)> SetImageDeviceState;
};

// The main window the dialog sets the grabber up for: its members as above,
// none while there is no window. The main window hands it over when it is
// made; without a window the dialog cannot be made.
struct TAcquisitionMainWindow {
    std::optional<TAcquisitionWindow> (*Window)() = nullptr;
};
extern TAcquisitionMainWindow AcquisitionMainWindow;

// The grabber the main window uses goes: its owning member is reset and
// every pointer at it cleared.
void ReleaseActiveGrabber(TAcquisitionWindow& form);

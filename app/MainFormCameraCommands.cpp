// The main window's commands around the camera image: live view on and off,
// capturing the live image to a picture file, the black/white exchange,
// the image-process settings, ruler mode, and the dockable image box.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "commands/MeasureSetupForm.h"
#include "machine/Acquisitiondevice.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <memory>
#include <string>

namespace {

constexpr TColor CaptureLabelColour = 65535;  // yellow: red and green full

// Takes everything from the last dot on, with the dot kept: "part.2.bmp" gives ".bmp". A name
// without a dot gives an empty string, which equals none of the extensions compared in
// P_CaptureClick.
AnsiString ExtensionOf(const AnsiString& fileName)
{
    const std::string& s = fileName.str();
    const size_t dot = s.rfind('.');
    return dot == std::string::npos ? AnsiString() : AnsiString(s.substr(dot));
}

}  // namespace

void TMainForm::P_CameraClick(TObject*)
{
    // Switching off comes before the grabber test, so live view can be ended even when there is no
    // grabber.
    if (P_Camera->Checked()) {
        P_Camera->SetChecked(false);
        return;
    }
    if (!ActiveGrabber) {
        Application->MessageBox(VmMessage->StatusTexts[42], VmMessage->EditionCaption, MB_OK);
        return;
    }
    P_Camera->SetChecked(true);
}

void TMainForm::P_CaptureClick(TObject*)
{
    // Live view goes off first and stays off whatever follows, also when there is no grabber or
    // the file dialog is cancelled. The frame is grabbed before the dialog opens, so the user
    // names a picture already taken.
    P_Camera->SetChecked(false);
    GrabLiveFrame();
    if (!ActiveGrabber || !SavePictureDialog1->Execute())
        return;
    TCanvas* canvas = imageRawImage->Canvas();
    // The magnification label is a control of its own and not part of the picture, so it is
    // painted into the image here. Its form position serves directly as image coordinates: Left 10
    // and Width 80 fill columns 10 to 89, the right edge being exclusive. The brush belongs to the
    // image's canvas and gets its colour back afterwards.
    if (P_ShowMagnification->Checked()) {
        const TColor saved = canvas->Brush()->Color();
        canvas->Brush()->SetColor(CaptureLabelColour);
        const TRect box(ShowMagnification->Left(), ShowMagnification->Top(),
                        ShowMagnification->Left() + ShowMagnification->Width(),
                        ShowMagnification->Top() + ShowMagnification->Height());
        canvas->FillRect(box);
        canvas->TextRect(box, box.Left, box.Top, ShowMagnification->Caption());
        canvas->Brush()->SetColor(saved);
    }
    const AnsiString fileName = SavePictureDialog1->FileName();
    const AnsiString extension = ExtensionOf(fileName);
    if (extension == ".bmp" || extension == ".BMP") {
        imageRawImage->Picture()->Bitmap()->SaveToFile(fileName);
    } else if (extension == ".jpg" || extension == ".JPG") {
        // The bitmap is handed to a temporary JPEG object that does the encoding; the displayed
        // picture itself remains a bitmap.
        TJPEGImage jpeg;
        jpeg.Assign(imageRawImage->Picture()->Bitmap());
        jpeg.SaveToFile(fileName);
    }
}

void TMainForm::P_BlackWhiteExchangeClick(TObject*)
{
    // The chosen geometry tool is dropped on every click, whether the exchange is being switched
    // on or off.
    MeasureUI.GeometryToolCode = TMeasureUI::NoGeometryTool;
    MeasureUI.bBlackWhiteExchange = !MeasureUI.bBlackWhiteExchange;
    P_BlackWhiteExchange->SetChecked(MeasureUI.bBlackWhiteExchange);
}

void TMainForm::P_ImageProcessConfigurationClick(TObject*)
{
    const auto dialog = std::make_unique<TMeasureSetupForm>(nullptr);
    // ImageProcessCount travels through the dialog's DelayTime: it is set before LoadSettings and
    // read back after it. Reversing the first two steps would let the dialog work without the
    // current value.
    dialog->DelayTime = ImageProcessCount;
    dialog->LoadSettings(Language, &MeasureUI, &CrossAxis);
    ImageProcessCount = dialog->DelayTime;
}

void TMainForm::P_ShowRulerClick(TObject*)
{
    // Both flags are flipped and not assigned, so they keep the relation they had before the
    // click; the menu mark follows ShowRuler alone.
    CrossAxis.bCrossAxisShow = !CrossAxis.bCrossAxisShow;
    ShowRuler = !ShowRuler;
    P_ShowRuler->SetChecked(ShowRuler);
    // The object point is set on hiding as well as on showing. With a motorized zoom or a lens
    // centre it is that centre, otherwise the middle of the plot. The casts cut off fractions: a
    // plot of 641 by 480 gives 320, 240.
    if (Calibrate.MotorizedZoom || Calibrate.bLenCenter)
        MeasureUI.Measure.SetObjectPoint(static_cast<int>(Calibrate.LenCenter.PixelX),
                                         static_cast<int>(Calibrate.LenCenter.PixelY));
    else
        MeasureUI.Measure.SetObjectPoint(static_cast<int>(PlotImage->Width() * 0.5),
                                         static_cast<int>(PlotImage->Height() * 0.5));
}

void TMainForm::P_PlotRealObjectClick(TObject*)
{
    MeasureUI.bPlotRealObject = !MeasureUI.bPlotRealObject;
    P_PlotRealObject->SetChecked(MeasureUI.bPlotRealObject);
}

void TMainForm::ShowImageBox1Click(TObject*)
{
    // The parent is changed first because bounds count from the parent's corner. A Panel3 of 300
    // by 200 gives a panel of 298 by 199.
    Panel1->SetParent(Panel3);
    Panel1->SetBounds(0, 0, Panel3->Width() - 2, Panel3->Height() - 1);
    Panel1->Show();
}

void TMainForm::Panel1Resize(TObject*)
{
    TSizeConstraints* limits = Panel1->Constraints();
    // Zero means no limit in size constraints, so the panel may shrink freely; just the maximum
    // depends on the camera choice.
    limits->SetMinHeight(0);
    limits->SetMinWidth(0);
    if (!AcquisitionDeviceForm || !AcquisitionDeviceForm->rgSyncTypeCamera2)
        return;
    // Any other index, including -1 for nothing selected, leaves the maximum from the last call in
    // force.
    switch (AcquisitionDeviceForm->rgSyncTypeCamera2->ItemIndex()) {
    case 0:
        limits->SetMaxHeight(490);
        limits->SetMaxWidth(650);
        break;
    case 1:
        limits->SetMaxHeight(586);
        limits->SetMaxWidth(778);
        break;
    default:
        break;
    }
}

void TMainForm::Panel1MouseMove(TObject*, TShiftState, int, int) { Panel1->SetCursor(crHandPoint); }

// The autofocus buttons have nothing to do on this machine.
void TMainForm::sbAFStartClick(TObject*) {}
void TMainForm::sbFocusIndicatorResetClick(TObject*) {}

void TMainForm::EndWithoutGrabber()
{
    // The timer stops before the message box, because a modal box keeps dispatching messages and
    // the timer would go on firing behind it.
    timerLive->SetEnabled(false);
    Application->MessageBox(VmMessage->StatusTexts[42], VmMessage->EditionCaption, MB_OK);
    // The shut-down without its question: the measured elements go to the
    // automatic copy, then the close handler writes the settings and
    // releases the devices.
    if (!GeometricSet.Elements.empty()) {
        unsigned short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
        const TDateTime now = Now();
        DecodeDate(now, year, month, day);
        DecodeTime(now, hour, minute, second, ms);
        // The name is built from unpadded numbers down to the minute: 7 March 2024, 9:05 ends in
        // 2024_3_7_9_5. Two copies made within one minute therefore get the same name.
        const AnsiString folder = GeometricSet.ProgramFolder + "DravoTEMP";
        CreateDir(folder);
        GeometricSet.SaveToFile(folder + "/Dravo" + std::to_string(year) + "_" + std::to_string(month) + "_" +
                                std::to_string(day) + "_" + std::to_string(hour) + "_" + std::to_string(minute) +
                                ".vmf");
    }
    if (OnClose) {
        // The handler is called directly, so the action it hands back is not evaluated here; the
        // exit request below ends the program in either case.
        TCloseAction action = caHide;
        OnClose(this, action);
    }
    Application->RequestExit(0);
}

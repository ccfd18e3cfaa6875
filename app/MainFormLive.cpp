// The live image of the main window: the timer tick that grabs the camera
// frame, draws it with the crosshair, the part axes, the calibration guide
// and the measuring overlay, takes ruler points and refreshes the position
// display; the display itself with its number format and the magnification
// label.
#include "app/LiveImage.h"
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "geometry/TextHelpers.h"
#include "geometry/ViewSettings.h"
#include "geometry/PolarAngle.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/KeyState.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "texts/VmMessage.h"

#include <cmath>
#include <cstdio>
#include <cstring>

int LiveStartStep = 0;
bool LiveStartCounting = true;
TImgPoint LastStagePosition;

namespace {

constexpr int VirtualKeyExecute = 0x2B;
constexpr int VirtualKeySpace = 0x20;
constexpr DWORD DefaultLiveInterval = 150;
constexpr double FullTurn = 6.283185307179586;

bool IsKeyDown(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

// The font size, from the given one down, at which the text fits the
// panel's face inside its one-pixel bevels: an angle of three digits with
// minutes and seconds is wider than the panel at the display's size.
int FittingFontSize(TPanel* panel, const AnsiString& text, int size)
{
    const int bevels = (panel->BevelOuter() != bvNone ? 2 : 0) + (panel->BevelInner() != bvNone ? 2 : 0);
    const int room = panel->ClientWidth() - bevels;
    for (; size > 1; --size) {
        panel->Font()->SetSize(size);
        if (panel->TextWidth(text) <= room)
            break;
    }
    return size;
}

}  // namespace

void TMainForm::StartLiveTimer()
{
    timerLive->SetInterval(LiveTimerInterval > 0 ? static_cast<DWORD>(LiveTimerInterval) : DefaultLiveInterval);
    timerLive->SetEnabled(true);
}

void TMainForm::timerLiveTimer(TObject*)
{
    try {
        if (LiveStartStep == 3) {
            LiveStartStep = 4;
            LiveStartCounting = false;
            P_CameraClick(this);
            // Yes searches the reference marks; No leaves the stage where it
            // stands.
            if (Application->MessageBox(" Search Home!!", VmMessage->EditionCaption, MB_YESNO) == IDYES)
                Btn_HomeClick(this);
        }
        if (LiveStartCounting)
            ++LiveStartStep;
        if (P_Camera->Checked() || LoadBmp->Checked())
            GrabLiveFrame();
        if (PositionDisplayEnabled && CounterCard)
            UpdatePositionDisplay();
        if (MarkerEnabled && P_Camera->Checked() && ActiveGrabber) {
            LiveImageStep(*this);
            CircleMarker.Draw(imageRawImage);
        }
        // A run advances on the frame just grabbed; while it waits for the
        // stage the arrow on the live image shows the way.
        TAutoInspection& program = AutoInspection;
        if (program.RunMode)
            program.RunTick();
        if ((program.LearningMode || program.RunMode) && program.ArrowShown) {
            program.DrawDirectionArrow();
            imageRawImage->Refresh();
        }
    } catch (const Exception& e) {
        // The rest of this tick is dropped; the next one runs as usual.
        std::fprintf(stderr, "live image tick skipped: %s\n", e.Message.c_str());
    }
}

void LiveImageStep(TMainForm&) {}

void TMainForm::GrabLiveFrame()
{
    GrayFrame = CameraGray[CurrentCamera >= 0 && CurrentCamera < 3 ? CurrentCamera : 0];
    if (!LoadBmp->Checked()) {
        if (!ActiveGrabber) {
            EndWithoutGrabber();
            return;
        }
        if (GrayFrame) {
            ImageOps.CopyBW8(ActiveGrabber->AcquireBW(0), &GrayImage);
            // The tools read the colour frame: it shows the same picture.
            ImageOps.CopyBW8ToC24(&GrayImage, &ColourImage);
        } else
            ImageOps.CopyC24(ActiveGrabber->AcquireColor(), &ColourImage);
    }
    ProcessLiveFrame();
}

void TMainForm::ProcessLiveFrame()
{
    TImgPoint stage;
    ReadStagePosition(stage);
    const bool moved = stage.X != LastStagePosition.X || stage.Y != LastStagePosition.Y;
    if (moved) {
        LastStagePosition = stage;
        MeasureUI.ElementIndices.clear();
        for (size_t i = 0; i < GeometricSet.Elements.size(); ++i)
            if (MeasureUI.IsReady(GeometricSet.Elements[i].get()))
                MeasureUI.ElementIndices.push_back(static_cast<uint32_t>(i));
    }
    Calibrate.SetStagePosition(stage);

    TImgPoint seed = CrosshairOnMachine();

    TCanvas* canvas = imageRawImage->Canvas();
    if (GrayFrame)
        GrayImage.Draw(canvas->Handle(), 0, 0, 1.0f, 1.0f);
    else
        ColourImage.Draw(canvas->Handle(), 0, 0, 1.0f, 1.0f);

    if (moved || IsKeyDown(VK_SHIFT)) {
        TImgPoint axesPoint = seed;
        if (GeometricSet.InchFlag) {
            axesPoint.X *= LiveInchPerMillimetre;
            axesPoint.Y *= LiveInchPerMillimetre;
        }
        GeometricSet.DrawPartCoordinateAxes(axesPoint);
    }

    const bool active = MainWindowActive();

    // The crosshair's grey level comes from the image just drawn.
    const TPoint centre = MeasureUI.Measure.GetObjectPoint();
    const int x = centre.x;
    const int y = centre.y;
    if (GrayFrame) {
        if (x > 0 && x < GrayImage.GetWidth() && y > 0 && y < GrayImage.GetHeight()) {
            CrossAxis.Center = TPoint(x, y);
            CrossAxis.Draw(*GrayImage.PixelAddress(x, y));
        }
    } else if (x > 0 && x < ColourImage.GetWidth() && y > 0 && y < ColourImage.GetHeight()) {
        const unsigned char* p = ColourImage.PixelAddress(x, y);
        const int grey = static_cast<int>((p[0] + p[1] + p[2]) * (1.0 / 3.0));
        CrossAxis.Center = TPoint(x, y);
        CrossAxis.Draw(static_cast<uint8_t>(grey));
    }

    if (ShowRuler) {
        // Without a counter card the point keeps Z 0.
        if (CounterCard)
            seed.Z = CounterCard->InchDisplay ? CounterCard->ReadoutInch(2) : CounterCard->Readout(2);
        const bool take = active && (IsKeyDown(VirtualKeyExecute) || (IsKeyDown(VirtualKeySpace) && !PlaneCalibrating));
        // A ruler point has no step: while teaching it is refused, once per
        // press of the key rather than on every tick it stays down.
        if (take && AutoInspection.RecordingOn && AutoInspection.RecordMode == 1) {
            if (!RulerPointRefused) {
                RulerPointRefused = true;
                RefuseWhileRecording();
            }
        } else if (take) {
            GeometricSet.AddImageElement(&seed);
        }
        if (!take)
            RulerPointRefused = false;
    }

    if (Calibrate.Calibrating) {
        const int n = static_cast<int>(Calibrate.CalibrationPoints.size());
        const int left = static_cast<int>(imageRawImage->Width() * 0.5 - ImageList3->Width() * 0.5);
        const int top = static_cast<int>(imageRawImage->Height() * 0.5 - ImageList3->Height() * 0.5);
        // Pictures past the list draw nothing.
        ImageList3->Draw(canvas, left, top, 2 * n + 1);
        if (n >= 5)
            ImageList3->Draw(canvas, left, top, 8);
    }

    MeasureUI.DrawOverlay(static_cast<uint32_t>(PixelColour), CallMode);
    imageRawImage->Refresh();
}

bool TMainForm::MainWindowActive() const
{
    char text[256] = {};
    const HWND window = GetActiveWindow();
    if (!window)
        return false;
    GetWindowTextA(window, text, sizeof text);
    return Caption() == AnsiString(text);
}

// ---- Position display ----------------------------------------------------

double TMainForm::GetVectorAngle(double x, double y)
{
    // The angle is computed with a pi a hair above the true one, so a vector
    // just below +X would come out at 2 pi or more: that is a full turn, 0.
    const double angle = PolarAngle(x, y);
    return angle >= FullTurn ? 0.0 : angle;
}

TImgPoint TMainForm::CrosshairOnMachine()
{
    TImgPoint seed;
    const TPoint objectPoint = MeasureUI.Measure.GetObjectPoint();
    seed.PixelX = objectPoint.x;
    seed.PixelY = objectPoint.y;
    Calibrate.ImageToMachine(seed);
    return seed;
}

void TMainForm::MachineToDisplay(double& x, double& y, double& z) const
{
    const bool inch = CounterCard && CounterCard->InchDisplay;
    if (CrossLineAbsolute) {
        if (inch) {
            x *= LiveInchPerMillimetre;
            y *= LiveInchPerMillimetre;
        }
        if (CounterCard && (CounterCard->RelativeZeroSet[0] || CounterCard->RelativeZeroSet[1] ||
                            CounterCard->RelativeZeroSet[2])) {
            const int unit = inch ? 1 : 0;
            x -= CounterCard->RelativeZero[0 + unit];
            y -= CounterCard->RelativeZero[2 + unit];
            z -= CounterCard->RelativeZero[4 + unit];
        }
    } else {
        // The grid's origins stand in the document's unit, so the point goes
        // into that unit before the grid; the shown unit follows after.
        const bool documentInch = GeometricSet.InchFlag;
        const double toDocument = documentInch ? LiveInchPerMillimetre : 1.0;
        TPoint2D point;
        point.SetX(x * toDocument);
        point.SetY(y * toDocument);
        point.MachineToLocal(GeometricSet.Grid);
        x = point.LocalX;
        y = point.LocalY;
        if (inch && !documentInch) {
            x *= LiveInchPerMillimetre;
            y *= LiveInchPerMillimetre;
        } else if (!inch && documentInch) {
            x *= TElement::InchToMillimetre;
            y *= TElement::InchToMillimetre;
        }
    }
}

void TMainForm::UpdatePositionDisplay()
{
    TImgPoint stage;
    ReadStagePosition(stage);
    Calibrate.SetStagePosition(stage);

    TImgPoint seed = CrosshairOnMachine();
    PositionValues[0] = static_cast<float>(seed.X);
    PositionValues[1] = static_cast<float>(seed.Y);

    double x = seed.X;
    double y = seed.Y;
    double z = 0.0;
    if (CounterCard)
        z = CounterCard->InchDisplay ? CounterCard->ReadoutInch(2) : CounterCard->Readout(2);
    MachineToDisplay(x, y, z);

    const AnsiString& pattern = VmMessage->DroFormat;
    Xdimension->SetCaption(FormatPaddedNumber(static_cast<float>(x), pattern));
    Ydimension->SetCaption(FormatPaddedNumber(static_cast<float>(y), pattern));
    Zdimension->SetCaption(FormatPaddedNumber(static_cast<float>(z), pattern));

    const double r = std::sqrt(x * x + y * y);
    PositionValues[6] = static_cast<float>(r);
    Rdimension->SetCaption(FormatPaddedNumber(static_cast<float>(r), pattern));

    const double a = GetVectorAngle(x, y) * (1.0 / PolarAnglePi) * 180.0;
    PositionValues[7] = static_cast<float>(a);
    if (AngleAsDms) {
        // The size is fitted again only when the text or the font's face
        // changed since the last fit.
        static AnsiString fittedText;
        static AnsiString fittedFace;
        const AnsiString text = FormatDegMinSec(a);
        if (text != fittedText || Adimension->Font()->Name() != fittedFace || Adimension->Caption() != text) {
            Adimension->Font()->SetSize(FittingFontSize(Adimension, text, 24));
            Adimension->SetCaption(text);
            fittedText = text;
            fittedFace = Adimension->Font()->Name();
        }
    } else {
        Adimension->Font()->SetSize(26);
        Adimension->SetCaption(FormatPaddedNumber(static_cast<float>(a), pattern));
    }
}

void TMainForm::SetDroFormat(bool inch)
{
    static const char* const patterns[] = {"0.", "0.0", "0.00", "0.000", "0.0000", "0.00000"};
    const int n = inch ? InchDroDigits : MmDroDigits;
    VmMessage->DroFormat = n >= 0 && n <= 5 ? patterns[n] : "0.000";
}

void TMainForm::Btn_CrossLine_abs_incClick(TObject*)
{
    CrossLineAbsolute = !CrossLineAbsolute;
    Btn_CrossLine_abs_inc->SetDown(!CrossLineAbsolute);
}

void TMainForm::UpdateMagnification()
{
    const double p = Calibrate.PixelLengthToMachine(1.0);
    const double m = p > 0.00000001 ? 431.8 / std::sqrt(2073600.0) / p : 0.0;
    const AnsiString s = FormatFloat("0.0", m);
    const int blanks = s.Length() < 5 ? 2 * (5 - s.Length()) : 0;
    ShowMagnification->SetCaption(AnsiString(std::string(blanks, ' ')) + s + "X");
}

void TMainForm::P_ShowMagnificationClick(TObject*)
{
    MagnificationShown = !MagnificationShown;
    if (MagnificationShown) {
        P_ShowMagnification->SetCaption(VmMessage->StatusTexts[68]);
        ShowMagnification->Show();
        P_ShowMagnification->SetChecked(true);
        UpdateMagnification();
    } else {
        P_ShowMagnification->SetCaption(VmMessage->StatusTexts[69]);
        ShowMagnification->Hide();
        P_ShowMagnification->SetChecked(false);
    }
}

void RegisterLiveImageHandlers(THandlerRegistry& handlers)
{
    handlers.Add("timerLiveTimer", &TMainForm::timerLiveTimer);
    handlers.Add("Btn_CrossLine_abs_incClick", &TMainForm::Btn_CrossLine_abs_incClick);
    handlers.Add("P_ShowMagnificationClick", &TMainForm::P_ShowMagnificationClick);
    handlers.Add("P_CameraClick", &TMainForm::P_CameraClick);
    handlers.Add("P_CaptureClick", &TMainForm::P_CaptureClick);
    handlers.Add("P_BlackWhiteExchangeClick", &TMainForm::P_BlackWhiteExchangeClick);
    handlers.Add("P_ImageProcessConfigurationClick", &TMainForm::P_ImageProcessConfigurationClick);
    handlers.Add("P_ShowRulerClick", &TMainForm::P_ShowRulerClick);
    handlers.Add("P_PlotRealObjectClick", &TMainForm::P_PlotRealObjectClick);
    handlers.Add("ShowImageBox1Click", &TMainForm::ShowImageBox1Click);
    handlers.Add("Panel1Resize", &TMainForm::Panel1Resize);
    handlers.Add("Panel1MouseMove", &TMainForm::Panel1MouseMove);
    handlers.Add("sbAFStartClick", &TMainForm::sbAFStartClick);
    handlers.Add("sbFocusIndicatorResetClick", &TMainForm::sbFocusIndicatorResetClick);
}

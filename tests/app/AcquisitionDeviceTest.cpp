// The acquisition device dialog on the simulated TenMoons device and Picolo
// board: section CCD, the camera boxes, the levels, the grabber set-up and
// its failures, and the main window's command that opens it.
#include "machine/Acquisitiondevice.h"

#include "app/MainForm.h"
#include "machine/TenMoonsGrabber.h"
#include "platform/sim/SimPicoloBoard.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include "grabber/GrabberTest.h"
#include "support/DravoHome.h"
#include "support/ScopedSetupUnlock.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

class AcquisitionDeviceTest : public GrabberTest {
protected:
    void SetUp() override
    {
        GrabberTest::SetUp();
        main = std::make_unique<TMainForm>(nullptr);
        MainForm = main.get();
    }
    void TearDown() override
    {
        form.reset();
        main.reset();
    }

    // The dialog as the main window's first showing prepares it.
    void MakeDialog(int imageCardType)
    {
        main->ImageCardType = imageCardType;
        form = std::make_unique<TAcquisitionDeviceForm>(nullptr);
        TCheckBox* boxes[] = {form->cbEnableCamera1, form->cbEnableCamera2, form->cbEnableCamera3};
        boxes[imageCardType == 0 ? 0 : 1]->SetChecked(true);
    }

    std::string IniPath() const { return ChangeFileExt(ProgramExeName(), ".INI").str(); }
    void GivenCcd(const std::string& keys) { TempFolder::Write(IniPath(), "[CCD]\r\n" + keys); }
    int Ccd(const char* key) const { return TIniFile(AnsiString(IniPath())).ReadInteger("CCD", key, -99); }
    std::string Panel(int i) const { return form->sbStatus->Panels()->Items(i)->Text().str(); }

    TempFolder home;
    DravoHome homeSetting{home.Path()};
    std::unique_ptr<TMainForm> main;
    std::unique_ptr<TAcquisitionDeviceForm> form;
};

TEST_F(AcquisitionDeviceTest, WithoutCcdCameraTwoIsColourNtscAtFiveHundredAndNothingIsWritten)
{
    main->CameraNtscPal[1] = true;  // NTSCPAL2 said PAL
    MakeDialog(1);
    EXPECT_EQ(form->rgSyncTypeCamera2->ItemIndex(), 1) << "the constructor takes the main window's sync types";
    form->OpenDevice();
    EXPECT_EQ(form->rgSyncTypeCamera2->ItemIndex(), 0);
    EXPECT_EQ(form->rgCamera2ImageType->ItemIndex(), 0);
    EXPECT_EQ(form->tbGain2->Position(), 500);
    EXPECT_EQ(form->tbOffset2->Position(), 500);
    EXPECT_EQ(form->tbHue2->Position(), 500);
    ASSERT_NE(main->TenMoonsGrabber, nullptr);
    EXPECT_EQ(main->ActiveGrabber, main->TenMoonsGrabber.get());
    EXPECT_EQ(main->AcquisitionContext.Grabber, main->ActiveGrabber);
    EXPECT_EQ(main->ActiveVideoStandard, TAcquisitionDeviceForm::NtscCode);
    EXPECT_FALSE(main->CameraGray[1]);
    EXPECT_EQ(main->SelectedCamera, 1);
    EXPECT_EQ(main->CurrentCamera, 1);
    EXPECT_EQ(Panel(1), "500");
    EXPECT_EQ(Panel(3), "500");
    EXPECT_EQ(Panel(5), "500");
    EXPECT_EQ(main->PlotImage->Width(), 640);
    EXPECT_EQ(main->MeasureUI.Measure.GetObjectPoint(), TPoint(320, 240));
    EXPECT_FALSE(std::filesystem::exists(IniPath()));
    EXPECT_TRUE(Responder().Shown().empty());
}

TEST_F(AcquisitionDeviceTest, CcdValuesReachCameraTwoClampedAndOkWritesThemBack)
{
    struct Case {
        const char* Keys;
        int ImageType, Sync, Gain;
        bool Gray;
        int Standard;
    };
    const Case cases[] = {
        {"SynType=1\r\n", 1, 0, 500, true, 1},
        {"ImgType=1\r\n", 0, 1, 500, false, 0},
        {"ImgType=5\r\nGain=1500\r\n", 0, 1, 1000, false, 0},
        // No selection: the camera runs NTSC, the grabbers' default.
        {"ImgType=-2\r\nGain=abc\r\n", 0, -1, 500, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keys);
        GivenCcd(c.Keys);
        MakeDialog(1);
        form->OpenDevice();
        EXPECT_EQ(form->rgCamera2ImageType->ItemIndex(), c.ImageType);
        EXPECT_EQ(form->rgSyncTypeCamera2->ItemIndex(), c.Sync);
        EXPECT_EQ(form->tbGain2->Position(), c.Gain);
        EXPECT_EQ(main->CameraGray[1], c.Gray);
        EXPECT_EQ(main->ActiveVideoStandard, c.Standard);
        ASSERT_NE(main->ActiveGrabber, nullptr);
        form->btnClose->Click();
        EXPECT_EQ(Ccd("SynType"), c.ImageType);
        EXPECT_EQ(Ccd("ImgType"), c.Sync);
        EXPECT_EQ(Ccd("Gain"), c.Gain);
        EXPECT_EQ(Ccd("Hue"), 500);
        form.reset();
    }
}

TEST_F(AcquisitionDeviceTest, PalSizesBothViewsAroundTheNtscAreaAndSeedsTheCentre)
{
    GivenCcd("ImgType=1\r\n");
    MakeDialog(1);
    form->OpenDevice();
    for (TImage* view : {main->PlotImage, main->imageRawImage}) {
        EXPECT_EQ(view->Width(), 768);
        EXPECT_EQ(view->Height(), 576);
        EXPECT_EQ(view->Left(), -64);
        EXPECT_EQ(view->Top(), -48);
        EXPECT_EQ(view->Picture()->Bitmap()->Width(), 768);
        EXPECT_EQ(view->Picture()->Bitmap()->Height(), 576);
    }
    EXPECT_EQ(main->MeasureUI.Measure.GetObjectPoint(), TPoint(384, 288));

    // A known lens centre seeds the object tools there, truncated.
    main->Calibrate.bLenCenter = true;
    main->Calibrate.LenCenter.PixelX = 300.9;
    main->Calibrate.LenCenter.PixelY = 200.7;
    form->btnClose->Click();
    EXPECT_EQ(main->MeasureUI.Measure.GetObjectPoint(), TPoint(300, 200));
}

TEST_F(AcquisitionDeviceTest, CheckingOneCameraClearsTheOthersAndTheClearedSyncGroupIsDisabled)
{
    MakeDialog(0);
    EXPECT_TRUE(form->cbEnableCamera1->Checked());
    EXPECT_TRUE(form->rgSyncTypeCamera1->Enabled());
    form->cbEnableCamera3->SetChecked(true);
    EXPECT_FALSE(form->cbEnableCamera1->Checked());
    EXPECT_FALSE(form->cbEnableCamera2->Checked());
    EXPECT_FALSE(form->rgSyncTypeCamera1->Enabled());
    EXPECT_TRUE(form->rgSyncTypeCamera3->Enabled());
    EXPECT_TRUE(form->rgCamera1ImageType->Enabled()) << "the image type is never disabled";
    EXPECT_FALSE(form->cbEnableCamera2->Enabled()) << "camera 2 is not the operator's to change";
}

TEST_F(AcquisitionDeviceTest, APicoloMachineWithoutACameraOrBoardSaysSoAndKeepsTheDialogOpen)
{
    struct Case {
        const char* What;
        bool Unplug;
    };
    for (const Case c : {Case{"no camera enabled", false}, Case{"the board unplugged", true}}) {
        SCOPED_TRACE(c.What);
        Responder().Reset();
        machine.Reset();
        MakeDialog(0);
        form->OpenDevice();
        ASSERT_EQ(main->ActiveGrabber, main->PicoloGrabber.get());
        ASSERT_NE(main->ActiveGrabber, nullptr);
        form->Show();
        if (c.Unplug)
            machine.UnplugAll<SimPicoloBoard>();
        else
            form->cbEnableCamera1->SetChecked(false);
        if (!c.Unplug) {
            EXPECT_FALSE(form->rgSyncTypeCamera1->Enabled());
        }
        Responder().Answer(IDOK);
        form->btnClose->Click();
        ASSERT_EQ(Responder().Shown().size(), 1u);
        EXPECT_EQ(Responder().Shown()[0].Request.Text, "Can not initialized Picolo card!");
        EXPECT_EQ(Responder().Shown()[0].Request.Caption, VmMessage->EditionCaption);
        EXPECT_TRUE(form->Visible()) << "the dialog stays";
        EXPECT_FALSE(std::filesystem::exists(IniPath())) << "CCD unchanged";
        // The grabber that did not connect is gone, and nothing names it.
        EXPECT_EQ(main->PicoloGrabber, nullptr);
        EXPECT_EQ(main->ActiveGrabber, nullptr);
        EXPECT_EQ(main->AcquisitionContext.Grabber, nullptr);
        form.reset();
    }
}

TEST_F(AcquisitionDeviceTest, ABarMovedWithoutAGrabberChangesNothing)
{
    MakeDialog(1);
    form->tbGain2->SetPosition(700);
    form->tbHue->SetPosition(300);
    EXPECT_EQ(Panel(1), "");
    EXPECT_EQ(Panel(5), "");
    EXPECT_EQ(main->ActiveGrabber, nullptr);

    form->OpenDevice();
    form->tbOffset3->SetPosition(250);  // any bar acts on the active grabber
    EXPECT_EQ(Panel(3), "250");
    EXPECT_GE(main->ActiveGrabber->GetOffsetBW(), 249);
    EXPECT_LE(main->ActiveGrabber->GetOffsetBW(), 250);
}

TEST_F(AcquisitionDeviceTest, ResetShowsAndStoresTheNewGrabbersOwnLevels)
{
    MakeDialog(1);
    form->OpenDevice();
    form->tbGain2->SetPosition(900);
    form->btnDefault->Click();
    TDravoFrameGrabber* grabber = main->ActiveGrabber;
    ASSERT_NE(grabber, nullptr);
    const int g = grabber->GetGainBW(), o = grabber->GetOffsetBW(), h = grabber->GetHueColor();
    EXPECT_LT(g, 899) << "a new grabber starts at its device's levels, not at the bar's 900";
    for (TTrackBar* bar : {form->tbGain, form->tbGain2, form->tbGain3})
        EXPECT_EQ(bar->Position(), g);
    for (TTrackBar* bar : {form->tbOffset, form->tbOffset2, form->tbOffset3})
        EXPECT_EQ(bar->Position(), o);
    for (TTrackBar* bar : {form->tbHue, form->tbHue2, form->tbHue3})
        EXPECT_EQ(bar->Position(), h);
    EXPECT_EQ(Panel(1), IntToStr(g).str());
    EXPECT_EQ(Panel(3), IntToStr(o).str());
    EXPECT_EQ(Panel(5), IntToStr(h).str());
    EXPECT_EQ(Ccd("Gain"), g);
    EXPECT_EQ(Ccd("Offset"), o);
    EXPECT_EQ(Ccd("Hue"), h);
}

// A TenMoons grabber that loses its device after its first check.
class LostDevice : public TTenMoonsGrabber {
public:
    using TTenMoonsGrabber::TTenMoonsGrabber;
    bool IsConnected() override { return checks_++ == 0 && TTenMoonsGrabber::IsConnected(); }

private:
    int checks_ = 0;
};

class LosingDialog : public TAcquisitionDeviceForm {
public:
    using TAcquisitionDeviceForm::TAcquisitionDeviceForm;

protected:
    std::unique_ptr<TTenMoonsGrabber> NewTenMoonsGrabber(int board, const bool e[3], const int s[3],
                                                         HWND owner) override
    {
        return std::make_unique<LostDevice>(board, e[0], e[1], e[2], s[0], 1, s[1], 1, s[2], 1, owner);
    }
};

TEST_F(AcquisitionDeviceTest, AGrabberLostBeforeTheSecondCheckIsReleasedAndNamedByNothing)
{
    main->ImageCardType = 1;
    form = std::make_unique<LosingDialog>(nullptr);
    form->cbEnableCamera2->SetChecked(true);
    form->Show();
    Responder().Answer(IDOK);
    form->btnClose->Click();
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, VmMessage->StatusTexts[53]);
    EXPECT_EQ(Responder().Shown()[0].Request.Caption, VmMessage->EditionCaption);
    EXPECT_EQ(main->TenMoonsGrabber, nullptr);
    EXPECT_EQ(main->ActiveGrabber, nullptr);
    EXPECT_EQ(main->AcquisitionContext.Grabber, nullptr);
    EXPECT_FALSE(form->Visible()) << "OK still closes";
    EXPECT_EQ(Ccd("Gain"), 0) << "and stores CCD";
}

TEST_F(AcquisitionDeviceTest, TheImageMenuOpensTheDialogModallyInTheCurrentLanguage)
{
    MakeDialog(1);
    AcquisitionDeviceForm = form.get();
    TVmMessage english(TVmMessage::English);
    TVmMessage* startup = VmMessage;
    VmMessage = &english;
    std::string caption, okText;
    Responder().AnswerWith([&](const TDialogRequest& r) {
        EXPECT_EQ(r.Form, form.get());
        caption = r.Caption.str();
        okText = form->btnClose->Caption().str();
        return TDialogAnswer{mrCancel, {}, 0};
    });
    const ScopedSetupUnlock unlocked;  // the hidden item asks the password while locked
    main->P_CCDSetup->Click();
    EXPECT_EQ(caption, "CCD Setup");
    EXPECT_EQ(okText, "OK");
    EXPECT_EQ(form->cbEnableCamera3->Caption(), "Enable camera 3");
    EXPECT_EQ(form->rgCamera1ImageType->Items()->Strings(1), "Grayscale");
    VmMessage = startup;
    AcquisitionDeviceForm = nullptr;
}

}  // namespace

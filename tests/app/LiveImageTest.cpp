// The live image loop of the main window on the simulated machine: the
// start-up ticks, the camera frame, the crosshair, the part axes on the
// feature view, ruler points, the position display and the camera commands.
#include "support/CanvasCallLog.h"
#include "support/TempFolder.h"
#include "machine/TestCounterCard.h"

#include "app/LiveImage.h"
#include "app/MainForm.h"
#include "geometry/TextHelpers.h"
#include "geometry/PolarAngle.h"
#include "platform/vcl/SysUtils.h"
#include "geometry/ViewSettings.h"
#include "machine/Acquisitiondevice.h"
#include "machine/CounterCardFactory.h"
#include "machine/TenMoonsGrabber.h"
#include "platform/sim/SimCaptureDevice.h"
#include "platform/sim/SimMachine.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/Responder.h"
#include "platform/win/KeyState.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"
#include "program/MeasuringProgram.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

// Fixture that drives the live loop by hand. SetUp puts the simulated machine and the loop's
// global state back and builds a main form, a test adds the counter card or camera it needs, and
// Tick fires the live timer once. No real time passes between ticks, so the number of Tick calls
// is what moves a test on.
class LiveImageTest : public ::testing::Test {
protected:
    SimMachine& machine = SimMachine::Instance();
    TempFolder folder;
    std::unique_ptr<TMainForm> form;

    void SetUp() override
    {
        // The machine is one instance shared by every test in the program, so stage moves of an
        // earlier test would shift the start position that the home question test compares.
        machine.Reset();
        ResetViewSettings();
        // The start-up step, its counting flag and the last stage position are globals that
        // outlive a form. Without this a test after one that called SkipStartUp would begin at
        // step 4 and never see the home question.
        LiveStartStep = 0;
        LiveStartCounting = true;
        LastStagePosition = TImgPoint();
        VmMessage->DroFormat = "0.000";
        form = std::make_unique<TMainForm>(nullptr);
        TMainForm& f = *form;
        f.BindDocumentViews();
        // The measuring overlay and the crosshair are pointed at the image and calibration of this
        // one form by hand. They hold pointers into the form, so this is repeated for each new
        // form.
        f.MeasureUI.SetRawImage(f.imageRawImage);
        f.MeasureUI.SetCalibration(&f.Calibrate, Screen);
        f.CrossAxis.Image = f.imageRawImage;
        f.CrossAxis.Calibrate = &f.Calibrate;
        // The bitmap gets the size of the simulated frame, so that a pixel (x, y) read from the
        // live view can be compared with pixel (x, y) of the frame.
        f.imageRawImage->Picture()->Bitmap()->SetSize(640, 480);
    }
    void TearDown() override
    {
        // TearDown also runs after an ASSERT has ended a test early, so a key that the test still
        // held does not reach the next one.
        ReleaseHeldKeysForTest();
        form.reset();
    }

    // Builds the card through the factory from an ini path in the test's own folder and opens it
    // before the form takes ownership. An ASSERT that fails here leaves only this helper, not the
    // calling test, which would go on without a card.
    void UseCounterCard()
    {
        TIniFile parameters(AnsiString(folder.Path() + "DravoPAR.ini"));
        TCounterCardSetup setup = CreateCounterCard(parameters);
        ASSERT_TRUE(setup.Card);
        ASSERT_TRUE(setup.Card->Open(0.001f));
        form->CounterCard = std::move(setup.Card);
    }
    // The form owns the grabber through TenMoonsGrabber, while ActiveGrabber is a plain pointer to
    // the same object and must be set after it. CurrentCamera is 1, which is why the grey camera
    // test sets CameraGray[1].
    void UseCamera()
    {
        form->TenMoonsGrabber = std::make_unique<TTenMoonsGrabber>(0, false, true, false, 1, 1,
                                                                   TDravoFrameGrabber::StandardNtsc, 1, 1, 1, nullptr);
        form->ActiveGrabber = form->TenMoonsGrabber.get();
        form->CurrentCamera = 1;
    }
    // Past the start-up steps: the next tick only grabs and displays.
    void SkipStartUp()
    {
        // 4 is the step at which the start-up test sees the loop settle. With a lower step and
        // counting on, a later tick of the test would open the home question and use up an answer
        // meant for another box.
        LiveStartStep = 4;
        LiveStartCounting = false;
    }
    // One tick of the live timer, as its clock would fire it.
    void Tick()
    {
        // Enabling first lets a test tick without starting the timer itself, but it also hides
        // that a tick switched the timer off. A test that checks for this has to read Enabled
        // before it ticks again.
        form->timerLive->SetEnabled(true);
        ASSERT_TRUE(form->timerLive->Tick());
    }
    TColor LivePixel(int x, int y) { return form->imageRawImage->Canvas()->Pixels(x, y); }
    TColor ViewPixel(int x, int y) { return form->InspectImg->Canvas()->Pixels(x, y); }
};

// The start-up counts ticks: three pass without a box or a checked live view, the fourth does
// both. The answer No leaves both axes at the start position, and later ticks must not ask again.
TEST_F(LiveImageTest, FourthTickSwitchesTheLiveViewOnAndAsksForTheHomeSearchOnce)
{
    UseCamera();
    form->timerLive->SetEnabled(true);
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_TRUE(Responder().Shown().empty()) << Responder().Shown()[0].Request.Text.str();
    EXPECT_FALSE(form->P_Camera->Checked());

    // The answer is queued before the tick because the box opens and closes inside the timer
    // handler; by the time Tick returns it has been answered.
    Responder().Answer(IDNO);
    Tick();
    ASSERT_EQ(Responder().Shown().size(), 1u);
    const TDialogRequest& box = Responder().Shown()[0].Request;
    EXPECT_EQ(box.Text, " Search Home!!");
    EXPECT_EQ(box.Caption, VmMessage->EditionCaption);
    // The low four bits of message box flags hold the button set. The mask drops icon and default
    // button bits, so only the choice of Yes and No is compared.
    EXPECT_EQ(box.Flags & 0xF, unsigned(MB_YESNO));
    EXPECT_TRUE(form->P_Camera->Checked());
    EXPECT_EQ(machine.Position(SimAxis::X), SimMachine::StartPosition.X);
    EXPECT_EQ(machine.Position(SimAxis::Y), SimMachine::StartPosition.Y);

    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(LiveStartStep, 4);
}

// Covers re-entry: the handler is still inside its fourth tick, waiting for the answer, when the
// timer fires again. The inner ticks must refresh the display without opening a second box or
// counting the start-up further.
TEST_F(LiveImageTest, TicksBehindTheHomeQuestionOnlyGrabAndRefresh)
{
    UseCounterCard();
    UseCamera();
    // Step 3 stands for three ticks already done, so the single Tick below is the one that asks.
    LiveStartStep = 3;
    int behind = 0;
    // This callback runs while the box counts as open, inside the outer Tick. Each inner Tick
    // returns true when the handler ran, so behind reaches 2 only if the loop still accepts ticks
    // at that moment.
    Responder().AnswerWith([&](const TDialogRequest& request) {
        EXPECT_EQ(request.Text, " Search Home!!");
        // The message loop keeps the timer going while the box is open.
        machine.MoveBy(SimAxis::X, 1.0);
        for (int i = 0; i < 2; ++i)
            behind += form->timerLive->Tick();
        return TDialogAnswer{IDNO, {}, 0};
    });
    Tick();
    EXPECT_EQ(behind, 2);
    EXPECT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(LiveStartStep, 4);
    // The stage moved by 1.0 while the box was open, so a caption equal to the present readout
    // shows that the display was refreshed after that move.
    EXPECT_EQ(form->Xdimension->Caption(), FormatPaddedNumber(form->CounterCard->Readout(0), "0.000"));
    EXPECT_EQ(form->ColourImage.GetWidth(), 640);
}

// No UseCamera here, so the fourth tick has no grabber to switch on. The two answers are used in
// the order queued: OK for the message, No for the home question. The two ticks after that must
// bring no more boxes, and the loop stays on, unlike when the live view is already checked.
TEST_F(LiveImageTest, WithoutGrabberTheFourthTickSaysSoAndStillAsks)
{
    form->timerLive->SetEnabled(true);
    Responder().Answer(IDOK).Answer(IDNO);
    for (int i = 0; i < 6; ++i)
        Tick();
    ASSERT_EQ(Responder().Shown().size(), 2u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, VmMessage->StatusTexts[42]);
    EXPECT_EQ(Responder().Shown()[1].Request.Text, " Search Home!!");
    EXPECT_FALSE(form->P_Camera->Checked());
    EXPECT_FALSE(ExitRequested());
    EXPECT_TRUE(form->timerLive->Enabled());
}

TEST_F(LiveImageTest, TheLiveImageHoldsTheCameraFrameOfTheStagePosition)
{
    UseCamera();
    SkipStartUp();
    form->P_Camera->SetChecked(true);
    Tick();
    ASSERT_EQ(form->ColourImage.GetWidth(), 640);
    // This is a second frame, taken after the one the tick displayed. The view is therefore
    // compared exactly with ColourImage, which holds the displayed frame, and the new frame only
    // within a tolerance.
    const QevImageC24* frame = form->ActiveGrabber->AcquireColor();
    int compared = 0;
    // The grid gives 12 rows by 15 columns. The crosshair band takes out 3 rows (205, 242, 279)
    // and 2 columns (307, 348), which leaves 9 * 13 = 117 compared points, so the bound of 100
    // below proves that the loop did not skip its work.
    for (int y = 20; y < 460; y += 37)
        for (int x = 20; x < 620; x += 41) {
            if (std::abs(x - 320) < 40 || std::abs(y - 240) < 40)
                continue;  // the crosshair
            const unsigned char* p = form->ColourImage.PixelAddress(x, y);
            // The frame stores blue, green, red, while a TColor has red in its lowest byte. Bytes
            // 0x10, 0x20, 0x30 therefore become 0x30 | 0x20 << 8 | 0x10 << 16 = 0x102030.
            const TColor expected = TColor(p[2]) | TColor(p[1]) << 8 | TColor(p[0]) << 16;
            ASSERT_EQ(LivePixel(x, y), expected) << x << "," << y;
            // The camera's next frame differs by its noise only.
            const unsigned char* q = frame->PixelAddress(x, y);
            ASSERT_NEAR(p[0], q[0], 12);
            ++compared;
        }
    EXPECT_GT(compared, 100);
}

TEST_F(LiveImageTest, AGreyCameraDrawsTheGreyFrame)
{
    UseCamera();
    SkipStartUp();
    form->CameraGray[1] = true;
    form->P_Camera->SetChecked(true);
    Tick();
    ASSERT_EQ(form->GrayImage.GetWidth(), 640);
    const uint8_t g = *form->GrayImage.PixelAddress(100, 100);
    // A grey value fills all three channels alike, for example 0x40 gives 0x404040, so the byte
    // order of the colour does not matter here.
    EXPECT_EQ(LivePixel(100, 100), TColor(g) | TColor(g) << 8 | TColor(g) << 16);
    // The colour frame, which the tools read, holds the same picture.
    ASSERT_EQ(form->ColourImage.GetWidth(), 640);
    const unsigned char* c = form->ColourImage.PixelAddress(100, 100);
    EXPECT_EQ(std::vector<int>({c[0], c[1], c[2]}), std::vector<int>({g, g, g}));
}

TEST_F(LiveImageTest, PlotRealObjectSwitchesTheDocumentsOverlayOffAndOn)
{
    // What the overlay leaves out without the flag is the overlay's own test;
    // here the Image menu's item, through its bound click, turns the flag and
    // its tick together.
    ASSERT_TRUE(form->MeasureUI.bPlotRealObject);
    ASSERT_TRUE(form->P_PlotRealObject->Checked());
    form->P_PlotRealObject->Click();
    EXPECT_FALSE(form->MeasureUI.bPlotRealObject);
    EXPECT_FALSE(form->P_PlotRealObject->Checked());
    form->P_PlotRealObject->Click();
    EXPECT_TRUE(form->MeasureUI.bPlotRealObject);
    EXPECT_TRUE(form->P_PlotRealObject->Checked());
}

// Follows the part axes on the feature view through four situations that build on each other: a
// small move, a still stage, a still stage with Shift held, and a larger move. The checks read
// pixels in row 1 at the cross's column.
TEST_F(LiveImageTest, AStageMoveListsEveryElementAndMovesThePartAxes)
{
    UseCounterCard();
    UseCamera();
    SkipStartUp();
    form->P_Camera->SetChecked(true);
    for (int i = 0; i < 3; ++i) {
        TImgPoint p(100, 100);
        p.X = i;
        p.Y = i;
        form->GeometricSet.AddImageElement(&p);
    }
    // Emptied just before the tick, so that the indices found afterwards can only come from that
    // tick. Even a move of 0.001 has to count as a moved stage.
    form->MeasureUI.ElementIndices.clear();
    machine.MoveBy(SimAxis::X, 0.001);
    Tick();
    EXPECT_EQ(form->MeasureUI.ElementIndices, (std::vector<uint32_t>{0, 1, 2}));
    const int x1 = form->GeometricSet.CrossCentre.GetPixelX();
    const int y1 = form->GeometricSet.CrossCentre.GetPixelY();
    ASSERT_GT(x1, 2);
    ASSERT_GT(y1, 2);
    // The colour of the vertical axis is taken from the view itself and then serves as the
    // reference for the rest of the test. The column five pixels to the right stands for the
    // background.
    const TColor onAxis = ViewPixel(x1, 1);
    EXPECT_NE(onAxis, ViewPixel(x1 + 5, 1));

    // Still stage, Shift up: no new axes and the list stays as the tools left it.
    form->MeasureUI.ElementIndices.clear();
    Tick();
    EXPECT_TRUE(form->MeasureUI.ElementIndices.empty());
    EXPECT_EQ(ViewPixel(x1, 1), onAxis);

    // Shift held: the same cross is removed and drawn again, still visible.
    HoldKeyForTest(VK_SHIFT, true);
    Tick();
    Tick();
    EXPECT_EQ(ViewPixel(x1, 1), onAxis);
    HoldKeyForTest(VK_SHIFT, false);

    // A larger move: the old lines go, new ones stand at the new place.
    machine.MoveBy(SimAxis::X, 0.1);
    Tick();
    const int x2 = form->GeometricSet.CrossCentre.GetPixelX();
    ASSERT_NE(x2, x1);
    // The new column and the one five pixels beside it must lie inside the view, or the pixel
    // reads would say nothing about the lines.
    ASSERT_GT(x2, 0) << x1 << " " << ViewScale;
    ASSERT_LT(x2, ViewWidth - 6);
    // The old column equal to its neighbour means the old line is gone; the next check finds the
    // new line in the same colour.
    EXPECT_EQ(ViewPixel(x1, 1), ViewPixel(x1 + 5, 1));
    EXPECT_EQ(ViewPixel(x2, 1), onAxis);
}

// Goes through the conditions for a ruler point one at a time on the same form: key held, plane
// calibration, active window, teaching. Keys stay held from step to step, so a count that does not
// rise is due to the condition just changed.
TEST_F(LiveImageTest, RulerModeTakesAPointPerTickWhileTheKeyIsHeld)
{
    UseCounterCard();
    UseCamera();
    SkipStartUp();
    form->P_Camera->SetChecked(true);
    // Switched on beforehand, so that the first ruler click visibly hides the crosshair and the
    // second has something to restore.
    form->CrossAxis.bCrossAxisShow = true;
    form->P_ShowRulerClick(nullptr);
    EXPECT_TRUE(form->ShowRuler);
    EXPECT_TRUE(form->P_ShowRuler->Checked());
    EXPECT_FALSE(form->CrossAxis.bCrossAxisShow);
    const TPoint seed = form->MeasureUI.Measure.GetObjectPoint();
    EXPECT_EQ(seed.x, static_cast<int>(form->PlotImage->Width() * 0.5));
    EXPECT_EQ(seed.y, static_cast<int>(form->PlotImage->Height() * 0.5));

    form->SetCaption("Dravo main");
    form->Show();
    // Points are taken only while the main window is active, so it has to be shown and activated,
    // and the events processed, before MainWindowActive can turn true.
    QApplication::setActiveWindow(form->Widget());
    QApplication::processEvents();
    ASSERT_TRUE(form->MainWindowActive());

    HoldKeyForTest(VK_SPACE, true);
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_EQ(form->GeometricSet.Elements.size(), 5u);

    // During a plane calibration Space serves the calibration; Execute still takes points.
    form->PlaneCalibrating = true;
    Tick();
    EXPECT_EQ(form->GeometricSet.Elements.size(), 5u);
    HoldKeyForTest(0x2B, true);
    Tick();
    EXPECT_EQ(form->GeometricSet.Elements.size(), 6u);

    // Another window active: nothing.
    QWidget other;
    other.setWindowTitle("dialog");
    other.show();
    // Activating the second window is the only change here; both keys are still down, so a loop
    // that looked at the keys alone would add a point.
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    EXPECT_FALSE(form->MainWindowActive());
    Tick();
    EXPECT_EQ(form->GeometricSet.Elements.size(), 6u);

    // While a step is being taught a ruler point is refused, once per press.
    QApplication::setActiveWindow(form->Widget());
    QApplication::processEvents();
    ASSERT_TRUE(form->MainWindowActive());
    // Two ticks with the key down must give one box, not two: the refusal is remembered until the
    // key is let go. Only one answer is queued to match.
    form->AutoInspection.RecordingOn = 1;
    form->AutoInspection.RecordMode = 1;
    const size_t boxes = Responder().Shown().size();
    Responder().Answer(IDOK);
    Tick();
    Tick();
    EXPECT_EQ(form->GeometricSet.Elements.size(), 6u);
    ASSERT_EQ(Responder().Shown().size(), boxes + 1);
    EXPECT_EQ(Responder().Last()->Request.Text.str(), "Learning mode is not available!!");
    // Both keys go up for one tick so that the loop sees the release. Without that tick the next
    // press would look like the same one, and the second box would not come.
    HoldKeyForTest(0x2B, false);
    HoldKeyForTest(VK_SPACE, false);
    Tick();
    HoldKeyForTest(VK_SPACE, true);
    form->PlaneCalibrating = false;
    Responder().Answer(IDOK);
    Tick();
    EXPECT_EQ(Responder().Shown().size(), boxes + 2);
    EXPECT_EQ(form->GeometricSet.Elements.size(), 6u);
    form->AutoInspection.RecordingOn = 0;
    HoldKeyForTest(VK_SPACE, false);

    // A second click restores both, and the lens centre moves the seed.
    form->P_ShowRulerClick(nullptr);
    EXPECT_FALSE(form->ShowRuler);
    EXPECT_TRUE(form->CrossAxis.bCrossAxisShow);
    // With a lens centre set, the seed is that point cut to whole pixels instead of the image's
    // middle: 301.7 gives 301, where rounding would give 302.
    form->Calibrate.bLenCenter = true;
    form->Calibrate.LenCenter.PixelX = 301.7;
    form->Calibrate.LenCenter.PixelY = 222.2;
    form->P_ShowRulerClick(nullptr);
    EXPECT_EQ(form->MeasureUI.Measure.GetObjectPoint(), TPoint(301, 222));
}

// While calibrating, the loop draws guide pictures chosen by how many points have been collected.
// Each case sets a count and reads the picture numbers from the recorded drawing calls, in drawing
// order.
TEST_F(LiveImageTest, CalibrationGuidePicturesByCollectedPoints)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    UseCamera();
    SkipStartUp();
    form->P_Camera->SetChecked(true);
    form->Calibrate.Calibrating = true;
    struct Case {
        int Points;
        std::vector<int> Pictures;
    };
    const Case cases[] = {{0, {1}}, {2, {5}}, {5, {11, 8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Points);
        // The points are default ones, since only their number is varied. The call list is cleared
        // afterwards, so each case sees the drawing of its own tick.
        form->Calibrate.CalibrationPoints.assign(c.Points, TImgPoint());
        TCanvas* canvas = form->imageRawImage->Canvas();
        canvas->ClearCalls();
        Tick();
        std::vector<int> drawn;
        for (const TCanvasCall& call : canvas->Calls())
            if (call.Name == std::string("ImageListDraw"))
                drawn.push_back(call.Args.at(2));
        // Only the pictures the list holds are drawn.
        std::vector<int> expected;
        // A picture number past the end of the list is left out of the expectation: with 10
        // pictures in the list, the case of 5 points would expect only 8 and not 11.
        for (int p : c.Pictures)
            if (p < form->ImageList3->Count())
                expected.push_back(p);
        EXPECT_EQ(drawn, expected);
    }
}

// The same lack of a grabber as in the start-up test, but past start-up and with the live view
// checked. Here the loop stops its timer, shows the message once, saves the elements, closes the
// form and asks for exit code 0.
TEST_F(LiveImageTest, MissingGrabberWithTheLiveViewOnShutsDownNormally)
{
    UseCounterCard();
    SkipStartUp();
    // The shutdown writes its copy below the program folder, so this is turned to the test's own
    // folder before the tick. Exactly one .vmf file must then stand in its DravoTEMP.
    form->GeometricSet.ProgramFolder = AnsiString(folder.Path());
    TImgPoint p(10, 10);
    form->GeometricSet.AddImageElement(&p);
    bool closed = false;
    form->OnClose = [&](TObject*, TCloseAction&) { closed = true; };
    form->timerLive->SetEnabled(true);
    form->P_Camera->SetChecked(true);
    Responder().Answer(IDOK);
    Tick();
    EXPECT_FALSE(form->timerLive->Enabled());
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, VmMessage->StatusTexts[42]);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(ExitRequested());
    EXPECT_EQ(RequestedExitCode(), 0u);
    int saved = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() + "DravoTEMP"))
        saved += entry.path().extension() == ".vmf";
    EXPECT_EQ(saved, 1);
}

// The card throws on its first read and works from then on. The caption keeps its old text after
// the first tick, which shows that the display step was skipped, and changes on the second, which
// shows that the loop itself went on. No box may appear.
TEST_F(LiveImageTest, AnExceptionSkipsTheRestOfTheTickOnly)
{
    auto card = std::make_unique<TTestCounterCard>();
    card->Device[0] = 7.0f;
    int reads = 0;
    card->OnRead = [&](int) {
        if (++reads == 1)
            throw Exception("scale lost");
    };
    form->CounterCard = std::move(card);
    SkipStartUp();
    form->Xdimension->SetCaption("before");
    Tick();
    EXPECT_TRUE(Responder().Shown().empty());
    EXPECT_EQ(form->Xdimension->Caption(), AnsiString("before"));
    Tick();
    EXPECT_EQ(form->Xdimension->Caption(), FormatPaddedNumber(form->CounterCard->Readout(0), "0.000"));
    EXPECT_NE(form->Xdimension->Caption(), AnsiString("before"));
}

TEST_F(LiveImageTest, PositionDisplayFollowsTheStageAndTheUnits)
{
    UseCounterCard();
    SkipStartUp();
    Tick();
    const double x0 = form->CounterCard->Readout(0);
    EXPECT_EQ(form->Xdimension->Caption(), FormatPaddedNumber(static_cast<float>(x0), "0.000"));
    machine.MoveBy(SimAxis::X, -1.25);
    Tick();
    const double x1 = form->CounterCard->Readout(0);
    // The distance is compared without its sign, so the test does not depend on whether the scale
    // counts along with the simulated axis or against it.
    EXPECT_NEAR(std::abs(x1 - x0), 1.25, 1e-9);
    EXPECT_NEAR(form->PositionValues[0], x1, 1e-4);
    EXPECT_EQ(form->Xdimension->Caption(), FormatPaddedNumber(static_cast<float>(x1), "0.000"));

    // Inches with relative zeros subtract the inch zeros of all three axes.
    form->CounterCard->InchDisplay = true;
    // One flag is set, yet all axes subtract their zeros. The entries hold 1 to 6, so the expected
    // values tell which one is used: X in inches takes entry 1 (2.0) and Z takes entry 5 (6.0).
    form->CounterCard->RelativeZeroSet[0] = true;
    for (int i = 0; i < 6; ++i)
        form->CounterCard->RelativeZero[i] = static_cast<float>(i + 1);
    Tick();
    const double z = form->CounterCard->ReadoutInch(2);
    EXPECT_EQ(form->Xdimension->Caption(),
              FormatPaddedNumber(static_cast<float>(x1 * LiveInchPerMillimetre - 2.0f), "0.000"));
    EXPECT_EQ(form->Zdimension->Caption(), FormatPaddedNumber(static_cast<float>(z - 6.0f), "0.000"));

    // Part coordinates ignore them.
    form->Btn_CrossLine_abs_incClick(nullptr);
    EXPECT_TRUE(form->Btn_CrossLine_abs_inc->Down());
    Tick();
    EXPECT_EQ(form->Xdimension->Caption(),
              FormatPaddedNumber(static_cast<float>(x1 * LiveInchPerMillimetre), "0.000"));
    EXPECT_EQ(form->Zdimension->Caption(), FormatPaddedNumber(static_cast<float>(z), "0.000"));
    form->Btn_CrossLine_abs_incClick(nullptr);
    EXPECT_TRUE(form->CrossLineAbsolute);
}

TEST(PositionDisplayText, PaddedNumbersAndAngles)
{
    // The expected texts here and in the angle test fit a padding of two blanks for each character
    // short of ten: "12.346" has 6 and gets 8 blanks, "123.500" has 7 and gets 6. The long number
    // has 12 characters and stays unpadded.
    EXPECT_EQ(FormatPaddedNumber(12.3456f, "0.000"), AnsiString(std::string(8, ' ') + "12.346"));
    EXPECT_EQ(FormatPaddedNumber(-1234567.5f, "0.000"), AnsiString("-1234567.500"));
    TMainForm form(nullptr);
    struct Case {
        double X, Y, Degrees;
    };
    // Angles run counter-clockwise from the positive x axis, and the zero vector gives 0. The last
    // case lies just below the axis: a plain wrap would give about 359.99999999 degrees and print
    // as 360.000, so it has to come out as 0.
    const Case cases[] = {{0, -5, 270}, {-5, 0, 180}, {5, 5, 45}, {0, 0, 0}, {5, -1e-9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Degrees);
        const double a = form.GetVectorAngle(c.X, c.Y) / PolarAnglePi * 180.0;
        EXPECT_EQ(FormatFloat("0.000", a), FormatFloat("0.000", c.Degrees));
    }
    EXPECT_LT(form.GetVectorAngle(5, -1e-9), 6.283185307179586);
}

TEST(PositionDisplayText, DroFormatByDecimals)
{
    TMainForm form(nullptr);
    // Zero to five decimals give the matching pattern, zero keeping its point. The values outside,
    // 7 and -1, fall back to three decimals. The inch digits are kept apart and stay at 2
    // throughout.
    const std::pair<int, const char*> cases[] = {{0, "0."},   {1, "0.0"},     {2, "0.00"},  {3, "0.000"},
                                                 {4, "0.0000"}, {5, "0.00000"}, {7, "0.000"}, {-1, "0.000"}};
    for (const auto& [digits, pattern] : cases) {
        form.MmDroDigits = digits;
        form.InchDroDigits = 2;
        form.SetDroFormat(false);
        EXPECT_EQ(VmMessage->DroFormat, AnsiString(pattern)) << digits;
        form.SetDroFormat(true);
        EXPECT_EQ(VmMessage->DroFormat, AnsiString("0.00"));
    }
    // The format is global and this test has no fixture to set it again, so it puts the usual
    // pattern back itself.
    VmMessage->DroFormat = "0.000";
}

TEST_F(LiveImageTest, AngleShownAsDegreesMinutesSecondsOrDecimal)
{
    UseCounterCard();
    SkipStartUp();
    Tick();
    // Relative zeros that put the shown vector at the angle, length 10.
    const double x = form->PositionValues[0];
    const double y = form->PositionValues[1];
    // Solves for the zeros instead of moving the stage: with zeros x - 10 cos and y - 10 sin, the
    // shown vector is (10 cos, 10 sin). X uses entry 0 and Y entry 2 of the millimetre zeros.
    const auto showAngle = [&](double degrees) {
        const double theta = degrees / 180.0 * PolarAnglePi;
        form->CounterCard->RelativeZeroSet[2] = true;
        form->CounterCard->RelativeZero[0] = static_cast<float>(x - 10.0 * std::cos(theta));
        form->CounterCard->RelativeZero[2] = static_cast<float>(y - 10.0 * std::sin(theta));
        Tick();
    };
    AngleAsDms = true;
    // Size 24 where the text fits the panel; three digits of degrees with
    // minutes and seconds may be drawn smaller, never larger.
    showAngle(5.25);
    EXPECT_EQ(form->Adimension->Font()->Size(), 24);
    // 5.25 degrees are 5 degrees and 0.25 * 60 = 15 minutes, with no seconds left.
    EXPECT_EQ(form->Adimension->Caption(), AnsiString("5. 15' 0'' "));
    showAngle(123.5);
    EXPECT_LE(form->Adimension->Font()->Size(), 24);
    EXPECT_EQ(form->Adimension->Caption().str().substr(0, 5), "123. ") << form->Adimension->Caption().str();
    EXPECT_EQ(FormatDegMinSec(123.5), AnsiString("123. 30' 0'' "));
    AngleAsDms = false;
    // The zeros still stand for 123.5 degrees, so this tick changes only the notation and the font
    // size. Entries 6 and 7 of the position values hold the vector's length and its angle in
    // degrees.
    Tick();
    EXPECT_EQ(form->Adimension->Font()->Size(), 26);
    EXPECT_EQ(form->Adimension->Caption(), AnsiString(std::string(6, ' ') + "123.500"));
    EXPECT_NEAR(form->PositionValues[6], 10.0, 1e-3);
    EXPECT_NEAR(form->PositionValues[7], 123.5, 1e-3);
}

TEST_F(LiveImageTest, MagnificationLabelFollowsTheToggle)
{
    form->Calibrate.Method = TCalibrate::MethodLinear;
    // 0.01 mm per pixel.
    double* a = form->Calibrate.CoeffLinear.Data;
    a[0] = 0.01, a[1] = 0.0, a[2] = 0.0, a[3] = 0.0, a[4] = 0.01, a[5] = 0.0;
    form->P_ShowMagnificationClick(nullptr);
    EXPECT_TRUE(form->MagnificationShown);
    EXPECT_TRUE(form->P_ShowMagnification->Checked());
    EXPECT_TRUE(form->ShowMagnification->Visible());
    EXPECT_EQ(form->P_ShowMagnification->Caption(), VmMessage->StatusTexts[68]);
    EXPECT_EQ(form->ShowMagnification->Caption(), AnsiString("  30.0X"));
    form->P_ShowMagnificationClick(nullptr);
    EXPECT_FALSE(form->P_ShowMagnification->Checked());
    EXPECT_FALSE(form->ShowMagnification->Visible());
    EXPECT_EQ(form->P_ShowMagnification->Caption(), VmMessage->StatusTexts[69]);

    // A pixel size of zero must show 0.0X and not fail on the division. The coefficients are
    // changed through a pointer into the form's calibration, so the label needs an explicit update
    // to follow.
    a[0] = 0.0, a[4] = 0.0;
    form->UpdateMagnification();
    EXPECT_EQ(form->ShowMagnification->Caption(), AnsiString("    0.0X"));
}

TEST_F(LiveImageTest, CaptureWritesJpegWithTheLabelAndOnlyKnownExtensions)
{
    UseCamera();
    SkipStartUp();
    form->P_Camera->SetChecked(true);
    form->P_ShowMagnificationClick(nullptr);
    // The label covers x 10 to 70 and y 10 to 30, so the pixel (12, 27) read from the saved
    // picture lies inside its lower left corner.
    form->ShowMagnification->SetBounds(10, 10, 60, 20);
    const std::string jpg = folder.Path() + "still.jpg";
    Responder().AnswerFile(AnsiString(jpg));
    form->P_CaptureClick(nullptr);
    EXPECT_FALSE(form->P_Camera->Checked());
    ASSERT_TRUE(std::filesystem::exists(jpg));
    TJPEGImage back;
    back.LoadFromFile(AnsiString(jpg));
    EXPECT_EQ(back.Width(), form->imageRawImage->Picture()->Bitmap()->Width());
    TBitmap picture;
    picture.Assign(&back);
    // Yellow where the box stands (JPEG is lossy: near).
    const TColor c = picture.Canvas()->Pixels(12, 27);
    EXPECT_GT(c & 0xFF, 200u);
    EXPECT_GT((c >> 8) & 0xFF, 200u);
    EXPECT_LT((c >> 16) & 0xFF, 60u);

    // The extension is compared with its case: "Bmp" is refused while "BMP" is written. The
    // refused names are tried first, because on a file system that ignores case the later
    // still.BMP would also be found as still.Bmp.
    for (const char* name : {"still.jpeg", "still.Bmp"}) {
        Responder().AnswerFile(AnsiString(folder.Path() + name));
        form->P_CaptureClick(nullptr);
        EXPECT_FALSE(std::filesystem::exists(folder.Path() + name)) << name;
    }
    Responder().AnswerFile(AnsiString(folder.Path() + "still.BMP"));
    form->P_CaptureClick(nullptr);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "still.BMP"));
}

TEST_F(LiveImageTest, StillPictureIsProcessedEveryTickWithoutGrabbing)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    UseCamera();
    SkipStartUp();
    form->ColourImage.Resize(64, 48);
    // Ten bytes cover the first three pixels at three bytes each, so pixel (1, 0) is bytes 3 to 5
    // and shows as 0x404040.
    std::memset(form->ColourImage.PixelAddress(0, 0), 0x40, 10);
    form->LoadBmp->SetChecked(true);
    SimCaptureDevice* device = machine.Find<SimCaptureDevice>();
    ASSERT_NE(device, nullptr);
    // A working camera is connected, so an unchanged call count over two ticks shows that the
    // loaded picture keeps the loop from grabbing, not the lack of a device.
    const size_t before = device->Calls().size();
    Tick();
    Tick();
    EXPECT_EQ(device->Calls().size(), before);
    EXPECT_EQ(LivePixel(1, 0), TColor(0x404040));
}

TEST_F(LiveImageTest, BlackWhiteExchangeAndTheImageBox)
{
    form->MeasureUI.GeometryToolCode = 3;
    form->P_BlackWhiteExchangeClick(nullptr);
    EXPECT_EQ(form->MeasureUI.GeometryToolCode, 1000);
    EXPECT_TRUE(form->MeasureUI.bBlackWhiteExchange);
    EXPECT_TRUE(form->P_BlackWhiteExchange->Checked());
    form->P_BlackWhiteExchangeClick(nullptr);
    EXPECT_FALSE(form->MeasureUI.bBlackWhiteExchange);
    EXPECT_FALSE(form->P_BlackWhiteExchange->Checked());

    // Taken off its parent first, so that the click has to put the panel back on Panel3 and fit
    // it, 2 pixels narrower and 1 pixel lower.
    form->Panel1->SetParent(nullptr);
    form->ShowImageBox1Click(nullptr);
    EXPECT_EQ(form->Panel1->Parent(), form->Panel3);
    EXPECT_EQ(form->Panel1->Width(), form->Panel3->Width() - 2);
    EXPECT_EQ(form->Panel1->Height(), form->Panel3->Height() - 1);

    form->Panel1MouseMove(nullptr, TShiftState(), 1, 1);
    EXPECT_EQ(form->Panel1->Cursor(), crHandPoint);
}

}  // namespace

namespace {

TEST(LiveImageHandlers, TheLiveTimerAndTheCameraCommandsAreBound)
{
    TMainForm form(nullptr);
    EXPECT_TRUE(form.timerLive->OnTimer);
    EXPECT_TRUE(form.P_Camera->OnClick);
    EXPECT_TRUE(form.P_Capture->OnClick);
    EXPECT_TRUE(form.Panel1->OnResize);
    // An interval of 0 counts as not set, and the timer then starts with 150 ms.
    form.LiveTimerInterval = 0;
    form.StartLiveTimer();
    EXPECT_TRUE(form.timerLive->Enabled());
    EXPECT_EQ(form.timerLive->Interval(), 150u);
    form.timerLive->SetEnabled(false);
}

TEST(LiveImageHandlers, PanelLimitsFollowTheVideoStandardOfCameraTwo)
{
    TMainForm form(nullptr);
    TMainForm* savedMain = MainForm;
    // The resize handler finds the dialog through a global pointer, so both globals point to local
    // objects during the test. They are put back at the end, before those objects go away; the
    // checks between are EXPECTs, which do not return early.
    MainForm = &form;
    TAcquisitionDeviceForm* saved = AcquisitionDeviceForm;
    TAcquisitionDeviceForm dialog(nullptr);
    AcquisitionDeviceForm = &dialog;
    dialog.rgSyncTypeCamera2->SetItemIndex(1);
    form.Panel1Resize(nullptr);
    // The size asked for is far beyond either limit, so the width and height that result are the
    // limits themselves.
    form.Panel1->SetBounds(0, 0, 2000, 2000);
    EXPECT_EQ(form.Panel1->Width(), 778);
    EXPECT_EQ(form.Panel1->Height(), 586);
    dialog.rgSyncTypeCamera2->SetItemIndex(0);
    form.Panel1Resize(nullptr);
    EXPECT_EQ(form.Panel1->Constraints()->MaxWidth(), 650);
    EXPECT_EQ(form.Panel1->Constraints()->MaxHeight(), 490);
    AcquisitionDeviceForm = saved;
    MainForm = savedMain;
}

}  // namespace

namespace {

TEST_F(LiveImageTest, ADocumentInInchesGetsTheSeedInInches)
{
    UseCounterCard();
    SkipStartUp();
    form->LoadBmp->SetChecked(true);
    form->GeometricSet.InchFlag = true;
    machine.MoveBy(SimAxis::X, 3.0);
    Tick();
    EXPECT_NEAR(form->GeometricSet.CrossCentre.GetX(), form->PositionValues[0] * 0.0393700787401574, 1e-5);
    EXPECT_NEAR(form->GeometricSet.CrossCentre.GetY(), form->PositionValues[1] * 0.0393700787401574, 1e-5);
    // At a position of 0 both units would give the same value and the checks above would prove
    // nothing.
    EXPECT_NE(form->GeometricSet.CrossCentre.GetX(), 0.0);
}

// Part coordinates in either unit: the origin stands in the document's unit,
// so the point is converted before the origin is subtracted. The origins are
// placed from the seed point so that the shown part coordinates are known:
// (-25.4, 12.7) mm, (-1, 0.5) in.
TEST_F(LiveImageTest, PartCoordinatesOnThePositionDisplayInBothUnits)
{
    UseCounterCard();
    SkipStartUp();
    machine.MoveBy(SimAxis::X, 30.0);
    machine.MoveBy(SimAxis::Y, -20.0);
    Tick();
    const double seedX = form->PositionValues[0];
    const double seedY = form->PositionValues[1];
    ASSERT_GT(std::abs(seedX), 1.0);
    enum class Origin { Machine, Shifted, ShiftedAndTurned };
    struct Case {
        bool Inch;
        Origin Kind;
        const char *X, *Y;  // shown texts without the padding; null: the seed's own
    };
    const Case cases[] = {
        {false, Origin::Machine, nullptr, nullptr},   {true, Origin::Machine, nullptr, nullptr},
        {false, Origin::Shifted, "-25.400", "12.700"}, {true, Origin::Shifted, "-1.0000", "0.5000"},
        {false, Origin::ShiftedAndTurned, "-25.400", "12.700"},
        {true, Origin::ShiftedAndTurned, "-1.0000", "0.5000"},
    };
    form->InchDroDigits = 4;
    form->MmDroDigits = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "inch " << c.Inch << " origin " << static_cast<int>(c.Kind));
        // Origins are written in millimetres, so the form is first switched back if the case
        // before left it in inches. The unit switch below then converts origins and display
        // together.
        if (form->GeometricSet.InchFlag)
            form->MM2InchClick(nullptr);
        TGrid& grid = form->GeometricSet.Grid;
        grid.Translated = c.Kind == Origin::Shifted;
        grid.TranslatedAndRotated = c.Kind == Origin::ShiftedAndTurned;
        grid.Rotated = false;
        // Origins in millimetres; the unit switch converts them with the document.
        grid.PartOrigin.X = seedX + 25.4;
        grid.PartOrigin.Y = seedY - 12.7;
        const double a = PolarAnglePi / 2;
        grid.RotOrigin.SetAngle(a);
        // The point is turned first and the origin subtracted in the turned frame. At 90 degrees a
        // seed of (30, -20) turns to (20, 30); the origin is then (45.4, 17.3), and the difference
        // is again (-25.4, 12.7).
        grid.RotOrigin.X = seedX * std::cos(a) - seedY * std::sin(a) + 25.4;
        grid.RotOrigin.Y = seedX * std::sin(a) + seedY * std::cos(a) - 12.7;
        if (c.Inch)
            form->MM2InchClick(nullptr);
        ASSERT_EQ(form->CounterCard->InchDisplay, c.Inch);
        if (form->CrossLineAbsolute)
            form->Btn_CrossLine_abs_incClick(nullptr);
        Tick();
        const double k = c.Inch ? LiveInchPerMillimetre : 1.0;
        const AnsiString& pattern = VmMessage->DroFormat;
        const AnsiString x = c.X ? AnsiString(c.X) : FormatFloat(pattern, static_cast<float>(seedX * k));
        const AnsiString y = c.Y ? AnsiString(c.Y) : FormatFloat(pattern, static_cast<float>(seedY * k));
        const auto shown = [](const AnsiString& caption) {
            const std::string text = caption.str();
            // For a caption of blanks only, the search returns npos; the min cuts it to the text's
            // length, so substr gives an empty text instead of throwing.
            return AnsiString(text.substr(std::min(text.size(), text.find_first_not_of(' '))));
        };
        EXPECT_EQ(shown(form->Xdimension->Caption()), x);
        EXPECT_EQ(shown(form->Ydimension->Caption()), y);
        // The machine position the tools read stays in millimetres.
        EXPECT_NEAR(form->PositionValues[0], seedX, 1e-4);
    }
}

// Every command that paints the feature view anew wipes the part-axes cross;
// the next frame draws the new cross without "removing" the old one, which on
// the fresh view would draw it again beside the new one.
TEST_F(LiveImageTest, TheFeatureViewHoldsOneCrossAfterEveryRedraw)
{
    UseCounterCard();
    SkipStartUp();
    form->LoadBmp->SetChecked(true);
    Tick();
    const double seedX = form->PositionValues[0];
    const double seedY = form->PositionValues[1];
    for (int i = 0; i < 6; ++i) {
        TImgPoint p(100, 100);
        // None in the columns the cross passes through.
        p.X = seedX + (i % 3 - 1) * 10.0 + 5.0;
        p.Y = seedY + (i / 3 - 0.5) * 10.0;
        form->GeometricSet.AddImageElement(&p);
    }
    TImage* view = form->InspectImg;
    // Columns of the view that a vertical line of the cross's colour fills
    // (but for what other lines cross it).
    const auto crossColumns = [&](TColor colour) {
        int columns = 0;
        for (int x = 0; x < view->Width(); ++x) {
            int n = 0;
            for (int y = 0; y < view->Height(); ++y)
                n += view->Canvas()->Pixels(x, y) == colour;
            columns += n >= view->Height() * 3 / 4;  // the part origin's marker may cross it
        }
        return columns;
    };
    // The step changes sign with every move. Each tick thus sees a moved stage and draws new axes,
    // while the cross swings between two places and stays in the view; two moves per command bring
    // it back to where it was.
    double step = 0.7;
    const auto moveAndTick = [&] {
        machine.MoveBy(SimAxis::X, step);
        step = -step;
        Tick();
    };
    struct Redraw {
        const char* Name;
        std::function<void()> Run;
    };
    // The commands run one after another on the same form, so each works on what the ones before
    // it left. The last needs MarksPending set before its click.
    const Redraw redraws[] = {
        {"delete", [&] { form->E_DeletebyCallClick(nullptr); }},
        {"undo", [&] { form->E_UndoClick(nullptr); }},
        {"fill view", [&] { form->E_FillViewClick(nullptr); }},
        {"cross marks", [&] { form->Btn_ShowCrossMarkClick(nullptr); }},
        {"group numbers", [&] { form->Btn_DisplayDataGroupNumberClick(nullptr); }},
        {"machine origin", [&] { form->Btn_MachineOriginClick(nullptr); }},
        {"box refresh",
         [&] {
             form->GeometricSet.MarksPending = true;
             form->temp1SBtnClick(nullptr);
         }},
    };
    for (const Redraw& redraw : redraws) {
        SCOPED_TRACE(redraw.Name);
        moveAndTick();
        const int before = form->GeometricSet.CrossCentre.GetPixelX();
        ASSERT_GT(before, 0);
        ASSERT_LT(before, view->Width());
        // The cross's colour is read again for each command, from the column where the cross
        // stands now, and exactly one such column must exist before the command runs.
        const TColor colour = view->Canvas()->Pixels(before, 1);
        ASSERT_EQ(crossColumns(colour), 1);
        redraw.Run();
        // If the old cross were "removed" on the fresh view, it would appear at its old column
        // beside the new one, and the count would be 2.
        moveAndTick();
        const int after = form->GeometricSet.CrossCentre.GetPixelX();
        ASSERT_NE(after, before);
        EXPECT_EQ(crossColumns(colour), 1);
        EXPECT_EQ(view->Canvas()->Pixels(after, 1), colour);
    }
}

}  // namespace

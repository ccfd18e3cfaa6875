// The Picolo grabber over the simulated board: set-up, the level mapping,
// cameras, acquisition, and the board's failures.
#include "machine/QevFrameGrabber.h"
#include "platform/sim/SimPicoloBoard.h"
#include "platform/win/WinApi.h"

#include "GrabberTest.h"

#include <memory>

namespace {

// Adds access to the simulated Picolo board and a short way to build grabbers. The grabber does
// its whole set-up in the constructor, so a test that wants a failure there must arrange it on the
// board before calling Grabber.
class PicoloTest : public GrabberTest {
protected:
    // Looked up afresh on each call, so no reference is kept across a machine reset. The result is
    // dereferenced directly: the board must be plugged in.
    SimPicoloBoard& Board() { return *machine.Find<SimPicoloBoard>(); }

    // The default Picolo set-up: camera 0 alone, one grey image.
    static std::unique_ptr<QevFrameGrabber> Grabber(bool e0 = true, bool e1 = false, bool e2 = false,
                                                    int standard = TDravoFrameGrabber::StandardNtsc, int count = 1)
    {
        // The three cameras get the same standard and image count, whether enabled or not.
        return std::make_unique<QevFrameGrabber>(0, e0, e1, e2, standard, count, standard, count, standard, count);
    }
};

}  // namespace

TEST_F(PicoloTest, OpensCameraZeroOnVideoInputTwoWithTheBoardsOwnLevels)
{
    const DWORD start = GetTickCount();
    auto grabber = Grabber();
    EXPECT_TRUE(grabber->IsConnected());
    // Camera n is wired to input n + 2, so camera 0 is on 2, camera 1 on 3 and camera 2 on 4.
    EXPECT_EQ(Board().Input(), 2);
    EXPECT_EQ(Board().BufferCount(), 2u) << "one grey and one colour buffer";
    EXPECT_EQ(GetTickCount() - start, 160u) << "the pause after the camera switch";
    // The levels are the board's own values on a scale of 0 to 1000, truncated. Gain 1.0 of 2.36
    // gives 423.7, read as 423; offset 0 in the range -0.5 to 0.496 gives 502.0; hue 0 in the
    // range -89.3 to 90 gives 498.05, read as 498.
    EXPECT_EQ(grabber->GetGainBW(), 423);
    EXPECT_EQ(grabber->GetOffsetBW(), 502);
    EXPECT_EQ(grabber->GetHueColor(), 498);
    EXPECT_EQ(grabber->GetGainColor(), 423);
    EXPECT_EQ(grabber->GetOffsetColor(), 502);
}

TEST_F(PicoloTest, TakesTheBoardStandardAndFrameSizeFromTheVideoStandard)
{
    struct Case {
        int Code;
        int BoardStandard;
        int Width, Height;
    };
    // Code 5 is none of the named standards and gets the same treatment as NTSC: board standard 2
    // and 640 by 480.
    const Case cases[] = {
        {TDravoFrameGrabber::StandardPal, 1, 768, 576},
        {TDravoFrameGrabber::StandardNtsc, 2, 640, 480},
        {TDravoFrameGrabber::StandardSecam, 3, 768, 576},
        {5, 2, 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        auto grabber = Grabber(true, false, false, c.Code);
        EXPECT_EQ(Board().Standard(), c.BoardStandard);
        const QevImageBW8* grey = grabber->AcquireBW(0);
        EXPECT_EQ(grey->GetWidth(), c.Width);
        EXPECT_EQ(grey->GetHeight(), c.Height);
        const QevImageC24* colour = grabber->AcquireColor();
        EXPECT_EQ(colour->GetWidth(), c.Width);
        EXPECT_EQ(colour->GetHeight(), c.Height);
    }
}

TEST_F(PicoloTest, LevelsMapOntoBoardUnitsAndBackTruncated)
{
    struct Case {
        const char* Level;
        int Set;
        float Board;  // what the next acquisition writes
        int ReadBack;
    };
    // A level may read back one lower than it was set, because it is kept in board units and
    // truncated on the way back. Gain 999 becomes 999 * 0.00236 = 2.35764 and returns as 998;
    // offset 1 becomes -0.499004 and returns as 0.
    const Case cases[] = {
        {"gain", 1000, 2.36f, 1000}, {"gain", 999, 2.35764f, 998}, {"gain", 500, 1.18f, 500},
        {"gain", 0, 0.0f, 0},        {"offset", 1, -0.499004f, 0}, {"offset", 0, -0.5f, 0},
        {"offset", 500, -0.002f, 500}, {"offset", 1000, 0.496f, 1000}, {"hue", 0, -89.3f, 0},
        {"hue", 500, 0.35f, 500},    {"hue", 1000, 90.0f, 1000},
    };
    auto grabber = Grabber();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Level << " " << c.Set);
        const std::string level = c.Level;
        if (level == "gain") {
            // Grey and colour levels are stored apart, so both are set and both read back. The
            // board itself receives the level of the kind of image being acquired.
            grabber->SetGainBW(c.Set);
            grabber->SetGainColor(c.Set);
            grabber->AcquireBW(0);
            EXPECT_NEAR(Board().Gain(), c.Board, 1e-5);
            EXPECT_EQ(grabber->GetGainBW(), c.ReadBack);
            EXPECT_EQ(grabber->GetGainColor(), c.ReadBack);
        } else if (level == "offset") {
            grabber->SetOffsetBW(c.Set);
            grabber->SetOffsetColor(c.Set);
            grabber->AcquireColor();
            EXPECT_NEAR(Board().Offset(), c.Board, 1e-5);
            EXPECT_EQ(grabber->GetOffsetBW(), c.ReadBack);
            EXPECT_EQ(grabber->GetOffsetColor(), c.ReadBack);
        } else {
            grabber->SetHueColor(c.Set);
            grabber->AcquireColor();
            EXPECT_NEAR(Board().Hue(), c.Board, 1e-4);
            EXPECT_EQ(grabber->GetHueColor(), c.ReadBack);
        }
    }
}

TEST_F(PicoloTest, LevelsReachTheBoardOnlyWithTheNextAcquisition)
{
    auto grabber = Grabber();
    // Grey and colour gain sit at opposite ends of the scale, so the value found on the board
    // shows which of the two was sent.
    grabber->SetGainBW(1000);
    grabber->SetGainColor(0);
    EXPECT_FLOAT_EQ(Board().Gain(), 1.0f) << "nothing sent yet";
    // Drops the calls made during set-up, so that the full list of one acquisition can be
    // compared, order included. The levels must come before PicoloAcquire to affect that image.
    Board().ClearCalls();
    grabber->AcquireBW(0);
    EXPECT_FLOAT_EQ(Board().Gain(), 2.36f);
    EXPECT_EQ(Board().Format(), SimPicoloBoard::FormatGrey8);
    const std::vector<std::string> grey = {
        "PicoloSelectImageFormat 7", "PicoloSetFilter 1",  "PicoloSetBufferList 1", "PicoloSelectBuffer 0",
        "PicoloWriteGain 2.36",      "PicoloWriteOffset 0", "PicoloAcquire 9 1",
    };
    EXPECT_EQ(Board().Calls(), grey);
    Board().ClearCalls();
    grabber->AcquireColor();
    EXPECT_FLOAT_EQ(Board().Gain(), 0.0f);
    // Colour uses buffer list 0 where grey uses list 1, and also writes the hue and the U and V
    // gains. The offset and hue were not set here, so the board's own 0 is written back.
    const std::vector<std::string> colour = {
        "PicoloSelectImageFormat 2", "PicoloSetFilter 1",    "PicoloSetBufferList 0", "PicoloSelectBuffer 0",
        "PicoloWriteGain 0",         "PicoloWriteOffset 0",  "PicoloWriteHue 0",      "PicoloWriteUGain 1",
        "PicoloWriteVGain 1",        "PicoloAcquire 9 1",
    };
    EXPECT_EQ(Board().Calls(), colour);
}

TEST_F(PicoloTest, CamerasOneAndTwoMakeCameraOneCurrentOnInputThree)
{
    // With camera 0 left out, the lower of the two enabled cameras becomes current, which puts the
    // board on input 1 + 2 = 3.
    auto grabber = Grabber(false, true, true);
    EXPECT_TRUE(grabber->IsConnected());
    EXPECT_EQ(Board().Input(), 3);
    // No camera is wired to input 3: a black frame.
    EXPECT_LT(GreyAt(*grabber->AcquireBW(0), 100, 100), 5.0);
    EXPECT_TRUE(grabber->SwitchCamera(2));
    EXPECT_EQ(Board().Input(), 4);
}

TEST_F(PicoloTest, SwitchingCameras)
{
    auto grabber = Grabber(true, true, false);
    Board().ClearCalls();
    DWORD start = GetTickCount();
    // A number outside 0..2 changes nothing but waits.
    EXPECT_TRUE(grabber->SwitchCamera(5));
    EXPECT_EQ(GetTickCount() - start, 160u);
    EXPECT_TRUE(Board().Calls().empty());
    // A camera that was not enabled is refused at once.
    start = GetTickCount();
    EXPECT_FALSE(grabber->SwitchCamera(2));
    EXPECT_EQ(GetTickCount() - start, 0u);
    EXPECT_EQ(Board().Input(), 2);
    // A board that refuses keeps the current camera.
    Board().FailCall("PicoloSelectVideoInput");
    EXPECT_FALSE(grabber->SwitchCamera(1));
    EXPECT_EQ(ShownBoxes(), (std::vector<ShownBox>{{"Switch camera error !", "ERROR"}}));
    Board().FailCall("PicoloSelectVideoInput", false);
    grabber->AcquireBW(0);
    EXPECT_EQ(Board().Input(), 2);
    EXPECT_GT(GreyAt(*grabber->AcquireBW(0), 100, 100), 100.0) << "still camera 0's picture";
}

TEST_F(PicoloTest, TakesAtMost1024GreyImages)
{
    auto grabber = Grabber(true, false, false, TDravoFrameGrabber::StandardNtsc, 5000);
    // The 5000 requested images are cut to 1024, and the colour buffer makes 1025. The last valid
    // index is therefore 1023, and index 1024 yields null.
    EXPECT_EQ(Board().BufferCount(), 1025u);
    EXPECT_NE(grabber->AcquireBW(1023), nullptr);
    EXPECT_EQ(grabber->AcquireBW(1024), nullptr);
}

TEST_F(PicoloTest, NoCameraEnabledStartsTheBoardButDoesNotConnectOrHoldIt)
{
    auto grabber = Grabber(false, false, false);
    EXPECT_FALSE(grabber->IsConnected());
    EXPECT_EQ(Board().Calls().front(), "PicoloStart 0");
    EXPECT_FALSE(Board().Started()) << "given back at once";
    auto next = Grabber();
    EXPECT_TRUE(next->IsConnected()) << "the board is free for the next grabber";
    // The first grabber no longer holds the board, so destroying it must not stop the board that
    // the second one is using.
    grabber.reset();
    EXPECT_TRUE(Board().Started());
}

TEST_F(PicoloTest, AMissingBoardLeavesTheGrabberUnconnectedWithoutAMessage)
{
    // From here on Board() must not be called, as there is no board left to find. Acquiring
    // without a connection returns null for both kinds of image.
    machine.UnplugAll<SimPicoloBoard>();
    auto grabber = Grabber();
    EXPECT_FALSE(grabber->IsConnected());
    EXPECT_EQ(grabber->AcquireBW(0), nullptr);
    EXPECT_EQ(grabber->AcquireColor(), nullptr);
}

TEST_F(PicoloTest, AFailedSetUpStepIsReportedAndTheSetUpGoesOn)
{
    struct Case {
        const char* Function;
        std::vector<std::string> Messages;
        bool Connected;
    };
    // The messages are listed in the order they appear: colour is set up before grey, and the
    // camera switch comes last. The 2 in the texts is the number of the one enabled camera.
    const Case cases[] = {
        {"PicoloSelectImageFormat", {"Cannot select image format-->Color 2!", "Cannot select image format-->BW 2!"}, true},
        // Without a length the buffers cannot be registered either.
        {"PicoloGetImageBufferSize",
         {"Cannot get image buffer size 2!", "Cannot set image buffer-->Color 2", "Cannot get image buffer size 2!",
          "Cannot set image buffer 2"},
         true},
        {"PicoloSetImageBuffer", {"Cannot set image buffer-->Color 2", "Cannot set image buffer 2"}, true},
        {"PicoloGetImageSize",
         {"Cannot get image size 2!", "Cannot set image buffer-->Color 2", "Cannot get image size 2!",
          "Cannot set image buffer 2"},
         true},
        // The switch to the camera fails too, so no camera is current.
        {"PicoloSelectVideoInput",
         {"Cannot select video format-->Color 2!", "Cannot select video format-->BW 2!", "Switch camera error !"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Function);
        // The order matters. The reset clears the failure of the previous case, the responder
        // forgets its boxes, and the new failure must be in place before the grabber is
        // constructed.
        machine.Reset();
        Responder().Reset();
        Board().FailCall(c.Function);
        auto grabber = Grabber(false, false, true);
        EXPECT_EQ(grabber->IsConnected(), c.Connected);
        std::vector<ShownBox> expected;
        for (const std::string& m : c.Messages)
            expected.push_back({m, "ERROR"});
        EXPECT_EQ(ShownBoxes(), expected);
    }
}

TEST_F(PicoloTest, ReleasingTheGrabberGivesBackEveryRegisteredBufferAndTheBoard)
{
    Board().FailCall("PicoloSetImageBuffer");
    auto unregistered = Grabber();
    // Called for its side effect, with the list discarded: it tells the responder that the boxes
    // from the failed registrations stay unanswered.
    ShownBoxes();
    unregistered.reset();
    EXPECT_TRUE(CallsNamed(Board().Calls(), "PicoloReleaseImageBuffer").empty()) << "nothing registered";
    Board().FailCall("PicoloSetImageBuffer", false);

    // Two enabled cameras with three grey buffers and one colour buffer each make 2 * (3 + 1) = 8.
    // The release must return all eight before PicoloStop, which has to be the last call.
    auto grabber = Grabber(true, true, false, TDravoFrameGrabber::StandardPal, 3);
    EXPECT_EQ(Board().BufferCount(), 8u);
    Board().ClearCalls();
    grabber.reset();
    EXPECT_EQ(CallsNamed(Board().Calls(), "PicoloReleaseImageBuffer").size(), 8u);
    EXPECT_EQ(Board().Calls().back(), "PicoloStop");
    EXPECT_EQ(Board().BufferCount(), 0u);
    EXPECT_FALSE(Board().Started());
}

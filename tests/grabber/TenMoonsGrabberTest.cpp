// The TenMoons grabber over the simulated capture device: set-up, levels,
// cameras, frames, and the device's failures.
#include "machine/TenMoonsGrabber.h"
#include "platform/sim/SimCaptureDevice.h"
#include "platform/win/WinApi.h"

#include "GrabberTest.h"
#include "support/TempFolder.h"

#include <memory>

namespace {

// A made-up handle value that stands for no real window. The tests only pass it to the grabber and
// compare it with what the device reports back.
HWND const Owner = reinterpret_cast<HWND>(0x2a2a);

// Each test gets its own simulated machine from GrabberTest and builds its grabber itself, because
// much of what is tested happens inside the grabber's constructor.
class TenMoonsTest : public GrabberTest {
protected:
    // Looks the device up afresh at every call, so a test that resets the machine halfway does not
    // go on using an earlier reference. The result is dereferenced, so a capture device must be
    // plugged in.
    SimCaptureDevice& Device() { return *machine.Find<SimCaptureDevice>(); }

    // The default machine's set-up: camera 1 (the camera pin) alone, NTSC.
    static std::unique_ptr<TTenMoonsGrabber> DefaultGrabber(int standard = TDravoFrameGrabber::StandardNtsc)
    {
        // The three flags enable cameras 0, 1 and 2. The standard goes in the seventh place, and
        // the frame size test relies on it reaching the device for camera 1.
        return std::make_unique<TTenMoonsGrabber>(0, false, true, false, 1, 1, standard, 1, 1, 1, Owner);
    }
    static std::unique_ptr<TTenMoonsGrabber> Grabber(bool e0, bool e1, bool e2)
    {
        return std::make_unique<TTenMoonsGrabber>(0, e0, e1, e2, 1, 1, 1, 1, 1, 1, Owner);
    }

    // The camera shows a picture of width x height whose pixel (x, y) has
    // colour(x, y).
    void ShowPicture(int width, int height, const std::function<uint32_t(int, int)>& colour)
    {
        // The ASSERT macros return from the function they stand in, which is why this helper
        // returns void and hands nothing back to the test.
        const std::string path = folder / "picture.bmp";
        ASSERT_TRUE(WritePicture(path, width, height, colour));
        ASSERT_TRUE(machine.Camera().ShowStillImage(path));
    }

    TempFolder folder;
};

}  // namespace

// The whole set-up runs in the constructor: open the device, set up the camera, ask for the four
// property ranges, route the pin, then write the colour levels. Contrast (1) is written before
// brightness (0). Each level starts at 500 and is sent as 500 * 10 = 5000.
TEST_F(TenMoonsTest, OpensTheDefaultCameraInTheOrderTheDeviceNeeds)
{
    // Read before the grabber exists, since the wait is part of its constructor. The check for
    // exactly 200 needs a clock that advances only by that wait.
    const DWORD start = GetTickCount();
    auto grabber = DefaultGrabber();
    EXPECT_TRUE(grabber->IsConnected());
    EXPECT_EQ(GetTickCount() - start, 200u) << "the device settles once per camera";
    const std::vector<std::string> expected = {
        "DSStream_Initialize",
        "DSStream_ConnectDevice",
        "DSStream_SetOwnerWnd",
        "DSStream_SetMessageDrain",
        "DSStream_SetNotifyWindow 10053",
        "DSStream_SetVideoStandard 1",
        "DSStream_GetVideoInfo 2",
        "DSStream_SetWindowPos 0 0 640 480",
        "DSStream_SetVideoInfo 2",
        "DSStream_GetCurrentDib null",
        "DSStream_GetVideoPropertyValue 0",
        "DSStream_GetVideoPropertyValue 1",
        "DSStream_GetVideoPropertyValue 2",
        "DSStream_GetVideoPropertyValue 3",
        "DSStream_RouteInPinToOutPin 1 0",
        "DSStream_SetVideoPropertyValue 1 5000",
        "DSStream_SetVideoPropertyValue 0 5000",
        "DSStream_SetVideoPropertyValue 2 5000",
        "DSStream_SetVideoPropertyValue 3 5000",
    };
    // The complete log is compared, so an added, missing or reordered call fails the test. The
    // GetCurrentDib call with null asks for the image size only and fetches no picture.
    EXPECT_EQ(Device().Calls(), expected);
    EXPECT_EQ(Device().OwnerWindow(), Owner);
    EXPECT_EQ(Device().RoutedPin(), 1);
}

// 500 is the middle of the 0 to 1000 scale. Grey and colour levels are reported separately, though
// gain and offset drive the same two device properties for both.
TEST_F(TenMoonsTest, FreshGrabberReportsEveryLevelAs500)
{
    auto grabber = DefaultGrabber();
    EXPECT_EQ(grabber->GetGainBW(), 500);
    EXPECT_EQ(grabber->GetOffsetBW(), 500);
    EXPECT_EQ(grabber->GetHueColor(), 500);
    EXPECT_EQ(grabber->GetGainColor(), 500);
    EXPECT_EQ(grabber->GetOffsetColor(), 500);
}

TEST_F(TenMoonsTest, SizesTheFramesByTheVideoStandard)
{
    struct Case {
        int Code;
        uint32_t DeviceStandard;
        int Width, Height;
    };
    // The device standard and the image size are decided separately: code 7 falls back to the
    // device's 0x1, as NTSC does, yet gets 0 x 0 instead of 640 x 480.
    const Case cases[] = {
        {TDravoFrameGrabber::StandardPal, 0x10, 768, 576},
        {TDravoFrameGrabber::StandardNtsc, 0x1, 640, 480},
        // SECAM and unknown codes set the standard but give the images no size.
        {TDravoFrameGrabber::StandardSecam, 0x1000, 0, 0},
        {7, 0x1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        // Lives for one turn of the loop, so the device is released before the next case asks for
        // it.
        auto grabber = DefaultGrabber(c.Code);
        EXPECT_TRUE(grabber->IsConnected());
        EXPECT_EQ(Device().VideoStandard(), c.DeviceStandard);
        // An image object must come back even when the standard gives it no size, as its width and
        // height are read directly below.
        const QevImageC24* colour = grabber->AcquireColor();
        EXPECT_EQ(colour->GetWidth(), c.Width);
        EXPECT_EQ(colour->GetHeight(), c.Height);
        const QevImageBW8* grey = grabber->AcquireBW(0);
        EXPECT_EQ(grey->GetWidth(), c.Width);
        EXPECT_EQ(grey->GetHeight(), c.Height);
    }
}

TEST_F(TenMoonsTest, LevelsWithinTheDeviceRangeReadBackUnchanged)
{
    auto grabber = DefaultGrabber();
    // Setter and getter are held as pointers to base class members. They are called through
    // grabber.get(), because unique_ptr has no operator for member pointers.
    struct Level {
        void (TDravoFrameGrabber::*Set)(int);
        int (TDravoFrameGrabber::*Get)();
        int Property;
    };
    const Level levels[] = {
        {&TDravoFrameGrabber::SetGainBW, &TDravoFrameGrabber::GetGainBW, 1},
        {&TDravoFrameGrabber::SetOffsetBW, &TDravoFrameGrabber::GetOffsetBW, 0},
        {&TDravoFrameGrabber::SetGainColor, &TDravoFrameGrabber::GetGainColor, 1},
        {&TDravoFrameGrabber::SetOffsetColor, &TDravoFrameGrabber::GetOffsetColor, 0},
        {&TDravoFrameGrabber::SetHueColor, &TDravoFrameGrabber::GetHueColor, 2},
    };
    // A level times ten is the device value, so 499 is written as 4990 and reads back as 499. The
    // list takes both ends of the scale, the middle and their neighbours.
    for (const Level& l : levels)
        for (int v : {0, 1, 499, 500, 999, 1000}) {
            SCOPED_TRACE(testing::Message() << "property " << l.Property << " value " << v);
            (grabber.get()->*l.Set)(v);
            EXPECT_EQ(Device().PropertyValue(l.Property), v * 10);
            EXPECT_EQ((grabber.get()->*l.Get)(), v);
        }
}

// A level is multiplied by ten, held between Min and Max, and stored as the held value divided by
// ten. For example, 700 becomes 7000, is cut to 5000 and reads back as 500; 100 becomes 1000, is
// raised to 2000 and reads back as 200.
TEST_F(TenMoonsTest, LevelsAreHeldToThePropertyRangeTheDeviceReports)
{
    struct Case {
        int Property;
        int Min, Max;
        int Set;
        int Written;
        int ReadBack;
    };
    const Case cases[] = {
        {0, 0, 10000, 1000, 10000, 1000},
        {0, 0, 5000, 700, 5000, 500},
        {1, 2000, 8000, 100, 2000, 200},
        {2, 0, 6000, 999, 6000, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "property " << c.Property << " set " << c.Set);
        machine.Reset();
        // Must come before the grabber is made, because the grabber asks for the ranges once,
        // during set-up.
        Device().SetPropertyRange(c.Property, c.Min, c.Max);
        auto grabber = DefaultGrabber();
        if (c.Property == 0)
            grabber->SetOffsetBW(c.Set);
        else if (c.Property == 1)
            grabber->SetGainBW(c.Set);
        else
            grabber->SetHueColor(c.Set);
        EXPECT_EQ(Device().PropertyValue(c.Property), c.Written);
        // Read from the grabber and not from the device, to show that it remembers the level that
        // was really applied and not the one requested.
        const int back = c.Property == 0 ? grabber->GetOffsetBW()
                         : c.Property == 1 ? grabber->GetGainBW()
                                           : grabber->GetHueColor();
        EXPECT_EQ(back, c.ReadBack);
    }
}

// Colour levels belong to a camera, while the grey gain is kept apart from them. Contrast on the
// device goes from 7000 (grey gain 700) to 5000 (camera 1's untouched 500) and then to 3000
// (camera 0's colour gain 300).
TEST_F(TenMoonsTest, SwitchingCamerasReroutesAndRestoresThatCamerasColourLevels)
{
    auto grabber = Grabber(true, true, false);
    ASSERT_TRUE(grabber->IsConnected());
    EXPECT_EQ(Device().RoutedPin(), 0) << "the first enabled camera";
    // Camera 0's input has no camera on it.
    EXPECT_LT(GreyAt(*grabber->AcquireBW(0), 100, 100), 5.0);

    grabber->SetGainColor(300);  // camera 0's colour contrast
    // Set after the colour gain, so that the device holds 7000 while camera 0 remembers 300. Only
    // then can the switch back show which of the two is restored.
    grabber->SetGainBW(700);     // acts on the device at once
    EXPECT_EQ(Device().PropertyValue(1), 7000);

    // Drops the set-up calls, so the log below holds the switch alone: one route and four level
    // writes, with no new video standard or range query.
    Device().ClearCalls();
    EXPECT_TRUE(grabber->SwitchCamera(1));
    EXPECT_EQ(Device().RoutedPin(), 1);
    const std::vector<std::string> expected = {
        "DSStream_RouteInPinToOutPin 1 0",     "DSStream_SetVideoPropertyValue 1 5000",
        "DSStream_SetVideoPropertyValue 0 5000", "DSStream_SetVideoPropertyValue 2 5000",
        "DSStream_SetVideoPropertyValue 3 5000",
    };
    EXPECT_EQ(Device().Calls(), expected);
    EXPECT_GT(GreyAt(*grabber->AcquireBW(0), 100, 100), 100.0) << "the part under the camera";

    EXPECT_TRUE(grabber->SwitchCamera(0));
    EXPECT_EQ(Device().PropertyValue(1), 3000) << "camera 0's colour contrast again";
    EXPECT_EQ(grabber->GetGainBW(), 700);
}

// The request counts as a success, but neither the route nor the levels are sent again.
TEST_F(TenMoonsTest, SwitchingToTheCurrentCameraDoesNothingMore)
{
    auto grabber = DefaultGrabber();
    Device().ClearCalls();
    EXPECT_TRUE(grabber->SwitchCamera(1));
    EXPECT_TRUE(Device().Calls().empty());
}

// Camera 2 has a pin but was not enabled, and -1 is no camera at all. Both are refused and the
// route stays at pin 1.
TEST_F(TenMoonsTest, SwitchingToACameraNotEnabledKeepsTheCurrentOne)
{
    auto grabber = DefaultGrabber();
    EXPECT_FALSE(grabber->SwitchCamera(2));
    EXPECT_FALSE(grabber->SwitchCamera(-1));
    EXPECT_EQ(Device().RoutedPin(), 1);
    // The searched text includes the pin number, so the route to pin 1 made during set-up does not
    // count.
    EXPECT_TRUE(CallsNamed(Device().Calls(), "DSStream_RouteInPinToOutPin 2").empty());
}

TEST_F(TenMoonsTest, AFailedSwitchIsReportedAndKeepsTheCurrentCamera)
{
    auto grabber = Grabber(false, true, true);
    // Switched on after the constructor, which needs this same call to route the first camera.
    Device().FailCall("DSStream_RouteInPinToOutPin");
    EXPECT_FALSE(grabber->SwitchCamera(2));
    EXPECT_EQ(ShownBoxes(), (std::vector<ShownBox>{{"Can't switch Camera ! ", "Error!"}}));
    EXPECT_EQ(Device().RoutedPin(), 1);
    // Lifts the failure. The same switch must now work, so one failed attempt does not put the
    // camera out of use.
    Device().FailCall("DSStream_RouteInPinToOutPin", false);
    EXPECT_TRUE(grabber->SwitchCamera(2));
}

// Every enabled camera is set up in the constructor, but only the lowest-numbered one is routed,
// here camera 1 of 1 and 2.
TEST_F(TenMoonsTest, FirstEnabledCameraBecomesCurrent)
{
    auto grabber = Grabber(false, true, true);
    EXPECT_TRUE(grabber->IsConnected());
    EXPECT_EQ(Device().RoutedPin(), 1);
    EXPECT_EQ(CallsNamed(Device().Calls(), "DSStream_SetVideoStandard").size(), 2u) << "both cameras set up";
}

TEST_F(TenMoonsTest, TopRowOfTheBottomUpFrameLandsInImageRowZero)
{
    // White on top, black at the bottom, and between them each row telling
    // its number.
    ShowPicture(640, 480, [](int, int y) {
        // The row number is split over blue (low byte) and green (high byte), with red fixed at
        // 0x80. Row 300 gives blue 44 and green 1, which reads back as 44 + 256 = 300. A flipped
        // or shifted frame therefore names the row it really shows.
        return y == 0 ? 0xFFFFFFu : y == 479 ? 0x000000u : uint32_t(y & 0xFF) | uint32_t(y >> 8) << 8 | 0x80u << 16;
    });
    auto grabber = DefaultGrabber();
    const QevImageC24* image = grabber->AcquireColor();
    // Stops the test here if the height is wrong, since row 479 is addressed next.
    ASSERT_EQ(image->GetHeight(), 480);
    const unsigned char* top = image->PixelAddress(0, 0);
    const unsigned char* bottom = image->PixelAddress(639, 479);
    EXPECT_EQ(top[0] + top[1] + top[2], 3 * 255);
    EXPECT_EQ(bottom[0] + bottom[1] + bottom[2], 0);
    for (int y = 1; y < 479; ++y) {
        const unsigned char* p = image->PixelAddress(320, y);
        // Pixels are stored blue, green, red. ASSERT ends the test at the first wrong row instead
        // of reporting up to 478 of them.
        ASSERT_EQ(p[0] | p[1] << 8, y) << "row " << y;
        ASSERT_EQ(p[2], 0x80);
    }
}

// The average is plain and rounds down: (10 + 20 + 31) / 3 = 20 and (2 + 2 + 3) / 3 = 2. The first
// case also tells it from a brightness-weighted grey, which would come out near 22.
TEST_F(TenMoonsTest, GreyIsTheAverageOfTheThreeChannels)
{
    struct Case {
        uint32_t Colour;  // 0x00RRGGBB
        int Grey;
    };
    const Case cases[] = {
        {0x1F140A, 20},  // blue 10, green 20, red 31
        {0xFFFFFF, 255},
        {0x010100, 0},
        {0x030202, 2},
        {0x000000, 0},
    };
    // The five colours repeat column by column, so one frame covers all cases. Column 100 shows
    // case 0, column 101 case 1, and so on.
    ShowPicture(640, 480, [&](int x, int) { return cases[x % 5].Colour; });
    auto grabber = DefaultGrabber();
    const QevImageBW8* grey = grabber->AcquireBW(0);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(GreyAt(*grey, 100 + k, 200), cases[(100 + k) % 5].Grey) << std::hex << cases[(100 + k) % 5].Colour;
}

// Two different steps can fail. With no device at all, initializing fails; with device 0 absent or
// already taken, initializing works and connecting fails. Each gives exactly one message box.
TEST_F(TenMoonsTest, AMissingDeviceLeavesTheGrabberUnconnected)
{
    struct Case {
        const char* Label;
        std::function<void(SimMachine&)> Arrange;
        const char* Message;
    };
    const Case cases[] = {
        {"no capture device at all", [](SimMachine& m) { m.UnplugAll<SimCaptureDevice>(); },
         "Can't Initialize Quellor Image Card ! "},
        {"only device 1",
         [](SimMachine& m) {
             // Leaves a device in the machine, but not number 0, which the grabber asks for.
             m.UnplugAll<SimCaptureDevice>();
             m.Plug<SimCaptureDevice>(1);
         },
         "Can't Connect Quellor Image Card ! "},
        {"device 0 held by another program", [](SimMachine& m) { m.Find<SimCaptureDevice>()->Connect(); },
         "Can't Connect Quellor Image Card ! "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        machine.Reset();
        // Clears the boxes of the case before, so that the list compared below holds this case's
        // box only.
        Responder().Reset();
        c.Arrange(machine);
        auto grabber = DefaultGrabber();
        EXPECT_FALSE(grabber->IsConnected());
        EXPECT_EQ(ShownBoxes(), (std::vector<ShownBox>{{c.Message, "Error!"}}));
        EXPECT_EQ(grabber->AcquireBW(0), nullptr) << "no camera to grab from";
    }
    // The other program keeps its connection when the failed grabber goes.
    EXPECT_TRUE(machine.Find<SimCaptureDevice>()->Connected());
}

// After a failed step the same camera still goes through its range queries and routing, but the
// next camera is not started. The constructor then gives the device back.
TEST_F(TenMoonsTest, AFailedCameraSetUpStepStillFinishesTheSetUpButLeavesItUnconnected)
{
    struct Case {
        const char* Function;
        const char* Message;
    };
    const Case cases[] = {
        {"DSStream_SetVideoStandard", "Can't set video format ! "},
        {"DSStream_GetVideoInfo", "Can't get video information ! "},
        {"DSStream_SetVideoInfo", "Can't Set video information ! "},
        {"DSStream_GetCurrentDib", "Can't get return image size ! "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Function);
        machine.Reset();
        Responder().Reset();
        Device().FailCall(c.Function);
        // Two cameras are enabled so that a single SetVideoStandard call proves the second one was
        // skipped.
        auto grabber = Grabber(false, true, true);
        EXPECT_FALSE(grabber->IsConnected());
        EXPECT_EQ(ShownBoxes(), (std::vector<ShownBox>{{c.Message, "Error!"}}));
        const auto& calls = Device().Calls();
        EXPECT_EQ(CallsNamed(calls, "DSStream_SetVideoStandard").size(), 1u) << "camera 2 not set up";
        EXPECT_EQ(CallsNamed(calls, "DSStream_GetVideoPropertyValue").size(), 4u);
        EXPECT_EQ(CallsNamed(calls, "DSStream_RouteInPinToOutPin").size(), 1u);
        EXPECT_FALSE(Device().Connected()) << "the device is free again";
    }
}

// A failed range query gives one box per property but does not count as a failed connection.
TEST_F(TenMoonsTest, AFailedRangeQueryIsReportedPerPropertyAndTheFullRangeApplies)
{
    Device().FailCall("DSStream_GetVideoPropertyValue");
    auto grabber = DefaultGrabber();
    EXPECT_TRUE(grabber->IsConnected());
    EXPECT_EQ(ShownBoxes(), (std::vector<ShownBox>{
                                {"Can't Get VideoProperty_Brightness ! ", "Error!"},
                                {"Can't Get VideoProperty_Contrast ! ", "Error!"},
                                {"Can't Get VideoProperty_Hue ! ", "Error!"},
                                {"Can't Get VideoProperty_Saturation ! ", "Error!"},
                            }));
    // 1000 * 10 = 10000 must arrive uncut. Had the failed query left a range of 0 to 0, the device
    // would get 0.
    grabber->SetOffsetBW(1000);
    EXPECT_EQ(Device().PropertyValue(0), 10000);
}

TEST_F(TenMoonsTest, AFailedLevelWriteKeepsTheStoredAndTheDeviceValue)
{
    auto grabber = DefaultGrabber();
    // Set after construction, because set-up itself writes four levels through this call and would
    // add boxes of its own.
    Device().FailCall("DSStream_SetVideoPropertyValue");
    grabber->SetGainBW(100);
    grabber->SetOffsetColor(100);
    grabber->SetHueColor(100);
    EXPECT_EQ(ShownBoxes(), (std::vector<ShownBox>{
                                {"Can't set Contrast value ! ", "Error!"},
                                {"Can't set Brightness value ! ", "Error!"},
                                {"Can't set Hue value ! ", "Error!"},
                            }));
    // The old level must stay, or the grabber would report a value the device never took.
    EXPECT_EQ(grabber->GetGainBW(), 500);
    EXPECT_EQ(grabber->GetOffsetColor(), 500);
    EXPECT_EQ(grabber->GetHueColor(), 500);
    EXPECT_EQ(Device().PropertyValue(1), 5000);
}

TEST_F(TenMoonsTest, AFailedCaptureKeepsThePreviousFrame)
{
    auto grabber = DefaultGrabber();
    const QevImageC24* image = grabber->AcquireColor();
    // A copy is needed because the pointer leads to the grabber's own image, which a later grab
    // may overwrite. The 640 * 480 * 3 bytes are taken in one piece, as rows follow each other
    // without gaps.
    const std::vector<unsigned char> before(image->PixelAddress(0, 0), image->PixelAddress(0, 0) + 640 * 480 * 3);
    // Without the move a new frame could look like the old one, and the comparison would prove
    // little.
    machine.MoveBy(SimAxis::X, 2.0);
    Device().FailCall("DSStream_GetCurrentDib");
    image = grabber->AcquireColor();
    EXPECT_EQ(ShownBoxes(), (std::vector<ShownBox>{{"Can't capture image ! ", "Error!"}}));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), image->PixelAddress(0, 0)));
}

TEST_F(TenMoonsTest, AGrabberThatDoesNotConnectGivesTheDeviceBack)
{
    // No camera enabled: the grabber answers not connected, and its creator
    // does not use it; even while it lives, the next grabber gets the device.
    auto idle = Grabber(false, false, false);
    EXPECT_FALSE(idle->IsConnected());
    EXPECT_FALSE(Device().Connected());
    auto next = DefaultGrabber();
    EXPECT_TRUE(next->IsConnected());
    // By now the device belongs to the second grabber, so the first one's destructor must not
    // disconnect it.
    idle.reset();
    EXPECT_TRUE(Device().Connected()) << "the idle grabber's end leaves the new connection alone";
    next.reset();
    EXPECT_FALSE(Device().Connected());
    // Two grabbers, two calls. A further release from the idle grabber's destructor would make
    // three.
    EXPECT_EQ(CallsNamed(Device().Calls(), "DSStream_Uninitialize").size(), 2u);
}

// The makers' libraries as the simulated machine answers them: the layout of
// the frames they hand over, and what they refuse.
#include "platform/sim/SimCaptureDevice.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimPicoloBoard.h"
#include "platform/vendor/DSStream.h"
#include "platform/vendor/Picolo32.h"

#include "support/FrameProbe.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The machine is one shared instance, so each test resets it first and then gives the camera the
// same still picture. Both tests rely on that picture being 640 by 480.
class VendorLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine.Reset();
        // Each row of the picture tells its number in blue and green.
        ASSERT_TRUE(WritePicture(folder / "rows.bmp", 640, 480,
                                 [](int, int y) { return uint32_t(y & 0xFF) | uint32_t(y >> 8) << 8; }));
        ASSERT_TRUE(machine.Camera().ShowStillImage(folder / "rows.bmp"));
    }

    // The fields are copied out with memcpy because a byte buffer gives no promise of int32_t
    // alignment.
    static int32_t Int32At(const uint8_t* p)
    {
        int32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    // Pixel bytes lie blue, green, red, so the low byte comes first. Row 479 was painted as blue
    // 223 and green 1, and 223 + 256 gives 479 again.
    static int RowNumber(const uint8_t* pixel) { return pixel[0] | pixel[1] << 8; }

    SimMachine& machine = SimMachine::Instance();
    TempFolder folder;
};

}  // namespace

TEST_F(VendorLibraryTest, CaptureDeviceHandsOverABottomUpBitmapWithItsHeader)
{
    ASSERT_EQ(DSStream_Initialize(), 0);
    ASSERT_EQ(DSStream_ConnectDevice(0, 0, 0), 0);
    ASSERT_EQ(DSStream_RouteInPinToOutPin(0, SimCaptureDevice::CameraPin, 0), 0);
    int32_t size = 0;
    // A null buffer asks only for the size, which the caller needs before it can allocate.
    ASSERT_EQ(DSStream_GetCurrentDib(0, nullptr, &size), 0);
    // The header takes 40 bytes and the pixels 921600. A row of 640 * 3 = 1920 bytes is already a
    // multiple of four, so no padding enters the sum.
    ASSERT_EQ(size, 40 + 640 * 3 * 480);
    std::vector<uint8_t> dib(static_cast<size_t>(size));
    ASSERT_EQ(DSStream_GetCurrentDib(0, dib.data(), &size), 0);
    EXPECT_EQ(Int32At(&dib[0]), 40);
    EXPECT_EQ(Int32At(&dib[4]), 640);
    EXPECT_EQ(Int32At(&dib[8]), 480) << "positive height: bottom row first";
    EXPECT_EQ(dib[14], 24);
    EXPECT_EQ(RowNumber(&dib[40]), 479);
    EXPECT_EQ(RowNumber(&dib[40 + 640 * 3]), 478);
    EXPECT_EQ(RowNumber(&dib[size - 640 * 3]), 0) << "the top row lies last";

    int32_t shorter = size - 1;
    EXPECT_LT(DSStream_GetCurrentDib(0, dib.data(), &shorter), 0) << "a buffer too short is refused";
    // The refused call must leave the caller's length as it was.
    EXPECT_EQ(shorter, size - 1);
    EXPECT_LT(DSStream_ConnectDevice(0, 0, 0), 0) << "one client at a time";
    EXPECT_EQ(DSStream_DisconnectDevice(0), 0);
    // Even the plain size query fails once the device is disconnected.
    EXPECT_LT(DSStream_GetCurrentDib(0, nullptr, &size), 0) << "nothing without a connection";
    EXPECT_EQ(DSStream_Uninitialize(), 0);
}

TEST_F(VendorLibraryTest, PicoloBoardWritesRowsTopFirstAndNoFurtherThanTheBuffer)
{
    const int32_t handle = PicoloStart(0);
    ASSERT_GE(handle, 0);
    EXPECT_LT(PicoloStart(0), 0) << "one client at a time";
    ASSERT_EQ(PicoloSelectImageFormat(handle, PicoloRgb24), 0);
    ASSERT_EQ(PicoloSelectVideoInput(handle, SimPicoloBoard::CameraInput, PicoloNtsc), 0);
    int32_t bytes = 0;
    ASSERT_EQ(PicoloGetImageBufferSize(handle, &bytes), 0);
    ASSERT_EQ(bytes, 640 * 480 * 3);
    // The buffer is registered a row and a byte short; a guard byte follows.
    const int32_t length = bytes - 640 * 3 - 1;
    // The vector keeps the full frame size although only 919679 bytes are registered, so a write
    // past the end lands in owned memory and shows. The picture has no red, so the byte at that
    // index, the last of row 478, would turn from 0xAB to 0.
    std::vector<uint8_t> memory(static_cast<size_t>(bytes), 0xAB);
    int32_t status = -1;
    const int32_t id = PicoloSetImageBuffer(handle, memory.data(), length, PicoloBufferAlignment, &status);
    ASSERT_GE(id, 0);
    ASSERT_EQ(PicoloSetBufferList(handle, &id, 1), 0);
    ASSERT_EQ(PicoloSelectBuffer(handle, 0), 0);
    ASSERT_EQ(PicoloAcquire(handle, PicoloAcquireFrame, 1), 0);
    EXPECT_EQ(RowNumber(&memory[0]), 0);
    EXPECT_EQ(RowNumber(&memory[640 * 3 * 100]), 100);
    EXPECT_EQ(memory[static_cast<size_t>(length)], 0xAB);
    EXPECT_EQ(memory.back(), 0xAB);

    EXPECT_EQ(PicoloStop(handle), 0);
    EXPECT_LT(PicoloAcquire(handle, PicoloAcquireFrame, 1), 0) << "nothing once stopped";
    // Stopping also drops the registered buffer, so the board keeps no pointer into the vector.
    EXPECT_EQ(machine.Find<SimPicoloBoard>()->BufferCount(), 0u);
}

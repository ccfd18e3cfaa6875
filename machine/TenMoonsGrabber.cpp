/*
 * Drives a video capture device with up to three cameras and hands out colour and grey frames. The
 * constructor opens the library, then the device, sets up the enabled cameras, asks for the
 * property ranges and switches to the first enabled camera. From then on acquisition and levels
 * work on Current, which SwitchCamera moves. Each grey frame is computed from a newly captured
 * colour frame. Levels are mapped to device values, written, and remembered per camera, so that a
 * switch can send the colour ones again.
 */
#include "machine/TenMoonsGrabber.h"

#include <cstring>

#include "platform/vendor/DSStream.h"
#include "platform/win/WinApi.h"

namespace {

constexpr const char* Caption = "Error!";

// The box has no owner window and holds the calling thread until it is dismissed.
void ShowError(const char* text)
{
    MessageBox(nullptr, text, Caption, MB_OK);
}

// The texts of a failed range query, by property number.
constexpr const char* RangeTexts[] = {
    "Can't Get VideoProperty_Brightness ! ",
    "Can't Get VideoProperty_Contrast ! ",
    "Can't Get VideoProperty_Hue ! ",
    "Can't Get VideoProperty_Saturation ! ",
};

// The device standard of a video standard code.
int32_t DeviceStandard(int standard)
{
    switch (standard) {
    case TDravoFrameGrabber::StandardSecam: return DSStreamSecam;
    case TDravoFrameGrabber::StandardPal: return DSStreamPal;
    // Any code other than SECAM and PAL is treated as NTSC.
    default: return DSStreamNtsc;
    }
}

// The frame size each standard code sets; other codes set none.
struct FrameSize {
    int Code;
    int32_t Width;
    int32_t Height;
};
constexpr FrameSize FrameSizes[] = {
    {TDravoFrameGrabber::StandardPal, 768, 576},
    {TDravoFrameGrabber::StandardNtsc, 640, 480},
};

}  // namespace

// A negative count becomes 0 for both the array and Count, because AcquireBW relies on Count alone
// to keep its index inside the array.
CameraData10Moons::CameraData10Moons(int count)
    : GrayImages(new QevImageBW8[static_cast<size_t>(count > 0 ? count : 0)]), Count(count > 0 ? count : 0)
{
}

TTenMoonsGrabber::TTenMoonsGrabber(int device, bool enable0, bool enable1, bool enable2, int standard0, int count0,
                                   int standard1, int count1, int standard2, int count2, HWND owner)
{
    const bool enabled[CameraCount] = {enable0, enable1, enable2};
    const int standards[CameraCount] = {standard0, standard1, standard2};
    const int counts[CameraCount] = {count0, count1, count2};

    DeviceIndex = device;
    // Starts out true and is cleared by each failure that makes the grabber unusable; nothing sets
    // it again later.
    Connected = true;
    if (DSStream_Initialize() < 0) {
        ShowError("Can't Initialize Quellor Image Card ! ");
        Connected = false;
        return;
    }
    // Each flag is set right after its call succeeds, so Release gives back exactly what was
    // obtained, also on the early returns.
    LibraryHeld = true;
    if (DSStream_ConnectDevice(DeviceIndex, 0, 0) < 0) {
        ShowError("Can't Connect Quellor Image Card ! ");
        Connected = false;
        Release();
        return;
    }
    DeviceHeld = true;
    DSStream_SetOwnerWnd(DeviceIndex, owner);
    DSStream_SetMessageDrain(DeviceIndex, owner);
    DSStream_SetNotifyWindow(DeviceIndex, owner, NotifyMessage);

    // The first camera that fails stops the setup of those after it.
    for (int camera = 0; camera < CameraCount; ++camera)
        if (enabled[camera] && Connected)
            SetUpCamera(camera, standards[camera], counts[camera]);

    // The order must be that of the property numbers, which index this array and RangeTexts alike.
    // A failed query shows its box but leaves Connected alone, and the default range 0 to 10000
    // stays in force.
    Range* ranges[] = {&Brightness, &Contrast, &HueRange, &SaturationRange};
    for (int property = 0; property < 4; ++property) {
        DSStreamVideoProperty answer{};
        if (DSStream_GetVideoPropertyValue(DeviceIndex, property, &answer) < 0) {
            ShowError(RangeTexts[property]);
            continue;
        }
        ranges[property]->Min = answer.Min;
        ranges[property]->Max = answer.Max;
    }

    for (int camera = 0; camera < CameraCount; ++camera)
        if (enabled[camera]) {
            // Only the first enabled camera is tried. If its input cannot be routed, Current stays
            // null and the grabber counts as not connected, as it does with no camera enabled.
            SwitchCamera(camera);
            break;
        }
    if (!Current)
        Connected = false;
    // A grabber that did not connect is never used; it gives the device back
    // at once, so the device is free for the next grabber even when this
    // one is not deleted.
    if (!Connected)
        Release();
}

void TTenMoonsGrabber::SetUpCamera(int camera, int standard, int count)
{
    Cameras[camera] = std::make_unique<CameraData10Moons>(count);
    CameraData10Moons& c = *Cameras[camera];
    c.VideoStandard = DeviceStandard(standard);

    // A failure in this method clears Connected but does not return, so the later steps still run
    // and may show boxes of their own.
    if (DSStream_SetVideoStandard(DeviceIndex, c.VideoStandard) < 0) {
        ShowError("Can't set video format ! ");
        Connected = false;
    }
    DSStreamVideoInfo info{};
    if (DSStream_GetVideoInfo(DeviceIndex, &info, DSStreamCaptureFormat) < 0) {
        ShowError("Can't get video information ! ");
        Connected = false;
    }
    int32_t window[4] = {0, 0, 0, 0};
    for (const FrameSize& size : FrameSizes)
        if (size.Code == standard) {
            info.Flags = 1;
            info.Width = c.Width = size.Width;
            info.Height = c.Height = size.Height;
            window[2] = size.Width;
            window[3] = size.Height;
        }
    DSStream_SetWindowPos(0, window[0], window[1], window[2], window[3]);
    if (DSStream_SetVideoInfo(DeviceIndex, info, DSStreamCaptureFormat) < 0) {
        ShowError("Can't Set video information ! ");
        Connected = false;
    }
    c.ColorImage.Resize(c.Width, c.Height);
    for (int k = 0; k < c.Count; ++k)
        c.GrayImages[k].Resize(c.Width, c.Height);

    // The device settles on the new format before it tells the frame size.
    Sleep(SettleMs);
    // With a null buffer the call only asks for the length, which sets the size of this camera's
    // buffer.
    if (DSStream_GetCurrentDib(DeviceIndex, nullptr, &DibSize) < 0 || DibSize <= 0) {
        ShowError("Can't get return image size ! ");
        Connected = false;
    } else {
        c.FrameBuffer = std::make_unique<uint8_t[]>(static_cast<size_t>(DibSize));
        c.FrameSize = DibSize;
    }

    // Only remembered here, not written to the device; SwitchCamera sends the colour values, hue
    // and saturation when the camera becomes current.
    c.GrayBrightness = c.GrayContrast = c.ColorBrightness = c.ColorContrast = c.Hue = c.Saturation =
        InitialDeviceValue;
}

void TTenMoonsGrabber::Release()
{
    // The device must be given back before the library that serves it. Clearing both flags makes a
    // second call do nothing, as when the destructor follows a constructor that already released.
    if (DeviceHeld)
        DSStream_DisconnectDevice(DeviceIndex);
    if (LibraryHeld)
        DSStream_Uninitialize();
    DeviceHeld = LibraryHeld = false;
}

TTenMoonsGrabber::~TTenMoonsGrabber()
{
    Release();
}

bool TTenMoonsGrabber::IsConnected()
{
    // Tells how the setup went; a capture that fails later does not change it.
    return Connected;
}

bool TTenMoonsGrabber::SwitchCamera(int camera)
{
    // Asking for the current camera sends nothing to the device, so levels written since the last
    // switch stay as they are.
    if (camera == CurrentCameraNumber)
        return true;
    if (camera >= 0 && camera < CameraCount && Cameras[camera]) {
        // Number and pointer change together and only after the routing succeeds, so a failed
        // switch keeps the former camera in use.
        if (DSStream_RouteInPinToOutPin(DeviceIndex, camera, 0) >= 0) {
            CurrentCameraNumber = camera;
            Current = Cameras[camera].get();
        } else {
            ShowError("Can't switch Camera ! ");
        }
    }
    // The device has one set of properties: the current camera's colour
    // levels go to it.
    if (Current) {
        // These run after a failed switch too and then repeat the former camera's values. The grey
        // levels are not sent, so after a switch a grey frame is taken with the colour levels
        // until a grey one is set. Saturation has no setter and keeps its initial value.
        DSStream_SetVideoPropertyValue(DeviceIndex, DSStreamContrast, Current->ColorContrast);
        DSStream_SetVideoPropertyValue(DeviceIndex, DSStreamBrightness, Current->ColorBrightness);
        DSStream_SetVideoPropertyValue(DeviceIndex, DSStreamHue, Current->Hue);
        DSStream_SetVideoPropertyValue(DeviceIndex, DSStreamSaturation, Current->Saturation);
    }
    return CurrentCameraNumber == camera;
}

// The latest frame into the current colour image. The bitmap's rows lie
// bottom first at the end of the frame, so image row y is taken from
// (y + 1) rows before the end; whatever precedes the rows (the bitmap
// header) is passed over.
void TTenMoonsGrabber::Capture()
{
    // Current must not be null here; both callers test it first.
    CameraData10Moons& c = *Current;
    // Without a buffer the library would only answer the frame's length.
    if (!c.FrameBuffer || DSStream_GetCurrentDib(DeviceIndex, c.FrameBuffer.get(), &c.FrameSize) < 0) {
        ShowError("Can't capture image ! ");
        if (!c.FrameBuffer)
            return;
    }
    const int w = c.ColorImage.GetWidth();
    const int h = c.ColorImage.GetHeight();
    // Rows are taken as packed. Bitmap rows are padded to four bytes, but widths of 768 and 640
    // give 2304 and 1920 bytes, which need no padding. The 64-bit type keeps the products below
    // from overflowing.
    const int64_t r = static_cast<int64_t>(w) * 3;
    // A frame too short for the image cannot fill it: the image keeps what
    // it held.
    if (w <= 0 || h <= 0 || c.FrameSize < r * h)
        return;
    // For 640 x 480 and a frame of 921640 bytes, row 0 is copied from offset 919720 and row 479
    // from offset 40, just behind the 40 bytes that precede the rows.
    for (int y = 0; y < h; ++y)
        std::memcpy(c.ColorImage.PixelAddress(0, y), c.FrameBuffer.get() + (c.FrameSize - (y + 1) * r),
                    static_cast<size_t>(r));
}

QevImageC24* TTenMoonsGrabber::AcquireColor()
{
    if (!Current)
        return nullptr;
    Capture();
    // The image stays the grabber's own, and the next capture, grey or colour, writes over it.
    return &Current->ColorImage;
}

QevImageBW8* TTenMoonsGrabber::AcquireBW(int index)
{
    if (!Current || index < 0 || index >= Current->Count)
        return nullptr;
    // Captures through the shared colour image, so a colour frame handed out earlier for this
    // camera is replaced as well.
    Capture();
    QevImageC24& colour = Current->ColorImage;
    QevImageBW8& grey = Current->GrayImages[index];
    const int w = colour.GetWidth();
    const int h = colour.GetHeight();
    if (grey.GetWidth() != w || grey.GetHeight() != h)
        grey.Resize(w, h);
    // If the resize did not give the wanted size, the image goes back unfilled, because the loop
    // below could write outside it.
    if (grey.GetWidth() != w || grey.GetHeight() != h)
        return &grey;
    for (int y = 0; y < h; ++y) {
        const unsigned char* in = colour.PixelAddress(0, y);
        unsigned char* out = grey.PixelAddress(0, y);
        // The sum is an int, so three bytes of 255 do not overflow. The division drops the
        // remainder: 10, 20 and 32 give 20. Equal weights make the order of the channels
        // irrelevant.
        for (int x = 0; x < w; ++x, in += 3)
            out[x] = static_cast<unsigned char>((in[0] + in[1] + in[2]) / 3);
    }
    return &grey;
}

// trunc(v x scale + base), held to the maximum and then to the minimum.
int32_t TTenMoonsGrabber::ToDevice(int value, const Range& range, const Mapping& mapping) const
{
    // With scale 10, base 0 and range 0 to 10000, level 1200 becomes 12000 and is held to 10000,
    // while level -5 becomes -50 and is held to 0.
    int32_t d = static_cast<int32_t>(static_cast<float>(value) * mapping.Scale + mapping.Base);
    if (d > range.Max)
        d = range.Max;
    if (d < range.Min)
        d = range.Min;
    return d;
}

// trunc((d - base) / scale), the quotient taken as a float.
int TTenMoonsGrabber::FromDevice(int32_t stored, const Mapping& mapping) const
{
    // Inverts the mapping but not the limits: a level of 1200 held to 10000 reads back as 1000.
    // The scale must not be 0.
    return static_cast<int>(static_cast<float>((static_cast<float>(stored) - mapping.Base) / mapping.Scale));
}

void TTenMoonsGrabber::WriteLevel(int value, int property, const Range& range, const Mapping& mapping,
                                  const char* failure, int32_t& stored)
{
    const int32_t d = ToDevice(value, range, mapping);
    // A refused value leaves stored unchanged, so the getters go on reporting the last value the
    // device accepted.
    if (DSStream_SetVideoPropertyValue(DeviceIndex, property, d) < 0) {
        ShowError(failure);
        return;
    }
    stored = d;
}

// Grey and colour gain write the same contrast property and differ only in the field that
// remembers it. The one set last therefore acts on both kinds of frame.
void TTenMoonsGrabber::SetGainBW(int value)
{
    if (Current)
        WriteLevel(value, DSStreamContrast, Contrast, ContrastMapping, "Can't set Contrast value ! ",
                   Current->GrayContrast);
}

void TTenMoonsGrabber::SetGainColor(int value)
{
    if (Current)
        WriteLevel(value, DSStreamContrast, Contrast, ContrastMapping, "Can't set Contrast value ! ",
                   Current->ColorContrast);
}

// Brightness is shared between grey and colour in the same way.
void TTenMoonsGrabber::SetOffsetBW(int value)
{
    if (Current)
        WriteLevel(value, DSStreamBrightness, Brightness, BrightnessMapping, "Can't set Brightness value ! ",
                   Current->GrayBrightness);
}

void TTenMoonsGrabber::SetOffsetColor(int value)
{
    if (Current)
        WriteLevel(value, DSStreamBrightness, Brightness, BrightnessMapping, "Can't set Brightness value ! ",
                   Current->ColorBrightness);
}

void TTenMoonsGrabber::SetHueColor(int value)
{
    if (Current)
        WriteLevel(value, DSStreamHue, HueRange, HueMapping, "Can't set Hue value ! ", Current->Hue);
}

// The getters work from the remembered values and do not ask the device. Before any change the
// stored 5000 reads as level 500 with scale 10 and base 0; without a current camera the answer is
// 0.
int TTenMoonsGrabber::GetGainBW()
{
    return Current ? FromDevice(Current->GrayContrast, ContrastMapping) : 0;
}

int TTenMoonsGrabber::GetOffsetBW()
{
    return Current ? FromDevice(Current->GrayBrightness, BrightnessMapping) : 0;
}

int TTenMoonsGrabber::GetGainColor()
{
    return Current ? FromDevice(Current->ColorContrast, ContrastMapping) : 0;
}

int TTenMoonsGrabber::GetOffsetColor()
{
    return Current ? FromDevice(Current->ColorBrightness, BrightnessMapping) : 0;
}

int TTenMoonsGrabber::GetHueColor()
{
    return Current ? FromDevice(Current->Hue, HueMapping) : 0;
}

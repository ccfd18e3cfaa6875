/*
 * Runs up to three cameras on one Picolo board. The constructor starts the board, gives each
 * enabled camera a record with one colour image and a number of grey images registered as board
 * buffers, and makes the first enabled camera current. Acquiring selects format, buffers and
 * picture settings anew each time, since colour, grey and all cameras share the board. The setters
 * and getters work on the current camera's record alone, so a new value reaches the board with the
 * next matching acquisition. Release gives back buffers and board once, whether the constructor or
 * the destructor calls it.
 */
#include "machine/QevFrameGrabber.h"

#include <algorithm>

#include "platform/vcl/AnsiString.h"
#include "platform/vendor/Picolo32.h"
#include "platform/win/WinApi.h"

namespace {

// The set-up steps that report a failure, and their texts; %d is the camera.
enum SetupStep {
    // The values index SetupTexts, so both lists must keep the same order.
    ColorFormat,
    ColorVideo,
    ImageSize,
    BufferSize,
    ColorBuffer,
    GrayFormat,
    GrayVideo,
    GrayBuffer,
};

constexpr const char* SetupTexts[] = {
    "Cannot select image format-->Color %d!",
    "Cannot select video format-->Color %d!",
    "Cannot get image size %d!",
    "Cannot get image buffer size %d!",
    "Cannot set image buffer-->Color %d",
    "Cannot select image format-->BW %d!",
    "Cannot select video format-->BW %d!",
    "Cannot set image buffer %d",
};

constexpr const char* Caption = "ERROR";

void ShowError(const AnsiString& text)
{
    MessageBox(nullptr, text.c_str(), Caption, MB_OK);
}

void ShowSetupError(SetupStep step, int camera)
{
    ShowError(AnsiString::Format(SetupTexts[step], camera));
}

// The board code of a video standard code.
int32_t BoardStandard(int standard)
{
    // Any code other than PAL or SECAM is treated as NTSC.
    switch (standard) {
    case TDravoFrameGrabber::StandardPal: return PicoloPal;
    case TDravoFrameGrabber::StandardSecam: return PicoloSecam;
    default: return PicoloNtsc;
    }
}

// The length a buffer is registered with: what the board asks for, but never
// more than the image's own pixel memory, so the board cannot write past it.
int32_t BufferLength(int32_t reported, const QevGenericROI& image)
{
    // The product is formed in 64 bits so that it cannot overflow before the comparison. For a 768
    // × 576 colour image with 2304 bytes a line it is 1327104; if the board reports 2000000, the
    // buffer is registered with 1327104.
    const int64_t own = static_cast<int64_t>(image.LineBytes()) * image.GetHeight();
    return static_cast<int32_t>(std::min<int64_t>(reported, own));
}

}  // namespace

CameraData::CameraData(int count)
    : GrayBufferIds(new int32_t[static_cast<size_t>(count)]),
      GrayImages(new QevImageBW8[static_cast<size_t>(count)]),
      GrayAddresses(new unsigned char*[static_cast<size_t>(count)]()),
      GrayStatus(new int32_t[static_cast<size_t>(count)]()),
      Count(count)
{
    // The id array is created without initial values, unlike the addresses and status words. -1
    // marks a buffer as not registered, which Release relies on to skip it.
    std::fill_n(GrayBufferIds.get(), count, -1);
}

QevFrameGrabber::QevFrameGrabber(int board, bool enable0, bool enable1, bool enable2, int standard0, int count0,
                                 int standard1, int count1, int standard2, int count2)
{
    const bool enabled[CameraCount] = {enable0, enable1, enable2};
    const int standards[CameraCount] = {standard0, standard1, standard2};
    const int counts[CameraCount] = {count0, count1, count2};

    BoardHandle = PicoloStart(board);
    // BoardHeld is still unset here, so the destructor will not stop a board that never started.
    if (BoardHandle < 0)
        return;
    BoardHeld = true;
    Connected = enable0 || enable1 || enable2;

    // A failed set-up step shows its message and the set-up goes on; Connected is not changed by
    // it.
    for (int camera = 0; camera < CameraCount; ++camera)
        if (enabled[camera] && Connected)
            SetUpCamera(camera, standards[camera], counts[camera]);

    if (Connected)
        for (int camera = 0; camera < CameraCount; ++camera)
            if (enabled[camera]) {
                // Only the first enabled camera is tried. If the switch fails, Current stays null,
                // and the grabber counts as not connected and releases the board below.
                SwitchCamera(camera);
                break;
            }
    if (!Current)
        Connected = false;
    // A grabber that did not connect is never used; it gives the board back
    // at once, so the board is free for the next grabber even when this one
    // is not deleted.
    if (!Connected)
        Release();
}

void QevFrameGrabber::SetUpCamera(int camera, int standard, int count)
{
    // The count is limited before the arrays are allocated, so a negative one gives a camera with
    // no grey images, for which AcquireBW returns null for every index.
    Cameras[camera] = std::make_unique<CameraData>(std::clamp(count, 0, MaxGrayImages));
    CameraData& c = *Cameras[camera];
    c.Standard = BoardStandard(standard);
    const int32_t input = FirstVideoInput + camera;

    // Colour: format, input and sizes, then the colour image as its buffer.
    if (PicoloSelectImageFormat(BoardHandle, PicoloRgb24) != 0)
        ShowSetupError(ColorFormat, camera);
    PicoloSetFilter(BoardHandle, PicoloFilter);
    if (PicoloSelectVideoInput(BoardHandle, input, c.Standard) != 0)
        ShowSetupError(ColorVideo, camera);
    if (PicoloGetImageSize(BoardHandle, &c.Width, &c.Height) != 0)
        ShowSetupError(ImageSize, camera);
    if (PicoloGetImageBufferSize(BoardHandle, &c.BufferSize) != 0)
        ShowSetupError(BufferSize, camera);
    // The image must have its size before its address and length are taken, since the board is
    // given this very pixel memory.
    c.ColorImage.Resize(c.Width, c.Height);
    c.ColorBufferId = PicoloSetImageBuffer(BoardHandle, c.ColorImage.PixelAddress(0, 0),
                                           BufferLength(c.BufferSize, c.ColorImage), PicoloBufferAlignment,
                                           &c.ColorStatus);
    if (c.ColorBufferId < 0)
        ShowSetupError(ColorBuffer, camera);

    // Grey: the same for the grey format, each grey image its own buffer.
    if (PicoloSelectImageFormat(BoardHandle, PicoloGrey8) != 0)
        ShowSetupError(GrayFormat, camera);
    PicoloSetFilter(BoardHandle, PicoloFilter);
    if (PicoloSelectVideoInput(BoardHandle, input, c.Standard) != 0)
        ShowSetupError(GrayVideo, camera);
    // Width, Height and BufferSize now take the grey format's values; the colour image has already
    // used its own.
    if (PicoloGetImageSize(BoardHandle, &c.Width, &c.Height) != 0)
        ShowSetupError(ImageSize, camera);
    if (PicoloGetImageBufferSize(BoardHandle, &c.BufferSize) != 0)
        ShowSetupError(BufferSize, camera);
    for (int k = 0; k < c.Count; ++k) {
        QevImageBW8& image = c.GrayImages[k];
        image.Resize(c.Width, c.Height);
        c.GrayAddresses[k] = image.PixelAddress(0, 0);
        // Ids, addresses and status words share the index k, and AcquireBW uses the same index for
        // the image it returns.
        c.GrayBufferIds[k] = PicoloSetImageBuffer(BoardHandle, c.GrayAddresses[k], BufferLength(c.BufferSize, image),
                                                  PicoloBufferAlignment, &c.GrayStatus[k]);
        if (c.GrayBufferIds[k] < 0)
            ShowSetupError(GrayBuffer, camera);
    }

    // These are starting values in the record; nothing is written to the board until an
    // acquisition.
    c.GrayGain = 1.0f;
    c.GrayOffset = 0.0f;
    c.ColorGain = 1.0f;
    c.ColorOffset = 0.0f;
    c.Hue = 0.0f;
    c.UGain = 1.0f;
    c.VGain = 1.0f;
}

void QevFrameGrabber::Release()
{
    // Makes a second call harmless: after a failed connection the constructor has already released
    // everything when the destructor runs.
    if (!BoardHeld)
        return;
    // Buffers go back before the board is stopped and while the image memory still exists, because
    // the records are destroyed only after the destructor's body. Cameras that were not enabled
    // have no record.
    for (auto& record : Cameras) {
        if (!record)
            continue;
        for (int k = 0; k < record->Count; ++k)
            if (record->GrayBufferIds[k] >= 0) {
                PicoloReleaseImageBuffer(BoardHandle, record->GrayBufferIds[k]);
                record->GrayBufferIds[k] = -1;
            }
        if (record->ColorBufferId >= 0) {
            PicoloReleaseImageBuffer(BoardHandle, record->ColorBufferId);
            record->ColorBufferId = -1;
        }
    }
    PicoloStop(BoardHandle);
    BoardHeld = false;
}

QevFrameGrabber::~QevFrameGrabber()
{
    Release();
}

bool QevFrameGrabber::IsConnected()
{
    return Connected;
}

bool QevFrameGrabber::SwitchCamera(int camera)
{
    // A number outside the range leaves the current camera as it is, yet still waits and returns
    // true. A camera without a record returns false at once.
    if (camera >= 0 && camera < CameraCount) {
        CameraData* record = Cameras[camera].get();
        if (!record)
            return false;
        if (PicoloSelectVideoInput(BoardHandle, FirstVideoInput + camera, record->Standard) != 0) {
            ShowError("Switch camera error !");
            return false;
        }
        // Set only after the board has accepted the input, so a failed switch keeps the previous
        // record current.
        Current = record;
    }
    Sleep(SwitchPauseMs);
    return true;
}

QevImageBW8* QevFrameGrabber::AcquireBW(int index)
{
    if (!Current || index < 0 || index >= Current->Count)
        return nullptr;
    PicoloSelectImageFormat(BoardHandle, PicoloGrey8);
    PicoloSetFilter(BoardHandle, PicoloFilter);
    PicoloSetBufferList(BoardHandle, Current->GrayBufferIds.get(), Current->Count);
    // The index is a position in the list set just before, not a buffer id; the colour path
    // likewise selects 0 in its list of one.
    PicoloSelectBuffer(BoardHandle, index);
    PicoloWriteGain(BoardHandle, Current->GrayGain);
    PicoloWriteOffset(BoardHandle, Current->GrayOffset);
    PicoloAcquire(BoardHandle, PicoloAcquireFrame, 1);
    // The image belongs to the camera's record: the caller must not delete it, and a later
    // acquisition with the same index uses the same memory.
    return &Current->GrayImages[index];
}

QevImageC24* QevFrameGrabber::AcquireColor()
{
    if (!Current)
        return nullptr;
    PicoloSelectImageFormat(BoardHandle, PicoloRgb24);
    PicoloSetFilter(BoardHandle, PicoloFilter);
    PicoloSetBufferList(BoardHandle, &Current->ColorBufferId, 1);
    PicoloSelectBuffer(BoardHandle, 0);
    // Gain and offset have separate grey and colour values, so they are written before each
    // acquisition; otherwise those of the last grey image would stay in force.
    PicoloWriteGain(BoardHandle, Current->ColorGain);
    PicoloWriteOffset(BoardHandle, Current->ColorOffset);
    PicoloWriteHue(BoardHandle, Current->Hue);
    PicoloWriteUGain(BoardHandle, Current->UGain);
    PicoloWriteVGain(BoardHandle, Current->VGain);
    PicoloAcquire(BoardHandle, PicoloAcquireFrame, 1);
    return &Current->ColorImage;
}

// v x scale + base in extended precision, kept as a float.
float QevFrameGrabber::ToBoard(int value, float scale, float base) const
{
    return static_cast<float>(static_cast<long double>(value) * scale + base);
}

// (stored - base) / scale, truncated toward zero.
int QevFrameGrabber::FromBoard(float stored, float scale, float base) const
{
    // Truncation means a quotient of 28.9 gives 28 and one of -3.7 gives -3, so a value read back
    // can differ from the one set when the float rounding falls just short.
    return static_cast<int>((static_cast<long double>(stored) - base) / scale);
}

void QevFrameGrabber::SetGainBW(int value)
{
    // Without a current camera the value is dropped, not kept for later.
    if (Current)
        Current->GrayGain = ToBoard(value, GainScale, GainBase);
}

void QevFrameGrabber::SetOffsetBW(int value)
{
    if (Current)
        Current->GrayOffset = ToBoard(value, OffsetScale, OffsetBase);
}

void QevFrameGrabber::SetGainColor(int value)
{
    if (Current)
        Current->ColorGain = ToBoard(value, GainScale, GainBase);
}

void QevFrameGrabber::SetOffsetColor(int value)
{
    if (Current)
        Current->ColorOffset = ToBoard(value, OffsetScale, OffsetBase);
}

void QevFrameGrabber::SetHueColor(int value)
{
    if (Current)
        Current->Hue = ToBoard(value, HueScale, HueBase);
}

int QevFrameGrabber::GetGainBW()
{
    // The answer is computed from the record, not read from the board. 0 also stands for no
    // current camera, so callers cannot tell that from a stored setting of 0.
    return Current ? FromBoard(Current->GrayGain, GainScale, GainBase) : 0;
}

int QevFrameGrabber::GetOffsetBW()
{
    return Current ? FromBoard(Current->GrayOffset, OffsetScale, OffsetBase) : 0;
}

int QevFrameGrabber::GetGainColor()
{
    return Current ? FromBoard(Current->ColorGain, GainScale, GainBase) : 0;
}

int QevFrameGrabber::GetOffsetColor()
{
    return Current ? FromBoard(Current->ColorOffset, OffsetScale, OffsetBase) : 0;
}

int QevFrameGrabber::GetHueColor()
{
    // Uses the same scale and base as SetHueColor; the two must change together or the value read
    // back no longer matches the one set.
    return Current ? FromBoard(Current->Hue, HueScale, HueBase) : 0;
}

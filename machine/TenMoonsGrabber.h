// The frame grabber of the TenMoons video capture device, through its
// library DSStream (platform/vendor/DSStream.h).
//
// The library hands over the latest frame as a bottom-up 24-bit bitmap; the
// grabber turns it into its top-down colour image and, for grey frames,
// averages the three channels. The device has one set of picture properties
// and an input switch: cameras 0, 1 and 2 are its input pins 0, 1 and 2,
// routed to output pin 0.
#pragma once

#include <cstdint>
#include <memory>

#include "imaging/QevImageBW8.h"
#include "imaging/QevImageC24.h"
#include "machine/DravoFrameGrabber.h"
#include "platform/win/WinTypes.h"

// One enabled camera of the capture device.
struct CameraData10Moons {
    explicit CameraData10Moons(int count);

    std::unique_ptr<QevImageBW8[]> GrayImages;
    QevImageC24 ColorImage;
    std::unique_ptr<uint8_t[]> FrameBuffer;  // receives the bitmap; null until allocated
    int32_t Height = 0;
    int32_t Width = 0;
    int32_t FrameSize = 0;      // the frame buffer's length, updated by each capture
    int32_t VideoStandard = 0;  // 0x10 PAL, 0x1 NTSC, 0x1000 SECAM
    int32_t Count = 0;
    // Device values.
    int32_t GrayBrightness = 5000;
    int32_t GrayContrast = 5000;
    int32_t ColorBrightness = 5000;
    int32_t ColorContrast = 5000;
    int32_t Hue = 5000;
    int32_t Saturation = 5000;
};

class TTenMoonsGrabber : public TDravoFrameGrabber {
public:
    static constexpr unsigned NotifyMessage = 0x2745;
    static constexpr unsigned SettleMs = 200;
    static constexpr int32_t InitialDeviceValue = 5000;

    // Opens capture device number device, sets up every enabled camera with
    // its video standard code (0 PAL, 1 NTSC, 2 SECAM) and count of grey
    // images, and makes the first enabled camera current. owner is the
    // window the device reports to.
    TTenMoonsGrabber(int device, bool enable0, bool enable1, bool enable2, int standard0, int count0, int standard1,
                     int count1, int standard2, int count2, HWND owner);
    ~TTenMoonsGrabber() override;
    TTenMoonsGrabber(const TTenMoonsGrabber&) = delete;
    TTenMoonsGrabber& operator=(const TTenMoonsGrabber&) = delete;

    bool IsConnected() override;
    bool SwitchCamera(int camera) override;
    QevImageBW8* AcquireBW(int index) override;
    QevImageC24* AcquireColor() override;
    void SetGainBW(int value) override;
    void SetOffsetBW(int value) override;
    void SetGainColor(int value) override;
    void SetOffsetColor(int value) override;
    void SetHueColor(int value) override;
    int GetGainBW() override;
    int GetOffsetBW() override;
    int GetGainColor() override;
    int GetOffsetColor() override;
    int GetHueColor() override;

private:
    // A property's range and the mapping of interface levels onto it.
    struct Range {
        int32_t Max = 10000;
        int32_t Min = 0;
    };
    struct Mapping {
        float Scale = 10.0f;
        float Base = 0.0f;
    };

    void SetUpCamera(int camera, int standard, int count);
    void Capture();
    // Writes the level to the property; on success stores the device value.
    void WriteLevel(int value, int property, const Range& range, const Mapping& mapping, const char* failure,
                    int32_t& stored);
    int32_t ToDevice(int value, const Range& range, const Mapping& mapping) const;
    int FromDevice(int32_t stored, const Mapping& mapping) const;
    void Release();

    int32_t DeviceIndex = 0;
    int32_t CurrentCameraNumber = -1;
    std::unique_ptr<CameraData10Moons> Cameras[CameraCount];
    CameraData10Moons* Current = nullptr;
    int32_t DibSize = 0;
    bool Connected = false;
    Range Brightness;
    Range Contrast;
    Range HueRange;
    Range SaturationRange;
    Mapping ContrastMapping;
    Mapping BrightnessMapping;
    Mapping HueMapping;
    // What is still ours to give back to the library.
    bool LibraryHeld = false;
    bool DeviceHeld = false;
};

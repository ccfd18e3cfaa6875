// The frame grabber of the Picolo board, through the board maker's library
// Picolo32 (platform/vendor/Picolo32.h).
//
// Cameras 0, 1 and 2 are the board's video inputs 2, 3 and 4. The board
// writes frames straight into the grabber's own images: every image's pixel
// memory is registered with the board as a frame buffer, and an acquisition
// only chooses format, buffer and levels and starts the board.
#pragma once

#include <cstdint>
#include <memory>

#include "imaging/QevImageBW8.h"
#include "imaging/QevImageC24.h"
#include "machine/DravoFrameGrabber.h"

// One enabled camera of the Picolo board.
struct CameraData {
    explicit CameraData(int count);

    std::unique_ptr<int32_t[]> GrayBufferIds;  // negative: not registered
    int32_t ColorBufferId = -1;
    std::unique_ptr<QevImageBW8[]> GrayImages;
    QevImageC24 ColorImage;
    std::unique_ptr<unsigned char*[]> GrayAddresses;
    std::unique_ptr<int32_t[]> GrayStatus;
    int32_t ColorStatus = 0;
    int32_t Height = 0;
    int32_t Width = 0;
    int32_t BufferSize = 0;
    // Levels in board units.
    float GrayGain = 1.0f;
    float GrayOffset = 0.0f;
    float ColorGain = 1.0f;
    float ColorOffset = 0.0f;
    float Hue = 0.0f;
    float UGain = 1.0f;
    float VGain = 1.0f;
    int32_t Standard = 0;  // board code: 1 PAL, 2 NTSC, 3 SECAM
    int32_t Count = 0;
};

class QevFrameGrabber : public TDravoFrameGrabber {
public:
    static constexpr int MaxGrayImages = 1024;
    // The board's video input of camera 0; cameras 1 and 2 follow.
    static constexpr int FirstVideoInput = 2;
    static constexpr unsigned SwitchPauseMs = 160;

    // Opens board number board, sets up every enabled camera with its video
    // standard code (0 PAL, 1 NTSC, 2 SECAM) and count of grey images, and
    // makes the first enabled camera current.
    QevFrameGrabber(int board, bool enable0, bool enable1, bool enable2, int standard0, int count0, int standard1,
                    int count1, int standard2, int count2);
    ~QevFrameGrabber() override;
    QevFrameGrabber(const QevFrameGrabber&) = delete;
    QevFrameGrabber& operator=(const QevFrameGrabber&) = delete;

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
    void SetUpCamera(int camera, int standard, int count);
    void Release();
    float ToBoard(int value, float scale, float base) const;
    int FromBoard(float stored, float scale, float base) const;

    int32_t BoardHandle = -1;
    bool Connected = false;
    std::unique_ptr<CameraData> Cameras[CameraCount];
    CameraData* Current = nullptr;
    const float GainScale = 0.00236f;
    const float GainBase = 0.0f;
    const float OffsetScale = 0.000996f;
    const float OffsetBase = -0.5f;
    const float HueScale = 0.1793f;
    const float HueBase = -89.3f;
    // The board and buffers are still ours to release.
    bool BoardHeld = false;
};

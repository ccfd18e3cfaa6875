// The one interface through which the program takes camera frames and sets
// the camera levels, whatever board sits in the machine: QevFrameGrabber for
// the Picolo board, TTenMoonsGrabber for the TenMoons capture device.
//
// A grabber serves up to three cameras (0, 1, 2), fixed at construction;
// one is current, and acquisition and every level act on it. The images it
// returns are its own: valid until the next acquisition into them or until
// the grabber goes; callers copy them at once and never free them.
//
// Levels (gain, offset, hue) speak one scale, LevelMin to LevelMax; each
// grabber maps them linearly onto its device's units and back, truncating
// on the way back, so a getter returns the value set or one less.
#pragma once

class QevImageBW8;
class QevImageC24;

class TDravoFrameGrabber {
public:
    // The level scale of the interface (the acquisition form's track bars).
    static constexpr int LevelMin = 0;
    static constexpr int LevelMax = 1000;
    static constexpr int LevelDefault = 500;

    // Video standard codes.
    static constexpr int StandardPal = 0;
    static constexpr int StandardNtsc = 1;
    static constexpr int StandardSecam = 2;

    static constexpr int CameraCount = 3;

    virtual ~TDravoFrameGrabber();

    // The device was opened and a camera is current.
    virtual bool IsConnected() = 0;
    // Makes that camera current when it exists; true when it is current
    // afterwards.
    virtual bool SwitchCamera(int camera) = 0;
    // A complete frame of the current camera in its grey image number index
    // (callers pass 0), respectively its colour image.
    virtual QevImageBW8* AcquireBW(int index) = 0;
    virtual QevImageC24* AcquireColor() = 0;
    virtual void SetGainBW(int value) = 0;
    virtual void SetOffsetBW(int value) = 0;
    virtual void SetGainColor(int value) = 0;
    virtual void SetOffsetColor(int value) = 0;
    virtual void SetHueColor(int value) = 0;
    virtual int GetGainBW() = 0;
    virtual int GetOffsetBW() = 0;
    virtual int GetGainColor() = 0;
    virtual int GetOffsetColor() = 0;
    virtual int GetHueColor() = 0;
};

#include "platform/vendor/DSStream.h"

#include <mutex>
#include <vector>

#include "platform/sim/SimCaptureDevice.h"
#include "platform/sim/SimMachine.h"

namespace {

SimCaptureDevice* Device(int index)
{
    SimMachine& machine = SimMachine::Instance();
    for (int n = 0; SimCaptureDevice* d = machine.Find<SimCaptureDevice>(n); ++n)
        if (d->Index() == index)
            return d;
    return nullptr;
}

// The library call on the device of that index; -1 when there is none.
template <class Call>
int OnDevice(int index, Call call)
{
    std::lock_guard lock(SimMachine::Instance().Mutex());
    SimCaptureDevice* device = Device(index);
    return device ? call(*device) : -1;
}

// Every plugged capture device hears it; fails when there is none or any
// of them fails.
template <class Call>
int OnEveryDevice(Call call)
{
    SimMachine& machine = SimMachine::Instance();
    std::lock_guard lock(machine.Mutex());
    int result = machine.Find<SimCaptureDevice>() ? 0 : -1;
    for (int n = 0; SimCaptureDevice* d = machine.Find<SimCaptureDevice>(n); ++n)
        if (call(*d) < 0)
            result = -1;
    return result;
}

}  // namespace

int DSStream_Initialize()
{
    return OnEveryDevice([](SimCaptureDevice& d) { return d.Initialize(); });
}

int DSStream_Uninitialize()
{
    return OnEveryDevice([](SimCaptureDevice& d) { return d.Uninitialize(); });
}

int DSStream_ConnectDevice(int device, int, int)
{
    return OnDevice(device, [](SimCaptureDevice& d) { return d.Connect(); });
}

int DSStream_DisconnectDevice(int device)
{
    return OnDevice(device, [](SimCaptureDevice& d) { return d.Disconnect(); });
}

int DSStream_SetOwnerWnd(int device, HWND window)
{
    return OnDevice(device, [&](SimCaptureDevice& d) { return d.SetOwnerWindow(window); });
}

int DSStream_SetMessageDrain(int device, HWND window)
{
    return OnDevice(device, [&](SimCaptureDevice& d) { return d.SetMessageDrain(window); });
}

int DSStream_SetNotifyWindow(int device, HWND window, unsigned message)
{
    return OnDevice(device, [&](SimCaptureDevice& d) { return d.SetNotifyWindow(window, message); });
}

int DSStream_SetVideoStandard(int device, int standard)
{
    return OnDevice(device, [&](SimCaptureDevice& d) { return d.SetVideoStandard(static_cast<uint32_t>(standard)); });
}

int DSStream_GetVideoInfo(int device, DSStreamVideoInfo* info, int kind)
{
    return OnDevice(device, [&](SimCaptureDevice& d) { return d.GetVideoInfo(reinterpret_cast<uint8_t*>(info), kind); });
}

int DSStream_SetVideoInfo(int device, DSStreamVideoInfo info, int kind)
{
    return OnDevice(device,
                    [&](SimCaptureDevice& d) { return d.SetVideoInfo(reinterpret_cast<const uint8_t*>(&info), kind); });
}

int DSStream_SetWindowPos(int device, int left, int top, int right, int bottom)
{
    return OnDevice(device, [&](SimCaptureDevice& d) { return d.SetWindowPos(left, top, right, bottom); });
}

int DSStream_GetCurrentDib(int device, uint8_t* buffer, int32_t* size)
{
    return OnDevice(device, [&](SimCaptureDevice& d) { return d.GetCurrentDib(buffer, size); });
}

int DSStream_RouteInPinToOutPin(int device, int inputPin, int outputPin)
{
    return OnDevice(device, [&](SimCaptureDevice& d) { return d.RouteInPinToOutPin(inputPin, outputPin); });
}

int DSStream_GetVideoPropertyValue(int device, int property, DSStreamVideoProperty* range)
{
    return OnDevice(device,
                    [&](SimCaptureDevice& d) { return d.GetVideoProperty(property, reinterpret_cast<int32_t*>(range)); });
}

int DSStream_SetVideoPropertyValue(int device, int property, int value)
{
    return OnDevice(device, [&](SimCaptureDevice& d) { return d.SetVideoProperty(property, value); });
}

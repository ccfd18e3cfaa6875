#include "platform/vendor/Dmc32.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "platform/sim/SimGalilController.h"
#include "platform/vcl/FileUtil.h"
#include "platform/sim/SimMachine.h"

namespace {

// Handles are the controller numbers of the open connections, once per
// connection.
std::multiset<int32_t>& OpenHandles()
{
    static std::multiset<int32_t> handles;
    return handles;
}

SimGalilController* FindController(SimMachine& machine, int32_t number)
{
    for (int n = 0;; ++n) {
        SimGalilController* controller = machine.Find<SimGalilController>(n);
        if (!controller || controller->Number() == number)
            return controller;
    }
}

// One call on an open connection: the machine brought up to the clock's
// present, then action on the controller.
template <class Action>
int32_t Call(int32_t handle, Action action)
{
    SimMachine& machine = SimMachine::Instance();
    std::lock_guard lock(machine.Mutex());
    machine.CatchUp();
    if (OpenHandles().count(handle) == 0)
        return Dmc32NotOpen;
    if (machine.OnDeviceRequest)
        machine.OnDeviceRequest();
    SimGalilController* controller = FindController(machine, handle);
    if (!controller || !controller->Connected())
        return Dmc32NotConnected;
    return action(*controller);
}

}  // namespace

extern "C" {

int32_t Dmc32Open(int32_t controller, uint32_t, int32_t* handle)
{
    SimMachine& machine = SimMachine::Instance();
    std::lock_guard lock(machine.Mutex());
    if (handle)
        *handle = 0;
    if (!FindController(machine, controller) || controller <= 0)
        return Dmc32NoController;
    if (!handle)
        return Dmc32BadArgument;
    OpenHandles().insert(controller);
    *handle = controller;
    return Dmc32Ok;
}

int32_t Dmc32Close(int32_t handle)
{
    SimMachine& machine = SimMachine::Instance();
    std::lock_guard lock(machine.Mutex());
    auto& handles = OpenHandles();
    const auto it = handles.find(handle);
    if (it == handles.end())
        return Dmc32NotOpen;
    handles.erase(it);
    return Dmc32Ok;
}

int32_t Dmc32Command(int32_t handle, const char* line, char* reply, uint32_t size)
{
    if (!line || !reply || size == 0)
        return Dmc32BadArgument;
    reply[0] = '\0';
    return Call(handle, [&](SimGalilController& controller) {
        std::string text;
        const int result = controller.Execute(line, text);
        const size_t n = std::min<size_t>(text.size(), size - 1);
        std::memcpy(reply, text.data(), n);
        reply[n] = '\0';
        return result == SimGalilController::Ok ? Dmc32Ok
               : result == SimGalilController::NotConnected ? Dmc32NotConnected
                                                            : Dmc32CommandError;
    });
}

int32_t Dmc32Clear(int32_t handle)
{
    return Call(handle, [](SimGalilController&) { return Dmc32Ok; });
}

int32_t Dmc32DownloadFile(int32_t handle, const char* path, const char*)
{
    if (!path)
        return Dmc32BadArgument;
    return Call(handle, [&](SimGalilController& controller) {
        // Read whole and bounded, regular files only: a pipe or a device at
        // the path is a file error, never a wait.
        std::string text;
        if (!ReadFileBytes(AnsiString(path), text))
            return Dmc32FileError;
        return controller.Download(text) ? Dmc32Ok : Dmc32NotConnected;
    });
}

int32_t Dmc32DownloadText(int32_t handle, const char* program, const char*)
{
    if (!program)
        return Dmc32BadArgument;
    return Call(handle, [&](SimGalilController& controller) {
        return controller.Download(program) ? Dmc32Ok : Dmc32NotConnected;
    });
}

}  // extern "C"

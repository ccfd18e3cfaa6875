/*
 * Provides the tick clock, sleeping, beeps, folder creation, system time and process exit on top
 * of POSIX, the standard library and Qt. Time has two sources, and a flag picks between the real
 * monotonic clock and a virtual counter that moves only when told to. Sleep on the main thread and
 * AdvanceVirtualClockToNextCall both end in AdvanceVirtualClock, which fires the scheduled calls.
 * Beeps and exits have switches of their own, so one behaviour can be changed without the others.
 */
#include "platform/win/WinApi.h"

#include "platform/vcl/DateTime.h"
#include "platform/win/Tone.h"
#include "platform/win/WinError.h"
#include "platform/vcl/FileUtil.h"

#include <cerrno>
#include <sys/stat.h>

#include <QApplication>
#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Guards both beep logs. The tones themselves are started after the lock is released.
std::mutex beepMutex;
std::deque<TBeepRecord> beeps;
std::deque<TMessageBeepRecord> messageBeeps;
constexpr size_t MaxRecordedBeeps = 4096;
std::atomic<bool> beepSound{true};

std::atomic<bool> virtualClock{false};
std::atomic<uint64_t> virtualNow{0};

std::atomic<bool> exitRecording{false};
std::atomic<bool> exitRequested{false};
std::atomic<UINT> exitCode{0};

// Calls scheduled on the virtual clock; used on the main thread only.
struct Scheduled {
    int Id = 0;
    uint64_t Interval = 0;
    // Absolute virtual time in 64 bits, so the order of calls holds even where the 32-bit tick
    // count wraps.
    uint64_t Due = 0;
    std::function<void()> Call;
    // True while Call is on the stack, so an advance made from inside it passes this entry over.
    bool Running = false;
};
std::vector<Scheduled> scheduled;
int nextScheduleId = 1;

bool OnMainThread()
{
    // Without an application object no thread counts as the main one, so a virtual Sleep then only
    // moves the time and fires nothing.
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void ProcessPendingEvents()
{
    if (OnMainThread())
        QCoreApplication::processEvents();
}

// The tick count is read at every measurement and many times a frame, so it
// comes from the kernel's coarse monotonic clock: a few nanoseconds a read
// against some thirty for the fine one, and a resolution of a few
// milliseconds, finer than the tick count has ever promised. Where that clock
// is missing the fine one is read.
uint64_t RealMilliseconds()
{
#if defined(CLOCK_MONOTONIC_COARSE)
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0)
        return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
#endif
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The pointer is good only until the vector changes, so look the entry up again after running
// foreign code.
Scheduled* FindScheduled(int id)
{
    for (auto& s : scheduled)
        if (s.Id == id)
            return &s;
    return nullptr;
}

}  // namespace

BOOL Beep(DWORD dwFreq, DWORD dwDuration)
{
    {
        std::lock_guard lock(beepMutex);
        beeps.push_back({dwFreq, dwDuration, GetTickCount()});
        if (beeps.size() > MaxRecordedBeeps)
            beeps.pop_front();
    }
    if (beepSound)
        PlayTone(dwFreq, dwDuration);
    return TRUE;
}

BOOL MessageBeep(UINT uType)
{
    {
        std::lock_guard lock(beepMutex);
        messageBeeps.push_back({uType, GetTickCount()});
        if (messageBeeps.size() > MaxRecordedBeeps)
            messageBeeps.pop_front();
    }
    // The desktop's bell rings on the main thread; there is one bell for
    // every type.
    if (beepSound)
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            QMetaObject::invokeMethod(app, [] { QApplication::beep(); }, Qt::AutoConnection);
    return TRUE;
}

std::vector<TMessageBeepRecord> RecordedMessageBeeps()
{
    std::lock_guard lock(beepMutex);
    return {messageBeeps.begin(), messageBeeps.end()};
}

std::vector<TBeepRecord> RecordedBeeps()
{
    std::lock_guard lock(beepMutex);
    return {beeps.begin(), beeps.end()};
}

void ClearRecordedBeeps()
{
    std::lock_guard lock(beepMutex);
    beeps.clear();
    messageBeeps.clear();
}

void SetBeepSound(bool on) { beepSound = on; }

DWORD GetTickCount()
{
    // The cast keeps the low 32 bits: a virtual time of 4294967301 reads as 5. Unsigned DWORD
    // subtraction of two ticks still gives the right span across one wrap.
    return static_cast<DWORD>(virtualClock ? virtualNow.load() : RealMilliseconds());
}

DWORD timeGetTime() { return GetTickCount(); }

void Sleep(DWORD dwMilliseconds)
{
    if (!virtualClock) {
        std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
        return;
    }
    if (OnMainThread()) {
        // A scheduled call that sleeps comes back in here, so advances can nest.
        AdvanceVirtualClock(dwMilliseconds);
    } else {
        // Another thread only moves the time; its timers run on the main thread.
        virtualNow += dwMilliseconds;
        std::this_thread::yield();
    }
}

BOOL CreateDirectoryA(LPCSTR pathName, SECURITY_ATTRIBUTES*)
{
    if (!pathName || !*pathName) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    const std::string path = NativePath(AnsiString(pathName));
    if (::mkdir(path.c_str(), 0777) == 0) {
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    // errno still holds the result of mkdir here; a library call placed in between could overwrite
    // it.
    SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS
                 : errno == EACCES || errno == EPERM || errno == EROFS ? ERROR_ACCESS_DENIED
                                                                      : ERROR_PATH_NOT_FOUND);
    return FALSE;
}

void UseVirtualClock(bool on) { virtualClock = on; }
bool VirtualClockInUse() { return virtualClock; }

void ResetVirtualClock(DWORD startMs)
{
    // Due times are absolute, so each is worked out anew from the new start: with an interval of
    // 50, a reset to 1000 makes the call due at 1050.
    virtualNow = startMs;
    for (auto& s : scheduled)
        s.Due = startMs + s.Interval;
}

void AdvanceVirtualClock(DWORD ms)
{
    // The target is fixed before any call runs. With intervals 10 and 25 scheduled at 0, an
    // advance of 30 fires at 10, 20, 25 and 30. On equal due times the entry scheduled first wins,
    // because the comparison is strict.
    const uint64_t target = virtualNow.load() + ms;
    for (;;) {
        // The earliest call due by the target that is not running already.
        Scheduled* next = nullptr;
        for (auto& s : scheduled)
            if (!s.Running && s.Due <= target && (!next || s.Due < next->Due))
                next = &s;
        if (!next)
            break;
        // The call may add or cancel entries and so move the vector's elements; the id outlives
        // that, the pointer does not.
        const int id = next->Id;
        // An overdue call runs at the present time; the clock is not set back to its due time.
        if (next->Due > virtualNow)
            virtualNow = next->Due;
        next->Running = true;
        auto call = next->Call;  // the call may cancel itself or schedule others
        call();
        // Nothing is found when the call cancelled itself, and then there is nothing to set up
        // again.
        if (Scheduled* s = FindScheduled(id)) {
            s->Running = false;
            // With a due time of 100 and an interval of 20, a call that moved the clock to 150
            // would next be due at 120, which is past, so it is set to 170.
            s->Due += s->Interval;
            // A call that outlasted its interval starts again one interval on.
            if (s->Due <= virtualNow)
                s->Due = virtualNow + s->Interval;
        }
    }
    // A nested advance may already have gone beyond the target, and the time must not run
    // backwards.
    if (virtualNow < target)
        virtualNow = target;
    ProcessPendingEvents();
}

int ScheduleOnVirtualClock(DWORD intervalMs, std::function<void()> call)
{
    // An interval of 0 would stay due at the same moment, and the loop in AdvanceVirtualClock
    // would never end.
    const uint64_t interval = std::max<uint64_t>(intervalMs, 1);
    Scheduled s;
    s.Id = nextScheduleId++;
    s.Interval = interval;
    s.Due = virtualNow + interval;
    s.Call = std::move(call);
    scheduled.push_back(std::move(s));
    return scheduled.back().Id;
}

void CancelOnVirtualClock(int id)
{
    // An unknown id changes nothing. A call may cancel itself, since AdvanceVirtualClock runs a
    // copy of it.
    std::erase_if(scheduled, [id](const Scheduled& s) { return s.Id == id; });
}

DWORD AdvanceVirtualClockToNextCall(DWORD atMostMs)
{
    const uint64_t now = virtualNow.load();
    uint64_t step = atMostMs;
    // At time 100 with calls due at 130 and 160 and a limit of 50, the step is 30. An overdue call
    // makes the step 0, and the advance by 0 still fires it.
    for (const auto& s : scheduled)
        if (!s.Running)
            step = std::min<uint64_t>(step, s.Due > now ? s.Due - now : 0);
    AdvanceVirtualClock(static_cast<DWORD>(step));
    return static_cast<DWORD>(step);
}

void ExitProcess(UINT uExitCode)
{
    if (exitRecording) {
        // The code is stored before the flag, so a thread that sees the request also sees its
        // code.
        exitCode = uExitCode;
        exitRequested = true;
        return;
    }
    // _Exit runs no exit handlers or static destructors and need not flush stdio, so buffered
    // output is written out first.
    std::fflush(nullptr);
    std::_Exit(static_cast<int>(uExitCode));
}

void SetExitRecording(bool on) { exitRecording = on; }
bool ExitRequested() { return exitRequested; }
UINT RequestedExitCode() { return exitCode; }
void ClearExitRequest()
{
    exitRequested = false;
    exitCode = 0;
}

namespace {

void FillSystemTime(LPSYSTEMTIME out, bool local)
{
    const long long nowMs = WallClockMilliseconds();
    long long seconds = nowMs / 1000;
    long long ms = nowMs % 1000;
    // Division truncates towards zero, so times before 1970 need a borrow: -1 ms gives 0 s and -1
    // ms, which becomes -1 s and 999 ms.
    if (ms < 0) {
        ms += 1000;
        --seconds;
    }
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm {};
    if (local)
        ::localtime_r(&t, &tm);
    else
        ::gmtime_r(&t, &tm);
    out->wYear = static_cast<WORD>(tm.tm_year + 1900);
    out->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    out->wDay = static_cast<WORD>(tm.tm_mday);
    out->wHour = static_cast<WORD>(tm.tm_hour);
    out->wMinute = static_cast<WORD>(tm.tm_min);
    out->wSecond = static_cast<WORD>(tm.tm_sec);
    out->wMilliseconds = static_cast<WORD>(ms);
}

}  // namespace

void GetSystemTime(LPSYSTEMTIME lpSystemTime)
{
    if (lpSystemTime) FillSystemTime(lpSystemTime, false);
}

void GetLocalTime(LPSYSTEMTIME lpSystemTime)
{
    if (lpSystemTime) FillSystemTime(lpSystemTime, true);
}

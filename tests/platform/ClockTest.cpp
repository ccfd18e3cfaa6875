// Beeps, the tick clock, sleeping and timers on the virtual clock of the tests.
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/WinApi.h"
#include "support/RealClockWait.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Beep, RecordsToneAndTickWithoutTakingTime)
{
    Sleep(250);
    Beep(1000, 50);
    Beep(700, 50);
    EXPECT_EQ(GetTickCount(), 250u);  // the beeps took no time
    const std::vector<TBeepRecord> expected{{1000, 50, 250}, {700, 50, 250}};
    EXPECT_EQ(RecordedBeeps(), expected);
    ClearRecordedBeeps();
    EXPECT_TRUE(RecordedBeeps().empty());
}

TEST(Clock, SleepAdvancesTheVirtualClockExactly)
{
    ResetVirtualClock(4000000000u);
    Sleep(3000);
    AdvanceVirtualClock(500);
    // GetTickCount wraps as a 32-bit count of milliseconds.
    EXPECT_EQ(GetTickCount(), static_cast<DWORD>(4000000000ull + 3500));
    EXPECT_EQ(timeGetTime(), GetTickCount());
}

TEST(Clock, SleepRunsPendingEvents)
{
    bool ran = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    Sleep(0);
    EXPECT_TRUE(ran);
}

TEST(Timer, FiresOncePerIntervalAsTheClockAdvances)
{
    TTimer timer(nullptr);
    timer.SetInterval(100);
    std::vector<DWORD> ticks;
    timer.OnTimer = [&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        ticks.push_back(GetTickCount());
    };
    AdvanceVirtualClock(350);
    EXPECT_EQ(ticks, (std::vector<DWORD>{100, 200, 300}));
    Sleep(50);
    EXPECT_EQ(ticks.back(), 400u);
}

TEST(Timer, StoppedTimerDoesNotFireAndRestartsItsIntervalWhenEnabled)
{
    TTimer timer(nullptr);
    timer.SetInterval(100);
    int fired = 0;
    timer.OnTimer = [&](TObject*) { ++fired; };
    AdvanceVirtualClock(50);
    timer.SetEnabled(false);
    AdvanceVirtualClock(200);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(timer.Tick());

    timer.SetEnabled(true);  // at 250: next at 350
    AdvanceVirtualClock(99);
    EXPECT_EQ(fired, 0);
    AdvanceVirtualClock(1);
    EXPECT_EQ(fired, 1);

    timer.SetInterval(0);
    AdvanceVirtualClock(1000);
    EXPECT_FALSE(timer.Tick());
    EXPECT_EQ(fired, 1);
}

TEST(Timer, TickFiresAtOnceWithoutMovingTheClock)
{
    TTimer timer(nullptr);
    int fired = 0;
    timer.OnTimer = [&](TObject*) { ++fired; };
    EXPECT_TRUE(timer.Tick());
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(GetTickCount(), 0u);
}

TEST(Timer, TwoTimersFireInTimeOrder)
{
    TTimer a(nullptr), b(nullptr);
    a.SetInterval(30);
    b.SetInterval(50);
    std::string order;
    a.OnTimer = [&](TObject*) { order += "a" + std::to_string(GetTickCount()) + " "; };
    b.OnTimer = [&](TObject*) { order += "b" + std::to_string(GetTickCount()) + " "; };
    AdvanceVirtualClock(100);
    EXPECT_EQ(order, "a30 b50 a60 a90 b100 ");
}

TEST(Timer, HandlerThatSleepsLetsOtherTimersRunButNotItself)
{
    TTimer slow(nullptr), fast(nullptr);
    slow.SetInterval(100);
    fast.SetInterval(40);
    int slowRuns = 0, fastRuns = 0, fastDuringSlow = 0;
    slow.OnTimer = [&](TObject*) {
        ++slowRuns;
        const int before = fastRuns;
        Sleep(250);  // a wait inside a timer handler, as a polling loop does
        fastDuringSlow += fastRuns - before;
    };
    fast.OnTimer = [&](TObject*) { ++fastRuns; };
    AdvanceVirtualClock(100);
    EXPECT_EQ(slowRuns, 1);
    EXPECT_GT(fastDuringSlow, 0);
    EXPECT_EQ(GetTickCount(), 350u);
}

TEST(Timer, DestroyedWithItsOwnerAndSilentAfterwards)
{
    int fired = 0;
    {
        TComponent owner(nullptr);
        auto* timer = new TTimer(&owner);
        timer->SetInterval(10);
        timer->OnTimer = [&](TObject*) { ++fired; };
        AdvanceVirtualClock(10);
    }
    AdvanceVirtualClock(100);
    EXPECT_EQ(fired, 1);
}

TEST(Exit, EndingTheProcessIsRecordedInTests)
{
    EXPECT_FALSE(ExitRequested());
    Application->RequestExit(0);
    EXPECT_TRUE(ExitRequested());
    EXPECT_EQ(RequestedExitCode(), 0u);
    ExitProcess(3);
    EXPECT_EQ(RequestedExitCode(), 3u);
}

// A single-message wait on the virtual clock behaves as a real one: a
// pending event is handled without waiting; with none, the wait lasts until
// the next timer fires, or an idle step when no timer is due sooner.
TEST(Clock, HandleMessageWaitsForTheNextTimerOnlyWhenNothingIsPending)
{
    bool ran = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    Application->HandleMessage();
    EXPECT_TRUE(ran);
    EXPECT_EQ(GetTickCount(), 0u) << "a pending event is no reason to wait";

    TTimer timer(nullptr);
    timer.SetInterval(35);
    std::vector<DWORD> fired;
    timer.OnTimer = [&](TObject*) { fired.push_back(GetTickCount()); };
    timer.SetEnabled(true);
    std::vector<DWORD> after;
    for (int i = 0; i < 5; ++i) {
        Application->HandleMessage();
        after.push_back(GetTickCount());
    }
    // Idle steps of 10 ms until the timer is due at 35, then on to 70.
    EXPECT_EQ(after, (std::vector<DWORD>{10, 20, 30, 35, 45}));
    EXPECT_EQ(fired, std::vector<DWORD>{35});
}

// On the real clock a wait for the next message ends by itself when no
// message comes: a loop that polls a device between messages, and counts
// its own timeout, goes on polling.
TEST(Clock, OnTheRealClockAWaitWithNoMessageComingEndsByItself)
{
    const RealClockWait guard(10000);
    QCoreApplication::processEvents();  // nothing left pending
    for (int i = 0; i < 3; ++i)
        Application->HandleMessage();
    Application->HandleMessage(20);
    EXPECT_FALSE(guard.Rescued()) << "the wait slept until it was woken from outside";
}

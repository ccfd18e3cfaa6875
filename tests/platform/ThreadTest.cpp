// The thread class: synchronised calls run on the main thread, the worker
// parks between the passes of its loop when suspended, and a thread object
// never goes away with its worker alive.
#include "platform/vcl/Thread.h"

#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

// Long enough that a worker always gets there; the tests wait for events,
// never for time.
constexpr int EventWaitMs = 5000;

// Hands a counted call to the main thread on every pass.
class Looper : public TThread {
public:
    explicit Looper(bool suspended = true) : TThread(suspended) {}
    // The worker uses Passes, Calls and Extra, which are gone by the time the TThread destructor
    // runs, so it has to end here.
    ~Looper() override { TerminateAndWait(); }
    // Ends the worker while the object stays alive, so that a test can inspect it afterwards.
    void Stop() { TerminateAndWait(); }

    // Atomic because the worker counts while the main thread reads.
    std::atomic<int> Passes{0};  // passes of the worker's loop
    int Calls = 0;               // calls run, on the main thread only
    bool AllOnMainThread = true;
    std::function<void()> Extra;  // run inside each call

protected:
    void Execute() override
    {
        while (!Terminated()) {
            ++Passes;
            // Blocks until the main thread has run or dropped the call, so Passes is at most one
            // ahead of Calls. That wait also keeps the worker out of Calls while a call is
            // changing it.
            Synchronize([this] {
                ++Calls;
                AllOnMainThread = AllOnMainThread && QThread::currentThread() == qApp->thread();
                // Runs after the count went up, so Extra sees the number of its own call, and a
                // call that throws is counted too.
                if (Extra) Extra();
            });
        }
        SetReturnValue(Calls);
    }
};

// Runs pending calls until the thread is parked; bounded.
void PumpUntilParked(TThread& t)
{
    // A worker waiting in Synchronize cannot reach its parking place, so its calls have to be
    // served here; merely waiting for Parked() would last until the bound ran out.
    for (int i = 0; i < 1000 && !t.Parked(); ++i)
        CheckSynchronize(10);
    ASSERT_TRUE(t.Parked());
}

// A worker that does a fixed job and ends.
class OneShot : public TThread {
public:
    // Created suspended because job_ is set after the base constructor has run, and Execute needs
    // it.
    explicit OneShot(std::function<void(OneShot&)> job) : TThread(true), job_(std::move(job)) {}
    ~OneShot() override { TerminateAndWait(); }
    void Hand(const std::function<void()>& call) { Synchronize(call); }
    void Result(int value) { SetReturnValue(value); }

protected:
    void Execute() override { job_(*this); }

private:
    std::function<void(OneShot&)> job_;
};

}  // namespace

TEST(Thread, SynchronisedCallsRunOnTheMainThreadOneAfterTheOther)
{
    Looper t;
    EXPECT_TRUE(t.Suspended());
    EXPECT_TRUE(t.Parked());
    EXPECT_EQ(t.Passes, 0) << "created suspended: not started";
    t.Resume();
    EXPECT_FALSE(t.Suspended());
    // The worker hands over its next call after the last one has returned, so twenty served rounds
    // make twenty calls. A twenty-first pass may already have begun.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(CheckSynchronize(EventWaitMs));
    EXPECT_EQ(t.Calls, 20);
    EXPECT_TRUE(t.AllOnMainThread);
    // The worker waits in each call until the main thread has run it.
    EXPECT_LE(t.Passes, 21);
    EXPECT_FALSE(t.Finished());
}

TEST(Thread, SynchronizeOnTheMainThreadIsADirectCall)
{
    OneShot t([](OneShot&) {});
    bool ran = false;
    // The worker was not even started. Queuing the call would leave the main thread waiting for
    // itself.
    t.Hand([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(Thread, WaitForRunsTheCallsTheWorkerWaitsOnAndGivesTheReturnValue)
{
    // Declared before the thread, so it outlives the worker that refers to it.
    std::thread::id ranOn;
    OneShot t([&](OneShot& self) {
        self.Hand([&] { ranOn = std::this_thread::get_id(); });
        self.Result(7);
    });
    t.Resume();
    // No pumping: the main thread only waits, and must serve the call meanwhile.
    EXPECT_EQ(t.WaitFor(), 7);
    EXPECT_TRUE(t.Finished());
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(Thread, SuspendParksTheWorkerBetweenPassesAndResumeGoesOn)
{
    Looper t;
    t.Resume();
    ASSERT_TRUE(CheckSynchronize(EventWaitMs));
    // Waits until the next call is queued without running it. The suspend then meets the worker
    // inside Synchronize, which is what makes the count below exact.
    ASSERT_TRUE(SynchronizePending(EventWaitMs));
    t.Suspend();
    EXPECT_TRUE(t.Suspended());
    const int before = t.Calls;
    PumpUntilParked(t);
    EXPECT_EQ(t.Calls, before + 1) << "the call handed over before the suspend still runs, once";
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(CheckSynchronize(0));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(t.Calls, before + 1);

    t.Resume();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(CheckSynchronize(EventWaitMs));
    // One call ran before the worker parked and five after the resume, which makes six.
    EXPECT_EQ(t.Calls, before + 6);

    // Suspends count: two need two resumes.
    t.Suspend();
    t.Suspend();
    t.Resume();
    EXPECT_TRUE(t.Suspended());
    PumpUntilParked(t);
    t.Resume();
    EXPECT_FALSE(t.Suspended());
    EXPECT_TRUE(CheckSynchronize(EventWaitMs));
}

TEST(Thread, ThousandResumesAndSuspendsNeitherDeadlockNorLoseTheState)
{
    Looper t;
    for (int i = 0; i < 1000; ++i) {
        t.Resume();
        // Alternates between not waiting and a short wait, so the suspend meets the worker at
        // different stages. Each round is balanced, and the thread ends as it began, with one
        // suspend outstanding.
        CheckSynchronize(i % 2);
        t.Suspend();
        CheckSynchronize(0);
    }
    EXPECT_TRUE(t.Suspended());
    PumpUntilParked(t);
    const int calls = t.Calls;
    EXPECT_LE(t.Passes, calls + 1);
    EXPECT_FALSE(CheckSynchronize(0));
    t.Resume();
    ASSERT_TRUE(CheckSynchronize(EventWaitMs));
    EXPECT_EQ(t.Calls, calls + 1);
    EXPECT_TRUE(t.AllOnMainThread);
}

TEST(Thread, TerminateAndWaitDropsTheCallTheWorkerWaitsOnAndEndsIt)
{
    Looper t;
    t.Resume();
    // The worker now waits for the main thread, and Stop makes the main thread wait for the
    // worker. Unless the call is dropped, neither could go on.
    ASSERT_TRUE(SynchronizePending(EventWaitMs));
    const int calls = t.Calls;
    t.Stop();
    EXPECT_TRUE(t.Finished());
    EXPECT_FALSE(SynchronizePending());
    QCoreApplication::processEvents();
    EXPECT_EQ(t.Calls, calls);
    // The loop still ended normally and stored its count, so WaitFor on an ended thread answers
    // the stored value at once.
    EXPECT_EQ(t.WaitFor(), calls);
    t.Resume();
    EXPECT_FALSE(CheckSynchronize(0)) << "an ended thread does not start again";
}

TEST(Thread, DestroyingARunningSuspendedOrUnstartedThreadEndsItFirst)
{
    // A class that leaves the ending to TThread's destructor.
    struct Bare : TThread {
        // There are no members of its own for the loop to touch, so ending in the base destructor
        // is enough, unlike for Looper.
        Bare() : TThread(true) {}
        void Execute() override
        {
            while (!Terminated())
                Synchronize([] {});
        }
    };
    {
        Bare running;
        running.Resume();
        ASSERT_TRUE(SynchronizePending(EventWaitMs));
    }
    {
        Bare suspended;
        suspended.Resume();
        ASSERT_TRUE(CheckSynchronize(EventWaitMs));
        suspended.Suspend();
        PumpUntilParked(suspended);
    }
    {
        Looper never;
    }
    EXPECT_FALSE(SynchronizePending());
    QCoreApplication::processEvents();
}

TEST(Thread, AThreadNotCreatedSuspendedStartsAfterConstruction)
{
    // A worker started by the base constructor could enter Execute before Looper is built, so the
    // start waits for AfterConstruction, which C++ does not call by itself.
    Looper t(false);
    EXPECT_FALSE(t.Suspended());
    EXPECT_TRUE(t.Parked()) << "not started before AfterConstruction";
    t.AfterConstruction();
    ASSERT_TRUE(CheckSynchronize(EventWaitMs));
    EXPECT_EQ(t.Calls, 1);
}

TEST(Thread, ACallThatThrowsShowsTheErrorAndTheWorkerGoesOn)
{
    // The answer is prepared before the error appears, since the message is shown during a call on
    // the main thread.
    Responder().Answer(IDOK);
    Looper t;
    t.Extra = [&] {
        if (t.Calls == 2) throw std::runtime_error("Poll failed");
    };
    t.Resume();
    // The second call throws, yet four rounds give four calls: the error stays on the main
    // thread's side and releases the worker as usual.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(CheckSynchronize(EventWaitMs));
    EXPECT_EQ(t.Calls, 4);
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, "Poll failed");
}

TEST(Thread, AnExceptionLeavingExecuteEndsTheThreadAndOnTerminateRunsOnTheMainThread)
{
    // An exception that left the function of a plain std::thread would end the process. Here it is
    // kept, and rethrowing it below shows that its type survived.
    OneShot t([](OneShot&) { throw std::runtime_error("broken"); });
    int terminated = 0;
    TObject* sender = nullptr;
    bool onMain = false;
    t.OnTerminate = [&](TObject* s) {
        ++terminated;
        sender = s;
        onMain = QThread::currentThread() == qApp->thread();
    };
    t.Resume();
    // Also serves OnTerminate, which is handed to the main thread, so the checks below find it
    // already run.
    t.WaitFor();
    EXPECT_TRUE(t.Finished());
    ASSERT_TRUE(t.FatalException());
    EXPECT_THROW(std::rethrow_exception(t.FatalException()), std::runtime_error);
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(sender, &t);
    EXPECT_TRUE(onMain);
}

TEST(Thread, FreeOnTerminateDeletesTheObjectOnTheMainThreadOnceItEnded)
{
    // Static because a local struct cannot use the automatic variables of its function. It is
    // reset below in case the test runs more than once in a process.
    static std::atomic<bool> destroyed{false};
    destroyed = false;
    struct Freed : OneShot {
        Freed() : OneShot([](OneShot&) {}) {}
        ~Freed() override { destroyed = true; }
    };
    auto* t = new Freed;
    t->SetFreeOnTerminate(true);
    EXPECT_TRUE(t->FreeOnTerminate());
    // From here on the object may be deleted as soon as the main thread handles events, so the
    // loop watches the flag and does not touch t.
    t->Resume();
    // The deletion is queued for the main thread's event loop.
    for (int i = 0; i < 1000 && !destroyed; ++i) {
        CheckSynchronize(1);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(destroyed);
}

TEST(Thread, TheApplicationsExitEndsTheThreadsNobodyStopped)
{
    Looper running;
    running.Resume();
    ASSERT_TRUE(SynchronizePending(EventWaitMs));
    Looper suspended;
    suspended.Resume();
    ASSERT_TRUE(CheckSynchronize(EventWaitMs));
    suspended.Suspend();
    PumpUntilParked(suspended);
    Looper never;
    // Serving the second thread may also have run calls of the first, so the sum is compared and
    // not the single counts.
    const int calls = running.Calls + suspended.Calls;

    // Covers three states: waiting in a call, parked, and not started. The last counts as finished
    // too, and the waiting call is dropped, not run.
    EndThreadsStillAlive();
    EXPECT_TRUE(running.Finished());
    EXPECT_TRUE(suspended.Finished());
    EXPECT_TRUE(never.Finished());
    EXPECT_FALSE(SynchronizePending());
    QCoreApplication::processEvents();
    EXPECT_EQ(running.Calls + suspended.Calls, calls);
}

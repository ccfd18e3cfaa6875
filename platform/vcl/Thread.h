// The class library's thread: a worker that runs Execute, hands calls to
// the main thread with Synchronize, and is started, parked and ended by the
// main thread. Built over QThread.
//
//   class TPoller : public TThread {
//   public:
//       TPoller() : TThread(true) {}                    // created suspended
//       ~TPoller() override { TerminateAndWait(); }     // before the members go
//   protected:
//       void Execute() override
//       {
//           while (!Terminated())
//               Synchronize([this] { Poll(); });        // runs on the main thread
//       }
//   };
//
// Suspend and Resume are cooperative: a suspended worker parks at its next
// park point, which is a call of Terminated or Synchronize from the worker,
// so it stops between two passes of its loop and never inside a call (the
// class library can stop a thread anywhere, even while it holds a lock).
// Suspend and Resume count as the operating system does: a thread suspended
// twice runs again after the second Resume.
//
// Synchronize from the worker queues the call for the main thread and waits
// until the main thread has run it. The main thread runs queued calls from
// its event loop, in CheckSynchronize and while it waits in WaitFor, so it
// cannot deadlock with a worker that waits in Synchronize. A call from the
// worker runs behind the exception guard of the event loop: an exception
// that leaves it is shown in the error box and the worker goes on.
// Synchronize on the main thread is a direct call.
//
// A class whose Execute uses its own members ends the thread in its own
// destructor (TerminateAndWait), because TThread's destructor runs after
// those members are gone. TThread's destructor still ends a thread that is
// running, so a thread object is never destroyed with its worker alive (Qt
// aborts the process then). When the application object goes away, every
// thread still alive is ended the same way.
#pragma once

#include "platform/vcl/Object.h"

#include <exception>
#include <functional>
#include <memory>

class TThread : public TObject {
public:
    // A thread created suspended starts at its first Resume; one that is
    // not starts at AfterConstruction.
    explicit TThread(bool CreateSuspended);
    ~TThread() override;

    // Starts a thread created not suspended. The class library calls it
    // after the constructor of the most derived class; here the creator
    // does, as TApplication::CreateForm does for forms.
    void AfterConstruction();

    void Resume();
    void Suspend();
    bool Suspended() const;
    // Sets the terminated flag; Execute is expected to end when it sees it.
    void Terminate();
    // Frees the object on the main thread once the worker has ended. Not to
    // be combined with an owner that deletes the object.
    bool FreeOnTerminate() const;
    void SetFreeOnTerminate(bool value);
    // Waits until Execute has ended and returns ReturnValue. On the main
    // thread it runs the queued synchronised calls meanwhile. A thread that
    // never started has nothing to wait for.
    int WaitFor();
    int ReturnValue() const;
    // Execute has ended (or the thread was ended before it started).
    bool Finished() const;
    // The exception that left Execute, if one did; it ended the thread.
    std::exception_ptr FatalException() const;
    // Runs on the main thread after Execute has ended, with the thread as sender.
    TNotifyEvent OnTerminate;

    // For tests: the worker is parked (suspended at a park point), or has
    // not started; either way it runs none of its code until resumed.
    bool Parked() const;

protected:
    virtual void Execute() = 0;
    // True once Terminate was called. From the worker it is a park point.
    bool Terminated() const;
    // Runs Method on the main thread and waits for it (see above).
    void Synchronize(const std::function<void()>& Method);
    void SetReturnValue(int value);
    // The worker's pause between two passes of its loop: waits the
    // milliseconds of real time, or less when the thread is terminated.
    // Never the virtual clock, which only the main thread moves.
    void Pause(unsigned milliseconds) const;
    // Ends the thread from the main thread: terminates it, drops the
    // synchronised call it waits on when that call has not run yet (a call
    // that is running is left to finish; the worker stops waiting for it)
    // and every call it hands over from now on except OnTerminate, wakes it
    // when suspended and waits for it (WaitFor). Safe to call again and on a
    // thread that never started, which then never starts.
    void TerminateAndWait();

public:
    struct TState;

private:
    void StartWorker();
    void RunWorker();
    std::shared_ptr<TState> state_;
};

// Runs the synchronised calls queued for the main thread; when none is
// queued, waits up to Timeout milliseconds of real time for one. True when a
// call ran. Does nothing outside the main thread.
bool CheckSynchronize(int Timeout = 0);
// For tests: whether a synchronised call waits for the main thread; when
// none does, waits up to Timeout milliseconds of real time for one.
bool SynchronizePending(int Timeout = 0);
// Ends every thread object still alive as TerminateAndWait does; the
// application's exit calls it, as a safety net for threads nobody stopped.
// The objects stay; their owners still delete them.
void EndThreadsStillAlive();

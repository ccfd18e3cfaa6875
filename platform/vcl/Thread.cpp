#include "platform/vcl/Thread.h"

#include "platform/vcl/ControlWidget.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A call a worker handed to the main thread.
struct SyncRequest {
    enum class Status { Queued, Running, Done, Dropped };
    std::function<void()> Method;
    Status State = Status::Queued;
};

// One lock and one condition for every thread object: the queue of
// synchronised calls, each thread's state and the waits on them. Threads
// are few and their traffic small.
std::mutex& Lock()
{
    static std::mutex m;
    return m;
}
std::condition_variable& Changed()
{
    static std::condition_variable c;
    return c;
}
std::deque<std::shared_ptr<SyncRequest>>& Queue()
{
    static std::deque<std::shared_ptr<SyncRequest>> q;
    return q;
}
std::vector<TThread*>& LiveThreads()
{
    static std::vector<TThread*> v;
    return v;
}
// The application is going away: the main thread serves no more calls.
bool applicationEnding = false;

bool OnMainThread()
{
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The layer's end of the application: the main thread serves no more
// synchronised calls, and every thread still alive is ended.
void AtApplicationExit();

void WatchApplicationExit()
{
    static QCoreApplication* watched = nullptr;
    auto* app = QCoreApplication::instance();
    if (!app || app == watched)
        return;
    watched = app;
    qAddPostRoutine(AtApplicationExit);
}

}  // namespace

struct TThread::TState {
    std::unique_ptr<QThread> Worker;
    std::thread::id WorkerId;
    int SuspendCount = 0;
    bool Started = false;
    bool Finished = false;
    bool Terminated = false;
    bool Stopping = false;  // TerminateAndWait began: no more calls of the worker run
    bool Parked = false;
    bool FreeOnTerminate = false;
    int ReturnValue = 0;
    std::exception_ptr Fatal;
    std::shared_ptr<SyncRequest> Waiting;  // the call the worker waits on

    bool OnWorker() const { return Started && std::this_thread::get_id() == WorkerId; }
    // The worker's park point; called with the lock held.
    void Park(std::unique_lock<std::mutex>& lock)
    {
        if (SuspendCount == 0)
            return;
        Parked = true;
        Changed().notify_all();
        Changed().wait(lock, [this] { return SuspendCount == 0; });
        Parked = false;
    }
};

namespace {

void AtApplicationExit()
{
    {
        std::lock_guard lock(Lock());
        applicationEnding = true;
    }
    EndThreadsStillAlive();
}

// Queues the call for the main thread and waits until it ran or was
// dropped. With the lock held on entry and exit.
void HandOver(TThread::TState& s, std::unique_lock<std::mutex>& lock, const std::function<void()>& method)
{
    if (applicationEnding)
        return;
    auto request = std::make_shared<SyncRequest>();
    request->Method = method;
    s.Waiting = request;
    Queue().push_back(request);
    Changed().notify_all();
    // The main thread's event loop runs it when nobody checks before.
    lock.unlock();
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { CheckSynchronize(0); }, Qt::QueuedConnection);
    lock.lock();
    Changed().wait(lock, [&] {
        return request->State == SyncRequest::Status::Done || request->State == SyncRequest::Status::Dropped;
    });
    if (s.Waiting == request)
        s.Waiting.reset();
}

}  // namespace

bool CheckSynchronize(int Timeout)
{
    if (!OnMainThread())
        return false;
    std::unique_lock lock(Lock());
    if (Queue().empty() && Timeout > 0)
        Changed().wait_for(lock, std::chrono::milliseconds(Timeout), [] { return !Queue().empty(); });
    // Only the calls queued now: a worker whose call ran may queue its next
    // one meanwhile, and that one waits for the next check.
    size_t count = Queue().size();
    bool ran = false;
    while (count-- > 0 && !Queue().empty()) {
        std::shared_ptr<SyncRequest> request = Queue().front();
        Queue().pop_front();
        if (request->State != SyncRequest::Status::Queued)
            continue;
        request->State = SyncRequest::Status::Running;
        lock.unlock();
        const auto finish = [&] {
            lock.lock();
            if (request->State == SyncRequest::Status::Running)
                request->State = SyncRequest::Status::Done;
            Changed().notify_all();
        };
        try {
            CallGuarded(request->Method);
        } catch (...) {
            finish();
            throw;
        }
        finish();
        ran = true;
    }
    return ran;
}

TThread::TThread(bool CreateSuspended) : state_(std::make_shared<TState>())
{
    state_->SuspendCount = CreateSuspended ? 1 : 0;
    std::lock_guard lock(Lock());
    LiveThreads().push_back(this);
    WatchApplicationExit();
}

TThread::~TThread()
{
    TerminateAndWait();
    {
        std::lock_guard lock(Lock());
        std::erase(LiveThreads(), this);
    }
    if (state_->Worker)
        state_->Worker->wait();
}

void TThread::StartWorker()
{
    // Called with Started set under the lock; only the main thread starts.
    state_->Worker.reset(QThread::create([this] { RunWorker(); }));
    state_->Worker->start();
}

void TThread::RunWorker()
{
    TState& s = *state_;
    {
        std::unique_lock lock(Lock());
        s.WorkerId = std::this_thread::get_id();
        s.Park(lock);
    }
    try {
        Execute();
    } catch (...) {
        std::lock_guard lock(Lock());
        s.Fatal = std::current_exception();
    }
    if (OnTerminate) {
        std::unique_lock lock(Lock());
        HandOver(s, lock, [this] {
            if (OnTerminate)
                OnTerminate(this);
        });
    }
    bool freeOnTerminate = false;
    {
        std::lock_guard lock(Lock());
        s.Finished = true;
        freeOnTerminate = s.FreeOnTerminate;
        Changed().notify_all();
    }
    // Nothing of the object is touched after this: the main thread may free it.
    if (freeOnTerminate)
        if (auto* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [self = this] {
                    bool alive = false;
                    {
                        std::lock_guard lock(Lock());
                        alive = std::find(LiveThreads().begin(), LiveThreads().end(), self) != LiveThreads().end();
                    }
                    if (alive)
                        delete self;
                },
                Qt::QueuedConnection);
}

void TThread::AfterConstruction()
{
    bool start = false;
    {
        std::lock_guard lock(Lock());
        if (state_->SuspendCount == 0 && !state_->Started && !state_->Finished)
            start = state_->Started = true;
    }
    if (start)
        StartWorker();
}

void TThread::Resume()
{
    bool start = false;
    {
        std::lock_guard lock(Lock());
        TState& s = *state_;
        if (s.SuspendCount > 0)
            --s.SuspendCount;
        if (s.SuspendCount == 0 && !s.Started && !s.Finished)
            start = s.Started = true;
        Changed().notify_all();
    }
    if (start)
        StartWorker();
}

void TThread::Suspend()
{
    std::lock_guard lock(Lock());
    if (!state_->Finished)
        ++state_->SuspendCount;
}

bool TThread::Suspended() const
{
    std::lock_guard lock(Lock());
    return state_->SuspendCount > 0;
}

void TThread::Terminate()
{
    std::lock_guard lock(Lock());
    state_->Terminated = true;
    Changed().notify_all();
}

bool TThread::Terminated() const
{
    std::unique_lock lock(Lock());
    if (state_->OnWorker())
        state_->Park(lock);
    return state_->Terminated;
}

bool TThread::FreeOnTerminate() const
{
    std::lock_guard lock(Lock());
    return state_->FreeOnTerminate;
}

void TThread::SetFreeOnTerminate(bool value)
{
    std::lock_guard lock(Lock());
    state_->FreeOnTerminate = value;
}

int TThread::ReturnValue() const
{
    std::lock_guard lock(Lock());
    return state_->ReturnValue;
}

void TThread::SetReturnValue(int value)
{
    std::lock_guard lock(Lock());
    state_->ReturnValue = value;
}

bool TThread::Finished() const
{
    std::lock_guard lock(Lock());
    return state_->Finished;
}

std::exception_ptr TThread::FatalException() const
{
    std::lock_guard lock(Lock());
    return state_->Fatal;
}

bool TThread::Parked() const
{
    std::lock_guard lock(Lock());
    return state_->Parked || !state_->Started;
}

void TThread::Synchronize(const std::function<void()>& Method)
{
    if (!Method)
        return;
    if (OnMainThread() || !QCoreApplication::instance()) {
        Method();
        return;
    }
    TState& s = *state_;
    std::unique_lock lock(Lock());
    if (s.OnWorker())
        s.Park(lock);
    if (s.Stopping)
        return;
    HandOver(s, lock, Method);
}

void TThread::Pause(unsigned milliseconds) const
{
    std::unique_lock lock(Lock());
    Changed().wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return state_->Terminated; });
}

int TThread::WaitFor()
{
    TState& s = *state_;
    std::unique_lock lock(Lock());
    // A thread cannot wait for itself; one that never started has nothing to wait for.
    if (s.OnWorker() || !s.Started)
        return s.ReturnValue;
    while (!s.Finished) {
        if (OnMainThread() && !Queue().empty()) {
            lock.unlock();
            CheckSynchronize(0);
            lock.lock();
            continue;
        }
        if (OnMainThread())
            Changed().wait(lock, [&] { return s.Finished || !Queue().empty(); });
        else
            Changed().wait(lock, [&] { return s.Finished; });
    }
    lock.unlock();
    if (s.Worker)
        s.Worker->wait();
    lock.lock();
    return s.ReturnValue;
}

void TThread::TerminateAndWait()
{
    {
        std::lock_guard lock(Lock());
        TState& s = *state_;
        if (s.OnWorker())
            return;
        s.Terminated = true;
        s.Stopping = true;
        s.SuspendCount = 0;
        if (!s.Started)
            s.Finished = true;
        if (s.Waiting) {
            std::erase(Queue(), s.Waiting);
            s.Waiting->State = SyncRequest::Status::Dropped;
            s.Waiting.reset();
        }
        Changed().notify_all();
    }
    WaitFor();
}

bool SynchronizePending(int Timeout)
{
    std::unique_lock lock(Lock());
    if (Queue().empty() && Timeout > 0)
        Changed().wait_for(lock, std::chrono::milliseconds(Timeout), [] { return !Queue().empty(); });
    return !Queue().empty();
}

void EndThreadsStillAlive()
{
    std::vector<TThread*> threads;
    {
        std::lock_guard lock(Lock());
        threads = LiveThreads();
    }
    // TerminateAndWait is protected; the layer reaches it through a class
    // that shares the access.
    struct Ender : TThread {
        static void End(TThread* t) { (t->*(&Ender::TerminateAndWait))(); }
    };
    for (TThread* t : threads)
        Ender::End(t);
}

// For a test of a wait on the real clock: the platform clock is the real one
// while the guard lives, and the clock the test had comes back after it.
// Should the wait under test never wake by itself, the guard wakes the main
// thread's event loop from another thread after giveUpMs, and again every
// tenth of a second, and Rescued() says so: the test fails instead of
// hanging.
#pragma once

#include "platform/win/WinApi.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class RealClockWait {
public:
    explicit RealClockWait(unsigned giveUpMs) : savedVirtual_(VirtualClockInUse())
    {
        UseVirtualClock(false);
        rescuer_ = std::thread([this, giveUpMs] {
            std::unique_lock lock(mutex_);
            if (stopped_.wait_for(lock, std::chrono::milliseconds(giveUpMs), [this] { return stop_; }))
                return;
            rescued_ = true;
            do {
                QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
            } while (!stopped_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stop_; }));
        });
    }
    ~RealClockWait()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        stopped_.notify_all();
        rescuer_.join();
        // Wakes left in the queue run now, not in the next test.
        QCoreApplication::processEvents();
        UseVirtualClock(savedVirtual_);
    }
    RealClockWait(const RealClockWait&) = delete;
    RealClockWait& operator=(const RealClockWait&) = delete;

    // Whether the wait had to be woken from outside.
    bool Rescued() const { return rescued_; }

private:
    const bool savedVirtual_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::atomic<bool> rescued_{false};
    std::thread rescuer_;
};

#pragma once
// An event object threads wait for: set by one thread, waited for by another.
// An auto-reset event lets one wait through and is reset by it; a manual-reset
// event stays set until reset.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

class SyncEvent {
public:
    enum class Reset { Auto, Manual };

    explicit SyncEvent(Reset reset) : reset_(reset) {}
    SyncEvent(const SyncEvent&) = delete;
    SyncEvent& operator=(const SyncEvent&) = delete;

    void set();
    void reset();
    // Waits until the event is set, at most timeout (none: without limit);
    // false when the time ran out.
    bool wait(std::optional<std::chrono::milliseconds> timeout = std::nullopt);

private:
    friend bool waitDispatching(SyncEvent&, std::optional<std::chrono::milliseconds>);

    // Takes the set state (resetting an auto-reset event); call with the lock held.
    bool takeLocked();

    const Reset reset_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool set_ = false;
    // Called with the lock held when the event is set: wakes a dispatching wait.
    std::function<void()> waker_;
};

// Waits for the event as wait() does, while the calling thread's events
// (window messages, timers, posted calls) go on being dispatched, so the
// thread's windows stay responsive and calls into it are served.
bool waitDispatching(SyncEvent& event, std::optional<std::chrono::milliseconds> timeout);

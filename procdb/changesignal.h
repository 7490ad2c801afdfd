#pragma once
// What wakes a change watcher (changewatcher.h) to read the change journal:
// a storage that can tell when other database objects commit (a server's
// notifications) wakes it then; one that cannot (a file) wakes it at a
// fixed interval.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace procdb {

class ChangeSignal {
public:
    virtual ~ChangeSignal() = default;
    // Returns when other objects may have committed changes (or may have
    // while nothing could be heard), and soon after a stop is requested.
    virtual void wait(std::stop_token stop) = 0;
    // False while the storage's server cannot be reached.
    virtual bool reachable() const { return true; }
};

// Wakes every interval.
class PollingSignal final : public ChangeSignal {
public:
    explicit PollingSignal(std::chrono::milliseconds interval) : interval_(interval) {}
    void wait(std::stop_token stop) override;

private:
    const std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
};

}  // namespace procdb

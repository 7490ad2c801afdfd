#pragma once
// Hears a plant's server announce commits: its own connection LISTENs on the
// plant's channel, and every notification (sent by the committing
// transaction, carrying the newest journal identifier only) wakes the
// watcher, which then reads the journal. A lost connection is made again
// with a growing pause (0.5 s, doubled up to 10 s); after each new LISTEN
// the watcher is woken to read what it missed, so nothing committed while
// nobody listened is lost. Without notifications it wakes every ten seconds
// all the same.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "procdb/changesignal.h"
#include "procdb/postgres.h"

namespace procdb {

class NotificationSignal final : public ChangeSignal {
public:
    // Connects and listens at once; raises pg::Error when it cannot.
    NotificationSignal(std::string conninfo, std::string channel);
    ~NotificationSignal() override;

    void wait(std::stop_token stop) override;
    bool reachable() const override { return reachable_; }

private:
    void listen();
    // Waits on the connection's socket (when `socket` >= 0) and on the stop wake-up, at most `timeout`.
    bool waitForInput(int socket, std::chrono::milliseconds timeout);

    const std::string conninfo_;
    const std::string channel_;
    std::unique_ptr<pg::Connection> connection_;
    int wakeFd_ = -1;
    std::chrono::milliseconds pause_;
    std::chrono::steady_clock::time_point nextAttempt_;
    std::atomic<bool> reachable_ = true;
};

// The channel a plant's commits are announced on (an identifier of digits and letters).
std::string changeChannel(std::int32_t plantKey);

}  // namespace procdb

/*
 * Waits for a plant's commit notifications on a connection of its own, with an eventfd that lets a
 * stop request interrupt poll. The constructor listens at once. Each wait call either retries a
 * lost connection once its pause is over, or waits for socket input, a stop or the quiet interval,
 * and then returns.
 */
#include "procdb/pgchangesignal.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "procdb/conditionsql.h"

namespace procdb {

namespace {

// Pauses between failed reconnects double from 500 ms: 500, 1000, 2000, 4000, 8000, then 10000 ms
// each time.
constexpr std::chrono::milliseconds kFirstPause{500};
constexpr std::chrono::milliseconds kLongestPause{10'000};
// Without a notification the journal is read this often all the same.
constexpr std::chrono::milliseconds kQuietInterval{10'000};

}  // namespace

std::string changeChannel(std::int32_t plantKey) { return "procdb_changes_" + std::to_string(plantKey); }

NotificationSignal::NotificationSignal(std::string conninfo, std::string channel)
    : conninfo_(std::move(conninfo)),
      channel_(std::move(channel)),
      wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      pause_(kFirstPause)
{
    if (wakeFd_ < 0) throw StorageError("cannot make the change watcher's wake-up");
    try {
        listen();
    } catch (...) {
        // A throwing constructor runs no destructor, so the eventfd is closed here.
        close(wakeFd_);
        throw;
    }
}

NotificationSignal::~NotificationSignal() { close(wakeFd_); }

void NotificationSignal::listen()
{
    auto connection = std::make_unique<pg::Connection>(conninfo_);
    connection->exec("SET application_name = 'procdb changes'");  // for the server's activity view
    connection->exec("LISTEN " + quoted(channel_));
    connection_ = std::move(connection);
    // A successful LISTEN starts the backoff again at 500 ms.
    reachable_ = true;
    pause_ = kFirstPause;
}

bool NotificationSignal::waitForInput(int socket, std::chrono::milliseconds timeout)
{
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {socket, POLLIN, 0}};
    const int ready = poll(fds, socket >= 0 ? 2 : 1, static_cast<int>(timeout.count()));
    // The eventfd counter is drained so that an earlier stop wake-up does not make later polls
    // return at once.
    if (ready > 0 && (fds[0].revents & POLLIN)) {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto drained = read(wakeFd_, &count, sizeof count);
    }
    return ready > 0 && socket >= 0 && fds[1].revents != 0;
}

void NotificationSignal::wait(std::stop_token stop)
{
    // The callback runs when stop is requested, or at once if it already was, and writes to the
    // eventfd so that a blocked poll returns.
    const std::stop_callback wake(stop, [this] {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wakeFd_, &one, sizeof one);
    });
    if (stop.stop_requested()) return;
    const auto now = std::chrono::steady_clock::now();
    if (!connection_) {
        if (now < nextAttempt_) {
            waitForInput(-1, std::chrono::duration_cast<std::chrono::milliseconds>(nextAttempt_ - now));
            if (stop.stop_requested() || std::chrono::steady_clock::now() < nextAttempt_) return;
        }
        try {
            listen();  // then the watcher reads what it missed
        } catch (const pg::Error&) {
            nextAttempt_ = std::chrono::steady_clock::now() + pause_;
            pause_ = std::min(pause_ * 2, kLongestPause);
        }
        return;
    }
    // False means a timeout or a stop: return without touching the connection.
    if (!waitForInput(connection_->socket(), kQuietInterval)) return;
    try {
        connection_->notifications();  // consumed: the journal says what changed
    } catch (const pg::Error&) {
        connection_.reset();
        reachable_ = false;
        // pause_ is not doubled here; after a working connection it is 500 ms, so the first retry
        // comes half a second later.
        nextAttempt_ = std::chrono::steady_clock::now() + pause_;
    }
}

}  // namespace procdb

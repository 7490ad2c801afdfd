#pragma once
// SIGINT and SIGTERM turned into a call on the event loop, so that a stop
// from the terminal or the system ends the program the way closing its window
// does. The handler only writes one byte into a pipe (async-signal-safe); a
// socket notifier on the pipe's other end makes the call.

#include <array>
#include <csignal>
#include <functional>

#include <QObject>

class QSocketNotifier;

class StopSignals final : public QObject {
public:
    // Installs the handlers; `onStop` runs on the event loop after a signal.
    // Signals that arrive before the event loop runs are answered once it does.
    explicit StopSignals(std::function<void()> onStop);
    // Restores the actions there were before.
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    void drain();

    std::function<void()> onStop_;
    QSocketNotifier* notifier_;
    std::array<struct sigaction, 2> previous_{};  // of SIGINT and SIGTERM
};

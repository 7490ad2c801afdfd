/*
 * Turns SIGINT and SIGTERM into a callback: the constructor makes a non-blocking pipe, watches its
 * read end and installs onSignal, saving the previous actions. drain empties the pipe and calls
 * onStop_, and the destructor restores the actions and closes the pipe.
 */
#include "stopsignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

#include "hosterror.h"

namespace {

constexpr std::array<int, 2> kStopSignals = {SIGINT, SIGTERM};

// The pipe the handler writes into; one StopSignals exists at a time.
int pipeEnds[2] = {-1, -1};

void onSignal(int)
{
    // Kept because write may change errno under the code the signal interrupted.
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a stop that has not been answered.
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

}  // namespace

StopSignals::StopSignals(std::function<void()> onStop) : onStop_(std::move(onStop))
{
    // -1 in pipeEnds means no instance exists.
    if (pipeEnds[0] >= 0) throw std::logic_error("only one StopSignals at a time");
    // Non-blocking, so the handler never blocks on a full pipe and drain's loop ends once the pipe
    // is empty.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) throw HostError("cannot watch for stop signals");
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { drain(); });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < previous_.size(); ++i) sigaction(kStopSignals[i], &action, &previous_[i]);
}

StopSignals::~StopSignals()
{
    for (std::size_t i = 0; i < previous_.size(); ++i) sigaction(kStopSignals[i], &previous_[i], nullptr);
    delete notifier_;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void StopSignals::drain()
{
    char bytes[16];
    // Reads until the pipe is empty, so signals that arrived together cause a single onStop_ call.
    while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    onStop_();
}

/*
 * Polling wait: sleeps one interval, cut short only by a stop request.
 */
#include "procdb/changesignal.h"

namespace procdb {

void PollingSignal::wait(std::stop_token stop)
{
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, stop, interval_, [] { return false; });
}

}  // namespace procdb

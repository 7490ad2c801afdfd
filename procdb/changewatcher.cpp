#include "procdb/changewatcher.h"

#include <vector>

#include "procdb/database.h"

namespace procdb {

ChangeWatcher::ChangeWatcher(Database& database)
    : database_(database),
      signal_(database.storage().changeSignal()),
      position_(database.storage().journalPosition())
{
    thread_ = std::jthread([this](std::stop_token stop) {
        for (signal_->wait(stop); !stop.stop_requested(); signal_->wait(stop)) look();
    });
}

ChangeWatcher::~ChangeWatcher()
{
    thread_.request_stop();
    thread_.join();
}

void ChangeWatcher::look()
{
    if (!database_.hasSinks()) return;
    // One announcement per batch its writer made, as its writer announced it.
    std::optional<std::vector<JournalEntry>> entries;
    try {
        entries = database_.storage().journalAfter(position_);
    } catch (const StorageError&) {
        return;  // busy, unreadable or unreachable for now: nothing is announced, the next look reads it
    }
    if (!entries) return;
    std::vector<std::vector<PropertyChange>> batches;
    std::pair<std::int64_t, std::int64_t> batch{0, 0};
    for (const JournalEntry& entry : *entries) {
        const std::pair of{entry.stamp.source, entry.stamp.batch};
        if (of.first == database_.sessionId()) continue;  // announced by this object itself
        if (batches.empty() || of != batch) batches.emplace_back();
        batch = of;
        batches.back().push_back(entry.change);
    }
    for (const auto& changes : batches) database_.announce(changes);
}

}  // namespace procdb

#include "procdb/changewatcher.h"

#include <vector>

#include "procdb/database.h"

namespace procdb {

namespace {

std::int64_t dataVersion(Connection& c)
{
    auto st = c.prepare("PRAGMA data_version");
    return st.step() ? st.integer(0) : 0;
}

}  // namespace

ChangeWatcher::ChangeWatcher(Database& database, std::chrono::milliseconds interval)
    : database_(database), interval_(interval)
{
    database_.store().with([&](Connection& c) {
        dataVersion_ = dataVersion(c);
        auto newest = c.prepare("SELECT coalesce(max(ChangeID), 0) FROM DatapointChange");
        lastChange_ = newest.step() ? newest.integer(0) : 0;
    });
    thread_ = std::jthread([this](std::stop_token stop) {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, stop, interval_, [&] { return stop.stop_requested(); })) look();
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
    std::vector<std::vector<PropertyChange>> batches;
    try {
        database_.store().with([&](Connection& c) {
            const std::int64_t version = dataVersion(c);
            if (version == dataVersion_) return;
            auto st = c.prepare(
                "SELECT ChangeID, DatapointID, PropID, Source, Batch FROM DatapointChange WHERE ChangeID > ? "
                "ORDER BY ChangeID");
            st.bind(1, lastChange_);
            std::int64_t last = lastChange_;
            std::pair<std::int64_t, std::int64_t> batch{0, 0};
            while (st.step()) {
                last = st.integer(0);
                const std::pair<std::int64_t, std::int64_t> of{st.integer(3), st.integer(4)};
                if (of.first == database_.sessionId()) continue;  // announced by this object itself
                if (batches.empty() || of != batch) batches.emplace_back();
                batch = of;
                batches.back().push_back(
                    {static_cast<std::int16_t>(st.integer(2)), static_cast<std::int32_t>(st.integer(1))});
            }
            // Only once the whole read succeeded: a failed look leaves everything for the next one.
            lastChange_ = last;
            dataVersion_ = version;
        });
    } catch (const SqliteError&) {
        return;  // busy or unreadable for now: nothing is announced, the next look reads it
    }
    for (const auto& changes : batches) database_.announce(changes);
}

}  // namespace procdb

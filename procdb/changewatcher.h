#pragma once
// Hears what other database objects on the same file commit, in this process
// or another: while its database has sinks it looks at the file's change
// counter every quarter second and, when another connection committed,
// announces the change journal's new entries to the sinks, with the calls
// their writer made to its own. SQLite lets one writer commit at a time, so
// the journal's identifiers become visible in their order and none is
// passed over.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace procdb {

class Database;

class ChangeWatcher {
public:
    // Starts after the journal's newest entry: what was committed before is not news.
    ChangeWatcher(Database& database, std::chrono::milliseconds interval);
    ChangeWatcher(const ChangeWatcher&) = delete;
    ChangeWatcher& operator=(const ChangeWatcher&) = delete;
    ~ChangeWatcher();

private:
    void look();

    Database& database_;
    const std::chrono::milliseconds interval_;
    std::int64_t dataVersion_ = 0;
    std::int64_t lastChange_ = 0;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::jthread thread_;
};

}  // namespace procdb

#pragma once
// Hears what other database objects on the same database commit, in this
// process or another: while its database has sinks it asks the storage every
// quarter second for the change journal's entries committed since the last
// look and announces them to the sinks, with the calls their writer made to
// its own. SQLite lets one writer commit at a time, so the journal's
// identifiers become visible in their order and none is passed over.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "procdb/storage.h"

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
    JournalPosition position_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::jthread thread_;
};

}  // namespace procdb

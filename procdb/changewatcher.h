#pragma once
// Hears what other database objects on the same database commit, in this
// process or another, on this machine or another: whenever its storage's
// change signal wakes it (a file: every quarter second; a server: at each
// commit's notification) and its database has sinks, it asks the storage for
// the change journal's entries committed since the last look and announces
// them to the sinks, with the calls their writer made to its own. Journal
// identifiers become visible in their order (one writer at a time on a file,
// a journal lock on a server), so none is passed over.

#include <cstdint>
#include <memory>
#include <thread>

#include "procdb/storage.h"

namespace procdb {

class Database;

class ChangeWatcher {
public:
    // Starts after the journal's newest entry: what was committed before is not news.
    explicit ChangeWatcher(Database& database);
    ChangeWatcher(const ChangeWatcher&) = delete;
    ChangeWatcher& operator=(const ChangeWatcher&) = delete;
    ~ChangeWatcher();

    // False while the database's server cannot be reached.
    bool reachable() const { return signal_->reachable(); }

private:
    void look();

    Database& database_;
    const std::unique_ptr<ChangeSignal> signal_;
    JournalPosition position_;
    std::jthread thread_;
};

}  // namespace procdb

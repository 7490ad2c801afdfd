#pragma once
// The one SQLite connection of a database object, shared by all objects
// reached from it and guarded by a mutex, so every object may be called from
// any thread. The file runs in WAL mode, so a second process (a viewer next
// to `procdb run`) reads while the simulator writes.

#include <mutex>
#include <string>

#include "procdb/sqlite.h"

namespace procdb {

class Store {
public:
    // Opens an existing process database, or makes a new one with create.
    Store(const std::string& path, bool create);

    // Runs f(connection) while holding the lock; never call it from inside f.
    template <class F>
    decltype(auto) with(F&& f)
    {
        std::lock_guard lock(mutex_);
        return f(connection_);
    }

private:
    std::mutex mutex_;
    Connection connection_;
};

}  // namespace procdb

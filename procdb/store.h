#pragma once
// The one SQLite connection of a database object, shared by all objects
// reached from it and guarded by a mutex, so every object may be called from
// any thread. Writers run the file in WAL mode, so a second process (a viewer
// next to `procdb run`) reads while the simulator writes; readers open it
// read-only and leave it exactly as it was.

#include <mutex>
#include <string>

#include "procdb/sqlite.h"

namespace procdb {

class Store {
public:
    // Opens an existing process database, or makes a new one with Access::Create.
    Store(const std::string& path, Access access);

    // Runs f(connection) while holding the lock; never call it from inside f.
    template <class F>
    decltype(auto) with(F&& f)
    {
        std::lock_guard lock(mutex_);
        return f(connection_);
    }

    const std::string& path() const { return path_; }
    bool writable() const { return access_ != Access::ReadOnly; }

private:
    std::mutex mutex_;
    std::string path_;
    Access access_;
    Connection connection_;
};

}  // namespace procdb

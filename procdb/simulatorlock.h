#pragma once
// Keeps a database to one simulator at a time. Two simulators on one file
// would each write every alarm transition, so the second is refused. The
// lock is an flock on the database file itself: the kernel drops it when the
// holder exits or crashes, and it does not touch SQLite's own (fcntl) locks.

#include <string>

#include "procdb/storage.h"

namespace procdb {

class SimulatorLock final : public SimulationLock {
public:
    // Takes the lock or raises std::runtime_error naming the file.
    explicit SimulatorLock(const std::string& databasePath);
    SimulatorLock(const SimulatorLock&) = delete;
    SimulatorLock& operator=(const SimulatorLock&) = delete;
    ~SimulatorLock() override;

private:
    int fd_ = -1;
};

}  // namespace procdb

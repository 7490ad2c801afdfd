/*
 * Holds an exclusive flock on the database file for the object's lifetime; the descriptor stays
 * open because closing it releases the lock.
 */
#include "procdb/simulatorlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace procdb {

SimulatorLock::SimulatorLock(const std::string& databasePath)
{
    fd_ = ::open(databasePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        throw std::runtime_error("cannot open " + databasePath + " to simulate it: " + std::strerror(errno));
    // LOCK_NB refuses at once instead of waiting for the holder.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    // errno is saved before close, which may overwrite it.
    const int error = errno;
    ::close(fd_);
    if (error == EWOULDBLOCK)
        throw anotherSimulatorRuns(databasePath);
    throw std::runtime_error("cannot lock " + databasePath + " for simulating: " + std::strerror(error));
}

SimulatorLock::~SimulatorLock() { ::close(fd_); }

}  // namespace procdb

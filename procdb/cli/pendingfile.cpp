#include "pendingfile.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace procdb::cli {

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

}  // namespace

PendingFile::PendingFile(const std::string& path) : final_(path)
{
    // File names are the bytes the system gave, never decoded.
    if (std::filesystem::exists(path)) throw std::runtime_error("the file " + path + " already exists");
    const std::filesystem::path target(path);
    std::string name = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const int fd = mkstemp(buffer.data());
    if (fd < 0) fail("cannot create a file beside " + path);
    temporary_ = buffer.data();
    // The name is reserved; SQLite makes the file itself, with the permissions of a new database.
    close(fd);
    unlink(temporary_.c_str());
}

PendingFile::~PendingFile()
{
    if (published_) return;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) unlink((temporary_ + suffix).c_str());
}

void PendingFile::publish()
{
    // A file made under the final name meanwhile is never replaced; file
    // systems without renameat2's flags get the same from link().
    if (renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, final_.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) fail("cannot name the new database " + final_);
        if (link(temporary_.c_str(), final_.c_str()) != 0) fail("cannot name the new database " + final_);
        unlink(temporary_.c_str());
    }
    published_ = true;
}

}  // namespace procdb::cli

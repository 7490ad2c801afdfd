#pragma once
// Reads a file that came from outside (a property file, a registry file) in
// full, but only when it is a regular file of bounded size: a FIFO or device
// would block the reader or never end, and a huge file would exhaust memory.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <QByteArray>

// The largest property or registry file read: far above any real one.
constexpr std::int64_t kMaxInputFileBytes = 16 * 1024 * 1024;

class RegularFileError : public std::runtime_error {
public:
    // errorNumber: the system's errno, 0 when the file is of the wrong kind or too large.
    RegularFileError(int errorNumber, const std::string& reason)
        : std::runtime_error(reason), errorNumber_(errorNumber)
    {
    }
    int errorNumber() const { return errorNumber_; }

private:
    int errorNumber_;
};

// The bytes of `path` (and its status in `info`, when given). Raises
// RegularFileError with the reason (the system's error text, "not a regular
// file", "larger than N bytes"), without the file's name.
QByteArray readRegularFile(const std::filesystem::path& path, std::int64_t maxBytes = kMaxInputFileBytes,
                           struct stat* info = nullptr);

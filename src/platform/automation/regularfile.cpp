#include "regularfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Closes the descriptor on every way out.
struct FileDescriptor {
    int fd;
    ~FileDescriptor()
    {
        if (fd >= 0) ::close(fd);
    }
};

[[noreturn]] void raiseErrno(int error) { throw RegularFileError(error, std::strerror(error)); }

}  // namespace

QByteArray readRegularFile(const std::filesystem::path& path, std::int64_t maxBytes, struct stat* info)
{
    // O_NONBLOCK: opening a FIFO without a writer returns at once instead of waiting for one.
    const FileDescriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) raiseErrno(errno);
    struct stat status;
    if (::fstat(file.fd, &status) != 0) raiseErrno(errno);
    if (!S_ISREG(status.st_mode)) throw RegularFileError(0, "not a regular file");
    if (status.st_size > maxBytes)
        throw RegularFileError(0, "larger than " + std::to_string(maxBytes) + " bytes");
    // The file may grow while it is read: one byte more than allowed tells.
    QByteArray bytes(static_cast<qsizetype>(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes) throw RegularFileError(0, "larger than " + std::to_string(maxBytes) + " bytes");
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(file.fd, bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) raiseErrno(errno);
        if (n == 0) break;
        filled += n;
    }
    bytes.truncate(filled);
    if (info) *info = status;
    return bytes;
}

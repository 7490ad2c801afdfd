#include "platform/automation/outputfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

#include "platform/automation/automationexception.h"
#include "platform/automation/fileerror.h"

namespace {

constexpr int kMaxLinks = 40;  // as the system's own limit (ELOOP)

// Creates a new file beside target that no other writer has opened, with the
// permissions a new file gets (or target's, when it exists); returns its descriptor.
int createBeside(const std::string& target, const struct stat* existing, std::string* name)
{
    static std::atomic<unsigned> counter{0};
    for (;;) {
        *name = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd >= 0 && existing) {
            ::fchmod(fd, existing->st_mode & 07777);
            const bool otherOwner = existing->st_uid != ::geteuid() || existing->st_gid != ::getegid();
            // Root replacing another user's file keeps it that user's; anyone else may not,
            // and the new file is theirs.
            if (otherOwner && ::fchown(fd, existing->st_uid, existing->st_gid) != 0) {
            }
        }
        return fd;
    }
}

// The file a path's symbolic links lead to, also when the last one leads nowhere
// (the file is then made there, or fails there, as a direct write would).
std::string followLinks(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path file(path);
    std::error_code error;
    for (int hop = 0; hop < kMaxLinks && fs::is_symlink(file, error); ++hop) {
        const fs::path link = fs::read_symlink(file, error);
        if (error) break;
        file = link.is_absolute() ? link : file.parent_path() / link;
    }
    return file.string();
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : path_(path)
{
    struct stat info;
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) throwFileError(path_, EISDIR);
    if (exists && !S_ISREG(info.st_mode)) {
        file_ = std::fopen(path.c_str(), "wb");
        if (!file_) throwFileError(path_, errno);
        return;
    }
    target_ = followLinks(path);
    const int fd = createBeside(target_, exists ? &info : nullptr, &temporary_);
    if (fd < 0) {
        const int error = errno;
        temporary_.clear();
        throwFileError(path_, error);
    }
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary_.c_str());
        temporary_.clear();
        throwFileError(path_, error);
    }
}

OutputFile::~OutputFile()
{
    if (file_) std::fclose(file_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void OutputFile::fail(int error)
{
    if (error_ == 0) error_ = error;
    throwFileError(path_, error_);
}

void OutputFile::write(std::string_view bytes)
{
    if (error_ != 0 || !file_) fail(error_ != 0 ? error_ : EBADF);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) fail(errno);
}

void OutputFile::flush()
{
    if (error_ != 0) fail(error_);
    if (flushed_) return;
    if (std::fflush(file_) != 0) fail(errno);
    // The new file's bytes are on the disk before its name replaces the old file's.
    if (!temporary_.empty() && ::fsync(::fileno(file_)) != 0) fail(errno);
    const int closed = std::fclose(std::exchange(file_, nullptr));
    if (closed != 0) fail(errno);
    flushed_ = true;
}

void OutputFile::commit()
{
    flush();
    if (temporary_.empty()) return;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail(errno);
    temporary_.clear();
}

void writeFile(const std::string& path, std::string_view bytes)
{
    OutputFile file(path);
    file.write(bytes);
    file.commit();
}

template <class F>
bool OutputFileDevice::attempt(F&& step)
{
    if (failure_) return false;
    try {
        step();
        return true;
    } catch (const AutomationException& e) {
        failure_ = std::current_exception();
        errorText_ = e.description();
        setErrorString(QString::fromStdString(errorText_));
        return false;
    }
}

bool OutputFileDevice::open(OpenMode mode)
{
    if (!(mode & WriteOnly) || (mode & ReadOnly)) return false;
    failure_ = nullptr;
    errorText_.clear();
    return attempt([&] { file_.emplace(path_); }) && QIODevice::open(mode);
}

void OutputFileDevice::close()
{
    file_.reset();
    QIODevice::close();
}

qint64 OutputFileDevice::writeData(const char* data, qint64 size)
{
    return attempt([&] { file_->write(std::string_view(data, static_cast<std::size_t>(size))); }) ? size : -1;
}

void OutputFileDevice::commit()
{
    if (!file_ && !failure_) throw AutomationException(E_UNEXPECTED, path_ + ": the file was not opened");
    attempt([&] { file_->commit(); });
    close();
    if (failure_) std::rethrow_exception(failure_);
}

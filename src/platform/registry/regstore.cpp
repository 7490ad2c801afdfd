#include "platform/registry/regstore.h"

#include "platform/automation/automationexception.h"
#include "platform/automation/fileerror.h"
#include "platform/automation/outputfile.h"
#include "platform/automation/regularfile.h"
#include "platform/registry/regfile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr const char* lockFileName = "registry.lock";
constexpr std::chrono::milliseconds lockTimeout{5000};
// QLockFile's own wait sleeps ever longer and loses the lock to a busy writer;
// trying again at short steps shares it fairly.
constexpr std::chrono::milliseconds lockRetryStep{2};
// File times advance in coarse steps, so a file rewritten within that step with
// the same size can keep its stamp. A file younger than this is read again on
// every access until it is older.
constexpr std::chrono::seconds racyAge{2};

thread_local std::string t_lastError;

QString qtPath(const fs::path& path)
{
    return QFile::decodeName(path.c_str());
}

// error: errno right after the failed attempt; QLockFile keeps no reason of
// its own for a lock file it could not write (a full disk).
std::string lockFailureText(const QLockFile& lock, const fs::path& folder, int error)
{
    const std::string where = (folder / lockFileName).string();
    switch (lock.error()) {
    case QLockFile::LockFailedError: {
        qint64 pid = 0;
        QString host, application;
        lock.getLockInfo(&pid, &host, &application);
        return "timed out waiting for " + where + ", held by process " + std::to_string(pid);
    }
    case QLockFile::PermissionError:
        return "cannot create " + where + ": permission denied";
    default:
        return "cannot create " + (error != 0 ? fileErrorText(where, error) : where);
    }
}

} // namespace

namespace registry {

void setFolder(const fs::path& folder)
{
    RegStore::instance().setFolder(folder);
}

fs::path folder()
{
    return RegStore::instance().folder();
}

std::string lastError()
{
    return t_lastError;
}

void clearLastError()
{
    t_lastError.clear();
}

RegStatus fail(RegStatus status, std::string text)
{
    t_lastError = std::move(text);
    return status;
}

} // namespace registry

RegTransaction::RegTransaction()
{
    RegStore::instance().beginTransaction();
}

RegTransaction::~RegTransaction()
{
    if (m_open)
        RegStore::instance().endTransaction(false);
}

RegStatus RegTransaction::commit()
{
    if (!m_open)
        return registry::fail(ERROR_INVALID_PARAMETER, "the transaction has already ended");
    m_open = false;
    return RegStore::instance().endTransaction(true);
}

RegStore::FileStamp RegStore::FileStamp::fromStat(const struct stat& info)
{
    return {true, uint64_t(info.st_dev), uint64_t(info.st_ino), int64_t(info.st_size),
            int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

bool RegStore::FileStamp::isOldEnough() const
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return now - std::chrono::nanoseconds(modifiedNs) >= racyAge;
}

RegStore& RegStore::instance()
{
    static RegStore store;
    return store;
}

RegStore::RegStore()
{
    for (size_t i = 0; i < m_roots.size(); ++i) {
        m_roots[i].id = RegRoot(i);
        m_roots[i].tree = emptyTree();
    }
}

RegStore::~RegStore() = default;

void RegStore::setFolder(const fs::path& folder)
{
    std::lock_guard guard(m_mutex);
    m_folder = folder.empty() ? std::nullopt : std::optional(folder);
}

fs::path RegStore::folder()
{
    std::lock_guard guard(m_mutex);
    if (m_folder)
        return *m_folder;
    if (const char* dir = std::getenv("TAROX_REGISTRY_DIR"); dir && *dir)
        return dir;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return fs::path(QFile::encodeName(config).toStdString()) / "tarox" / "registry";
}

fs::path RegStore::fileOf(RegRoot root)
{
    return folder() / (std::string(rootName(root)) + ".reg");
}

RegStatus RegStore::read(RegRoot id, const Reader& reader)
{
    std::lock_guard guard(m_mutex);
    Root& root = m_roots[size_t(id)];
    if (!root.pinned)
        refresh(root);
    if (root.error != ERROR_SUCCESS)
        return registry::fail(root.error, root.errorText);
    return reader(root.tree);
}

RegStatus RegStore::write(RegRoot id, const Editor& editor)
{
    std::lock_guard guard(m_mutex);
    Root& root = m_roots[size_t(id)];
    if (root.pinned)
        return editor(root.tree);
    std::unique_ptr<QLockFile> lock;
    if (!m_transactionLock) {
        if (const RegStatus status = takeLock(&lock); status != ERROR_SUCCESS)
            return status;
    }
    // Under the lock no other process writes, so start from the file as it is now.
    load(root);
    if (root.error != ERROR_SUCCESS)
        return registry::fail(root.error, root.errorText);
    if (const RegStatus status = editor(root.tree); status != ERROR_SUCCESS)
        return status;
    if (m_transactionDepth == 0)
        return save({&root});
    root.pinned = true;
    if (!m_transactionLock)
        m_transactionLock = std::move(lock);
    return ERROR_SUCCESS;
}

void RegStore::beginTransaction()
{
    m_mutex.lock();
    ++m_transactionDepth;
}

RegStatus RegStore::endTransaction(bool commit)
{
    RegStatus status = ERROR_SUCCESS;
    if (--m_transactionDepth == 0) {
        std::vector<Root*> pinned;
        for (Root& root : m_roots) {
            if (root.pinned)
                pinned.push_back(&root);
            root.pinned = false;
        }
        if (commit && !pinned.empty())
            status = save(pinned);
        // After a commit the next access reads the files as written; after a
        // rollback or a failed commit they are untouched, so reading them again
        // restores memory.
        for (Root* root : pinned)
            root->loaded = false;
        m_transactionLock.reset();
    }
    m_mutex.unlock();
    return status;
}

void RegStore::refresh(Root& root)
{
    if (root.loaded && root.file == fileOf(root.id)) {
        struct stat info;
        const FileStamp now = ::stat(root.file.c_str(), &info) == 0 ? FileStamp::fromStat(info) : FileStamp();
        if (now == root.stamp && (root.stampTrusted || sameContent(root)))
            return;
    }
    load(root);
}

bool RegStore::sameContent(Root& root)
{
    // A file younger than the clock's step is read again, but parsed again
    // only when its bytes differ from the ones the tree was made of.
    try {
        struct stat info;
        const QByteArray bytes = readRegularFile(root.file, kMaxInputFileBytes, &info);
        if (QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) != root.digest)
            return false;
        root.stampTrusted = FileStamp::fromStat(info).isOldEnough();
        return true;
    } catch (const RegularFileError&) {
        return false;
    }
}

void RegStore::load(Root& root)
{
    root.file = fileOf(root.id);
    root.loaded = true;
    root.stamp = {};
    root.stampTrusted = true;
    root.digest.clear();
    root.error = ERROR_SUCCESS;
    root.errorText.clear();
    root.tree = emptyTree();
    const auto setError = [&](RegStatus status, const std::string& reason) {
        root.error = status;
        root.errorText = root.file.string() + ": " + reason;
    };

    struct stat info;
    QByteArray bytes;
    try {
        bytes = readRegularFile(root.file, kMaxInputFileBytes, &info);
    } catch (const RegularFileError& e) {
        if (e.errorNumber() == ENOENT || e.errorNumber() == ENOTDIR)
            return; // no file: an empty root
        return setError(e.errorNumber() == 0 ? ERROR_BADDB : ERROR_ACCESS_DENIED, e.what());
    }
    root.stamp = FileStamp::fromStat(info);
    root.stampTrusted = root.stamp.isOldEnough();
    if (!root.stampTrusted)
        root.digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);

    RegFileError error;
    if (!parseRegFile(std::string_view(bytes.constData(), size_t(bytes.size())), root.id, &root.tree, &error))
        setError(ERROR_BADDB, "line " + std::to_string(error.line) + ": " + error.reason);
}

RegStatus RegStore::takeLock(std::unique_ptr<QLockFile>* lock)
{
    const fs::path dir = folder();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        return registry::fail(ERROR_CANTWRITE, "cannot create the registry folder " + dir.string() + ": " + ec.message());
    auto file = std::make_unique<QLockFile>(qtPath(dir / lockFileName));
    file->setStaleLockTime(0); // a lock is stale only when its process is gone, however long it is held
    const auto deadline = std::chrono::steady_clock::now() + lockTimeout;
    for (errno = 0; !file->tryLock(0); errno = 0) {
        const int error = errno;
        if (file->error() != QLockFile::LockFailedError || std::chrono::steady_clock::now() >= deadline)
            return registry::fail(ERROR_CANTWRITE, lockFailureText(*file, dir, error));
        std::this_thread::sleep_for(lockRetryStep);
    }
    *lock = std::move(file);
    return ERROR_SUCCESS;
}

RegStatus RegStore::save(const std::vector<Root*>& roots)
{
    // Every file is written out in full before the first one replaces its old
    // version, so a failure up to then leaves all of them as they were.
    std::vector<std::unique_ptr<OutputFile>> files;
    try {
        for (Root* root : roots) {
            root->loaded = false; // whatever happens, the next access reads the file as it is
            OutputFile& file = *files.emplace_back(std::make_unique<OutputFile>(root->file.string()));
            file.write(writeRegFile(root->id, root->tree));
            file.flush();
        }
        for (const auto& file : files) file->commit();
    } catch (const AutomationException& e) {
        return registry::fail(ERROR_CANTWRITE, "cannot write " + e.description());
    }
    return ERROR_SUCCESS;
}

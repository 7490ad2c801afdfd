#pragma once

#include "platform/registry/regtree.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>

class QLockFile;
struct stat;

namespace registry {

// Points the store at `folder`, ahead of the environment; an empty path goes
// back to the environment.
void setFolder(const std::filesystem::path& folder);
// The folder set above, else $TAROX_REGISTRY_DIR, else
// $XDG_CONFIG_HOME/tarox/registry, else ~/.config/tarox/registry.
std::filesystem::path folder();
// Text of the last failure in this thread: file, line and reason where there are any.
std::string lastError();
// Forgets this thread's last failure, so a caller can tell whether a call it makes leaves one.
void clearLastError();
// Records `text` as this thread's last failure and returns `status`.
RegStatus fail(RegStatus status, std::string text);

} // namespace registry

// Groups writes: they are held in memory and every root they touch is written
// at commit, each file atomically. Destroyed without commit, it rolls back:
// memory is read again from the untouched files. While it lives, its thread has
// the store to itself (other threads wait), and from its first write on it holds
// the folder's lock file (other processes' writes wait). A transaction begun
// while another is open in the same thread joins it; only the outermost one
// commits or rolls back.
class RegTransaction {
public:
    RegTransaction();
    ~RegTransaction();
    RegTransaction(const RegTransaction&) = delete;
    RegTransaction& operator=(const RegTransaction&) = delete;

    RegStatus commit();

private:
    bool m_open = true;
};

// The store behind RegKey: one in-memory tree per root, each read from its file
// in the registry folder and read again when the file changed on disk. Every
// write takes the folder's lock file, starts from the file as it is then and
// saves it atomically (or, in a transaction, keeps the change in memory).
// One mutex makes it safe for several threads.
class RegStore {
public:
    using Reader = std::function<RegStatus(const RegTree&)>;
    // Changes the tree; when it fails it must leave the tree as it was.
    using Editor = std::function<RegStatus(RegTree&)>;

    static RegStore& instance();

    RegStatus read(RegRoot root, const Reader& reader);
    RegStatus write(RegRoot root, const Editor& editor);

    void setFolder(const std::filesystem::path& folder);
    std::filesystem::path folder();

    void beginTransaction();
    RegStatus endTransaction(bool commit);

private:
    // What identifies one version of a file on disk.
    struct FileStamp {
        bool exists = false;
        uint64_t device = 0;
        uint64_t inode = 0;
        int64_t size = 0;
        int64_t modifiedNs = 0;
        bool operator==(const FileStamp&) const = default;
        static FileStamp fromStat(const struct stat& info);
        // Whether its time is far enough in the past that a later change must change it.
        bool isOldEnough() const;
    };

    struct Root {
        RegRoot id = RegRoot::CurrentUser;
        bool loaded = false;
        bool pinned = false;       // changed by the open transaction: memory is ahead of the file
        std::filesystem::path file; // the file the tree was read from
        FileStamp stamp;
        bool stampTrusted = false; // false while the file is too new for its stamp to tell versions apart
        QByteArray digest;         // of the bytes the tree was made of, while the stamp is not trusted
        RegStatus error = ERROR_SUCCESS;
        std::string errorText;
        RegTree tree;
    };

    RegStore();
    ~RegStore();

    std::filesystem::path fileOf(RegRoot root);
    void refresh(Root& root);
    void load(Root& root);
    bool sameContent(Root& root);
    RegStatus takeLock(std::unique_ptr<QLockFile>* lock);
    RegStatus save(const std::vector<Root*>& roots);

    std::recursive_mutex m_mutex;
    std::optional<std::filesystem::path> m_folder;
    std::array<Root, 3> m_roots;
    int m_transactionDepth = 0;
    std::unique_ptr<QLockFile> m_transactionLock;
};

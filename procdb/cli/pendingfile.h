#pragma once
// A new database file is built under a temporary name beside its final one
// and appears under that name only once it is complete, so a create that
// fails (a full disk) leaves nothing a reader could take for a whole plant.

#include <string>

namespace procdb::cli {

class PendingFile {
public:
    // Reserves a hidden temporary name in the folder of `path` (no file is
    // made yet); refuses a `path` that exists already.
    explicit PendingFile(const std::string& path);
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    // Removes the temporary file, and what SQLite left beside it, unless published.
    ~PendingFile();

    // The temporary name to build the file under.
    const std::string& path() const { return temporary_; }
    // Gives the finished file (closed) its final name; refuses to replace a
    // file that appeared there meanwhile.
    void publish();

private:
    std::string final_;
    std::string temporary_;
    bool published_ = false;
};

}  // namespace procdb::cli

#pragma once
// A failure of the storage under a process database (the file or server is
// busy, unreadable, not a process database), whatever engine it is.

#include <stdexcept>

namespace procdb {

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace procdb

#pragma once

#include <cstdint>

// The three registry roots the controls use; each is kept in a file of its own.
enum class RegRoot { ClassesRoot, CurrentUser, LocalMachine };

// Value types, with the platform's numbers: they are written into the store files
// as hex(n) and compared by callers.
enum RegType : uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
    REG_QWORD = 11,
};

// Result of every registry operation: the platform's error numbers.
using RegStatus = long;
constexpr RegStatus ERROR_SUCCESS = 0;
constexpr RegStatus ERROR_FILE_NOT_FOUND = 2;     // key or value does not exist
constexpr RegStatus ERROR_ACCESS_DENIED = 5;      // the root's file exists but cannot be read
constexpr RegStatus ERROR_INVALID_HANDLE = 6;     // the key is not open
constexpr RegStatus ERROR_INVALID_PARAMETER = 87; // bad key path, value name or text
constexpr RegStatus ERROR_MORE_DATA = 234;        // the value is larger than the caller allows
constexpr RegStatus ERROR_BADDB = 1009;           // the root's file is damaged
constexpr RegStatus ERROR_CANTWRITE = 1013;       // the root's file could not be written
constexpr RegStatus ERROR_KEY_DELETED = 1018;     // the open key was deleted meanwhile
constexpr RegStatus ERROR_UNSUPPORTED_TYPE = 1630; // the value has another type than asked for

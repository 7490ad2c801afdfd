#pragma once

#include "platform/registry/regtypes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// An open registry key: a root and a backslash-separated path below it. Key and
// value names match without regard to case and keep the case they were created
// with. Every call reads or writes through the store, so a change made by
// another key, thread or process is seen. Failures return the platform's error
// number and leave their text in registry::lastError().
class RegKey {
public:
    RegKey() = default;
    ~RegKey() = default;
    RegKey(RegKey&& other) noexcept;
    RegKey& operator=(RegKey&& other) noexcept;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    // Open an existing key; on failure the key stays as it was.
    RegStatus open(RegRoot root, std::string_view path);
    // Open the key, creating every missing level.
    RegStatus create(RegRoot root, std::string_view path);
    RegStatus openSub(const RegKey& parent, std::string_view name);
    RegStatus createSub(const RegKey& parent, std::string_view name);
    bool isOpen() const { return m_open; }
    void close();

    // Type and bytes of a value ("" is the default value); either pointer may be
    // null. A value larger than `maxBytes` gives ERROR_MORE_DATA with the type
    // set and `data` emptied.
    RegStatus queryValue(std::string_view name, RegType* type, std::vector<uint8_t>* data,
                         size_t maxBytes = SIZE_MAX) const;
    RegStatus setValue(std::string_view name, RegType type, std::span<const uint8_t> data);
    // REG_DWORD of four bytes only; any other value gives ERROR_UNSUPPORTED_TYPE.
    RegStatus queryDword(std::string_view name, uint32_t* out) const;
    RegStatus setDword(std::string_view name, uint32_t value);
    // REG_SZ or REG_EXPAND_SZ, text up to the terminating zero.
    RegStatus queryString(std::string_view name, std::string* utf8) const;
    // REG_SZ as UTF-16LE with its terminating zero; `utf8` must be valid UTF-8.
    RegStatus setString(std::string_view name, std::string_view utf8);
    RegStatus deleteValue(std::string_view name);
    // Removes the subkey `path` (not empty) with everything below it.
    RegStatus deleteSubKeyTree(std::string_view path);

    // Names in case-insensitive order; empty when the key cannot be read.
    std::vector<std::string> subKeyNames() const;
    std::vector<std::string> valueNames() const;

private:
    RegStatus openPath(RegRoot root, std::string_view path, bool create);
    RegStatus openChild(const RegKey& parent, std::string_view name, bool create);

    RegRoot m_root = RegRoot::CurrentUser;
    std::string m_path; // as stored, case included
    bool m_open = false;
};

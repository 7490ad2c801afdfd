/*
 * Implements RegKey on top of RegStore. A key holds only its root, its stored path and an open
 * flag, and every operation looks the path up again inside a store read or write callback. Opening
 * checks the path and finds the key under a read; only when it is missing and creation was asked
 * does a write create it. The stored path keeps the case the key was created with. Value calls go
 * through queryValue and setValue, with the dword and string variants converting bytes around
 * them. A key deleted after it was opened gives ERROR_KEY_DELETED.
 */
#include "platform/registry/regkey.h"

#include "platform/registry/regfile.h"
#include "platform/registry/regstore.h"
#include "platform/registry/regstring.h"
#include "platform/registry/regtree.h"

#include <utility>

namespace {

std::string fullName(RegRoot root, std::string_view path)
{
    // Used only in error text: (CurrentUser, "Software\X") gives "HKEY_CURRENT_USER\Software\X",
    // and an empty path gives the root name alone.
    return std::string(rootName(root)) + (path.empty() ? "" : "\\") + std::string(path);
}

RegStatus notOpen()
{
    // registry::fail leaves the text as this thread's last error and returns the status.
    return registry::fail(ERROR_INVALID_HANDLE, "the registry key is not open");
}

} // namespace

RegKey::RegKey(RegKey&& other) noexcept
    : m_root(other.m_root), m_path(std::move(other.m_path)), m_open(std::exchange(other.m_open, false))
{
}

RegKey& RegKey::operator=(RegKey&& other) noexcept
{
    if (this != &other) {
        m_root = other.m_root;
        m_path = std::move(other.m_path);
        m_open = std::exchange(other.m_open, false);
    }
    return *this;
}

RegStatus RegKey::openPath(RegRoot root, std::string_view path, bool create)
{
    if (!isValidKeyPath(path))
        return registry::fail(ERROR_INVALID_PARAMETER, "invalid key path \"" + std::string(path) + "\"");
    std::string stored;
    RegStatus status = RegStore::instance().read(root, [&](const RegTree& tree) {
        const RegNode* node = findKey(tree, path);
        if (!node)
            return registry::fail(ERROR_FILE_NOT_FOUND, fullName(root, path) + ": no such key");
        stored = node->path;
        return ERROR_SUCCESS;
    });
    // Only a missing key leads to creation. Any other read failure, such as an unreadable or badly
    // formed file, is returned as it is.
    if (status == ERROR_FILE_NOT_FOUND && create) {
        status = RegStore::instance().write(root, [&](RegTree& tree) {
            stored = createKey(tree, path).path;
            return ERROR_SUCCESS;
        });
    }
    // The fields change only on success, so a failed open leaves a key that was already open still
    // pointing where it was.
    if (status == ERROR_SUCCESS) {
        m_root = root;
        m_path = std::move(stored);
        m_open = true;
    }
    return status;
}

RegStatus RegKey::open(RegRoot root, std::string_view path)
{
    return openPath(root, path, false);
}

RegStatus RegKey::create(RegRoot root, std::string_view path)
{
    return openPath(root, path, true);
}

RegStatus RegKey::openSub(const RegKey& parent, std::string_view name)
{
    return openChild(parent, name, false);
}

RegStatus RegKey::createSub(const RegKey& parent, std::string_view name)
{
    return openChild(parent, name, true);
}

RegStatus RegKey::openChild(const RegKey& parent, std::string_view name, bool create)
{
    if (!parent.m_open)
        return notOpen();
    // The child's path is the parent's stored path joined with name; the parent must be open.
    return openPath(parent.m_root, joinKeyPath(parent.m_path, name), create);
}

void RegKey::close()
{
    // Touches only this object; the store is neither read nor written.
    m_open = false;
    m_path.clear();
}

RegStatus RegKey::queryValue(std::string_view name, RegType* type, std::vector<uint8_t>* data, size_t maxBytes) const
{
    if (!m_open)
        return notOpen();
    return RegStore::instance().read(m_root, [&](const RegTree& tree) {
        const RegNode* node = findKey(tree, m_path);
        if (!node)
            return registry::fail(ERROR_KEY_DELETED, fullName(m_root, m_path) + ": the key was deleted");
        const auto it = node->values.find(foldName(name));
        if (it == node->values.end())
            return registry::fail(ERROR_FILE_NOT_FOUND, fullName(m_root, m_path) + ": no value \"" + std::string(name) + "\"");
        // The type is set before the size check, so ERROR_MORE_DATA still reports it.
        if (type)
            *type = it->second.type;
        if (!data)
            return ERROR_SUCCESS;
        // Example: a 10-byte value read with maxBytes 4 gives ERROR_MORE_DATA and leaves data
        // empty.
        if (it->second.data.size() > maxBytes) {
            data->clear();
            return registry::fail(ERROR_MORE_DATA, fullName(m_root, m_path) + ": value \"" + std::string(name) + "\" has "
                                                       + std::to_string(it->second.data.size()) + " bytes, more than "
                                                       + std::to_string(maxBytes));
        }
        *data = it->second.data;
        return ERROR_SUCCESS;
    });
}

RegStatus RegKey::setValue(std::string_view name, RegType type, std::span<const uint8_t> data)
{
    if (!m_open)
        return notOpen();
    if (!isValidValueName(name))
        return registry::fail(ERROR_INVALID_PARAMETER, "invalid value name \"" + std::string(name) + "\"");
    return RegStore::instance().write(m_root, [&](RegTree& tree) {
        RegNode* node = findKey(tree, m_path);
        if (!node)
            return registry::fail(ERROR_KEY_DELETED, fullName(m_root, m_path) + ": the key was deleted");
        // try_emplace keeps an existing entry whose name folds the same, along with its spelling;
        // only its type and data are replaced. Setting "Width" when "width" exists keeps "width".
        RegValue& value = node->values.try_emplace(foldName(name), RegValue{std::string(name), type, {}}).first->second;
        value.type = type;
        value.data.assign(data.begin(), data.end());
        return ERROR_SUCCESS;
    });
}

RegStatus RegKey::queryDword(std::string_view name, uint32_t* out) const
{
    RegType type = REG_NONE;
    std::vector<uint8_t> data;
    if (const RegStatus status = queryValue(name, &type, &data); status != ERROR_SUCCESS)
        return status;
    // Exactly four bytes are required; they are read little-endian, and the last one is widened to
    // uint32_t so the shift cannot overflow int.
    if (type != REG_DWORD || data.size() != 4)
        return registry::fail(ERROR_UNSUPPORTED_TYPE,
                              fullName(m_root, m_path) + ": value \"" + std::string(name) + "\" is not a double word");
    *out = data[0] | data[1] << 8 | data[2] << 16 | uint32_t(data[3]) << 24;
    return ERROR_SUCCESS;
}

RegStatus RegKey::setDword(std::string_view name, uint32_t value)
{
    // Little-endian: 0x0000000a is stored as 0a 00 00 00.
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return setValue(name, REG_DWORD, bytes);
}

RegStatus RegKey::queryString(std::string_view name, std::string* utf8) const
{
    RegType type = REG_NONE;
    std::vector<uint8_t> data;
    if (const RegStatus status = queryValue(name, &type, &data); status != ERROR_SUCCESS)
        return status;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return registry::fail(ERROR_UNSUPPORTED_TYPE,
                              fullName(m_root, m_path) + ": value \"" + std::string(name) + "\" is not a string");
    *utf8 = fromRegString(data);
    return ERROR_SUCCESS;
}

RegStatus RegKey::setString(std::string_view name, std::string_view utf8)
{
    // Text is checked before anything is written, so invalid UTF-8 never reaches the store.
    if (!isValidUtf8(utf8))
        return registry::fail(ERROR_INVALID_PARAMETER, "text for value \"" + std::string(name) + "\" is not valid UTF-8");
    return setValue(name, REG_SZ, toRegString(utf8));
}

RegStatus RegKey::deleteValue(std::string_view name)
{
    if (!m_open)
        return notOpen();
    return RegStore::instance().write(m_root, [&](RegTree& tree) {
        RegNode* node = findKey(tree, m_path);
        if (!node)
            return registry::fail(ERROR_KEY_DELETED, fullName(m_root, m_path) + ": the key was deleted");
        // erase returns the number of entries removed, so 0 means no such value.
        if (node->values.erase(foldName(name)) == 0)
            return registry::fail(ERROR_FILE_NOT_FOUND, fullName(m_root, m_path) + ": no value \"" + std::string(name) + "\"");
        return ERROR_SUCCESS;
    });
}

RegStatus RegKey::deleteSubKeyTree(std::string_view path)
{
    if (!m_open)
        return notOpen();
    // An empty path is refused, so a key cannot delete itself this way.
    if (path.empty() || !isValidKeyPath(path))
        return registry::fail(ERROR_INVALID_PARAMETER, "invalid key path \"" + std::string(path) + "\"");
    // The target is relative to this key's stored path.
    const std::string target = joinKeyPath(m_path, path);
    return RegStore::instance().write(m_root, [&](RegTree& tree) {
        if (!eraseKeyTree(tree, target))
            return registry::fail(ERROR_FILE_NOT_FOUND, fullName(m_root, target) + ": no such key");
        return ERROR_SUCCESS;
    });
}

std::vector<std::string> RegKey::subKeyNames() const
{
    std::vector<std::string> names;
    // A closed key, a read failure or a deleted key all give an empty list; the read's status is
    // discarded.
    if (m_open) {
        RegStore::instance().read(m_root, [&](const RegTree& tree) {
            if (const RegNode* node = findKey(tree, m_path))
                names = ::subKeyNames(tree, *node);
            return ERROR_SUCCESS;
        });
    }
    return names;
}

std::vector<std::string> RegKey::valueNames() const
{
    std::vector<std::string> names;
    if (m_open) {
        RegStore::instance().read(m_root, [&](const RegTree& tree) {
            if (const RegNode* node = findKey(tree, m_path)) {
                // Names come out in the value map's order, in the spelling each value was stored
                // with.
                for (const auto& [folded, value] : node->values)
                    names.push_back(value.name);
            }
            return ERROR_SUCCESS;
        });
    }
    return names;
}

/*
 * Keeps an application's per-user settings as registry values under the current-user root. Each
 * method builds the section's path, opens or creates a RegKey there, and makes one typed query or
 * set on it. No key is held between calls. Reads turn any failure of the open or the query into
 * the caller's default, or false for binary data, so a missing key, a missing value and a value of
 * another type all look the same. Writes create every missing level of the path and return true
 * only when both the create and the set succeed.
 */
#include "platform/registry/profile.h"

#include "platform/registry/regkey.h"

#include <utility>

Profile::Profile(std::string registryKey, std::string appName)
    : m_registryKey(std::move(registryKey)), m_appName(std::move(appName))
{
}

std::string Profile::sectionPath(std::string_view section) const
{
    // For example, registry key "Vendor" and app name "App" with section "Window" give
    // "Software\Vendor\App\Window"; an empty section stops at "Software\Vendor\App".
    std::string path = "Software\\" + m_registryKey + "\\" + m_appName;
    if (!section.empty()) {
        path += '\\';
        path += section;
    }
    return path;
}

uint32_t Profile::getInt(std::string_view section, std::string_view entry, uint32_t defaultValue) const
{
    RegKey key;
    uint32_t value = 0;
    // Uses open rather than create, so reading a missing section adds no key to the store.
    if (key.open(RegRoot::CurrentUser, sectionPath(section)) != ERROR_SUCCESS || key.queryDword(entry, &value) != ERROR_SUCCESS)
        return defaultValue;
    return value;
}

bool Profile::writeInt(std::string_view section, std::string_view entry, uint32_t value)
{
    RegKey key;
    return key.create(RegRoot::CurrentUser, sectionPath(section)) == ERROR_SUCCESS && key.setDword(entry, value) == ERROR_SUCCESS;
}

std::string Profile::getString(std::string_view section, std::string_view entry, std::string_view defaultValue) const
{
    RegKey key;
    std::string value;
    // A REG_EXPAND_SZ value is read as well, since queryString accepts it.
    if (key.open(RegRoot::CurrentUser, sectionPath(section)) != ERROR_SUCCESS || key.queryString(entry, &value) != ERROR_SUCCESS)
        return std::string(defaultValue);
    return value;
}

bool Profile::writeString(std::string_view section, std::string_view entry, std::string_view value)
{
    RegKey key;
    return key.create(RegRoot::CurrentUser, sectionPath(section)) == ERROR_SUCCESS && key.setString(entry, value) == ERROR_SUCCESS;
}

bool Profile::getBinary(std::string_view section, std::string_view entry, std::vector<uint8_t>* out) const
{
    RegKey key;
    RegType type = REG_NONE;
    std::vector<uint8_t> data;
    // A value stored under any other type, such as REG_DWORD, also gives false; on every failure
    // *out is left as it was.
    if (key.open(RegRoot::CurrentUser, sectionPath(section)) != ERROR_SUCCESS || key.queryValue(entry, &type, &data) != ERROR_SUCCESS
        || type != REG_BINARY)
        return false;
    *out = std::move(data);
    return true;
}

bool Profile::writeBinary(std::string_view section, std::string_view entry, std::span<const uint8_t> data)
{
    RegKey key;
    return key.create(RegRoot::CurrentUser, sectionPath(section)) == ERROR_SUCCESS
        && key.setValue(entry, REG_BINARY, data) == ERROR_SUCCESS;
}

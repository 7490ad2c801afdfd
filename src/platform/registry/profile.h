#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The per-user settings of an application: entries of a section are values of
// the current-user key "Software\<registryKey>\<appName>\<section>". Reads give
// the default when the key, the value or the right type is missing; writes
// create the key and tell whether the value was stored.
class Profile {
public:
    Profile(std::string registryKey, std::string appName);

    uint32_t getInt(std::string_view section, std::string_view entry, uint32_t defaultValue) const;
    bool writeInt(std::string_view section, std::string_view entry, uint32_t value);
    std::string getString(std::string_view section, std::string_view entry, std::string_view defaultValue) const;
    bool writeString(std::string_view section, std::string_view entry, std::string_view value);
    bool getBinary(std::string_view section, std::string_view entry, std::vector<uint8_t>* out) const;
    bool writeBinary(std::string_view section, std::string_view entry, std::span<const uint8_t> data);

    // The section's key below the current-user root; an empty section is the application's key.
    std::string sectionPath(std::string_view section) const;

private:
    std::string m_registryKey;
    std::string m_appName;
};

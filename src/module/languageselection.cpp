/*
 * Chooses the user-interface language from the registry or the user's locale, and loads a
 * satellite resource file for it, recording every file it tries.
 */
#include "module/languageselection.h"

#include <cstdio>

#include "platform/automation/locale.h"
#include "platform/registry/regkey.h"

namespace {

constexpr const char* kLanguageKey = "Software\\Brantel\\Tarox";
constexpr LCID kGermanGermany = 0x0407;

}  // namespace

std::optional<LCID> configuredLanguage()
{
    // The current user's value wins over the machine's; a key that won't open or lacks the value
    // passes on to the next root.
    for (const RegRoot root : {RegRoot::CurrentUser, RegRoot::LocalMachine}) {
        RegKey key;
        std::uint32_t value = 0;
        if (key.open(root, kLanguageKey) == ERROR_SUCCESS && key.queryDword("Language", &value) == ERROR_SUCCESS)
            return value;
    }
    return std::nullopt;
}

std::string satellitePath(const std::string& modulePath, LCID lcid)
{
    const auto slash = modulePath.find_last_of('/');
    const auto dot = modulePath.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    char suffix[16];
    // The low 16 bits as four upper-case hex digits: "/lib/his.so" with 0x0409 gives
    // "/lib/his0409.loc".
    std::snprintf(suffix, sizeof suffix, "%04X.loc", static_cast<unsigned>(lcid & 0xFFFF));
    return (hasExtension ? modulePath.substr(0, dot) : modulePath) + suffix;
}

LanguageChoice selectLanguage(const std::string& modulePath, std::optional<LCID> configured, LCID userLocale)
{
    LanguageChoice choice;
    choice.lcid = configured ? *configured : userLocale;
    // Only a locale is folded, never a configured value: every German locale searches for 0x0407.
    if (!configured && PRIMARYLANGID(choice.lcid) == LANG_GERMAN) choice.lcid = kGermanGermany;

    auto attempt = [&](LCID lcid) {
        const std::string path = satellitePath(modulePath, lcid);
        choice.tried.push_back(path);
        std::string error;
        choice.satellite = tarox::ResourceModule::loadSatellite(path, &error);
        return choice.satellite != nullptr;
    };

    if (attempt(choice.lcid)) return choice;
    const std::uint16_t primary = PRIMARYLANGID(choice.lcid);
    // German stops after one try; without its satellite the built-in resources stay.
    if (primary == LANG_GERMAN) return choice;
    // Then sublanguages 1 to 3 of the same primary, skipping the one already tried: 0x0C09 goes on
    // to 0x0409, then 0x0809; lcid keeps the first identifier.
    for (std::uint16_t sub = 1; sub <= 3; ++sub) {
        if (sub == SUBLANGID(choice.lcid)) continue;
        if (attempt(MAKELANGID(primary, sub))) return choice;
    }
    return choice;
}

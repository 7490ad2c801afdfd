#pragma once
// Choice of the user-interface language at module start: the configured
// language, else the user's locale, and the satellite resource module for it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/types.h"
#include "platform/resources/resourcemodule.h"

// The double word "Language" under "Software\Brantel\Tarox", from the current
// user, then the local machine; a value of another type counts as absent.
std::optional<LCID> configuredLanguage();

// The module's path with its extension, from the last dot, replaced by
// "%04X.loc" of the identifier.
std::string satellitePath(const std::string& modulePath, LCID lcid);

struct LanguageChoice {
    LCID lcid = 0;                                      // the identifier searched for
    std::unique_ptr<tarox::ResourceModule> satellite;   // none: the built-in resources stay
    std::vector<std::string> tried;                     // satellite files tried, in order
};

// Runs the selection for the module at modulePath. `configured` and
// `userLocale` are what configuredLanguage() and userDefaultLCID() give.
LanguageChoice selectLanguage(const std::string& modulePath, std::optional<LCID> configured, LCID userLocale);

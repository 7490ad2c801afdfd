/*
 * Keeps the history control's entry among the runtime's special controls in step with its
 * registration. After registering, the control's class id is written as a string value. After
 * unregistering, that value is removed only if it still holds this id, so an entry written for
 * another class stays. A failure at any step ends the update quietly.
 */
#include "module/historyctrlfactory.h"

#include <array>
#include <string_view>

#include "platform/automation/guid.h"
#include "platform/registry/regkey.h"
#include "platform/registry/regstring.h"

namespace {

constexpr std::array<std::string_view, 5> kSpecialControlsLevels{"Software", "Brantel", "Tarox", "TaroxPro",
                                                                "SpecialControls"};
constexpr std::string_view kValueName = "History";
constexpr std::size_t kMaxValueBytes = 256;

// Opens the key one level at a time below the local machine, optionally creating missing levels.
bool openSpecialControls(RegKey* key, bool create)
{
    RegKey level;
    if (level.open(RegRoot::LocalMachine, "") != ERROR_SUCCESS) return false;
    for (const auto name : kSpecialControlsLevels) {
        RegKey next;
        const RegStatus status = create ? next.createSub(level, name) : next.openSub(level, name);
        if (status != ERROR_SUCCESS) return false;
        // Each opened level takes the place of the one before it, so at the end only the deepest
        // key is held.
        level = std::move(next);
    }
    *key = std::move(level);
    return true;
}

}  // namespace

void HistoryCtrlFactory::afterRegistryUpdate(bool registering)
{
    const std::string clsid = guidToString(description().clsid);
    RegKey key;
    if (!openSpecialControls(&key, registering)) return;
    if (registering) {
        key.setString(kValueName, clsid);
        return;
    }
    RegType type = REG_NONE;
    std::vector<std::uint8_t> data;
    // A value that cannot be read is left in place.
    if (key.queryValue(kValueName, &type, &data, kMaxValueBytes) != ERROR_SUCCESS) return;
    if (type == REG_SZ && fromRegString(data) == clsid) key.deleteValue(kValueName);
}

/*
 * Remembers a loaded bag's unread entries, each with what the control saved right after loading,
 * and at save time puts each back unless the control's own value has since changed.
 */
#include "platform/framework/unreadproperties.h"

void UnreadProperties::remember(const PropertyBag& unread, const PropertyBag& saved, bool newerVersion)
{
    entries_.clear();
    for (const auto& [name, value] : unread.values()) {
        const Variant* own = saved.read(name);
        if (own && !newerVersion) continue;
        entries_.emplace(name, Entry{value, own ? std::optional<Variant>(*own) : std::nullopt});
    }
}

void UnreadProperties::restore(PropertyBag& saved) const
{
    for (const auto& [name, entry] : entries_) {
        const Variant* now = saved.read(name);
        // Unchanged means the name is still missing from saved as it was after loading, or still
        // holds the value remembered then.
        const bool unchanged = now ? entry.savedAfterLoad && *now == *entry.savedAfterLoad : !entry.savedAfterLoad;
        if (unchanged) saved.write(name, entry.loaded);
    }
}

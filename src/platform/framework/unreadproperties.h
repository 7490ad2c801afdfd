#pragma once
// The entries of a loaded property bag that the control did not read: the
// properties of another (newer) version and that version's "_Version". Saving
// writes them back, so that version finds its settings again after this one
// saved the file. From a newer version's bag, whose format the control may
// not read at all, also the entries the control writes itself are kept: such
// an entry keeps the loaded value while the control's own is still what it was
// right after loading, and takes the control's once that changed. (An older
// version's entries that the control did not read are not of its format and
// are not written under its version.)

#include <map>
#include <optional>
#include <string>

#include "platform/framework/propertybag.h"

class UnreadProperties {
public:
    // unread: the loaded bag's entries the control did not read; saved: what
    // the control saves right after that load; newerVersion: the bag is of a newer version.
    void remember(const PropertyBag& unread, const PropertyBag& saved, bool newerVersion);
    void clear() { entries_.clear(); }
    // Puts the remembered entries into saved, what the control saved now.
    void restore(PropertyBag& saved) const;

private:
    struct Entry {
        Variant loaded;
        std::optional<Variant> savedAfterLoad;
    };
    std::map<std::string, Entry, std::less<>> entries_;
};

#pragma once
// Property exchange with a property bag. Plain values are stored as VT_I2
// (16-bit signed), VT_I4 (32-bit, 16-bit unsigned and colours), VT_R8, VT_BOOL
// and VT_BSTR; when loading, a value of another type is converted as the
// automation conversion does with the English locale, and one that does not
// convert (or a 16-bit unsigned value out of range) is an archive error. Blobs
// are VT_UI1 arrays holding the blob's bytes. The version record is "_Version".

#include <optional>
#include <set>
#include <string>

#include "platform/framework/propertybag.h"
#include "platform/framework/propexchange.h"

class BagPropExchange final : public PropExchange {
public:
    // Loads from bag.
    explicit BagPropExchange(const PropertyBag& bag);
    // Saves into bag.
    explicit BagPropExchange(PropertyBag& bag);

    // After loading: the bag's entries the exchange did not read, and its
    // "_Version" when that is newer than the control's (newerVersion()).
    PropertyBag unreadEntries() const;
    bool newerVersion() const { return newerVersion_; }

    std::uint32_t exchangeVersion(std::uint32_t current) override;
    bool exchange(std::string_view name, std::int16_t& value) override;
    bool exchange(std::string_view name, std::uint16_t& value) override;
    bool exchange(std::string_view name, std::int32_t& value) override;
    bool exchange(std::string_view name, std::uint32_t& value) override;
    bool exchange(std::string_view name, bool& value) override;
    bool exchange(std::string_view name, double& value) override;
    bool exchange(std::string_view name, std::string& value) override;
    bool exchangeBlob(std::string_view name, QByteArray& blob) override;

private:
    // The stored value of name converted to type; nullopt when the bag lacks it.
    std::optional<Variant> readAs(std::string_view name, VARTYPE type);
    // The stored value of name, noted as read.
    const Variant* read(std::string_view name);

    const PropertyBag* source_ = nullptr;
    PropertyBag* target_ = nullptr;
    std::set<std::string, std::less<>> read_;
    bool newerVersion_ = false;
};

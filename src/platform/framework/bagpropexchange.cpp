/*
 * Exchanges a control's properties with a property bag. When loading, each exchange looks its name
 * up in the source bag, notes the name in read_, converts the stored Variant to the expected type
 * and assigns it to the caller's variable. When saving, it writes a Variant into the target bag
 * and always returns true. The unsigned overloads go through the signed 32-bit one.
 * exchangeVersion sets the flag that unreadEntries uses to decide whether "_Version" is handed
 * back.
 */
#include "bagpropexchange.h"

#include <limits>

#include "platform/automation/bstr.h"
#include "platform/automation/variantchange.h"
#include "platform/framework/archiveexception.h"

namespace {
// A fixed locale, so that a text value such as "1.5" converts the same way whatever the user's
// settings are.
constexpr LCID kEnglish = 0x0409;
constexpr std::string_view kVersionName = "_Version";
}

BagPropExchange::BagPropExchange(const PropertyBag& bag) : PropExchange(true), source_(&bag) {}

BagPropExchange::BagPropExchange(PropertyBag& bag) : PropExchange(false), target_(&bag) {}

const Variant* BagPropExchange::read(std::string_view name)
{
    // The name is noted even when the bag lacks it; the noted names only decide which bag entries
    // unreadEntries leaves out.
    read_.emplace(name);
    return source_->read(name);
}

PropertyBag BagPropExchange::unreadEntries() const
{
    PropertyBag unread;
    // An entry is kept when it was never read. "_Version" is read by every exchangeVersion, but it
    // is still kept when the stored number is newer than the control's, so the caller gets it
    // back.
    for (const auto& [name, value] : source_->values())
        if (!read_.contains(name) || (name == kVersionName && newerVersion_)) unread.write(name, value);
    return unread;
}

std::optional<Variant> BagPropExchange::readAs(std::string_view name, VARTYPE type)
{
    const Variant* stored = read(name);
    if (!stored) return std::nullopt;
    Variant converted;
    // A value that does not convert is an error, not a default. For example, VT_BSTR "12" asked
    // for as VT_I4 gives 12, while "abc" throws badValue.
    if (FAILED(VariantChangeTypeEx(&converted, *stored, kEnglish, 0, type)))
        throw ArchiveException(ArchiveException::badValue,
                               "property \"" + std::string(name) + "\" does not hold a value of its type");
    return converted;
}

std::uint32_t BagPropExchange::exchangeVersion(std::uint32_t current)
{
    // The version travels through the signed 32-bit exchange and is cast back, so the bits
    // survive: 0x80000000 is stored as -2147483648 and read back as 0x80000000.
    auto version = static_cast<std::int32_t>(current);
    exchange(kVersionName, version);
    // Saving never sets the flag. When the bag has no "_Version", version keeps the value current
    // and so is not newer.
    newerVersion_ = isLoading() && static_cast<std::uint32_t>(version) > current;
    return static_cast<std::uint32_t>(version);
}

bool BagPropExchange::exchange(std::string_view name, std::int16_t& value)
{
    if (!isLoading()) {
        target_->write(name, Variant(value));
        return true;
    }
    const auto stored = readAs(name, VT_I2);
    if (stored) value = stored->iVal();
    return stored.has_value();
}

bool BagPropExchange::exchange(std::string_view name, std::uint16_t& value)
{
    // Stored as a 32-bit value so that 40000 fits. A loaded value such as 70000 or -1 throws
    // instead of wrapping.
    std::int32_t number = value;
    // A missing entry returns false and leaves value as it was.
    if (!exchange(name, number)) return false;
    if (number < 0 || number > std::numeric_limits<std::uint16_t>::max())
        throw ArchiveException(ArchiveException::badValue,
                               "property \"" + std::string(name) + "\" is out of the range 0 to 65535");
    value = static_cast<std::uint16_t>(number);
    return true;
}

bool BagPropExchange::exchange(std::string_view name, std::int32_t& value)
{
    if (!isLoading()) {
        target_->write(name, Variant(value));
        return true;
    }
    const auto stored = readAs(name, VT_I4);
    if (stored) value = stored->lVal();
    return stored.has_value();
}

bool BagPropExchange::exchange(std::string_view name, std::uint32_t& value)
{
    // The value is reinterpreted, not range-checked: 4294967295 is stored as -1 and restored by
    // the cast back, and any stored VT_I4 is accepted.
    auto number = static_cast<std::int32_t>(value);
    if (!exchange(name, number)) return false;
    value = static_cast<std::uint32_t>(number);
    return true;
}

bool BagPropExchange::exchange(std::string_view name, bool& value)
{
    if (!isLoading()) {
        target_->write(name, Variant(value));
        return true;
    }
    const auto stored = readAs(name, VT_BOOL);
    if (stored) value = stored->boolVal();
    return stored.has_value();
}

bool BagPropExchange::exchange(std::string_view name, double& value)
{
    if (!isLoading()) {
        target_->write(name, Variant(value));
        return true;
    }
    const auto stored = readAs(name, VT_R8);
    if (stored) value = stored->dblVal();
    return stored.has_value();
}

bool BagPropExchange::exchange(std::string_view name, std::string& value)
{
    if (!isLoading()) {
        // The narrow code page string becomes a wide BSTR here; loading converts it back with
        // toAnsi.
        target_->write(name, Variant::fromAnsi(value));
        return true;
    }
    const auto stored = readAs(name, VT_BSTR);
    if (stored) value = toAnsi(stored->bstrVal());
    return stored.has_value();
}

bool BagPropExchange::exchangeBlob(std::string_view name, QByteArray& blob)
{
    if (!isLoading()) {
        target_->write(name, blobVariant(blob));
        return true;
    }
    const Variant* stored = read(name);
    if (!stored) return false;
    // Blobs are never converted: any stored type other than a blob throws badValue.
    if (!isBlob(*stored))
        throw ArchiveException(ArchiveException::badValue, "property \"" + std::string(name) + "\" is not a blob");
    blob = blobBytes(*stored);
    return true;
}

/*
 * Keeps properties in a name-ordered map that can be searched with a string_view without building
 * a string. The free functions convert a QByteArray to and from a one-dimensional VT_UI1 safe
 * array, so a blob can be stored in the bag as an ordinary Variant.
 */
#include "propertybag.h"

#include <algorithm>

#include "platform/automation/safearray.h"

const Variant* PropertyBag::read(std::string_view name) const
{
    const auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

void PropertyBag::write(std::string_view name, Variant value) { values_.insert_or_assign(std::string(name), std::move(value)); }

Variant blobVariant(const QByteArray& bytes)
{
    // The array is sized from bytes.size() first, so the copy below fills it exactly.
    SafeArray array = SafeArray::vector(VT_UI1, static_cast<std::uint32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array.data<std::uint8_t>().begin());
    return Variant(std::move(array));
}

// Both the element type and the dimension count are checked, so a multi-dimensional byte array is
// not taken for a blob.
bool isBlob(const Variant& value) { return value.vt() == (VT_ARRAY | VT_UI1) && value.array().dimensions() == 1; }

QByteArray blobBytes(const Variant& value)
{
    const auto bytes = value.array().data<std::uint8_t>();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

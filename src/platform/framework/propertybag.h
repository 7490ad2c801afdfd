#pragma once
// A property bag: persisted properties by name, each a Variant (VT_I2, VT_I4,
// VT_R8, VT_BOOL, VT_BSTR, or a blob as a one-dimensional VT_UI1 array).
// Writing a name again replaces its value.

#include <QByteArray>

#include <map>
#include <string>
#include <string_view>

#include "platform/automation/variant.h"

class PropertyBag {
public:
    // The value stored under name, or nullptr.
    const Variant* read(std::string_view name) const;
    void write(std::string_view name, Variant value);

    const std::map<std::string, Variant, std::less<>>& values() const { return values_; }

private:
    std::map<std::string, Variant, std::less<>> values_;
};

// Blob values: a one-dimensional VT_UI1 array of the blob's bytes.
Variant blobVariant(const QByteArray& bytes);
bool isBlob(const Variant& value);
QByteArray blobBytes(const Variant& value);  // value must be a blob

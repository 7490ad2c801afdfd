#pragma once
// The forms a value takes in a column that holds any value (a datapoint's
// nominal and actual value, a history sample): nothing, a whole number, a real
// number or a text. Both storages keep exactly these forms, so a value reads
// back from either as the same Variant.

#include <cstdint>
#include <string>
#include <variant>

#include "platform/automation/variant.h"

namespace procdb {

using StoredValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// The form a Variant is stored in: whole numbers and booleans (0 or 1) as
// whole numbers, reals and dates as reals, texts as UTF-8. Raises
// DISP_E_TYPEMISMATCH for values that have no column form (objects, arrays).
StoredValue storedValueOf(const Variant& value);

// A stored value as a Variant: a whole number that fits 32 bits as VT_I4,
// a larger one and a real as VT_R8, a text as VT_BSTR, nothing as null.
Variant variantOf(const StoredValue& stored);

// A datapoint's stored value: a boolean for a digital datapoint (value type
// DPVT_BOOL: true for a non-zero number), otherwise as variantOf.
Variant datapointVariantOf(const StoredValue& stored, std::int16_t valueType);

}  // namespace procdb

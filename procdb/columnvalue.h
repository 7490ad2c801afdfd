#pragma once
// Values between SQLite columns and automation Variants.

#include "platform/automation/variant.h"

namespace procdb {

class Statement;

// The column read as the given type; a stored NULL is a null Variant.
// VT_VARIANT takes the stored type: integer, real or string.
Variant columnValue(const Statement& statement, int column, VARTYPE type);

// A datapoint's stored value: booleans for digital datapoints (value type
// DPVT_BOOL), otherwise as stored.
Variant datapointValue(const Statement& statement, int column, std::int16_t valueType);

// Binds a Variant as a parameter; raises DISP_E_TYPEMISMATCH for values
// that have no column form (objects, arrays).
void bindVariant(Statement& statement, int index, const Variant& value);

}  // namespace procdb

/*
 * Maps automation Variants to the column forms of StoredValue and back. storedValueOf goes by the
 * type of the value reached through deref. It widens every listed integer and the boolean to 64
 * bits, and reals and dates to double. variantOf narrows whole numbers to 32 bits where they fit,
 * and datapointVariantOf reads numbers as booleans for digital datapoints.
 */
#include "procdb/storedvalue.h"

#include <limits>

#include "database/interfaces.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/bstr.h"

namespace procdb {

StoredValue storedValueOf(const Variant& value)
{
    const Variant& v = value.deref();
    switch (v.vt()) {
    case VT_EMPTY:
    case VT_NULL: return std::monostate{};
    case VT_I2: return std::int64_t{v.iVal()};
    case VT_I4: return std::int64_t{v.lVal()};
    case VT_UI1: return std::int64_t{v.bVal()};
    // A true boolean is stored as 1 whatever its bit pattern, so it reads back as the whole number
    // 1 rather than as VT_BOOL.
    case VT_BOOL: return std::int64_t{v.boolVal() ? 1 : 0};
    case VT_R4: return static_cast<double>(v.fltVal());
    case VT_R8: return v.dblVal();
    case VT_DATE: return v.date();
    case VT_BSTR: return toAnsi(v.bstrVal());
    default: throw AutomationException(DISP_E_TYPEMISMATCH, "The value cannot be stored in a column.");
    }
}

Variant variantOf(const StoredValue& stored)
{
    if (const auto* whole = std::get_if<std::int64_t>(&stored)) {
        // Example: 3000000000 is above 2147483647 and comes back as the real 3e9, while -5 comes
        // back as VT_I4 -5.
        if (*whole >= std::numeric_limits<std::int32_t>::min() && *whole <= std::numeric_limits<std::int32_t>::max())
            return Variant(static_cast<std::int32_t>(*whole));
        return Variant(static_cast<double>(*whole));
    }
    if (const auto* real = std::get_if<double>(&stored)) return Variant(*real);
    if (const auto* text = std::get_if<std::string>(&stored)) return Variant(toUtf16(*text));
    return Variant::null();
}

Variant datapointVariantOf(const StoredValue& stored, std::int16_t valueType)
{
    if (valueType != DPVT_BOOL || std::holds_alternative<std::monostate>(stored)) return variantOf(stored);
    if (const auto* whole = std::get_if<std::int64_t>(&stored)) return Variant(*whole != 0);
    // The real is truncated toward zero before the test, so 0.5 gives false and -1.7 gives true.
    if (const auto* real = std::get_if<double>(&stored)) return Variant(static_cast<std::int64_t>(*real) != 0);
    return Variant(false);
}

}  // namespace procdb

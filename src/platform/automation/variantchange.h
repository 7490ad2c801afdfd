#pragma once
// Conversion of a Variant to another type with the platform's rules:
// numbers round half to even and fail with DISP_E_OVERFLOW outside the target's
// range; text is read and written in the given locale (decimal and group
// separators, date order); an object converts through its default value
// (DISPID_VALUE); null converts to nothing but null; empty converts to zero,
// false, the empty string or a null object.

#include <cstdint>

#include "hresult.h"
#include "types.h"

class Variant;

enum : std::uint16_t {
    VARIANT_NOVALUEPROP = 0x01,  // do not ask an object for its default value
    VARIANT_ALPHABOOL = 0x02,    // booleans as "True" / "False"
    VARIANT_LOCALBOOL = 0x10,    // booleans in the language of the locale
};

HRESULT VariantChangeTypeEx(Variant* dst, const Variant& src, LCID lcid, std::uint16_t flags, VARTYPE to);

inline HRESULT VariantChangeType(Variant* dst, const Variant& src, std::uint16_t flags, VARTYPE to)
{
    return VariantChangeTypeEx(dst, src, LOCALE_USER_DEFAULT, flags, to);
}

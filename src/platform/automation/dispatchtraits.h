#pragma once
// How C++ types of dispatch-map members travel in Variants: each type names
// the variant type it is declared with and how to take it from and put it in
// a Variant that already has that type.

#include <string>
#include <type_traits>

#include "bstr.h"
#include "comptr.h"
#include "types.h"
#include "variant.h"

// A date argument or result (VT_DATE); DATE alone is a double.
struct AutomationDate {
    DATE value = 0.0;
};

// A colour argument or result, declared as a 32-bit integer like the framework's colour type.
struct OleColor {
    OLE_COLOR value = 0;
};

template <class X>
struct VariantTraits;

template <>
struct VariantTraits<std::int16_t> {
    static constexpr VARTYPE vt = VT_I2;
    static std::int16_t from(const Variant& v) { return v.iVal(); }
    static Variant to(std::int16_t x) { return Variant(x); }
};

template <>
struct VariantTraits<std::int32_t> {
    static constexpr VARTYPE vt = VT_I4;
    static std::int32_t from(const Variant& v) { return v.lVal(); }
    static Variant to(std::int32_t x) { return Variant(x); }
};

template <>
struct VariantTraits<float> {
    static constexpr VARTYPE vt = VT_R4;
    static float from(const Variant& v) { return v.fltVal(); }
    static Variant to(float x) { return Variant(x); }
};

template <>
struct VariantTraits<double> {
    static constexpr VARTYPE vt = VT_R8;
    static double from(const Variant& v) { return v.dblVal(); }
    static Variant to(double x) { return Variant(x); }
};

template <>
struct VariantTraits<bool> {
    static constexpr VARTYPE vt = VT_BOOL;
    static bool from(const Variant& v) { return v.boolVal(); }
    static Variant to(bool x) { return Variant(x); }
};

template <>
struct VariantTraits<AutomationDate> {
    static constexpr VARTYPE vt = VT_DATE;
    static AutomationDate from(const Variant& v) { return {v.date()}; }
    static Variant to(AutomationDate x) { return Variant::fromDate(x.value); }
};

template <>
struct VariantTraits<OleColor> {
    static constexpr VARTYPE vt = VT_I4;
    static OleColor from(const Variant& v) { return {static_cast<OLE_COLOR>(v.lVal())}; }
    static Variant to(OleColor x) { return Variant(static_cast<std::int32_t>(x.value)); }
};

// Strings of the narrow code page, converted at the boundary.
template <>
struct VariantTraits<std::string> {
    static constexpr VARTYPE vt = VT_BSTR;
    static std::string from(const Variant& v) { return v.toAnsiString(); }
    static Variant to(const std::string& x) { return Variant::fromAnsi(x); }
};

template <>
struct VariantTraits<std::u16string> {
    static constexpr VARTYPE vt = VT_BSTR;
    static std::u16string from(const Variant& v) { return v.bstrVal(); }
    static Variant to(std::u16string x) { return Variant(std::move(x)); }
};

template <>
struct VariantTraits<ComPtr<IDispatch>> {
    static constexpr VARTYPE vt = VT_DISPATCH;
    static ComPtr<IDispatch> from(const Variant& v) { return ComPtr<IDispatch>(v.pdispVal()); }
    static Variant to(const ComPtr<IDispatch>& x) { return Variant(x); }
};

// Any value, passed as it comes.
template <>
struct VariantTraits<Variant> {
    static constexpr VARTYPE vt = VT_VARIANT;
    static Variant from(const Variant& v) { return v; }
    static Variant to(Variant x) { return x; }
};

template <class X>
using VariantTraitsOf = VariantTraits<std::remove_cvref_t<X>>;

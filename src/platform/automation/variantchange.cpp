/*
 * Converts one Variant to another type by the platform's rules. VariantChangeTypeEx follows
 * by-reference links, then tries its cases in order: same type copies, arrays and by-reference
 * targets fail, objects go through toObject, and an object becoming a scalar is replaced by its
 * default value and converted again. Scalars go to toText, toBool or toNumber, which share
 * numericValue's reading of a scalar as a double. The result is built in a local and written to
 * *dst only on success.
 */
#include "variantchange.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include <QLocale>
#include <QString>

#include "locale.h"
#include "oledate.h"
#include "variant.h"
#include "varianttext.h"

namespace {

// The numeric value of a scalar, if it has one.
std::optional<double> numericValue(const Variant& v, LCID lcid)
{
    switch (v.vt()) {
    case VT_EMPTY: return 0.0;
    case VT_I2: return v.iVal();
    case VT_I4: return v.lVal();
    case VT_R4: return v.fltVal();
    case VT_R8: return v.dblVal();
    case VT_DATE: return v.date();
    // True reads as -1, so True converted to VT_I2 gives -1.
    case VT_BOOL: return v.boolVal() ? -1.0 : 0.0;
    case VT_UI1: return v.bVal();
    case VT_BSTR: return parseNumberText(v.bstrVal(), lcid);
    default: return std::nullopt;
    }
}

template <class T>
HRESULT toInteger(double value, T* out)
{
    // Rounding comes before the range check: 2.5 gives 2 and 3.5 gives 4, while 32767.6 rounds to
    // 32768, which is above the VT_I2 maximum and gives DISP_E_OVERFLOW. NaN fails isfinite and
    // overflows the same way.
    const double r = std::nearbyint(value);  // the default rounding mode rounds half to even
    if (!std::isfinite(r) || r < std::numeric_limits<T>::min() || r > std::numeric_limits<T>::max())
        return DISP_E_OVERFLOW;
    *out = static_cast<T>(r);
    return S_OK;
}

HRESULT toBool(const Variant& s, LCID lcid, Variant* dst)
{
    // Boolean words are tried first. Text that parseBoolText does not accept falls back to being
    // read as a number, where any nonzero value is True.
    if (s.vt() == VT_BSTR) {
        if (const auto b = parseBoolText(s.bstrVal(), lcid)) {
            *dst = Variant(*b);
            return S_OK;
        }
    }
    const auto n = numericValue(s, lcid);
    if (!n) return DISP_E_TYPEMISMATCH;
    *dst = Variant(*n != 0.0);
    return S_OK;
}

HRESULT toNumber(const Variant& s, LCID lcid, VARTYPE to, Variant* dst)
{
    std::optional<double> n;
    // Text becoming a date is parsed as a date. Every other source, text included, is read as a
    // number, so a date's day count converts straight to VT_R8.
    if (to == VT_DATE && s.vt() == VT_BSTR) {
        n = parseDateText(s.bstrVal(), lcid);
    } else {
        n = numericValue(s, lcid);
    }
    if (!n) return DISP_E_TYPEMISMATCH;
    switch (to) {
    case VT_I2: {
        std::int16_t v = 0;
        if (const HRESULT h = toInteger(*n, &v); FAILED(h)) return h;
        *dst = Variant(v);
        return S_OK;
    }
    case VT_I4: {
        std::int32_t v = 0;
        if (const HRESULT h = toInteger(*n, &v); FAILED(h)) return h;
        *dst = Variant(v);
        return S_OK;
    }
    case VT_UI1: {
        std::uint8_t v = 0;
        if (const HRESULT h = toInteger(*n, &v); FAILED(h)) return h;
        *dst = Variant(v);
        return S_OK;
    }
    case VT_R4:
        // Only finite values past float's range overflow; infinity and NaN are cast as they are.
        if (std::isfinite(*n) && std::fabs(*n) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
        *dst = Variant(static_cast<float>(*n));
        return S_OK;
    case VT_R8: *dst = Variant(*n); return S_OK;
    case VT_DATE:
        if (!isValidDate(*n)) return DISP_E_OVERFLOW;
        *dst = Variant::fromDate(*n);
        return S_OK;
    default: return DISP_E_BADVARTYPE;
    }
}

HRESULT toText(const Variant& s, LCID lcid, std::uint16_t flags, Variant* dst)
{
    std::u16string text;
    switch (s.vt()) {
    case VT_EMPTY: break;
    case VT_I2: text = QString::number(s.iVal()).toStdU16String(); break;
    case VT_I4: text = QString::number(s.lVal()).toStdU16String(); break;
    case VT_UI1: text = QString::number(s.bVal()).toStdU16String(); break;
    case VT_R4: text = formatNumberText(s.fltVal(), 7, lcid); break;
    case VT_R8: text = formatNumberText(s.dblVal(), 15, lcid); break;
    case VT_DATE: text = formatDateText(s.date(), lcid); break;
    case VT_BOOL:
        // VARIANT_LOCALBOOL wins over VARIANT_ALPHABOOL; with neither flag, booleans are written
        // as "-1" and "0".
        if (flags & VARIANT_LOCALBOOL) {
            text = localBoolText(s.boolVal(), lcid);
        } else if (flags & VARIANT_ALPHABOOL) {
            text = s.boolVal() ? u"True" : u"False";
        } else {
            text = s.boolVal() ? u"-1" : u"0";
        }
        break;
    default: return DISP_E_TYPEMISMATCH;
    }
    *dst = Variant(std::move(text));
    return S_OK;
}

HRESULT toObject(const Variant& s, VARTYPE to, Variant* dst)
{
    if (s.vt() == VT_EMPTY) {
        *dst = to == VT_DISPATCH ? Variant(static_cast<IDispatch*>(nullptr)) : Variant::fromUnknown(nullptr);
        return S_OK;
    }
    if (s.vt() != VT_DISPATCH && s.vt() != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
    IUnknown* unk = s.punkVal();
    // Either object kind becomes VT_UNKNOWN by keeping the same pointer with a new reference.
    // Becoming VT_DISPATCH needs a QueryInterface, and its failure is reported as a type mismatch.
    if (to == VT_UNKNOWN) {
        *dst = Variant::fromUnknown(unk);
        return S_OK;
    }
    if (!unk) {
        *dst = Variant(static_cast<IDispatch*>(nullptr));
        return S_OK;
    }
    ComPtr<IDispatch> disp;
    const HRESULT h = unk->QueryInterface(IDispatch::iid, disp.putVoid());
    if (FAILED(h)) return DISP_E_TYPEMISMATCH;
    *dst = Variant(disp);
    return S_OK;
}

// The default value of an object, for converting it to a scalar.
HRESULT defaultValue(const Variant& s, Variant* value)
{
    IDispatch* disp = s.pdispVal();
    if (!disp) return DISP_E_TYPEMISMATCH;
    DISPPARAMS none;
    EXCEPINFO info;
    const HRESULT h = disp->Invoke(DISPID_VALUE, GUID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value,
                                   &info, nullptr);
    if (FAILED(h)) return DISP_E_TYPEMISMATCH;
    // A default value that is itself an object is refused rather than followed.
    if (value->vt() == VT_DISPATCH) return DISP_E_TYPEMISMATCH;  // no chains of default values
    return S_OK;
}

}  // namespace

HRESULT VariantChangeTypeEx(Variant* dst, const Variant& src, LCID lcid, std::uint16_t flags, VARTYPE to)
{
    if (!dst) return E_POINTER;
    const Variant& s = src.deref();
    // Building into out lets dst be the same Variant as src, since s is read only before the final
    // move.
    Variant out;
    HRESULT h = S_OK;
    if (s.vt() == to) {
        out = s;
    } else if ((to & VT_ARRAY) || s.isArray() || (to & VT_BYREF)) {
        h = DISP_E_TYPEMISMATCH;
    } else if (to == VT_EMPTY) {
        out = Variant();
    } else if (to == VT_DISPATCH || to == VT_UNKNOWN) {
        h = toObject(s, to, &out);
    } else if (to == VT_NULL) {
        if (s.vt() == VT_EMPTY)
            out = Variant::null();
        else
            h = DISP_E_TYPEMISMATCH;
    } else if (s.vt() == VT_NULL || s.vt() == VT_ERROR || s.vt() == VT_UNKNOWN) {
        // Null, errors and bare IUnknown have no scalar value.
        h = DISP_E_TYPEMISMATCH;
    } else if (s.vt() == VT_DISPATCH) {
        if (flags & VARIANT_NOVALUEPROP) return DISP_E_TYPEMISMATCH;
        Variant value;
        h = defaultValue(s, &value);
        if (SUCCEEDED(h)) h = VariantChangeTypeEx(&out, value, lcid, flags, to);
    } else {
        // Locale placeholders are resolved once here, before the scalar converters use the locale.
        lcid = resolveLcid(lcid);
        switch (to) {
        case VT_BSTR: h = toText(s, lcid, flags, &out); break;
        case VT_BOOL: h = toBool(s, lcid, &out); break;
        case VT_I2:
        case VT_I4:
        case VT_UI1:
        case VT_R4:
        case VT_R8:
        case VT_DATE: h = toNumber(s, lcid, to, &out); break;
        default: h = DISP_E_BADVARTYPE;
        }
    }
    if (SUCCEEDED(h)) *dst = std::move(out);
    return h;
}

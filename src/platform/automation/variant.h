#pragma once
// The tagged value of automation calls. A Variant owns what it holds: strings
// and arrays are copied with it, interface pointers are reference counted.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "comptr.h"
#include "types.h"

class SafeArray;

class Variant {
public:
    Variant() noexcept { u_.r8 = 0; }
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept : vt_(other.vt_), u_(other.u_)
    {
        other.vt_ = VT_EMPTY;
        other.u_.r8 = 0;
    }
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept
    {
        if (this != &other) {
            clear();
            vt_ = other.vt_;
            u_ = other.u_;
            other.vt_ = VT_EMPTY;
            other.u_.r8 = 0;
        }
        return *this;
    }
    ~Variant()
    {
        if (ownsResource()) releaseResource();
    }

    Variant(std::int16_t v) : vt_(VT_I2) { u_.i2 = v; }
    Variant(std::int32_t v) : vt_(VT_I4) { u_.i4 = v; }
    Variant(float v) : vt_(VT_R4) { u_.r4 = v; }
    Variant(double v) : vt_(VT_R8) { u_.r8 = v; }
    Variant(bool v) : vt_(VT_BOOL) { u_.b = v ? VARIANT_TRUE : VARIANT_FALSE; }
    Variant(std::uint8_t v) : vt_(VT_UI1) { u_.ui1 = v; }
    Variant(std::u16string v);
    Variant(const char16_t* v) : Variant(std::u16string(v)) {}
    // Narrow text must be converted explicitly (fromAnsi); without this a
    // pointer would silently become a boolean.
    Variant(const char*) = delete;
    Variant(IDispatch* v);  // takes a new reference; a null pointer gives a null VT_DISPATCH
    Variant(const ComPtr<IDispatch>& v) : Variant(v.get()) {}
    Variant(SafeArray array);  // VT_ARRAY | element type

    static Variant null();
    static Variant fromDate(DATE d);
    static Variant fromAnsi(std::string_view text);  // VT_BSTR from the narrow code page
    static Variant fromUnknown(IUnknown* v);
    static Variant error(SCODE code);  // VT_ERROR; DISP_E_PARAMNOTFOUND marks an omitted argument
    // VT_BYREF | VT_VARIANT: an out parameter that writes into target.
    static Variant byRef(Variant* target);

    VARTYPE vt() const { return vt_; }
    bool isEmpty() const { return vt_ == VT_EMPTY; }
    bool isNull() const { return vt_ == VT_NULL; }
    bool isArray() const { return (vt_ & VT_ARRAY) != 0; }

    // Typed access; throws AutomationException(DISP_E_TYPEMISMATCH) when the
    // Variant holds another type. Use changeType to convert.
    std::int16_t iVal() const
    {
        if (vt_ != VT_I2) throwTypeMismatch();
        return u_.i2;
    }
    std::int32_t lVal() const
    {
        if (vt_ != VT_I4) throwTypeMismatch();
        return u_.i4;
    }
    float fltVal() const
    {
        if (vt_ != VT_R4) throwTypeMismatch();
        return u_.r4;
    }
    double dblVal() const
    {
        if (vt_ != VT_R8) throwTypeMismatch();
        return u_.r8;
    }
    DATE date() const
    {
        if (vt_ != VT_DATE) throwTypeMismatch();
        return u_.r8;
    }
    bool boolVal() const
    {
        if (vt_ != VT_BOOL) throwTypeMismatch();
        return u_.b != VARIANT_FALSE;
    }
    std::uint8_t bVal() const
    {
        if (vt_ != VT_UI1) throwTypeMismatch();
        return u_.ui1;
    }
    SCODE scode() const
    {
        if (vt_ != VT_ERROR) throwTypeMismatch();
        return u_.scode;
    }
    const std::u16string& bstrVal() const;
    std::string toAnsiString() const;  // VT_BSTR in the narrow code page
    IDispatch* pdispVal() const;
    IUnknown* punkVal() const;
    const SafeArray& array() const;
    SafeArray& array();
    Variant* pvarVal() const;  // target of VT_BYREF | VT_VARIANT

    // Follows VT_BYREF | VT_VARIANT to the value it refers to.
    const Variant& deref() const;

    // Takes the array out of an array Variant, leaving it empty.
    SafeArray takeArray();

    void clear()
    {
        if (ownsResource()) releaseResource();
        vt_ = VT_EMPTY;
        u_.r8 = 0;
    }

    // Converts in place with the platform's rules (see variantchange.h).
    HRESULT changeType(VARTYPE to, std::uint16_t flags = 0, LCID lcid = LOCALE_USER_DEFAULT);

    // Same type and same value (strings by content, objects by identity, arrays element by element).
    friend bool operator==(const Variant& a, const Variant& b);

private:
    void copyFrom(const Variant& other);
    // Strings, objects and arrays hold something to give back; scalars do not.
    bool ownsResource() const { return vt_ == VT_BSTR || vt_ == VT_DISPATCH || vt_ == VT_UNKNOWN || (vt_ & VT_ARRAY); }
    void releaseResource();
    [[noreturn]] static void throwTypeMismatch();

    VARTYPE vt_ = VT_EMPTY;
    union {
        std::int16_t i2;
        std::int32_t i4;
        float r4;
        double r8;
        VARIANT_BOOL b;
        std::uint8_t ui1;
        SCODE scode;
        std::u16string* bstr;
        IUnknown* unk;
        SafeArray* arr;
        Variant* ref;
    } u_;
};

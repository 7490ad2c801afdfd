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
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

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
    std::int16_t iVal() const;
    std::int32_t lVal() const;
    float fltVal() const;
    double dblVal() const;
    DATE date() const;
    bool boolVal() const;
    std::uint8_t bVal() const;
    SCODE scode() const;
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

    void clear();

    // Converts in place with the platform's rules (see variantchange.h).
    HRESULT changeType(VARTYPE to, std::uint16_t flags = 0, LCID lcid = LOCALE_USER_DEFAULT);

    // Same type and same value (strings by content, objects by identity, arrays element by element).
    friend bool operator==(const Variant& a, const Variant& b);

private:
    void copyFrom(const Variant& other);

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

/*
 * Out-of-line parts of Variant: constructors and factories that set the tag and take ownership,
 * copying and release of owned strings, arrays and interface references, checked accessors,
 * by-reference following, conversion and equality. The tag vt_ decides which union member is live
 * and whether it must be released.
 */
#include "variant.h"

#include "automationexception.h"
#include "bstr.h"
#include "safearray.h"
#include "variantchange.h"

// The string is heap-allocated and owned: releaseResource deletes it and copyFrom duplicates it.
Variant::Variant(std::u16string v) : vt_(VT_BSTR) { u_.bstr = new std::u16string(std::move(v)); }

Variant::Variant(IDispatch* v) : vt_(VT_DISPATCH)
{
    u_.unk = v;
    if (v) v->AddRef();
}

// The tag joins VT_ARRAY with the element type, so an array of VT_I4 elements is tagged 0x2003.
Variant::Variant(SafeArray array) : vt_(VT_ARRAY | array.elementType()) { u_.arr = new SafeArray(std::move(array)); }

Variant Variant::null()
{
    Variant v;
    v.vt_ = VT_NULL;
    return v;
}

// Built as a double and then retagged, since VT_DATE and VT_R8 share the r8 slot.
Variant Variant::fromDate(DATE d)
{
    Variant v(d);
    v.vt_ = VT_DATE;
    return v;
}

Variant Variant::fromAnsi(std::string_view text) { return Variant(toUtf16(text)); }

Variant Variant::fromUnknown(IUnknown* p)
{
    Variant v;
    v.vt_ = VT_UNKNOWN;
    v.u_.unk = p;
    if (p) p->AddRef();
    return v;
}

Variant Variant::error(SCODE code)
{
    Variant v;
    v.vt_ = VT_ERROR;
    v.u_.scode = code;
    return v;
}

// The tag VT_BYREF | VT_VARIANT is not one that ownsResource counts, so target is never freed and
// must outlive this Variant.
Variant Variant::byRef(Variant* target)
{
    Variant v;
    v.vt_ = VT_BYREF | VT_VARIANT;
    v.u_.ref = target;
    return v;
}

Variant::Variant(const Variant& other) { copyFrom(other); }

// The copy is made first, so if copying throws, *this keeps its old value; the move then releases
// that old value.
Variant& Variant::operator=(const Variant& other)
{
    if (this != &other) {
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Called only from the copy constructor, when nothing is owned yet. The union bits are copied
// first, then the owned pointers are replaced by fresh copies or a new reference.
void Variant::copyFrom(const Variant& other)
{
    vt_ = other.vt_;
    u_ = other.u_;
    if (vt_ == VT_BSTR) {
        u_.bstr = new std::u16string(*other.u_.bstr);
    } else if (vt_ == VT_DISPATCH || vt_ == VT_UNKNOWN) {
        if (u_.unk) u_.unk->AddRef();
    } else if (vt_ & VT_ARRAY) {
        u_.arr = new SafeArray(*other.u_.arr);
    }
}

void Variant::releaseResource()
{
    if (vt_ == VT_BSTR) {
        delete u_.bstr;
    } else if (vt_ == VT_DISPATCH || vt_ == VT_UNKNOWN) {
        if (u_.unk) u_.unk->Release();
    } else {
        // releaseResource runs only when ownsResource is true, so this branch sees only array
        // tags.
        delete u_.arr;
    }
}

void Variant::throwTypeMismatch() { throw AutomationException(DISP_E_TYPEMISMATCH); }

const std::u16string& Variant::bstrVal() const
{
    if (vt_ != VT_BSTR) throwTypeMismatch();
    return *u_.bstr;
}

std::string Variant::toAnsiString() const { return toAnsi(bstrVal()); }

IDispatch* Variant::pdispVal() const
{
    if (vt_ != VT_DISPATCH) throwTypeMismatch();
    return static_cast<IDispatch*>(u_.unk);
}

IUnknown* Variant::punkVal() const
{
    if (vt_ != VT_UNKNOWN && vt_ != VT_DISPATCH) throwTypeMismatch();
    return u_.unk;
}

const SafeArray& Variant::array() const
{
    if (!(vt_ & VT_ARRAY)) throwTypeMismatch();
    return *u_.arr;
}

SafeArray& Variant::array()
{
    if (!(vt_ & VT_ARRAY)) throwTypeMismatch();
    return *u_.arr;
}

// The array's contents are moved out, then clear deletes the emptied SafeArray object.
SafeArray Variant::takeArray()
{
    SafeArray out = std::move(array());
    clear();
    return out;
}

Variant* Variant::pvarVal() const
{
    if (vt_ != (VT_BYREF | VT_VARIANT)) throwTypeMismatch();
    return u_.ref;
}

const Variant& Variant::deref() const
{
    // A null target stops the walk, so a by-reference Variant whose target is null returns itself.
    const Variant* v = this;
    while (v->vt_ == (VT_BYREF | VT_VARIANT) && v->u_.ref) v = v->u_.ref;
    return *v;
}

HRESULT Variant::changeType(VARTYPE to, std::uint16_t flags, LCID lcid)
{
    Variant converted;
    const HRESULT h = VariantChangeTypeEx(&converted, *this, lcid, flags, to);
    if (SUCCEEDED(h)) *this = std::move(converted);
    return h;
}

bool operator==(const Variant& a, const Variant& b)
{
    if (a.vt_ != b.vt_) return false;
    switch (a.vt_) {
    case VT_EMPTY:
    case VT_NULL: return true;
    case VT_I2: return a.u_.i2 == b.u_.i2;
    case VT_I4: return a.u_.i4 == b.u_.i4;
    case VT_R4: return a.u_.r4 == b.u_.r4;
    case VT_R8:
    // The tags are compared first, so a VT_I2 holding 1 and a VT_I4 holding 1 are unequal. Doubles
    // compare as doubles, so NaN never equals itself.
    case VT_DATE: return a.u_.r8 == b.u_.r8;
    case VT_BOOL: return a.u_.b == b.u_.b;
    case VT_UI1: return a.u_.ui1 == b.u_.ui1;
    case VT_ERROR: return a.u_.scode == b.u_.scode;
    case VT_BSTR: return *a.u_.bstr == *b.u_.bstr;
    case VT_DISPATCH:
    case VT_UNKNOWN: return a.u_.unk == b.u_.unk;
    case VT_BYREF | VT_VARIANT: return a.u_.ref == b.u_.ref;
    default: return (a.vt_ & VT_ARRAY) && *a.u_.arr == *b.u_.arr;
    }
}

#pragma once
// The two base interfaces of every automation object.

#include <cstdint>
#include <string>
#include <type_traits>

#include "guid.h"
#include "hresult.h"
#include "types.h"

class Variant;

// Every interface names its identifier as `iid` and its direct base as `Base`,
// so QueryInterface implementations can answer for the whole chain.
struct IUnknown {
    static constexpr IID iid{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    using Base = void;

    virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

// Marker: an object that answers this is free-threaded (internally
// synchronised) and may be called from any thread without a proxy.
struct IAgileObject : IUnknown {
    static constexpr IID iid{0x94EA2B94, 0xE9CC, 0x49E0, {0xC0, 0xFF, 0xEE, 0x64, 0xCA, 0x8F, 0x5B, 0x90}};
    using Base = IUnknown;

protected:
    ~IAgileObject() = default;
};

enum : std::uint16_t {
    DISPATCH_METHOD = 0x1,
    DISPATCH_PROPERTYGET = 0x2,
    DISPATCH_PROPERTYPUT = 0x4,
    DISPATCH_PROPERTYPUTREF = 0x8,
};

// Arguments of a late-bound call, in reverse order (the last argument first);
// a property put carries its value as the named argument DISPID_PROPERTYPUT.
struct DISPPARAMS {
    Variant* rgvarg = nullptr;
    DISPID* rgdispidNamedArgs = nullptr;
    std::uint32_t cArgs = 0;
    std::uint32_t cNamedArgs = 0;
};

// What a failed late-bound call reports besides DISP_E_EXCEPTION.
struct EXCEPINFO {
    std::uint16_t wCode = 0;
    std::u16string bstrSource;
    std::u16string bstrDescription;
    SCODE scode = S_OK;
};

struct IDispatch : IUnknown {
    static constexpr IID iid{0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    using Base = IUnknown;

    virtual HRESULT GetTypeInfoCount(std::uint32_t* count) = 0;
    virtual HRESULT GetTypeInfo(std::uint32_t index, LCID lcid, void** typeInfo) = 0;
    // Names are matched without regard to letter case.
    virtual HRESULT GetIDsOfNames(REFIID riid, const char16_t* const* names, std::uint32_t count, LCID lcid,
                                  DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                           Variant* result, EXCEPINFO* excepInfo, std::uint32_t* argErr) = 0;

protected:
    ~IDispatch() = default;
};

// True when the interface I or one of its bases has the identifier riid.
template <class I>
constexpr bool interfaceChainHas(REFIID riid)
{
    if (I::iid == riid) return true;
    if constexpr (std::is_same_v<typename I::Base, void>) {
        return false;
    } else {
        return interfaceChainHas<typename I::Base>(riid);
    }
}

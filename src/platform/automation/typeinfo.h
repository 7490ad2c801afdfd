#pragma once
// Type information of a dispatch interface, as IDispatch::GetTypeInfo hands
// it to hosts and property pages: each accessor of a member (method, property
// get, property put) is one function description, found by position; names
// are found by dispatch id. The descriptions are filled into the caller's
// records, so there is nothing for the caller to release.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "comptr.h"
#include "types.h"
#include "unknown.h"

enum DispAttributes : std::uint32_t {
    DISPATTR_NONE = 0,
    DISPATTR_BINDABLE = 1,  // changes are announced to the host's property-change listeners
};

// Type description of one member, as an object's dispatch map declares it.
struct DispMemberInfo {
    DISPID id = 0;
    std::string name;
    bool isMethod = false;
    VARTYPE type = VT_EMPTY;        // property type or method result (VT_EMPTY: none)
    std::vector<VARTYPE> params;    // method arguments or property indexes
    bool readOnly = false;
    std::uint32_t attributes = DISPATTR_NONE;
};

enum INVOKEKIND : std::uint16_t {
    INVOKE_FUNC = 1,
    INVOKE_PROPERTYGET = 2,
    INVOKE_PROPERTYPUT = 4,
};

enum FUNCFLAGS : std::uint16_t {
    FUNCFLAG_FBINDABLE = 0x4,
};

constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = hr(0x8002802B);

struct TYPEATTR {
    IID guid{};               // the interface described
    std::uint16_t cFuncs = 0;  // number of function descriptions
};

struct FUNCDESC {
    DISPID memid = 0;
    INVOKEKIND invkind = INVOKE_FUNC;
    std::vector<VARTYPE> params;  // arguments, or a property's indexes (and a put's value last)
    VARTYPE result = VT_EMPTY;    // a method's result or a property's type (VT_EMPTY: none)
    std::uint16_t wFuncFlags = 0;
};

struct ITypeInfo : IUnknown {
    static constexpr IID iid{0x00020401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    using Base = IUnknown;

    virtual HRESULT GetTypeAttr(TYPEATTR* attr) = 0;
    // TYPE_E_ELEMENTNOTFOUND past the last description.
    virtual HRESULT GetFuncDesc(std::uint32_t index, FUNCDESC* desc) = 0;
    // The member's name first; argument names are not kept, so *count is 1
    // (or TYPE_E_ELEMENTNOTFOUND for an unknown dispatch id).
    virtual HRESULT GetNames(DISPID memid, std::u16string* names, std::uint32_t maxNames, std::uint32_t* count) = 0;

protected:
    ~ITypeInfo() = default;
};

// The type information of interface `iid` with these members.
ComPtr<ITypeInfo> makeTypeInfo(const IID& iid, std::span<const DispMemberInfo> members);

/*
 * Builds the read-only type information a dispatch object hands out. The constructor expands each
 * declared member into function descriptions and keeps one name per member. The ITypeInfo methods
 * then copy those records into the caller's structures, by position for descriptions and by
 * dispatch id for names.
 */
#include "typeinfo.h"

#include <algorithm>

#include "bstr.h"
#include "comobject.h"

namespace {

class TypeInfo final : public ComObject<ITypeInfo> {
public:
    TypeInfo(const IID& iid, std::span<const DispMemberInfo> members) : iid_(iid)
    {
        // A read-write property of type VT_BSTR with one VT_I4 index gives two descriptions: a get
        // with {VT_I4} returning VT_BSTR, then a put with {VT_I4, VT_BSTR} returning VT_EMPTY. A
        // method gives only one.
        for (const auto& m : members) {
            names_.push_back({m.id, toUtf16(m.name)});
            const std::uint16_t flags = (m.attributes & DISPATTR_BINDABLE) ? FUNCFLAG_FBINDABLE : 0;
            if (m.isMethod) {
                funcs_.push_back({m.id, INVOKE_FUNC, m.params, m.type, flags});
                continue;
            }
            funcs_.push_back({m.id, INVOKE_PROPERTYGET, m.params, m.type, flags});
            if (m.readOnly) continue;
            std::vector<VARTYPE> params = m.params;
            params.push_back(m.type);
            funcs_.push_back({m.id, INVOKE_PROPERTYPUT, std::move(params), VT_EMPTY, flags});
        }
    }

    HRESULT GetTypeAttr(TYPEATTR* attr) override
    {
        if (!attr) return E_POINTER;
        *attr = {iid_, static_cast<std::uint16_t>(funcs_.size())};
        return S_OK;
    }

    HRESULT GetFuncDesc(std::uint32_t index, FUNCDESC* desc) override
    {
        if (!desc) return E_POINTER;
        if (index >= funcs_.size()) return TYPE_E_ELEMENTNOTFOUND;
        *desc = funcs_[index];
        return S_OK;
    }

    HRESULT GetNames(DISPID memid, std::u16string* names, std::uint32_t maxNames, std::uint32_t* count) override
    {
        if (!names || !count) return E_POINTER;
        *count = 0;
        const auto found = std::ranges::find(names_, memid, &Name::id);
        if (found == names_.end()) return TYPE_E_ELEMENTNOTFOUND;
        // With maxNames 0 the id is still checked, but nothing is written and *count stays 0.
        if (maxNames > 0) {
            names[0] = found->name;
            *count = 1;
        }
        return S_OK;
    }

private:
    struct Name {
        DISPID id;
        std::u16string name;
    };

    IID iid_;
    std::vector<FUNCDESC> funcs_;
    std::vector<Name> names_;
};

}  // namespace

ComPtr<ITypeInfo> makeTypeInfo(const IID& iid, std::span<const DispMemberInfo> members)
{
    return makeComObject<TypeInfo>(iid, members);
}

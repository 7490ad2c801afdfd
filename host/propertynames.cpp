/*
 * Lists the names of the property-put functions in a control's first type information, the source
 * of near-name suggestions.
 */
#include "propertynames.h"

#include <algorithm>

#include "platform/automation/bstr.h"
#include "platform/automation/typeinfo.h"

std::vector<std::string> writablePropertyNames(IDispatch& control)
{
    std::vector<std::string> names;
    ComPtr<ITypeInfo> info;
    TYPEATTR attr;
    // Without type information the list is empty, so suggestions are left out rather than raising.
    if (FAILED(control.GetTypeInfo(0, 0, info.putVoid())) || !info || FAILED(info->GetTypeAttr(&attr))) return names;
    for (std::uint32_t i = 0; i < attr.cFuncs; ++i) {
        FUNCDESC desc;
        std::u16string name;
        std::uint32_t count = 0;
        if (FAILED(info->GetFuncDesc(i, &desc)) || desc.invkind != INVOKE_PROPERTYPUT) continue;
        if (FAILED(info->GetNames(desc.memid, &name, 1, &count)) || count == 0) continue;
        // A name listed more than once is kept once, at its first position.
        if (std::ranges::find(names, toAnsi(name)) == names.end()) names.push_back(toAnsi(name));
    }
    return names;
}

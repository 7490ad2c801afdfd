/*
 * Implements the site's IDispatch without type information or name lookup. Only property reads by
 * DISPID are answered, for user mode and display name.
 */
#include "controlsite.h"

#include "platform/automation/oleobject.h"
#include "platform/automation/variant.h"

HRESULT ControlSite::GetTypeInfoCount(std::uint32_t* count)
{
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT ControlSite::GetTypeInfo(std::uint32_t, LCID, void**) { return E_NOTIMPL; }

HRESULT ControlSite::GetIDsOfNames(REFIID, const char16_t* const*, std::uint32_t, LCID, DISPID*)
{
    return DISP_E_UNKNOWNNAME;
}

HRESULT ControlSite::Invoke(DISPID id, REFIID, LCID, std::uint16_t flags, DISPPARAMS*, Variant* result, EXCEPINFO*,
                            std::uint32_t*)
{
    // Method calls, property puts and reads without a result slot all report the member as not
    // found.
    if (!(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
    switch (id) {
    case DISPID_AMBIENT_USERMODE: *result = Variant(userMode_); return S_OK;
    case DISPID_AMBIENT_DISPLAYNAME: *result = Variant(displayName_); return S_OK;
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

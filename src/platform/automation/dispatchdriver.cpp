/*
 * Turns dispatch calls in call order into IDispatch::Invoke calls and raises any failure as
 * AutomationException. Property puts pass the value as the named DISPID_PROPERTYPUT argument and
 * ask for no result.
 */
#include "dispatchdriver.h"

#include <vector>

#include "automationexception.h"
#include "bstr.h"

Variant DispatchDriver::invoke(DISPID id, std::uint16_t flags, std::span<const Variant> args) const
{
    if (!object_) throw AutomationException(E_POINTER);
    // Reversed because DISPPARAMS lists arguments last-first. For example, putProperty(id, v, {i})
    // gives [i, v], which becomes [v, i], and the named put argument refers to rgvarg[0], which is
    // v.
    std::vector<Variant> reversed(args.rbegin(), args.rend());
    DISPID putId = DISPID_PROPERTYPUT;
    const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    DISPPARAMS params{reversed.data(), put ? &putId : nullptr, static_cast<std::uint32_t>(reversed.size()),
                      put ? 1u : 0u};
    Variant result;
    EXCEPINFO info;
    const HRESULT h =
        object_->Invoke(id, GUID_NULL, LOCALE_USER_DEFAULT, flags, &params, put ? nullptr : &result, &info, nullptr);
    // An object's own error number takes precedence and becomes code 0x80040200 + wCode. Otherwise
    // the reported scode is used, and only then Invoke's own result.
    if (h == DISP_E_EXCEPTION && info.wCode != 0)
        throw AutomationException::dispatchError(info.wCode, toAnsi(info.bstrDescription), toAnsi(info.bstrSource));
    if (h == DISP_E_EXCEPTION && FAILED(info.scode))
        throw AutomationException(info.scode, toAnsi(info.bstrDescription), toAnsi(info.bstrSource));
    if (FAILED(h)) throw AutomationException(h);
    return result;
}

Variant DispatchDriver::getProperty(DISPID id, std::initializer_list<Variant> indexes) const
{
    return invoke(id, DISPATCH_PROPERTYGET, std::span<const Variant>(indexes.begin(), indexes.size()));
}

void DispatchDriver::putProperty(DISPID id, const Variant& value, std::initializer_list<Variant> indexes) const
{
    // The value goes after the indexes so that, once reversed, it lands at rgvarg[0].
    std::vector<Variant> args(indexes);
    args.push_back(value);
    invoke(id, DISPATCH_PROPERTYPUT, args);
}

Variant DispatchDriver::invokeMethod(DISPID id, std::initializer_list<Variant> args) const
{
    return invoke(id, DISPATCH_METHOD, std::span<const Variant>(args.begin(), args.size()));
}

DISPID DispatchDriver::idOfName(std::u16string_view name) const
{
    if (!object_) throw AutomationException(E_POINTER);
    // Copied so the name passed to GetIDsOfNames is null-terminated.
    const std::u16string text(name);
    const char16_t* names[] = {text.c_str()};
    DISPID id = DISPID_UNKNOWN;
    if (const HRESULT h = object_->GetIDsOfNames(GUID_NULL, names, 1, LOCALE_USER_DEFAULT, &id); FAILED(h))
        throw AutomationException(h);
    return id;
}

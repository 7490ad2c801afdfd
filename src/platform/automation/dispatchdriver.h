#pragma once
// Caller's side of late-bound calls: invokes a member of an IDispatch by
// dispatch id or name and raises a failure as AutomationException (with the
// code and texts the object reported).

#include <initializer_list>
#include <span>
#include <string_view>

#include "comptr.h"
#include "variant.h"

class DispatchDriver {
public:
    DispatchDriver() = default;
    explicit DispatchDriver(ComPtr<IDispatch> object) : object_(std::move(object)) {}

    IDispatch* object() const { return object_.get(); }
    explicit operator bool() const { return static_cast<bool>(object_); }

    // Arguments in call order.
    Variant getProperty(DISPID id, std::initializer_list<Variant> indexes = {}) const;
    void putProperty(DISPID id, const Variant& value, std::initializer_list<Variant> indexes = {}) const;
    Variant invokeMethod(DISPID id, std::initializer_list<Variant> args = {}) const;
    // General form: flags as for Invoke, args in call order.
    Variant invoke(DISPID id, std::uint16_t flags, std::span<const Variant> args) const;

    // The dispatch id of a member name (any letter case); raises DISP_E_UNKNOWNNAME.
    DISPID idOfName(std::u16string_view name) const;

private:
    ComPtr<IDispatch> object_;
};

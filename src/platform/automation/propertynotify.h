#pragma once
// The host's listener for changes of bindable properties.

#include "platform/automation/unknown.h"

struct IPropertyNotifySink : IUnknown {
    static constexpr IID iid{0x9BFBBC02, 0xEFF1, 0x101A, {0x84, 0xED, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    using Base = IUnknown;

    // The property id changed its value.
    virtual HRESULT OnChanged(DISPID id) = 0;
    // The property is about to change; S_FALSE forbids it.
    virtual HRESULT OnRequestEdit(DISPID id) = 0;

protected:
    ~IPropertyNotifySink() = default;
};

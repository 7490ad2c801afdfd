#pragma once
// The listener a host connects to a control's property-change notifications.

#include <functional>

#include "platform/automation/comobject.h"
#include "platform/automation/propertynotify.h"

class PropertyChangeSink final : public ComObject<IPropertyNotifySink> {
public:
    explicit PropertyChangeSink(std::function<void(DISPID)> changed) : changed_(std::move(changed)) {}

    HRESULT OnChanged(DISPID id) override
    {
        changed_(id);
        return S_OK;
    }
    // The widgets let every change happen.
    HRESULT OnRequestEdit(DISPID) override { return S_OK; }

private:
    std::function<void(DISPID)> changed_;
};

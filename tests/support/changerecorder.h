#pragma once
// Records the property-change notifications a control sends its host.

#include <vector>

#include "platform/automation/comobject.h"
#include "platform/automation/propertynotify.h"

class ChangeRecorder final : public ComObject<IPropertyNotifySink> {
public:
    HRESULT OnChanged(DISPID id) override
    {
        changes.push_back(id);
        return S_OK;
    }
    HRESULT OnRequestEdit(DISPID) override { return S_OK; }
    std::vector<DISPID> changes;
};

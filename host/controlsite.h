#pragma once
// The host's site for an embedded control: it answers the ambient properties
// the control asks for (user mode, display name) through IDispatch.

#include <string>

#include "platform/automation/comobject.h"

class ControlSite final : public ComObject<IDispatch> {
public:
    explicit ControlSite(std::u16string displayName) : displayName_(std::move(displayName)) {}

    bool userMode() const { return userMode_; }
    void setUserMode(bool userMode) { userMode_ = userMode; }

    HRESULT GetTypeInfoCount(std::uint32_t* count) override;
    HRESULT GetTypeInfo(std::uint32_t index, LCID lcid, void** typeInfo) override;
    HRESULT GetIDsOfNames(REFIID riid, const char16_t* const* names, std::uint32_t count, LCID lcid,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, std::uint16_t flags, DISPPARAMS* params, Variant* result,
                   EXCEPINFO* excepInfo, std::uint32_t* argErr) override;

private:
    std::u16string displayName_;
    bool userMode_ = true;
};

#pragma once
// The alarm list's listener for the database's change notifications. It is a
// part of the control, not a counted object: it lives exactly as long as the
// control, and the database holds it only while the control is connected.
// It passes nothing but a property id and a datapoint id on, so it may be
// called on any thread.

#include <cstdint>

#include "database/interfaces.h"
#include "platform/framework/windowmessage.h"

class CTaroxAlarmListCtrl;

class AlarmListDatabaseEventSink final : public IDatabaseEvents {
public:
    // Posted to the control's window: word parameter the property id (sign-extended), long parameter the datapoint id.
    static constexpr unsigned WM_DATABASE_NOTIFY = WM_APP + 0x36;

    explicit AlarmListDatabaseEventSink(CTaroxAlarmListCtrl& control) : control_(control) {}
    AlarmListDatabaseEventSink(const AlarmListDatabaseEventSink&) = delete;
    AlarmListDatabaseEventSink& operator=(const AlarmListDatabaseEventSink&) = delete;
    ~AlarmListDatabaseEventSink() = default;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 0; }
    HRESULT GetTypeInfoCount(std::uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(std::uint32_t, LCID, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const char16_t* const*, std::uint32_t, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, std::uint16_t flags, DISPPARAMS* params, Variant* result,
                   EXCEPINFO* excepInfo, std::uint32_t* argErr) override;

private:
    // One change: (16-bit property id, 32-bit datapoint id).
    void PropertyChanged(const DISPPARAMS& params);
    // Several changes: an array of property ids and an array of datapoint ids.
    HRESULT PropertiesChanged(const DISPPARAMS& params);
    // Passes an alarm change on to the control: posted to its window in the
    // worker mode, and whenever the caller is not the control's thread.
    void Deliver(std::int16_t propertyId, std::int32_t datapointId);

    CTaroxAlarmListCtrl& control_;
};

/*
 * Construction, teardown and plumbing of the alarm list control: the notify mode from the user's
 * settings, property pages, the host's event connection point, the clock and the events fired to
 * the host. Setting the database disconnects the old one, keeps the new object as the process
 * database when it has that interface and otherwise only hands it back through GetDatabase, then
 * connects and reloads.
 */
#include "alarmlist/taroxalarmlistctrl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "alarmlist/alarmlistids.h"
#include "alarmlist/listitems.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/oledate.h"
#include "platform/automation/variantchange.h"
#include "platform/framework/stockpageids.h"
#include "platform/registry/regkey.h"

namespace {

constexpr const char* kSettingsKey = "Software\\Brantel\\Tarox\\Tarox\\Settings";

enum : DISPID {
    DISPID_CLICK = -600,
    DISPID_DBLCLICK = -601,
    DISPID_NEWALARM = 1,
};

}  // namespace

CTaroxAlarmListCtrl::CTaroxAlarmListCtrl()
    : m_typeSettings(defaultTypeSettings()), m_eventPoint(*this, alarmlistids::DIID_DTaroxAlarmListEvents)
{
    // Read before any database is set, since ConnectDatabaseEvents chooses its path from
    // m_notifyInSecondThread.
    readNotifyMode();
}

CTaroxAlarmListCtrl::~CTaroxAlarmListCtrl()
{
    // The database must not keep calling a sink that goes away with the control.
    DisconnectDatabaseEvents();
    // Events and database objects are released only after the disconnect has ended the worker.
    m_events.clear();
    m_rejectedDatapoints.clear();
    m_database.reset();
    m_otherObject.reset();
}

void CTaroxAlarmListCtrl::readNotifyMode()
{
    // Four bytes decide, whatever the value's type; anything else keeps the worker thread.
    RegKey key;
    RegType type = REG_NONE;
    std::vector<std::uint8_t> data;
    if (key.open(RegRoot::CurrentUser, kSettingsKey) != ERROR_SUCCESS) return;
    if (key.queryValue("NotifyInSecondThread", &type, &data, 4) != ERROR_SUCCESS || data.size() != 4) return;
    std::uint32_t value = 0;
    std::memcpy(&value, data.data(), 4);
    m_notifyInSecondThread = value != 0;
}

std::vector<CLSID> CTaroxAlarmListCtrl::propertyPages() const
{
    return {alarmlistids::CLSID_TaroxAlarmListPropPageGeneral, alarmlistids::CLSID_TaroxAlarmListPropPageDisplay,
            CLSID_StockColorPage};
}

HRESULT CTaroxAlarmListCtrl::FindConnectionPoint(REFIID iid, IConnectionPoint** point)
{
    // Other interfaces, and a null out pointer, are left to the base class.
    if (!point || iid != m_eventPoint.eventIid()) return OleControl::FindConnectionPoint(iid, point);
    // The caller receives its own reference to the point and releases it.
    m_eventPoint.AddRef();
    *point = &m_eventPoint;
    return S_OK;
}

DATE CTaroxAlarmListCtrl::now() const { return m_clock ? m_clock() : currentLocalDate(); }

// Example: now 12.75 (day 12, 18:00) with MaximumAge 1.0 gives 11.75, floored to 11.0, midnight of
// the day before.
DATE CTaroxAlarmListCtrl::ageCutoff() const { return std::floor(now() - m_maximumAge); }

// ---- Database ----

ComPtr<IDispatch> CTaroxAlarmListCtrl::GetDatabase() const
{
    if (m_database) return ComPtr<IDispatch>(m_database.get());
    return m_otherObject;
}

void CTaroxAlarmListCtrl::SetDatabase(const ComPtr<IDispatch>& value)
{
    if (m_database) {
        DisconnectDatabaseEvents();
        // Stopping the timer keeps timed reads from running against the database being replaced.
        killTimer(TIMER_READ);
    }
    m_database.reset();
    m_otherObject.reset();
    if (value) {
        if (auto database = value.as<IProcessDatabase>())
            m_database = std::move(database);
        else
            m_otherObject = value;
    }
    changed(5);
    // Nothing connects when m_database stayed null, so an object without the process database
    // interface only gets a reload.
    ConnectDatabaseEvents();
    ReloadEvents();
}

// ---- events to the host ----

void CTaroxAlarmListCtrl::FireClick() { m_eventPoint.fire(DISPID_CLICK, {}); }

bool CTaroxAlarmListCtrl::FireDblClick()
{
    Variant doDefault(true);
    const Variant args[] = {Variant::byRef(&doDefault)};
    // The host's handlers may change DoDefault through the by-reference argument.
    m_eventPoint.fire(DISPID_DBLCLICK, args);
    Variant result;
    // Any value convertible to a boolean counts; one that does not convert gives false.
    return SUCCEEDED(VariantChangeType(&result, doDefault, 0, VT_BOOL)) && result.boolVal();
}

void CTaroxAlarmListCtrl::FireNewAlarm(IDispatch* alarm)
{
    const Variant args[] = {Variant(alarm)};
    m_eventPoint.fire(DISPID_NEWALARM, args);
}

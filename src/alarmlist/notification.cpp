// Database notifications: connecting the control's sink to the database's
// events (on the control's thread or through the worker), and reading new
// events shortly after a datapoint's alarm changed.

#include <chrono>

#include "alarmlist/taroxalarmlistctrl.h"
#include "database/dispids.h"
#include "platform/automation/automationexception.h"

namespace {

// How long the control's thread waits for the worker to start or to end.
constexpr std::chrono::milliseconds kWorkerWait{5000};

}  // namespace

void CTaroxAlarmListCtrl::ConnectDatabaseEvents()
{
    if (!m_database || m_adviseCookie != 0) return;
    if (!m_notifyInSecondThread) {
        std::uint32_t cookie = 0;
        if (SUCCEEDED(connectionAdvise(m_database.get(), IDatabaseEvents::iid, &m_xDatabaseEventSink, &cookie)))
            m_adviseCookie = cookie;
        return;
    }
    // A worker that runs already (connected or not) is kept.
    if (m_notifyThread.started()) return;
    // Without a stream (the database cannot be handed to another thread) the
    // worker starts all the same and stays unconnected; the timer's reads go on.
    CoMarshalInterThreadInterfaceInStream(IProcessDatabase::iid, m_database.get(), m_notifyThread.m_stream.put());
    m_notifyThread.CreateThread();
    waitDispatching(m_notifyThread.m_ready, kWorkerWait);
}

void CTaroxAlarmListCtrl::DisconnectDatabaseEvents()
{
    if (!m_notifyInSecondThread) {
        if (const std::uint32_t cookie = m_adviseCookie.exchange(0); cookie != 0 && m_database)
            connectionUnadvise(m_database.get(), IDatabaseEvents::iid, cookie);
        return;
    }
    if (!m_notifyThread.started()) return;
    // A thread cannot be ended from outside safely. A worker that has not
    // ended in time is still inside the database (its connection holds this
    // control's sink), so it is waited for until it ends rather than left
    // running against a control that goes away.
    if (!m_notifyThread.PostQuitMessage() || !m_notifyThread.WaitForEnd(kWorkerWait))
        m_notifyThread.WaitForEnd(std::nullopt);
    m_notifyThread.CloseThread();
    m_adviseCookie = 0;
}

void CTaroxAlarmListCtrl::ScheduleRead(std::int32_t datapointId)
{
    try {
        if (!BelongsToGroup(datapointId)) return;
    } catch (const AutomationException&) {
        // The membership cannot be told now: the notification is dropped, the timer's reads go on.
        return;
    }
    killTimer(TIMER_READ);
    setTimer(TIMER_READ, kNotifiedReadDelay);
}

LRESULT CTaroxAlarmListCtrl::onMessage(unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message != XDatabaseEventSink::WM_DATABASE_NOTIFY) return 0;
    const auto propertyId = static_cast<std::intptr_t>(wParam);
    if (propertyId == PROP_AlarmValue || propertyId == PROP_AlarmState) ScheduleRead(static_cast<std::int32_t>(lParam));
    return 0;
}

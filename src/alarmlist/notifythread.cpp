/*
 * Worker start-up unmarshals the database from the stream the control's thread left and connects
 * the control's sink, storing the cookie in the control; ending disconnects with that cookie and
 * drops the database. m_ready is set either way.
 */
#include "alarmlist/notifythread.h"

#include "alarmlist/taroxalarmlistctrl.h"

bool AlarmListNotifyThread::InitInstance()
{
    // detach leaves m_stream empty, so the stream is handed over once;
    // CoGetInterfaceAndReleaseStream releases it whether or not it succeeds.
    if (IMarshalStream* stream = m_stream.detach();
        stream && SUCCEEDED(CoGetInterfaceAndReleaseStream(stream, IProcessDatabase::iid, m_threadDatabase.putVoid()))) {
        std::uint32_t cookie = 0;
        if (SUCCEEDED(connectionAdvise(m_threadDatabase.get(), IDatabaseEvents::iid, &control_.m_xDatabaseEventSink,
                                       &cookie)))
            control_.m_adviseCookie = cookie;
    }
    m_ready.set();
    return true;
}

void AlarmListNotifyThread::ExitInstance()
{
    if (const std::uint32_t cookie = control_.m_adviseCookie.exchange(0); cookie != 0)
        connectionUnadvise(m_threadDatabase.get(), IDatabaseEvents::iid, cookie);
    m_threadDatabase.reset();
}

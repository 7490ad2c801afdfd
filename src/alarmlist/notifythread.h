#pragma once
// The alarm list's notification worker: a thread of its own that connects the
// control's sink to the database, so that the database's notifications are
// taken on this thread and only posted on to the control's window. It
// touches the control's sink (handing it to the database) and its connection
// cookie, nothing else of the control.

#include "database/interfaces.h"
#include "platform/automation/marshal.h"
#include "platform/framework/syncevent.h"
#include "platform/framework/workerthread.h"

class CTaroxAlarmListCtrl;

class AlarmListNotifyThread final : public WorkerThread {
public:
    explicit AlarmListNotifyThread(CTaroxAlarmListCtrl& control) : control_(control) {}

    // The database interface marshalled by the control's thread; the worker takes it over.
    ComPtr<IMarshalStream> m_stream;
    // The database interface as the worker uses it.
    ComPtr<IProcessDatabase> m_threadDatabase;
    // Set by the worker when its start-up is done, connected or not.
    SyncEvent m_ready{SyncEvent::Reset::Auto};

protected:
    bool InitInstance() override;
    void ExitInstance() override;

private:
    CTaroxAlarmListCtrl& control_;
};

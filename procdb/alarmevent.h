#pragma once
// The alarm event cursor: stands on the newest event when made and moves to
// older ones. Rows are read a page at a time, so walking many events costs
// one query per page. Every column of the event's row is also a late-bound
// property by name ("User", "Comment", ...), and "Datapoint" gives the
// event's datapoint object.

#include <mutex>
#include <vector>

#include "database/interfaces.h"
#include "platform/automation/comobject.h"
#include "platform/automation/dispatchmap.h"
#include "procdb/storage.h"

namespace procdb {

class Database;

class AlarmEvent final : public ComObject<DispatchImpl<AlarmEvent, IAlarmEvent>, IAgileObject> {
public:
    explicit AlarmEvent(ComPtr<Database> database);

    static const DispatchMap<AlarmEvent>& dispatchMap();

    std::int16_t kind();
    std::u16string id();  // empty past the end
    AutomationDate time();
    std::int32_t datapointId();
    std::int32_t alarmValue();
    std::u16string alarmStateText();
    char16_t alarmState();
    ComPtr<IDispatch> datapoint();
    // Late-bound MoveNext: S_OK when moved, S_FALSE at the end (as a 32-bit result).
    std::int32_t moveNextResult();

    HRESULT GetIDsOfNames(REFIID, const char16_t* const* names, std::uint32_t count, LCID, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, std::uint16_t flags, DISPPARAMS* params, Variant* result,
                   EXCEPINFO* info, std::uint32_t* argErr) override;

    HRESULT get_Kind(std::int16_t* kind) override;
    HRESULT get_ID(BSTR* id) override;
    HRESULT get_Time(DATE* time) override;
    HRESULT get_DatapointID(std::int32_t* id) override;
    HRESULT get_AlarmValue(std::int32_t* value) override;
    HRESULT get_AlarmState(char16_t* state) override;
    HRESULT MoveNext() override;

private:
    // Reads the page of rows older than the given event id.
    void loadPage(std::int64_t olderThan);
    // The current row, with mutex_ held; raises when the cursor is past the end.
    const EventRow& currentRow() const;
    // The column of the current row; raises when the cursor is past the end.
    Variant current(std::size_t column);
    HRESULT moveNext();

    ComPtr<Database> database_;
    std::mutex mutex_;
    std::vector<EventRow> page_;
    std::size_t position_ = 0;
    bool lastPage_ = false;
};

}  // namespace procdb

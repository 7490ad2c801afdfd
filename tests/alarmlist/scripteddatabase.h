#pragma once
// A database whose alarm event cursor walks a fixed list of rows, for faults a
// real database does not make (equal identifiers, a key pressed mid-read).
// Datapoints have a name and text only, so the alarm group must be empty.

#include <functional>
#include <vector>

#include "database/interfaces.h"
#include "platform/automation/comobject.h"
#include "platform/automation/dispatchmap.h"
#include "support/memoryhistory.h"

struct ScriptedEvent {
    std::u16string id;
    DATE time;
    std::int32_t datapointId = 1;
    char16_t state = u'A';
};

class ScriptedCursor final : public ComObject<DispatchImpl<ScriptedCursor, IAlarmEvent>> {
public:
    ScriptedCursor(std::vector<ScriptedEvent> rows, std::function<void(std::size_t)> onMove)
        : rows_(std::move(rows)), onMove_(std::move(onMove))
    {
    }
    static const DispatchMap<ScriptedCursor>& dispatchMap()
    {
        static const DispatchMap<ScriptedCursor> map;
        return map;
    }
    HRESULT get_Kind(std::int16_t* v) override { return *v = 258, S_OK; }
    HRESULT get_ID(BSTR* v) override { return *v = at_ < rows_.size() ? rows_[at_].id : u"", S_OK; }
    HRESULT get_Time(DATE* v) override { return *v = rows_.at(at_).time, S_OK; }
    HRESULT get_DatapointID(std::int32_t* v) override { return *v = rows_.at(at_).datapointId, S_OK; }
    HRESULT get_AlarmValue(std::int32_t* v) override { return *v = 1, S_OK; }
    HRESULT get_AlarmState(char16_t* v) override { return *v = rows_.at(at_).state, S_OK; }
    HRESULT MoveNext() override
    {
        if (onMove_) onMove_(at_);
        return ++at_ < rows_.size() ? S_OK : S_FALSE;
    }

private:
    std::vector<ScriptedEvent> rows_;
    std::function<void(std::size_t)> onMove_;
    std::size_t at_ = 0;
};

class ScriptedDatabase final : public ComObject<DispatchImpl<ScriptedDatabase, IProcessDatabase>> {
public:
    static const DispatchMap<ScriptedDatabase>& dispatchMap()
    {
        static const DispatchMap<ScriptedDatabase> map;
        return map;
    }
    HRESULT get_Datapoint(const Variant&, IDispatch** out) override
    {
        *out = datapoint.get();
        (*out)->AddRef();
        return S_OK;
    }
    HRESULT get_AlarmEvents(IDispatch** out) override
    {
        auto cursor = makeComObject<ScriptedCursor>(rows, onMove);
        *out = cursor.get();
        (*out)->AddRef();
        return S_OK;
    }

    std::vector<ScriptedEvent> rows;             // newest first
    std::function<void(std::size_t)> onMove;     // called with the row index before each move
    ComPtr<MemoryDatapoint> datapoint = makeComObject<MemoryDatapoint>(u"DP1", u"Pumpe");
};

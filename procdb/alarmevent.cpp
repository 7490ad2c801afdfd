/*
 * Implements the paging alarm event cursor. The constructor loads the newest page of up to 256
 * rows, and moveNext walks that page; once it steps past the last row it fetches the next older
 * page, keyed by that row's event id. The typed getters and the late-bound Invoke both read
 * through current(), which takes the mutex and raises once the cursor is past the end, while id()
 * returns empty there instead. GetIDsOfNames resolves the dispatch map's names together with the
 * table's column names, so any column of the row can be read by name. Each accessor first calls
 * checkFault with its own name.
 */
#include "procdb/alarmevent.h"

#include "database/dispids.h"
#include "platform/automation/automationexception.h"
#include "procdb/database.h"
#include "procdb/datapoint.h"
#include "procdb/faults.h"
#include "procdb/namedcolumns.h"
#include "procdb/typedcall.h"

namespace procdb {

namespace {

// Rows per query. A page shorter than this is known to be the last. With exactly 256 events, the
// first page is full, so one more query runs and comes back empty.
constexpr int kPageSize = 256;

const TableDef& eventTable()
{
    // Looked up on first use and kept for the life of the process.
    static const TableDef& table = *findTable(u"AlarmEvent");
    return table;
}

std::size_t columnIndex(std::u16string_view name)
{
    // The index is the pointer difference into the table's column vector, so the third column
    // gives 2.
    return static_cast<std::size_t>(eventTable().column(name) - eventTable().columns.data());
}

// The columns the typed members read, found once.
const std::size_t kKindColumn = columnIndex(u"Kind");
const std::size_t kEventIdColumn = columnIndex(u"EventID");
const std::size_t kTimeColumn = columnIndex(u"Time");
const std::size_t kDatapointIdColumn = columnIndex(u"DatapointID");
const std::size_t kAlarmValueColumn = columnIndex(u"AlarmValue");
const std::size_t kAlarmStateColumn = columnIndex(u"AlarmState");

}  // namespace

AlarmEvent::AlarmEvent(ComPtr<Database> database) : database_(std::move(database))
{
    // INT64_MAX as the bound puts the cursor on the newest event, since every event is older than
    // it.
    loadPage(INT64_MAX);
}

const DispatchMap<AlarmEvent>& AlarmEvent::dispatchMap()
{
    // AlarmState is exposed as its one-character text, and MoveNext through moveNextResult, so
    // late-bound callers get S_OK or S_FALSE as a value instead of a failure.
    static const auto map = DispatchMap<AlarmEvent>()
                                .property<&AlarmEvent::kind>(7, "Kind", DISPATTR_NONE)
                                .property<&AlarmEvent::id>(8, "ID", DISPATTR_NONE)
                                .property<&AlarmEvent::time>(9, "Time", DISPATTR_NONE)
                                .property<&AlarmEvent::datapointId>(10, "DatapointID", DISPATTR_NONE)
                                .property<&AlarmEvent::datapoint>(11, "Datapoint", DISPATTR_NONE)
                                .property<&AlarmEvent::alarmValue>(12, "AlarmValue", DISPATTR_NONE)
                                .property<&AlarmEvent::alarmStateText>(13, "AlarmState", DISPATTR_NONE)
                                .method<&AlarmEvent::moveNextResult>(16, "MoveNext");
    return map;
}

void AlarmEvent::loadPage(std::int64_t olderThan)
{
    page_ = database_->storage().alarmEventsBefore(olderThan, kPageSize);
    position_ = 0;
    // When this is true, moveNext stops at the page's end without another query. A full page
    // leaves it false even when no older rows remain.
    lastPage_ = page_.size() < static_cast<std::size_t>(kPageSize);
}

const EventRow& AlarmEvent::currentRow() const
{
    // position_ equals page_.size() after moveNext has run off the end, or when the first page
    // came back empty.
    if (position_ >= page_.size())
        throw AutomationException(E_UNEXPECTED, "The alarm event cursor is past the oldest event.", "procdb");
    return page_[position_];
}

Variant AlarmEvent::current(std::size_t column)
{
    std::lock_guard lock(mutex_);
    // The Variant is copied while the lock is held, so a concurrent moveNext cannot replace page_
    // mid-read.
    return currentRow().columns[column];
}

std::int16_t AlarmEvent::kind()
{
    checkFault("AlarmEvent.Kind");
    return current(kKindColumn).iVal();
}

std::u16string AlarmEvent::id()
{
    checkFault("AlarmEvent.ID");
    std::lock_guard lock(mutex_);
    // Unlike the other getters, this one returns empty past the end instead of raising.
    if (position_ >= page_.size()) return {};
    return eventIdentifier(page_[position_].columns[kEventIdColumn].lVal());
}

AutomationDate AlarmEvent::time()
{
    checkFault("AlarmEvent.Time");
    return {current(kTimeColumn).date()};
}

std::int32_t AlarmEvent::datapointId()
{
    checkFault("AlarmEvent.DatapointID");
    return current(kDatapointIdColumn).lVal();
}

std::int32_t AlarmEvent::alarmValue()
{
    checkFault("AlarmEvent.AlarmValue");
    return current(kAlarmValueColumn).lVal();
}

char16_t AlarmEvent::alarmState()
{
    checkFault("AlarmEvent.AlarmState");
    const Variant v = current(kAlarmStateColumn);
    // An empty state text reads as 'N'; otherwise only its first character is kept.
    return v.bstrVal().empty() ? u'N' : v.bstrVal().front();
}

std::u16string AlarmEvent::alarmStateText() { return std::u16string(1, alarmState()); }

ComPtr<IDispatch> AlarmEvent::datapoint()
{
    checkFault("AlarmEvent.Datapoint");
    std::unique_lock lock(mutex_);
    const EventRow& row = currentRow();
    const std::int32_t id = row.columns[kDatapointIdColumn].lVal();
    const bool known = row.datapointExists;
    // The lock is released before the Datapoint is made or looked up, so neither call runs under
    // the cursor's mutex.
    lock.unlock();
    // The page read the datapoint's existence with the event, and procdb never deletes datapoints, so it is not
    // looked up again; an event of a missing datapoint gets the lookup's error.
    return dispatchOf(known ? makeComObject<Datapoint>(database_, id) : database_->datapointById(id));
}

HRESULT AlarmEvent::moveNext()
{
    checkFault("AlarmEvent.MoveNext");
    std::lock_guard lock(mutex_);
    // Once past the end the cursor stays there and keeps answering S_FALSE.
    if (position_ >= page_.size()) return S_FALSE;
    if (++position_ < page_.size()) return S_OK;
    // Stepping off the final page's last row leaves position_ equal to the size, so the getters
    // raise from then on.
    if (lastPage_) return S_FALSE;
    // If the last row's event id is 5000, this loads up to 256 events older than 5000 and resets
    // position_ to 0.
    loadPage(page_.back().columns[kEventIdColumn].lVal());
    // An empty page leaves position_ 0 and size 0, which is the past-the-end state.
    return page_.empty() ? S_FALSE : S_OK;
}

std::int32_t AlarmEvent::moveNextResult() { return moveNext(); }

HRESULT AlarmEvent::GetIDsOfNames(REFIID, const char16_t* const* names, std::uint32_t count, LCID, DISPID* ids)
{
    return namedColumnIds(dispatchMap(), eventTable(), names, count, ids);
}

HRESULT AlarmEvent::Invoke(DISPID id, REFIID riid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                           Variant* result, EXCEPINFO* info, std::uint32_t* argErr)
{
    // A dispid that names a table column reads that column of the current row; every other dispid
    // goes to the dispatch map.
    if (const ColumnDef* c = columnOfDispid(eventTable(), id)) {
        return invokeColumn(flags, params, result, info, [&] {
            checkFault("AlarmEvent.Column");
            return current(static_cast<std::size_t>(c - eventTable().columns.data()));
        });
    }
    return DispatchImpl::Invoke(id, riid, lcid, flags, params, result, info, argErr);
}

HRESULT AlarmEvent::get_Kind(std::int16_t* value) { return typedGet(value, [&] { return kind(); }); }
HRESULT AlarmEvent::get_ID(BSTR* value) { return typedGet(value, [&] { return id(); }); }
HRESULT AlarmEvent::get_Time(DATE* value) { return typedGet(value, [&] { return time().value; }); }
HRESULT AlarmEvent::get_DatapointID(std::int32_t* value) { return typedGet(value, [&] { return datapointId(); }); }
HRESULT AlarmEvent::get_AlarmValue(std::int32_t* value) { return typedGet(value, [&] { return alarmValue(); }); }
HRESULT AlarmEvent::get_AlarmState(char16_t* value) { return typedGet(value, [&] { return alarmState(); }); }

HRESULT AlarmEvent::MoveNext()
{
    HRESULT result = S_OK;
    // A failure from the wrapper wins. Otherwise result carries moveNext's S_OK or S_FALSE, which
    // the wrapper alone would not pass back.
    const HRESULT h = hresultWithErrorInfo([&] { result = moveNext(); });
    return FAILED(h) ? h : result;
}

}  // namespace procdb

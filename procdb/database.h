#pragma once
// The database object: the entry point of a process database file. It hands
// out datapoints, histories, tables and the alarm event cursor, and announces
// changes of datapoint properties to subscribed sinks. Free-threaded.

#include <memory>
#include <span>
#include <string>

#include "database/interfaces.h"
#include "platform/automation/comobject.h"
#include "platform/automation/connectionpoint.h"
#include "platform/automation/dispatchmap.h"
#include "procdb/store.h"

namespace procdb {

class Datapoint;
class History;

// A changed property of a datapoint, as announced to sinks.
struct PropertyChange {
    std::int16_t propertyId;
    std::int32_t datapointId;
};

// Dispatch id of the late-bound "History" member (by name or object id), for hosts.
constexpr DISPID kDatabaseHistoryDispid = 20;

class Database final
    : public ComObject<DispatchImpl<Database, IProcessDatabase>, IConnectionPointContainer, IAgileObject> {
public:
    // Makes a new, empty process database file; an existing file is refused.
    static ComPtr<Database> create(const std::string& path);
    // Opens an existing file; raises SqliteError when it is not a process
    // database. A reader (the default) changes nothing in the file; only a
    // writer (the simulator, acknowledging alarms) may.
    static ComPtr<Database> open(const std::string& path, Access access = Access::ReadOnly);

    static const DispatchMap<Database>& dispatchMap();

    // Late-bound members (and the typed ones through them).
    ComPtr<IDispatch> table(const std::u16string& name);
    ComPtr<IDispatch> datapoint(const Variant& key);
    ComPtr<IDispatch> alarmEvents();
    ComPtr<IDispatch> history(const Variant& key);

    HRESULT get_Datapoint(const Variant& key, IDispatch** datapoint) override;
    HRESULT get_AlarmEvents(IDispatch** cursor) override;
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    // Typed access for C++ callers (CLI, simulator, tests).
    ComPtr<Datapoint> datapointById(std::int32_t id);
    ComPtr<History> historyById(std::int32_t objectId);

    Store& store() { return *store_; }

    // Announces changes to every sink: one change with dispatch id 1, more
    // with dispatch id 3 and two arrays. Never call it while holding the store.
    void announce(std::span<const PropertyChange> changes) const;

    // The user recorded with acknowledgements: the account this process runs as.
    const std::string& userName() const { return userName_; }

private:
    explicit Database(std::unique_ptr<Store> store);

    std::unique_ptr<Store> store_;
    ConnectionPoint events_;
    std::string userName_;
};

// The IDispatch of an object derived from one dispatch interface.
template <class T>
ComPtr<IDispatch> dispatchOf(const ComPtr<T>& object)
{
    return object.template as<IDispatch>();
}

}  // namespace procdb

#pragma once
// The database object: the entry point of a process database, in a file or
// on a PostgreSQL server. It hands
// out datapoints, histories, tables and the alarm event cursor, and announces
// changes of datapoint properties to subscribed sinks. Free-threaded. It and
// the objects reached from it work through its storage (storage.h).

#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "database/interfaces.h"
#include "platform/automation/comobject.h"
#include "platform/automation/connectionpoint.h"
#include "platform/automation/dispatchmap.h"
#include "procdb/changewatcher.h"
#include "procdb/sqlite.h"
#include "procdb/storage.h"

namespace procdb {

class Datapoint;
class History;

// Dispatch id of the late-bound "History" member (by name or object id), for hosts.
constexpr DISPID kDatabaseHistoryDispid = 20;

class Database final
    : public ComObject<DispatchImpl<Database, IProcessDatabase>, IConnectionPointContainer, IAgileObject> {
public:
    // A database is named by a file path (SQLite) or by a PostgreSQL
    // connection URI or keyword string (pg::isConninfo).
    // Makes a new, empty process database; an existing file, or a server
    // database that holds one, is refused.
    static ComPtr<Database> create(const std::string& name);
    // Opens an existing process database; raises StorageError when it is
    // none. A reader (the default) changes nothing in it; only a writer (the
    // simulator, acknowledging alarms) may.
    static ComPtr<Database> open(const std::string& name, Access access = Access::ReadOnly);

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

    Storage& storage() { return *storage_; }

    // Announces changes to every sink: one change with dispatch id 1, more
    // with dispatch id 3 and two arrays. Never call it while holding the store.
    void announce(std::span<const PropertyChange> changes) const;

    bool hasSinks() const { return events_.hasSinks(); }
    // False while the server of a database whose changes this object hears
    // (it has had sinks) cannot be reached.
    bool reachable() const
    {
        const ChangeWatcher* watcher = watcherMade_.load();
        return !watcher || watcher->reachable();
    }

    // The user recorded with acknowledgements: the account this process runs as.
    const std::string& userName() const { return userName_; }
    // Marks the change journal's entries this object wrote (and announced itself).
    std::int64_t sessionId() const { return sessionId_; }
    // The journal stamp of this object's next announcement.
    JournalStamp nextBatch() { return {sessionId_, ++batches_}; }

private:
    explicit Database(std::unique_ptr<Storage> storage);

    std::unique_ptr<Storage> storage_;
    ConnectionPoint events_;
    std::string userName_;
    const std::int64_t sessionId_;
    std::atomic<std::int64_t> batches_ = 0;
    std::once_flag watching_;
    // The watcher once made, for readers on any thread.
    std::atomic<const ChangeWatcher*> watcherMade_ = nullptr;
    // Made when the first sink looks for the connection point; gone first.
    std::unique_ptr<ChangeWatcher> watcher_;
};

// A database's name fit for messages: a connection string's password masked.
std::string shownDatabaseName(const std::string& name);

// The IDispatch of an object derived from one dispatch interface.
template <class T>
ComPtr<IDispatch> dispatchOf(const ComPtr<T>& object)
{
    return object.template as<IDispatch>();
}

}  // namespace procdb

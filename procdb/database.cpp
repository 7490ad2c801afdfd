/*
 * Implements the database object. `create` and `open` choose PostgreSQL storage when the name is a
 * conninfo and SQLite otherwise. The object then hands out Table, Datapoint, AlarmEvent and
 * History objects that hold a reference to it and work through its storage. The change watcher is
 * made once, at the first FindConnectionPoint for the event interface, and `announce` fires
 * property changes to sinks.
 */
#include "procdb/database.h"

#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <random>

#include "platform/automation/automationexception.h"
#include "platform/automation/bstr.h"
#include "platform/automation/safearray.h"
#include "platform/automation/variantchange.h"
#include "database/dispids.h"
#include "procdb/alarmevent.h"
#include "procdb/datapoint.h"
#include "procdb/faults.h"
#include "procdb/history.h"
#include "procdb/postgresstorage.h"
#include "procdb/sqlitestorage.h"
#include "procdb/table.h"
#include "procdb/typedcall.h"

namespace procdb {

namespace {

std::string accountName()
{
    // Falls back to the numeric effective uid when the account has no passwd entry or no name.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return pw->pw_name;
    return "uid " + std::to_string(geteuid());
}

std::mt19937_64& randomEngine()
{
    // One engine per thread, seeded once from random_device, so constructors on different threads
    // never share a generator.
    thread_local std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

std::int32_t idOf(const Variant& key)
{
    Variant id;
    // Accepts any Variant that VariantChangeType can turn into VT_I4, after dereferencing a
    // by-reference argument; a failed conversion throws through throwIfFailed.
    throwIfFailed(VariantChangeType(&id, key.deref(), 0, VT_I4));
    return id.lVal();
}

}  // namespace

// The session id is drawn from 1 up to the largest int64, so it is never 0 or negative.
Database::Database(std::unique_ptr<Storage> storage)
    : storage_(std::move(storage)),
      events_(*this, IDatabaseEvents::iid),
      userName_(accountName()),
      sessionId_(std::uniform_int_distribution<std::int64_t>(1)(randomEngine()))
{
}

ComPtr<Database> Database::create(const std::string& name)
{
    // Only the form of the name decides the engine; any name that is not a conninfo goes to
    // SQLite.
    if (pg::isConninfo(name)) return ComPtr<Database>::adopt(new Database(PostgresStorage::create(name)));
    return ComPtr<Database>::adopt(new Database(SqliteStorage::create(name)));
}

ComPtr<Database> Database::open(const std::string& name, Access access)
{
    if (pg::isConninfo(name)) return ComPtr<Database>::adopt(new Database(PostgresStorage::open(name, access)));
    return ComPtr<Database>::adopt(new Database(SqliteStorage::open(name, access)));
}

std::string shownDatabaseName(const std::string& name)
{
    return pg::isConninfo(name) ? pg::maskedConninfo(name) : name;
}

const DispatchMap<Database>& Database::dispatchMap()
{
    // Built once on first use; a static local's initialisation is thread-safe, which the
    // free-threaded object needs.
    static const auto map = DispatchMap<Database>()
                                .property<&Database::table>(dbdisp::Database_Table, "Table", DISPATTR_NONE)
                                .property<&Database::datapoint>(11, "Datapoint", DISPATTR_NONE)
                                .property<&Database::alarmEvents>(13, "AlarmEvents", DISPATTR_NONE)
                                .property<&Database::history>(kDatabaseHistoryDispid, "History", DISPATTR_NONE);
    return map;
}

ComPtr<IDispatch> Database::table(const std::u16string& name)
{
    checkFault("Database.Table");
    const TableDef* def = findTable(name);
    if (!def) throw AutomationException(E_INVALIDARG, "The database has no table \"" + toAnsi(name) + "\".", "procdb");
    return dispatchOf(makeComObject<Table>(ComPtr<Database>(this), *def));
}

ComPtr<IDispatch> Database::datapoint(const Variant& key)
{
    checkFault("Database.Datapoint");
    return dispatchOf(datapointById(idOf(key)));
}

ComPtr<Datapoint> Database::datapointById(std::int32_t id)
{
    // Existence is checked only here; later reads through the Datapoint report a vanished row
    // themselves.
    if (!storage_->hasDatapoint(id))
        throw AutomationException(E_INVALIDARG, "The database has no datapoint " + std::to_string(id) + ".", "procdb");
    return makeComObject<Datapoint>(ComPtr<Database>(this), id);
}

ComPtr<IDispatch> Database::alarmEvents()
{
    checkFault("Database.AlarmEvents");
    return dispatchOf(makeComObject<AlarmEvent>(ComPtr<Database>(this)));
}

ComPtr<IDispatch> Database::history(const Variant& key)
{
    checkFault("Database.History");
    const Variant& k = key.deref();
    // A string key is a history name looked up in storage; any other key is converted to an object
    // id.
    if (k.vt() != VT_BSTR) return dispatchOf(historyById(idOf(k)));
    const auto id = storage_->historyId(toAnsi(k.bstrVal()));
    if (!id)
        throw AutomationException(E_INVALIDARG, "The database has no history \"" + toAnsi(k.bstrVal()) + "\".",
                                  "procdb");
    return dispatchOf(historyById(*id));
}

ComPtr<History> Database::historyById(std::int32_t objectId)
{
    if (!storage_->history(objectId))
        throw AutomationException(E_INVALIDARG, "The database has no history " + std::to_string(objectId) + ".",
                                  "procdb");
    return makeComObject<History>(ComPtr<Database>(this), objectId);
}

HRESULT Database::get_Datapoint(const Variant& key, IDispatch** datapoint)
{
    return typedGet(datapoint, [&] { return this->datapoint(key).detach(); });
}

HRESULT Database::get_AlarmEvents(IDispatch** cursor)
{
    return typedGet(cursor, [&] { return alarmEvents().detach(); });
}

HRESULT Database::FindConnectionPoint(REFIID iid, IConnectionPoint** point)
{
    if (!point) return E_POINTER;
    *point = nullptr;
    // Only the event interface has a connection point; for other iids *point stays null.
    if (iid != events_.eventIid()) return CONNECT_E_NOCONNECTION;
    try {
        // call_once makes at most one watcher for the object's life; when the constructor throws
        // StorageError the flag stays unset, so a later call tries again.
        std::call_once(watching_, [&] {
            watcher_ = std::make_unique<ChangeWatcher>(*this);
            // Stored only after watcher_ is complete, so reachable() on another thread sees null
            // or a finished watcher.
            watcherMade_ = watcher_.get();
        });
    } catch (const StorageError&) {
        // The database cannot be read now: the sinks still hear this object's own changes.
    }
    *point = &events_;
    (*point)->AddRef();
    return S_OK;
}

void Database::announce(std::span<const PropertyChange> changes) const
{
    if (changes.empty() || !events_.hasSinks()) return;
    // One change fires PropertyChanged with two scalars. More fire PropertiesChanged with parallel
    // arrays: three changes give a VT_I2 and a VT_I4 array of length 3, where index i pairs a
    // property with its datapoint.
    if (changes.size() == 1) {
        const Variant args[] = {Variant(changes[0].propertyId), Variant(changes[0].datapointId)};
        events_.fire(dbdisp::Events_PropertyChanged, args);
        return;
    }
    SafeArray properties = SafeArray::vector(VT_I2, static_cast<std::uint32_t>(changes.size()));
    SafeArray datapoints = SafeArray::vector(VT_I4, static_cast<std::uint32_t>(changes.size()));
    auto p = properties.data<std::int16_t>();
    auto d = datapoints.data<std::int32_t>();
    for (std::size_t i = 0; i < changes.size(); ++i) {
        p[i] = changes[i].propertyId;
        d[i] = changes[i].datapointId;
    }
    const Variant args[] = {Variant(std::move(properties)), Variant(std::move(datapoints))};
    events_.fire(dbdisp::Events_PropertiesChanged, args);
}

}  // namespace procdb

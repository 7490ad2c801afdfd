#include "procdb/sqlitestorage.h"

#include <filesystem>

#include "database/dispids.h"
#include "procdb/columnvalue.h"
#include "procdb/conditionsql.h"
#include "procdb/simulatorlock.h"
#include "procdb/sqliteschema.h"
#include "procdb/writer.h"

namespace procdb {

namespace {

// Looked up once and cached in a function-local static; the result of findTable is dereferenced,
// so the schema must define the table.
const TableDef& datapointTable()
{
    static const TableDef& table = *findTable(u"Datapoint");
    return table;
}

const TableDef& eventTable()
{
    static const TableDef& table = *findTable(u"AlarmEvent");
    return table;
}

// The query that reads one column of a datapoint (with its value type), made once per column.
const std::string& columnQuery(const ColumnDef& column)
{
    // Built on the first call, with one query per Datapoint column in column order, so a column's
    // position in the table is also its index here.
    static const std::vector<std::string> queries = [] {
        std::vector<std::string> sql;
        for (const ColumnDef& c : datapointTable().columns)
            sql.push_back("SELECT " + quoted(c.name) + ", ValueType FROM Datapoint WHERE DatapointID = ?");
        return sql;
    }();
    // The pointer difference is the column's index, e.g. the third column gives 2 and so
    // queries[2]; column must therefore refer into datapointTable().columns itself, not to a copy.
    return queries[static_cast<std::size_t>(&column - datapointTable().columns.data())];
}

// The result has columns.size() + 1 fields: every AlarmEvent column in schema order, then the
// EXISTS flag that alarmEventsBefore reads at index columns.size(). Pages are keyed on EventID,
// newest first, so the next page passes the smallest id of the previous one.
std::string eventPageQuery()
{
    std::string sql = "SELECT ";
    const auto& columns = eventTable().columns;
    for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + quoted(columns[i].name);
    // Whether the event's datapoint exists, read with the event in one snapshot.
    sql += ", EXISTS (SELECT 1 FROM Datapoint WHERE Datapoint.DatapointID = AlarmEvent.DatapointID)";
    return sql + " FROM AlarmEvent WHERE EventID < ? ORDER BY EventID DESC LIMIT ?";
}

std::vector<HistoryColumn> readHistoryColumns(Connection& c, std::int32_t objectId)
{
    // The LEFT JOIN keeps members whose datapoint row is missing, and coalesce gives them value
    // type 1; the ORDER BY gives the fixed order the Storage contract promises.
    auto st = c.prepare(
        "SELECT h.DatapointID, h.PropID, coalesce(d.ValueType, 1) FROM HistoryDatapointProp h "
        "LEFT JOIN Datapoint d ON d.DatapointID = h.DatapointID WHERE h.ObjectID = ? ORDER BY h.DatapointID, h.PropID");
    st.bind(1, objectId);
    std::vector<HistoryColumn> columns;
    while (st.step()) {
        columns.push_back({{static_cast<std::int32_t>(st.integer(0)), static_cast<std::int16_t>(st.integer(1))},
                           static_cast<std::int16_t>(st.integer(2))});
    }
    return columns;
}

std::int64_t dataVersion(Connection& c)
{
    auto st = c.prepare("PRAGMA data_version");
    return st.step() ? st.integer(0) : 0;
}

void bindLiteral(Statement& st, int index, const Literal& literal)
{
    // A Literal holds either an Instant, which goes to the Instant overload of bind, or a Variant,
    // which goes through bindVariant.
    if (const Instant* instant = std::get_if<Instant>(&literal))
        st.bind(index, *instant);
    else
        bindVariant(st, index, std::get<Variant>(literal));
}

}  // namespace

SqliteStorage::SqliteStorage(const std::string& path, Access access)
    : path_(path), access_(access), connection_(path, access)
{
    if (access == Access::ReadOnly) {
        checkSchema(connection_, access);
        return;
    }
    // Only writers choose the journal mode: switching it rewrites the file's
    // header and needs every other reader gone.
    connection_.exec("PRAGMA journal_mode = WAL");
    if (access == Access::Create)
        createSchema(connection_);
    else
        checkSchema(connection_, access);
    // synchronous is a setting of the connection, not of the file, so it is set on every writer's
    // open; in WAL mode NORMAL syncs at checkpoints rather than at each commit.
    connection_.exec("PRAGMA synchronous = NORMAL");
}

std::unique_ptr<SqliteStorage> SqliteStorage::create(const std::string& path)
{
    // File names are the bytes the system gave, never decoded: a name that is not UTF-8 stays itself.
    if (std::filesystem::exists(path)) throw std::runtime_error("the file " + path + " already exists");
    return std::make_unique<SqliteStorage>(path, Access::Create);
}

std::unique_ptr<SqliteStorage> SqliteStorage::open(const std::string& path, Access access)
{
    // A missing path or a directory is refused before any connection is opened.
    if (!std::filesystem::is_regular_file(path)) throw std::runtime_error("no such file: " + path);
    // Create is turned into ReadWrite, so an existing file is checked and brought up to date
    // rather than given new tables.
    return std::make_unique<SqliteStorage>(path, access == Access::Create ? Access::ReadWrite : access);
}

bool SqliteStorage::hasDatapoint(std::int32_t id)
{
    return with([&](Connection& c) {
        auto st = c.prepare("SELECT 1 FROM Datapoint WHERE DatapointID = ?");
        st.bind(1, id);
        return st.step();
    });
}

std::optional<Variant> SqliteStorage::datapointColumn(std::int32_t id, const ColumnDef& column)
{
    // step returns false when no row matches, so a missing datapoint gives nullopt.
    return with([&](Connection& c) -> std::optional<Variant> {
        auto st = c.prepare(columnQuery(column));
        st.bind(1, id);
        if (!st.step()) return std::nullopt;
        // For a VT_VARIANT column, the value is decoded by the datapoint's own ValueType, which is
        // the query's second field; other columns are decoded by their declared type.
        if (column.type == VT_VARIANT) return datapointValue(st, 0, static_cast<std::int16_t>(st.integer(1)));
        return columnValue(st, 0, column.type);
    });
}

Acknowledgement SqliteStorage::acknowledgeAlarm(AlarmEventRecord event, JournalStamp stamp)
{
    return with([&](Connection& c) {
        // The state is read and written inside one transaction. The early returns below leave
        // without commit, so only the Acknowledged outcome writes anything.
        Transaction transaction(c);
        auto st = c.prepare("SELECT AlarmValue, AlarmState, Name FROM Datapoint WHERE DatapointID = ?");
        st.bind(1, event.datapointId);
        if (!st.step()) return Acknowledgement{Acknowledgement::Outcome::NoDatapoint, {}, {}};
        // event is taken by value so that the datapoint's current alarm value can be filled in
        // before the event is written.
        event.alarmValue = static_cast<std::int32_t>(st.integer(0));
        const std::string state = st.text(1);
        const std::string name = st.text(2);
        st.run();
        // Only state "A" is acknowledged: "Q" reports who acknowledged it, and any other state is
        // NoAlarm.
        if (state == "Q") {
            // Only the first row is read, which is the newest acknowledgement event of the
            // datapoint; when there is none, acknowledgedBy is empty.
            auto by = c.prepare("SELECT User FROM AlarmEvent WHERE DatapointID = ? AND Kind = ? ORDER BY EventID DESC");
            by.bind(1, event.datapointId).bind(2, EVENT_Acknowledgement);
            return Acknowledgement{Acknowledgement::Outcome::AlreadyAcknowledged, name,
                                   by.step() ? by.text(0) : std::string()};
        }
        if (state != "A") return Acknowledgement{Acknowledgement::Outcome::NoAlarm, name, {}};
        insertAlarmEvent(c, event);
        setAlarm(c, event.datapointId, event.alarmValue, event.alarmState);
        // One PropertyChange of PROP_AlarmState is journalled, so change watchers learn that the
        // datapoint's alarm state changed.
        const PropertyChange change{PROP_AlarmState, event.datapointId};
        journalChanges(c, {&change, 1}, stamp.source, stamp.batch);
        transaction.commit();
        return Acknowledgement{Acknowledgement::Outcome::Acknowledged, name, {}};
    });
}

std::optional<std::int32_t> SqliteStorage::historyId(const std::string& name)
{
    return with([&](Connection& c) -> std::optional<std::int32_t> {
        auto st = c.prepare("SELECT ObjectID FROM History WHERE Name = ?");
        st.bind(1, name);
        if (!st.step()) return std::nullopt;
        return static_cast<std::int32_t>(st.integer(0));
    });
}

std::optional<HistoryInfo> SqliteStorage::history(std::int32_t objectId)
{
    return with([&](Connection& c) -> std::optional<HistoryInfo> {
        auto st = c.prepare("SELECT Name, SamplingInterval FROM History WHERE ObjectID = ?");
        st.bind(1, objectId);
        if (!st.step()) return std::nullopt;
        return HistoryInfo{st.text(0), static_cast<std::int32_t>(st.integer(1))};
    });
}

std::vector<HistoryColumn> SqliteStorage::historyColumns(std::int32_t objectId)
{
    return with([&](Connection& c) { return readHistoryColumns(c, objectId); });
}

HistoryWindow SqliteStorage::historyWindow(std::int32_t objectId, Instant from, Instant to)
{
    return with([&](Connection& c) {
        const std::vector<HistoryColumn> columns = readHistoryColumns(c, objectId);
        std::vector<Instant> times;
        {
            auto st = c.prepare(
                "SELECT Time FROM HistoryTime WHERE ObjectID = ? AND Time >= ? AND Time <= ? ORDER BY Time DESC");
            st.bind(1, objectId).bind(2, from).bind(3, to);
            while (st.step()) times.push_back(st.integer(0));
        }
        HistoryWindowBuilder window(columns, std::move(times));
        // When the builder is already complete with the times alone, the value scan is skipped.
        if (window.complete()) return window.take();
        auto st = c.prepare(
            "SELECT Time, DatapointID, PropID, Value FROM HistoryValue WHERE ObjectID = ? AND Time >= ? AND Time <= ? "
            "ORDER BY Time DESC");
        st.bind(1, objectId).bind(2, from).bind(3, to);
        while (st.step()) {
            // The cell is addressed by time, datapoint id and property id. A cell without a value
            // slot is skipped, and the scan stops once the builder reports it is complete.
            const auto cell = window.cell(st.integer(0), st.integer(1), st.integer(2));
            if (cell.value) *cell.value = datapointValue(st, 3, cell.valueType);
            else if (window.complete()) break;
        }
        return window.take();
    });
}

std::vector<EventRow> SqliteStorage::alarmEventsBefore(std::int64_t eventId, int count)
{
    // Built once per process, because AlarmEvent's columns are fixed.
    static const std::string sql = eventPageQuery();
    const auto& columns = eventTable().columns;
    return with([&](Connection& c) {
        std::vector<EventRow> rows;
        auto st = c.prepare(sql);
        // For example, eventId 1000 and count 50 give at most 50 events with ids below 1000,
        // newest first.
        st.bind(1, eventId).bind(2, count);
        while (st.step()) {
            EventRow row;
            row.columns.reserve(columns.size());
            for (std::size_t i = 0; i < columns.size(); ++i)
                row.columns.push_back(columnValue(st, static_cast<int>(i), columns[i].type));
            row.datapointExists = st.integer(static_cast<int>(columns.size())) != 0;
            rows.push_back(std::move(row));
        }
        return rows;
    });
}

std::vector<std::vector<Variant>> SqliteStorage::tableRows(const TableDef& table, const Condition& filter,
                                                           const std::vector<SortKey>& sort)
{
    // The SQL is built before taking the lock; only preparing and stepping it hold the mutex.
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < table.columns.size(); ++i) sql += (i ? ", " : "") + quoted(table.columns[i].name);
    sql += " FROM " + quoted(table.name);
    // Every condition literal becomes a plain "?" placeholder, and the literals are bound below in
    // the order conditionLiterals gives them.
    const std::string where = conditionSql(filter, [](std::size_t) { return std::string("?"); });
    if (!where.empty()) sql += " WHERE " + where;
    const std::string orderBy = orderSql(sort);
    // The key comes last, so rows with equal sort keys come in a fixed order; for example, an
    // empty sort gives "ORDER BY " followed by the key alone.
    sql += " ORDER BY " + (orderBy.empty() ? std::string() : orderBy + ", ") + std::string(table.key);
    const std::vector<Literal> literals = conditionLiterals(filter);
    return with([&](Connection& c) {
        std::vector<std::vector<Variant>> rows;
        auto st = c.prepare(sql);
        // SQLite parameters are numbered from 1, so literal i goes to parameter i + 1.
        for (std::size_t i = 0; i < literals.size(); ++i) bindLiteral(st, static_cast<int>(i + 1), literals[i]);
        while (st.step()) {
            std::vector<Variant> row;
            row.reserve(table.columns.size());
            for (std::size_t i = 0; i < table.columns.size(); ++i)
                row.push_back(columnValue(st, static_cast<int>(i), table.columns[i].type));
            rows.push_back(std::move(row));
        }
        return rows;
    });
}

std::unique_ptr<ChangeSignal> SqliteStorage::changeSignal()
{
    // A file cannot tell when another process commits: its change counter is read every quarter second.
    return std::make_unique<PollingSignal>(std::chrono::milliseconds(250));
}

JournalPosition SqliteStorage::journalPosition()
{
    return with([&](Connection& c) {
        JournalPosition position;
        position.version = dataVersion(c);
        // An empty journal gives 0, so the first journalAfter then reads every entry.
        auto newest = c.prepare("SELECT coalesce(max(ChangeID), 0) FROM DatapointChange");
        position.lastChange = newest.step() ? newest.integer(0) : 0;
        return position;
    });
}

std::optional<std::vector<JournalEntry>> SqliteStorage::journalAfter(JournalPosition& position)
{
    return with([&](Connection& c) -> std::optional<std::vector<JournalEntry>> {
        // PRAGMA data_version changes when another connection committed to the file.
        const std::int64_t version = dataVersion(c);
        // data_version changes only for commits made by other connections, so a watcher here is
        // not woken by this object's own writes; an unchanged version returns without querying the
        // table.
        if (version == position.version) return std::nullopt;
        auto st = c.prepare(
            "SELECT ChangeID, DatapointID, PropID, Source, Batch FROM DatapointChange WHERE ChangeID > ? "
            "ORDER BY ChangeID");
        st.bind(1, position.lastChange);
        std::vector<JournalEntry> entries;
        // When no entries are found, lastChange keeps its value while version still moves forward.
        std::int64_t last = position.lastChange;
        while (st.step()) {
            last = st.integer(0);
            // PropertyChange takes the property id first and then the datapoint id, the reverse of
            // the SELECT order.
            entries.push_back({{static_cast<std::int16_t>(st.integer(2)), static_cast<std::int32_t>(st.integer(1))},
                               {st.integer(3), st.integer(4)}});
        }
        // Only once the whole read succeeded: a failed read leaves everything for the next one.
        position = {version, last};
        return entries;
    });
}

void SqliteStorage::installPlant(const PlantLayout& plant)
{
    // Alarm groups, fixed properties, datapoints and histories are written in this order, all
    // inside one transaction that is committed after the last history.
    with([&](Connection& c) {
        Transaction transaction(c);
        for (const auto& group : plant.alarmGroups) addAlarmGroup(c, group, group);
        addFixedProperties(c);
        for (const auto& d : plant.datapoints) addDatapoint(c, d);
        for (const auto& h : plant.histories) addHistory(c, h.objectId, h.name, h.samplingInterval, h.members);
        transaction.commit();
    });
}

std::optional<Instant> SqliteStorage::newestSampleTime()
{
    return with([&](Connection& c) -> std::optional<Instant> {
        auto newest = c.prepare("SELECT max(Time) FROM HistoryTime");
        // max over an empty table returns one NULL row, hence the isNull check.
        if (!newest.step() || newest.isNull(0)) return std::nullopt;
        return newest.integer(0);
    });
}

void SqliteStorage::writeSimulation(const SimulationBatch& batch, JournalStamp stamp)
{
    // The batch is written in SimulationBatch's order: each sample's time before its value, each
    // alarm's event before its datapoint's state, then actual values and the journal, all in one
    // commit.
    with([&](Connection& c) {
        Transaction transaction(c);
        for (const Sample& s : batch.samples) {
            storeSampleTime(c, s.history, s.time);
            storeSample(c, s.history, s.time, s.member, s.value);
        }
        for (const AlarmEventRecord& event : batch.alarms) {
            insertAlarmEvent(c, event);
            setAlarm(c, event.datapointId, event.alarmValue, event.alarmState);
        }
        for (const auto& [id, value] : batch.actualValues) setActualValue(c, id, value);
        journalChanges(c, batch.changes, stamp.source, stamp.batch);
        transaction.commit();
    });
}

// The lock is taken on the file's path rather than on the connection, so it does not go through
// with().
std::unique_ptr<SimulationLock> SqliteStorage::lockSimulation() { return std::make_unique<SimulatorLock>(path_); }

DatabaseSummary SqliteStorage::summary()
{
    return with([&](Connection& c) {
        // Each count is the first field of the query's single row; count(*) always returns exactly
        // one row.
        auto count = [&](const char* sql) {
            auto st = c.prepare(sql);
            st.step();
            return st.integer(0);
        };
        DatabaseSummary summary{count("SELECT count(*) FROM AlarmGroup"), count("SELECT count(*) FROM Datapoint"),
                                count("SELECT count(*) FROM Datapoint WHERE AlarmState <> 'N'"),
                                count("SELECT count(*) FROM AlarmEvent"),
                                {}};
        auto histories = c.prepare(
            "SELECT h.ObjectID, h.Name, h.SamplingInterval, "
            "(SELECT count(*) FROM HistoryDatapointProp m WHERE m.ObjectID = h.ObjectID), "
            "(SELECT count(*) FROM HistoryTime t WHERE t.ObjectID = h.ObjectID), "
            "(SELECT min(Time) FROM HistoryTime t WHERE t.ObjectID = h.ObjectID), "
            "(SELECT max(Time) FROM HistoryTime t WHERE t.ObjectID = h.ObjectID) "
            "FROM History h ORDER BY h.ObjectID");
        while (histories.step()) {
            HistorySummary h{static_cast<std::int32_t>(histories.integer(0)), histories.text(1),
                             static_cast<std::int32_t>(histories.integer(2)), histories.integer(3),
                             histories.integer(4), std::nullopt};
            // min(Time) is NULL for a history without samples, which leaves span as nullopt.
            if (!histories.isNull(5)) h.span = std::pair{histories.integer(5), histories.integer(6)};
            summary.histories.push_back(std::move(h));
        }
        return summary;
    });
}

SqliteStorage& sqliteOf(Storage& storage)
{
    // dynamic_cast yields null for any other Storage subclass, which is then reported as a
    // logic_error.
    auto* sqlite = dynamic_cast<SqliteStorage*>(&storage);
    if (!sqlite) throw std::logic_error("the database is not stored in an SQLite file");
    return *sqlite;
}

}  // namespace procdb

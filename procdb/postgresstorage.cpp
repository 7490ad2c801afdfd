/*
 * Implements the process database's storage operations on a PostgreSQL server. Each method builds
 * SQL with its values as parameters and runs it through with(), which serializes use of the one
 * connection and reconnects a lost one first; result rows are then turned back into Variants or
 * records. A schema column of any value is spread over three server columns (integer, real, text):
 * storedAt and columnAt read them, addStored writes them, and termColumn and sortKeys rebuild
 * SQLite's comparison and ordering of such values. Simulator batches go in by binary COPY inside
 * one transaction, together with the change journal, which an advisory transaction lock serializes
 * and pg_notify announces at commit. A session advisory lock lets one simulator write a plant at a
 * time, and simulating_ makes startSession take it again after a reconnect.
 */
#include "procdb/postgresstorage.h"

#include <algorithm>

#include "database/dispids.h"
#include "platform/automation/bstr.h"
#include "procdb/conditionsql.h"
#include "procdb/pgchangesignal.h"
#include "procdb/storedvalue.h"

namespace procdb {

namespace {

const TableDef& eventTable()
{
    // Looked up on the first call and kept in a function-local static, so the schema must define
    // an AlarmEvent table.
    static const TableDef& table = *findTable(u"AlarmEvent");
    return table;
}

// The columns that hold these schema columns, comma-separated.
std::string selectList(const std::vector<ColumnDef>& columns)
{
    std::string sql;
    for (const ColumnDef& column : columns)
        for (const std::string& name : postgresColumns(column)) sql += (sql.empty() ? "" : ", ") + name;
    return sql;
}

// Reads the three forms of a value column at column, column + 1 and column + 2 (integer, real,
// text); the first one that is not null wins, and all three null give an empty value.
StoredValue storedAt(const pg::Result& result, int row, int column)
{
    if (!result.isNull(row, column)) return result.integer(row, column);
    if (!result.isNull(row, column + 1)) return result.real(row, column + 1);
    if (!result.isNull(row, column + 2)) return result.text(row, column + 2);
    return std::monostate{};
}

// A schema column read from the result, starting at `column`, which moves past it.
Variant columnAt(const pg::Result& result, int row, int& column, const ColumnDef& def)
{
    // A column of any value uses three result columns and the others use one. For example, columns
    // [any, I4] are read from result columns 0 to 2 and 3.
    if (holdsAnyValue(def)) {
        const StoredValue stored = storedAt(result, row, column);
        column += 3;
        return variantOf(stored);
    }
    // The index moves on before the null check, so a null value still moves the next column past
    // this one.
    const int c = column++;
    if (result.isNull(row, c)) return Variant::null();
    switch (def.type) {
    case VT_I2: return Variant(static_cast<std::int16_t>(result.integer(row, c)));
    case VT_I4: return Variant(static_cast<std::int32_t>(result.integer(row, c)));
    case VT_R8: return Variant(result.real(row, c));
    // The server's instant is turned into a local date before it becomes a VT_DATE.
    case VT_DATE: return Variant::fromDate(localDateOf(result.instant(row, c)));
    case VT_BSTR: return Variant(toUtf16(result.text(row, c)));
    // Any other type is read as an integer and converted by variantOf.
    default: return variantOf(result.integer(row, c));
    }
}

// A stored value as the three columns of its forms (pgschema.h), into statement parameters or COPY rows.
template <class Values>
Values& addStored(Values& values, const StoredValue& stored)
{
    const auto* whole = std::get_if<std::int64_t>(&stored);
    const auto* real = std::get_if<double>(&stored);
    const auto* text = std::get_if<std::string>(&stored);
    // For a value, exactly one form gets the value and the other two get nulls; an empty value
    // gives three nulls, so each call always adds three fields.
    whole ? values.add(*whole) : values.addNull();
    real ? values.add(*real) : values.addNull();
    return text ? values.add(std::string_view(*text)) : values.addNull();
}

// A filter's literal as one parameter: an instant, or a number or text in its stored form.
pg::Params& addLiteral(pg::Params& params, const Literal& literal)
{
    // An instant goes in as a timestamp parameter; any other literal is taken as a Variant and
    // passed in its stored form.
    if (const Instant* instant = std::get_if<Instant>(&literal)) return params.addInstant(*instant);
    return std::visit(
        [&]<class T>(const T& stored) -> pg::Params& {
            // An empty stored value becomes an SQL NULL parameter.
            if constexpr (std::is_same_v<T, std::monostate>)
                return params.addNull();
            else
                return params.add(stored);
        },
        storedValueOf(std::get<Variant>(literal)));
}

// The row's schema columns read from the result.
std::vector<Variant> rowAt(const pg::Result& result, int row, const std::vector<ColumnDef>& columns)
{
    std::vector<Variant> values;
    values.reserve(columns.size());
    // One running index is shared by all the columnAt calls, because each call moves it past the
    // one or three result columns it read.
    int column = 0;
    for (const ColumnDef& def : columns) values.push_back(columnAt(result, row, column, def));
    return values;
}

// What a term compares in a value column: the text form against a text, the
// number forms against a number, all three for IS NULL.
std::string termColumn(const Term& term)
{
    const ColumnDef& column = *term.column;
    // An ordinary column is compared by its own quoted name.
    if (!holdsAnyValue(column)) return quoted(column.name);
    const auto names = postgresColumns(column);
    // With no literal the term is an IS NULL test. num_nonnulls counts the forms that are set, and
    // nullif turns a count of 0 into NULL, so the expression is NULL only when all three forms are
    // null.
    if (term.literals.empty()) return "nullif(num_nonnulls(" + names[0] + ", " + names[1] + ", " + names[2] + "), 0)";
    const auto* literal = std::get_if<Variant>(&term.literals.front());
    // A text literal is compared only with the text form, so numbers in the column never match it.
    if (literal && literal->vt() == VT_BSTR) return names[2];
    // A text is greater than any number, as in an SQLite column of any value.
    return "coalesce(" + names[0] + "::numeric, " + names[1] + "::numeric, CASE WHEN " + names[2] +
           " IS NOT NULL THEN 'Infinity'::numeric END)";
}

// A value column sorts as an SQLite column of any value does: nothing, then numbers, then texts.
std::vector<std::string> sortKeys(const ColumnDef& column)
{
    // The three keys are a class (0 empty, 1 number, 2 text), the numeric value, and then the
    // text. For example, NULL, 3, 2.5 and 'a' get classes 0, 1, 1 and 2, and 2.5 sorts before 3
    // within class 1.
    const auto names = postgresColumns(column);
    // An ordinary column sorts by its own server columns.
    if (!holdsAnyValue(column)) return names;
    return {"CASE WHEN " + names[2] + " IS NOT NULL THEN 2 WHEN num_nonnulls(" + names[0] + ", " + names[1] +
                ") > 0 THEN 1 ELSE 0 END",
            "coalesce(" + names[0] + "::numeric, " + names[1] + "::numeric)", names[2]};
}

std::vector<HistoryColumn> readHistoryColumns(pg::Connection& c, std::int32_t objectId)
{
    // The LEFT JOIN keeps members whose datapoint is missing and gives them ValueType 1. Ordering
    // by datapoint and then property keeps the member order the same on every read.
    const pg::Result rows = c.prepared(
        "SELECT h.\"DatapointID\", h.\"PropID\", coalesce(d.\"ValueType\", 1) FROM \"HistoryDatapointProp\" h "
        "LEFT JOIN \"Datapoint\" d ON d.\"DatapointID\" = h.\"DatapointID\" WHERE h.\"ObjectID\" = $1 "
        "ORDER BY h.\"DatapointID\", h.\"PropID\"",
        pg::Params().add(objectId));
    std::vector<HistoryColumn> columns;
    columns.reserve(static_cast<std::size_t>(rows.rows()));
    for (int r = 0; r < rows.rows(); ++r)
        columns.push_back({{static_cast<std::int32_t>(rows.integer(r, 0)), static_cast<std::int16_t>(rows.integer(r, 1))},
                           static_cast<std::int16_t>(rows.integer(r, 2))});
    return columns;
}

std::string eventPageQuery()
{
    // The last column reports whether the event's datapoint still exists. The query returns up to
    // $2 events with identifiers below $1, newest first.
    return "SELECT " + selectList(eventTable().columns) +
           ", EXISTS (SELECT 1 FROM \"Datapoint\" d WHERE d.\"DatapointID\" = e.\"DatapointID\") "
           "FROM \"AlarmEvent\" e WHERE \"EventID\" < $1 ORDER BY \"EventID\" DESC LIMIT $2";
}

void lockJournal(pg::Connection& c, std::int32_t key)
{
    // The lock is held until the transaction ends, so writers that journal to the same plant key
    // commit one at a time.
    c.prepared("SELECT pg_advisory_xact_lock($1, $2)", pg::Params().add(kJournalLock).add(key));
}

// Tells the plant's listeners, when the transaction commits, the newest journal identifier.
void announceCommit(pg::Connection& c, std::int32_t key)
{
    // The notification is delivered only when the transaction commits. Its payload is the highest
    // ChangeID as text, or 0 for an empty journal, and it is read inside the transaction, so this
    // transaction's own rows are counted.
    c.prepared("SELECT pg_notify($1, coalesce(max(\"ChangeID\"), 0)::text) FROM \"DatapointChange\"",
               pg::Params().add(std::string_view(changeChannel(key))));
}

void copyJournal(pg::Connection& c, std::span<const PropertyChange> changes, JournalStamp stamp)
{
    // With nothing to add, the journal is neither copied to nor trimmed.
    if (changes.empty()) return;
    pg::CopyRows rows;
    for (const PropertyChange& change : changes)
        rows.row(4).add(change.datapointId).add(change.propertyId).add(stamp.source).add(stamp.batch);
    c.copyIn("COPY \"DatapointChange\" (\"DatapointID\", \"PropID\", \"Source\", \"Batch\") FROM STDIN (FORMAT binary)",
             rows.finish());
    // The journal is trimmed to the newest kJournalLength identifiers. For example, with a maximum
    // of 1000 and a length of 200, IDs up to 800 are deleted.
    c.prepared("DELETE FROM \"DatapointChange\" WHERE \"ChangeID\" <= "
               "(SELECT max(\"ChangeID\") FROM \"DatapointChange\") - $1",
               pg::Params().add(kJournalLength));
}

}  // namespace

// Handle returned by lockSimulation. While it lives, simulating_ stays set; its destructor clears
// the flag and releases the session lock. It refers to the storage, so it must not outlive it.
class PostgresStorage::SimulatorLock final : public SimulationLock {
public:
    explicit SimulatorLock(PostgresStorage& storage) : storage_(storage) {}
    ~SimulatorLock() override
    {
        // A destructor must not throw, so a StorageError from with() (for example, when a
        // reconnect fails) is swallowed.
        try {
            storage_.with([&](pg::Connection& c) {
                // The flag is cleared before the unlock, so a later reconnect will not try to take
                // the lock again.
                storage_.simulating_ = false;
                c.query("SELECT pg_advisory_unlock($1, $2)", pg::Params().add(kSimulatorLock).add(storage_.lockKey_));
            });
        } catch (const StorageError&) {
            // The session is gone, and its lock with it.
        }
    }

private:
    PostgresStorage& storage_;
};

// name_ holds the conninfo with its password masked, for messages, and connection_ is opened in
// the initializer list before the body runs.
PostgresStorage::PostgresStorage(const std::string& conninfo, Access access)
    : conninfo_(conninfo), name_(pg::maskedConninfo(conninfo)), access_(access), connection_(conninfo)
{
    // Create builds the schema; any other access requires an existing schema and checks it.
    if (access == Access::Create)
        createPostgresSchema(connection_);
    else
        checkPostgresSchema(connection_);
    // The plant's key, used for the advisory locks and the notification channel; it must be set
    // before startSession, which may lock with it.
    lockKey_ = plantLockKey(connection_);
    startSession();
}

namespace {

bool tryLockSimulator(pg::Connection& c, std::int32_t key)
{
    return c.query("SELECT pg_try_advisory_lock($1, $2)", pg::Params().add(kSimulatorLock).add(key)).boolean(0, 0);
}

}  // namespace

void PostgresStorage::startSession()
{
    // Session settings are lost with the connection, so a reader's read-only default is set again
    // for every new session.
    if (access_ == Access::ReadOnly) connection_.exec("SET default_transaction_read_only = on");
    // A session advisory lock ends with its session, so a simulator whose connection was reset
    // must take it again before writing.
    if (simulating_ && !tryLockSimulator(connection_, lockKey_)) {
        // Another simulator started while this one was cut off: it writes the plant now.
        simulating_ = false;
        throw anotherSimulatorRuns(name_);
    }
}

void PostgresStorage::reconnect()
{
    // Whatever session state the old connection had is set up again by startSession.
    connection_.reset();
    startSession();
}

std::unique_ptr<PostgresStorage> PostgresStorage::create(const std::string& conninfo)
{
    return std::make_unique<PostgresStorage>(conninfo, Access::Create);
}

std::unique_ptr<PostgresStorage> PostgresStorage::open(const std::string& conninfo, Access access)
{
    // Open never builds a schema: Create is downgraded to ReadWrite.
    return std::make_unique<PostgresStorage>(conninfo, access == Access::Create ? Access::ReadWrite : access);
}

bool PostgresStorage::hasDatapoint(std::int32_t id)
{
    return with([&](pg::Connection& c) {
        return c.prepared("SELECT 1 FROM \"Datapoint\" WHERE \"DatapointID\" = $1", pg::Params().add(id)).rows() > 0;
    });
}

std::optional<Variant> PostgresStorage::datapointColumn(std::int32_t id, const ColumnDef& column)
{
    // Selects the column's server columns followed by ValueType, which lands at index 3 for a
    // column of any value and at index 1 otherwise.
    const std::string sql = "SELECT " + selectList({column}) + ", \"ValueType\" FROM \"Datapoint\" WHERE \"DatapointID\" = $1";
    return with([&](pg::Connection& c) -> std::optional<Variant> {
        const pg::Result row = c.prepared(sql, pg::Params().add(id));
        if (row.rows() == 0) return std::nullopt;
        // A value column is read with the datapoint's own value type, so the same stored form can
        // become different Variants.
        if (holdsAnyValue(column))
            return datapointVariantOf(storedAt(row, 0, 0), static_cast<std::int16_t>(row.integer(0, 3)));
        // An ordinary column starts at result column 0, and its ValueType is not used.
        int first = 0;
        return columnAt(row, 0, first, column);
    });
}

Acknowledgement PostgresStorage::acknowledgeAlarm(AlarmEventRecord event, JournalStamp stamp)
{
    // The parameters are built before the lock is taken; their order matches the function's seven
    // arguments.
    pg::Params params;
    params.add(event.datapointId).addInstant(event.time);
    params.add(std::string_view(stateText(event.alarmState)));
    params.add(std::string_view(event.user)).add(std::string_view(event.comment)).add(stamp.source).add(stamp.batch);
    return with([&](pg::Connection& c) {
        const pg::Result result = c.prepared(
            "SELECT outcome, datapoint_name, acknowledged_by FROM \"AcknowledgeAlarm\"($1, $2, $3, $4, $5, $6, $7)",
            params);
        // A null text column gives an empty string.
        const auto text = [&](int column) { return result.isNull(0, column) ? std::string() : result.text(0, column); };
        static constexpr Acknowledgement::Outcome outcomes[] = {
            Acknowledgement::Outcome::Acknowledged, Acknowledgement::Outcome::NoDatapoint,
            Acknowledgement::Outcome::AlreadyAcknowledged, Acknowledgement::Outcome::NoAlarm};
        // The outcome code is clamped to 0 to 3 before it indexes the table: 7 gives NoAlarm, and
        // -1 gives Acknowledged.
        return Acknowledgement{outcomes[std::clamp<std::int64_t>(result.integer(0, 0), 0, 3)], text(1), text(2)};
    });
}

std::optional<std::int32_t> PostgresStorage::historyId(const std::string& name)
{
    return with([&](pg::Connection& c) -> std::optional<std::int32_t> {
        const pg::Result row =
            c.prepared("SELECT \"ObjectID\" FROM \"History\" WHERE \"Name\" = $1", pg::Params().add(std::string_view(name)));
        // An unknown name gives nullopt.
        if (row.rows() == 0) return std::nullopt;
        return static_cast<std::int32_t>(row.integer(0, 0));
    });
}

std::optional<HistoryInfo> PostgresStorage::history(std::int32_t objectId)
{
    return with([&](pg::Connection& c) -> std::optional<HistoryInfo> {
        const pg::Result row = c.prepared("SELECT \"Name\", \"SamplingInterval\" FROM \"History\" WHERE \"ObjectID\" = $1",
                                          pg::Params().add(objectId));
        // An unknown object gives nullopt.
        if (row.rows() == 0) return std::nullopt;
        return HistoryInfo{row.text(0, 0), static_cast<std::int32_t>(row.integer(0, 1))};
    });
}

std::vector<HistoryColumn> PostgresStorage::historyColumns(std::int32_t objectId)
{
    return with([&](pg::Connection& c) { return readHistoryColumns(c, objectId); });
}

HistoryWindow PostgresStorage::historyWindow(std::int32_t objectId, Instant from, Instant to)
{
    return with([&](pg::Connection& c) {
        // Members, times and values from one snapshot.
        pg::Transaction snapshot(c, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        // Members are read inside the same snapshot as the times and values, so the three agree.
        const std::vector<HistoryColumn> columns = readHistoryColumns(c, objectId);
        // Both read in the order the server finds them fastest: samples are
        // written in time order, so that is nearly always oldest first, and
        // the rows, all in memory, are walked newest first (sorted here in
        // the rare window whose rows are not in order).
        std::vector<Instant> times;
        {
            const pg::Result rows = c.prepared(
                "SELECT \"Time\" FROM \"HistoryTime\" WHERE \"ObjectID\" = $1 AND \"Time\" >= $2 AND \"Time\" <= $3",
                pg::Params().add(objectId).addInstant(from).addInstant(to));
            times.reserve(static_cast<std::size_t>(rows.rows()));
            for (int r = 0; r < rows.rows(); ++r) times.push_back(rows.instant(r, 0));
            // Sorting happens only when the rows came out of order; reversing then gives newest
            // first.
            if (!std::ranges::is_sorted(times)) std::ranges::sort(times);
            std::ranges::reverse(times);
        }
        HistoryWindowBuilder window(columns, std::move(times));
        // When the builder already reports the window complete, the value query is skipped.
        if (!window.complete()) {
            const pg::Result rows = c.prepared(
                "SELECT \"Time\", \"DatapointID\", \"PropID\", \"Value_Integer\", \"Value_Real\", \"Value_Text\" "
                "FROM \"HistoryValue\" WHERE \"ObjectID\" = $1 AND \"Time\" >= $2 AND \"Time\" <= $3",
                pg::Params().add(objectId).addInstant(from).addInstant(to));
            std::vector<std::pair<Instant, int>> order;  // (time, row), newest first
            order.reserve(static_cast<std::size_t>(rows.rows()));
            // Walking the rows backwards turns rows that arrive oldest first into newest first
            // without a sort.
            for (int r = rows.rows() - 1; r >= 0; --r) order.emplace_back(rows.instant(r, 0), r);
            // The stable sort keeps the reverse row order among equal times.
            if (!std::ranges::is_sorted(order, std::ranges::greater{}, &std::pair<Instant, int>::first))
                std::ranges::stable_sort(order, std::ranges::greater{}, &std::pair<Instant, int>::first);
            for (const auto& [time, r] : order) {
                const auto cell = window.cell(time, rows.integer(r, 1), rows.integer(r, 2));
                // A value is stored only when the builder gives a cell for this time, datapoint
                // and property. Otherwise the loop stops early once the window is complete.
                if (cell.value) *cell.value = datapointVariantOf(storedAt(rows, r, 3), cell.valueType);
                else if (window.complete()) break;
            }
        }
        // Committing ends the read-only snapshot.
        snapshot.commit();
        return window.take();
    });
}

std::vector<EventRow> PostgresStorage::alarmEventsBefore(std::int64_t eventId, int count)
{
    // The SQL text depends only on the schema, so it is built once and reused.
    static const std::string sql = eventPageQuery();
    const auto& columns = eventTable().columns;
    return with([&](pg::Connection& c) {
        const pg::Result result = c.prepared(sql, pg::Params().add(eventId).add(static_cast<std::int64_t>(count)));
        std::vector<EventRow> rows;
        rows.reserve(static_cast<std::size_t>(result.rows()));
        for (int r = 0; r < result.rows(); ++r)
            rows.push_back({rowAt(result, r, columns), result.boolean(r, result.columns() - 1)});
        return rows;
    });
}

std::vector<std::vector<Variant>> PostgresStorage::tableRows(const TableDef& table, const Condition& filter,
                                                             const std::vector<SortKey>& sort)
{
    std::string sql = "SELECT " + selectList(table.columns) + " FROM " + quoted(table.name);
    const std::string where =
        conditionSql(filter, [](std::size_t n) { return "$" + std::to_string(n); }, termColumn);
    if (!where.empty()) sql += " WHERE " + where;
    // Ascending sorts put nulls first and descending sorts put them last, so nulls are at the low
    // end in both directions.
    const std::string orderBy = orderSql(sort, {sortKeys, " ASC NULLS FIRST", " DESC NULLS LAST"});
    // The table key always comes last, so rows with equal sort keys still come back in key order;
    // with no sort, the query is ORDER BY key alone.
    sql += " ORDER BY " + (orderBy.empty() ? std::string() : orderBy + ", ") + std::string(table.key);
    pg::Params params;
    // Parameters are added in the order of conditionLiterals, which must match the placeholder
    // numbering that conditionSql produced.
    for (const Literal& literal : conditionLiterals(filter)) addLiteral(params, literal);
    return with([&](pg::Connection& c) {
        const pg::Result result = c.query(sql, params);
        std::vector<std::vector<Variant>> rows;
        rows.reserve(static_cast<std::size_t>(result.rows()));
        for (int r = 0; r < result.rows(); ++r) rows.push_back(rowAt(result, r, table.columns));
        return rows;
    });
}

std::unique_ptr<ChangeSignal> PostgresStorage::changeSignal()
{
    // The listener uses the same channel, derived from the plant key, that announceCommit
    // notifies.
    return std::make_unique<NotificationSignal>(conninfo_, changeChannel(lockKey_));
}

JournalPosition PostgresStorage::journalPosition()
{
    return with([&](pg::Connection& c) {
        const pg::Result newest = c.prepared("SELECT coalesce(max(\"ChangeID\"), 0) FROM \"DatapointChange\"");
        // The position starts at the newest existing change, so only later changes are reported;
        // an empty journal starts at 0.
        return JournalPosition{0, newest.integer(0, 0)};
    });
}

std::optional<std::vector<JournalEntry>> PostgresStorage::journalAfter(JournalPosition& position)
{
    return with([&](pg::Connection& c) -> std::optional<std::vector<JournalEntry>> {
        const pg::Result rows = c.prepared(
            "SELECT \"ChangeID\", \"DatapointID\", \"PropID\", \"Source\", \"Batch\" FROM \"DatapointChange\" "
            "WHERE \"ChangeID\" > $1 ORDER BY \"ChangeID\"",
            pg::Params().add(position.lastChange));
        // With no new entries, nullopt is returned and the position is left as it was.
        if (rows.rows() == 0) return std::nullopt;
        std::vector<JournalEntry> entries;
        entries.reserve(static_cast<std::size_t>(rows.rows()));
        for (int r = 0; r < rows.rows(); ++r)
            entries.push_back({{static_cast<std::int16_t>(rows.integer(r, 2)), static_cast<std::int32_t>(rows.integer(r, 1))},
                               {rows.integer(r, 3), rows.integer(r, 4)}});
        // The position moves to the last ChangeID read, so the next call starts after it.
        position.lastChange = rows.integer(rows.rows() - 1, 0);
        return entries;
    });
}

void PostgresStorage::installPlant(const PlantLayout& plant)
{
    with([&](pg::Connection& c) {
        // Everything is inserted in one transaction: if any insert fails, none of the plant is
        // kept.
        pg::Transaction transaction(c);
        for (const std::string& group : plant.alarmGroups)
            c.prepared("INSERT INTO \"AlarmGroup\" (\"Name\", \"Text\") VALUES ($1, $2)",
                       pg::Params().add(std::string_view(group)).add(std::string_view(group)));
        for (const auto& [id, name] : fixedProperties())
            c.prepared("INSERT INTO \"DatapointProp\" (\"PropID\", \"Name\") VALUES ($1, $2)",
                       pg::Params().add(std::int32_t{id}).add(std::string_view(name)));
        // An empty text is stored as NULL.
        const auto optionalText = [](pg::Params& p, const std::string& text) -> pg::Params& {
            return text.empty() ? p.addNull() : p.add(std::string_view(text));
        };
        // An integer limit is stored as a double, and a text or empty limit is stored as NULL.
        const auto optionalReal = [](pg::Params& p, const Variant& value) -> pg::Params& {
            const StoredValue stored = storedValueOf(value);
            if (const auto* whole = std::get_if<std::int64_t>(&stored)) return p.add(static_cast<double>(*whole));
            if (const auto* real = std::get_if<double>(&stored)) return p.add(*real);
            return p.addNull();
        };
        for (const DatapointDef& d : plant.datapoints) {
            pg::Params p;
            p.add(d.id).add(std::string_view(d.name)).add(std::string_view(d.text)).add(std::int32_t{d.valueType});
            optionalText(p, d.alarmGroup);
            optionalText(p, d.unit);
            p.add(d.samplingInterval);
            // The nominal value fills parameters $8 to $10 as its three forms.
            addStored(p, storedValueOf(d.nominalValue));
            optionalReal(p, d.alarmLoLimit);
            optionalReal(p, d.alarmHiLimit);
            c.prepared("INSERT INTO \"Datapoint\" (\"DatapointID\", \"Name\", \"Text\", \"ValueType\", \"AlarmGroup\", "
                       "\"Unit\", \"SamplingInterval\", \"NominalValue_Integer\", \"NominalValue_Real\", "
                       "\"NominalValue_Text\", \"AlarmLoLimit\", \"AlarmHiLimit\") "
                       "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12)",
                       p);
        }
        for (const HistoryDef& h : plant.histories) {
            c.prepared("INSERT INTO \"History\" (\"ObjectID\", \"Name\", \"SamplingInterval\") VALUES ($1, $2, $3)",
                       pg::Params().add(h.objectId).add(std::string_view(h.name)).add(h.samplingInterval));
            for (const HistoryMember& m : h.members)
                c.prepared(
                    "INSERT INTO \"HistoryDatapointProp\" (\"ObjectID\", \"DatapointID\", \"PropID\") VALUES ($1, $2, $3)",
                    pg::Params().add(h.objectId).add(m.datapointId).add(std::int32_t{m.propertyId}));
        }
        transaction.commit();
    });
}

std::optional<Instant> PostgresStorage::newestSampleTime()
{
    return with([&](pg::Connection& c) -> std::optional<Instant> {
        // Per history, so each is one step down its index.
        const pg::Result newest = c.prepared(
            "SELECT max((SELECT max(t.\"Time\") FROM \"HistoryTime\" t WHERE t.\"ObjectID\" = h.\"ObjectID\")) "
            "FROM \"History\" h");
        // With no samples in any history, the outer max is NULL and nullopt is returned.
        if (newest.isNull(0, 0)) return std::nullopt;
        return newest.instant(0, 0);
    });
}

void PostgresStorage::writeSimulation(const SimulationBatch& batch, JournalStamp stamp)
{
    // The batch's sample times, each once per history.
    std::vector<std::pair<std::int32_t, Instant>> times;
    times.reserve(batch.samples.size());
    for (const Sample& s : batch.samples) times.emplace_back(s.history, s.time);
    std::ranges::sort(times);
    // Sorting and then removing duplicates keeps each (history, time) pair once: samples (1, t),
    // (1, t) and (2, t) give two time rows.
    times.erase(std::unique(times.begin(), times.end()), times.end());

    pg::CopyRows timeRows;
    for (const auto& [history, time] : times) timeRows.row(2).add(history).addInstant(time);
    pg::CopyRows valueRows;
    for (const Sample& s : batch.samples) {
        // Seven fields per row: four here and the three forms that addStored appends.
        valueRows.row(7).add(s.history).addInstant(s.time).add(s.member.datapointId).add(s.member.propertyId);
        addStored(valueRows, storedValueOf(s.value));
    }
    pg::CopyRows eventRows;
    for (const AlarmEventRecord& e : batch.alarms) {
        eventRows.row(7).add(e.kind).addInstant(e.time).add(e.datapointId).add(e.alarmValue);
        eventRows.add(std::string_view(stateText(e.alarmState)));
        // Only acknowledgements carry a user and a comment; other events get two nulls, so every
        // row has seven fields.
        if (e.kind == EVENT_Acknowledgement)
            eventRows.add(std::string_view(e.user)).add(std::string_view(e.comment));
        else
            eventRows.addNull().addNull();
    }
    const bool journaled = !batch.alarms.empty() || !batch.changes.empty();
    with([&](pg::Connection& c) {
        if (!batch.samples.empty()) {
            const auto [first, last] = std::ranges::minmax_element(batch.samples, {}, &Sample::time);
            // Partitions are ensured before the transaction starts, to cover the batch's earliest
            // through latest sample time.
            partitions_.ensure(c, first->time, last->time);
        }
        pg::Transaction transaction(c);
        // timeRows is empty exactly when there are no samples, so the values are skipped with the
        // times.
        if (!timeRows.empty()) {
            c.copyIn("COPY \"HistoryTime\" (\"ObjectID\", \"Time\") FROM STDIN (FORMAT binary)", timeRows.finish());
            c.copyIn("COPY \"HistoryValue\" (\"ObjectID\", \"Time\", \"DatapointID\", \"PropID\", \"Value_Integer\", "
                     "\"Value_Real\", \"Value_Text\") FROM STDIN (FORMAT binary)",
                     valueRows.finish());
        }
        // The journal lock is taken before events and journal rows are written and is held until
        // the commit.
        if (journaled) lockJournal(c, lockKey_);
        if (!eventRows.empty())
            c.copyIn("COPY \"AlarmEvent\" (\"Kind\", \"Time\", \"DatapointID\", \"AlarmValue\", \"AlarmState\", "
                     "\"User\", \"Comment\") FROM STDIN (FORMAT binary)",
                     eventRows.finish());
        // Alarms update their datapoints in batch order, so for one datapoint the last alarm in
        // the batch is what remains.
        for (const AlarmEventRecord& e : batch.alarms)
            c.prepared("UPDATE \"Datapoint\" SET \"AlarmValue\" = $1, \"AlarmState\" = $2 WHERE \"DatapointID\" = $3",
                       pg::Params()
                           .add(e.alarmValue)
                           .add(std::string_view(stateText(e.alarmState)))
                           .add(e.datapointId));
        for (const auto& [id, value] : batch.actualValues) {
            pg::Params p;
            // The three value forms become $1 to $3, and the datapoint id becomes $4.
            addStored(p, storedValueOf(value)).add(id);
            c.prepared("UPDATE \"Datapoint\" SET \"ActualValue_Integer\" = $1, \"ActualValue_Real\" = $2, "
                       "\"ActualValue_Text\" = $3 WHERE \"DatapointID\" = $4",
                       p);
        }
        copyJournal(c, batch.changes, stamp);
        // The announcement runs after the journal is written, so its highest ChangeID includes
        // this batch.
        if (journaled) announceCommit(c, lockKey_);
        transaction.commit();
    });
}

std::unique_ptr<SimulationLock> PostgresStorage::lockSimulation()
{
    with([&](pg::Connection& c) {
        // The try-lock does not wait: if another session holds the plant's simulator lock, this
        // fails at once.
        if (!tryLockSimulator(c, lockKey_)) throw anotherSimulatorRuns(name_);
        // Set so that startSession takes the lock again after a reconnect.
        simulating_ = true;
    });
    return std::make_unique<SimulatorLock>(*this);
}

DatabaseSummary PostgresStorage::summary()
{
    return with([&](pg::Connection& c) {
        // One snapshot keeps the counts and the history figures consistent with each other.
        pg::Transaction snapshot(c, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        const pg::Result counts = c.query(
            "SELECT (SELECT count(*) FROM \"AlarmGroup\"), (SELECT count(*) FROM \"Datapoint\"), "
            "(SELECT count(*) FROM \"Datapoint\" WHERE \"AlarmState\" <> 'N'), (SELECT count(*) FROM \"AlarmEvent\")");
        DatabaseSummary summary{counts.integer(0, 0), counts.integer(0, 1), counts.integer(0, 2), counts.integer(0, 3),
                                {}};
        const pg::Result histories = c.query(
            "SELECT h.\"ObjectID\", h.\"Name\", h.\"SamplingInterval\", "
            "(SELECT count(*) FROM \"HistoryDatapointProp\" m WHERE m.\"ObjectID\" = h.\"ObjectID\"), "
            "(SELECT count(*) FROM \"HistoryTime\" t WHERE t.\"ObjectID\" = h.\"ObjectID\"), "
            "(SELECT min(\"Time\") FROM \"HistoryTime\" t WHERE t.\"ObjectID\" = h.\"ObjectID\"), "
            "(SELECT max(\"Time\") FROM \"HistoryTime\" t WHERE t.\"ObjectID\" = h.\"ObjectID\") "
            "FROM \"History\" h ORDER BY h.\"ObjectID\"");
        for (int r = 0; r < histories.rows(); ++r) {
            HistorySummary h{static_cast<std::int32_t>(histories.integer(r, 0)), histories.text(r, 1),
                             static_cast<std::int32_t>(histories.integer(r, 2)), histories.integer(r, 3),
                             histories.integer(r, 4), std::nullopt};
            // A history with no samples has null min and max, so it gets no span.
            if (!histories.isNull(r, 5)) h.span = std::pair{histories.instant(r, 5), histories.instant(r, 6)};
            summary.histories.push_back(std::move(h));
        }
        snapshot.commit();
        return summary;
    });
}

void PostgresStorage::grantStation(const std::string& role)
{
    // The qualified name calls the free function rather than this member.
    with([&](pg::Connection& c) { procdb::grantStation(c, role); });
}

PostgresStorage& postgresOf(Storage& storage)
{
    // Throws a logic_error rather than returning null when the storage is not a PostgreSQL one.
    auto* postgres = dynamic_cast<PostgresStorage*>(&storage);
    if (!postgres) throw std::logic_error("the database is not on a PostgreSQL server");
    return *postgres;
}

}  // namespace procdb

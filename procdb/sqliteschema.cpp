#include "procdb/sqliteschema.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/automation/instant.h"
#include "procdb/conditionsql.h"

namespace procdb {

namespace {

// Marks a file as a process database ("TPDB") and names its layout.
constexpr int kApplicationId = 0x54504442;
constexpr int kSchemaVersion = 3;
// Layout 1 kept datapoint value types as variant type codes (2 and 3 whole
// numbers, 4 and 5 reals, 7 dates, 8 texts, 11 booleans).
constexpr int kVariantCodeLayout = 1;
// Layouts 1 and 2 kept sample and event times as local automation dates.
constexpr int kLocalTimeLayout = 2;

std::string createTableSql(const TableDef& t, bool temporary)
{
    std::string sql = std::string(temporary ? "CREATE TEMP TABLE " : "CREATE TABLE ") + quoted(t.name) + " (";
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
        if (i) sql += ", ";
        sql += quoted(t.columns[i].name);
        if (!t.columns[i].sqlType.empty()) sql += " " + std::string(t.columns[i].sqlType);
    }
    sql += std::string(t.constraints) + ")";
    if (t.withoutRowid) sql += " WITHOUT ROWID";
    return sql;
}

}  // namespace

void createSchema(Connection& connection)
{
    Transaction transaction(connection);
    for (const auto& t : schemaTables()) connection.exec(createTableSql(t, false));
    connection.exec("PRAGMA application_id = " + std::to_string(kApplicationId));
    connection.exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
    transaction.commit();
}

namespace {

// Layout 1's value type codes in the database's own numbering, as SQL over `column`.
std::string renumberedValueType(std::string_view column)
{
    const std::string c = quoted(column);
    return "CASE " + c + " WHEN 2 THEN 2 WHEN 3 THEN 3 WHEN 7 THEN 8 WHEN 8 THEN 5 WHEN 11 THEN 9 ELSE 1 END";
}

void checkColumns(Connection& connection, const TableDef& table)
{
    for (const auto& column : table.columns) {
        auto exists = connection.prepare("SELECT count(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE");
        exists.bind(1, table.name).bind(2, column.name);
        if (!exists.step() || exists.integer(0) != 1)
            throw SqliteError(SQLITE_CORRUPT, "the process database's table " + std::string(table.name) +
                                                  " lacks the column " + std::string(column.name));
    }
}

// procdb_instant(date): the instant of a local automation date, for files
// that stored times so. In the repeated autumn hour such a file holds one
// pass only; it is taken as the first.
void addInstantFunction(Connection& connection)
{
    const auto instant = [](sqlite3_context* context, int, sqlite3_value** arguments) {
        if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) return sqlite3_result_null(context);
        sqlite3_result_int64(context, instantOf(sqlite3_value_double(arguments[0]), Fold::Earlier));
    };
    if (sqlite3_create_function_v2(connection.handle(), "procdb_instant", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   instant, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw SqliteError(sqlite3_errcode(connection.handle()), sqlite3_errmsg(connection.handle()));
}

// An older layout's value of a column as this layout has it, as SQL; empty
// where the two agree.
std::string upgradedColumn(const ColumnDef& column, std::int64_t layout)
{
    if (layout == kVariantCodeLayout && column.name == "ValueType") return renumberedValueType(column.name);
    if (layout <= kLocalTimeLayout && column.type == VT_DATE) return "procdb_instant(" + quoted(column.name) + ")";
    return {};
}

bool needsUpgrade(const TableDef& table, std::int64_t layout)
{
    return std::ranges::any_of(table.columns, [&](const ColumnDef& c) { return !upgradedColumn(c, layout).empty(); });
}

// Writers rewrite the file in one transaction with the new layout version.
void upgradeFile(Connection& connection, std::int64_t layout)
{
    Transaction transaction(connection);
    for (const auto& table : schemaTables()) {
        if (table.since > layout) {
            connection.exec(createTableSql(table, false));
            continue;
        }
        std::string assignments;
        for (const auto& column : table.columns) {
            const std::string value = upgradedColumn(column, layout);
            if (value.empty()) continue;
            if (!assignments.empty()) assignments += ", ";
            assignments += quoted(column.name) + " = " + value;
        }
        if (!assignments.empty()) connection.exec("UPDATE " + quoted(table.name) + " SET " + assignments);
    }
    connection.exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
    transaction.commit();
}

// Readers leave the file as it is and see each table of an older layout
// through a view of the same name in the connection's own temporary schema,
// which SQLite searches before the file's.
void mapTables(Connection& connection, std::int64_t layout)
{
    for (const auto& table : schemaTables()) {
        if (table.since > layout) {
            // Empty: the file has nothing of it, and nothing the reader writes goes into the file.
            connection.exec(createTableSql(table, true));
            continue;
        }
        if (!needsUpgrade(table, layout)) continue;
        std::string columns;
        for (const auto& column : table.columns) {
            if (!columns.empty()) columns += ", ";
            const std::string value = upgradedColumn(column, layout);
            columns += value.empty() ? quoted(column.name) : value + " AS " + quoted(column.name);
        }
        connection.exec("CREATE TEMP VIEW " + quoted(table.name) + " AS SELECT " + columns + " FROM main." +
                        quoted(table.name));
    }
}

}  // namespace

void checkSchema(Connection& connection, Access access)
{
    auto id = connection.prepare("PRAGMA application_id");
    if (!id.step() || id.integer(0) != kApplicationId)
        throw SqliteError(SQLITE_NOTADB, "the file is not a process database");
    auto version = connection.prepare("PRAGMA user_version");
    const std::int64_t layout = version.step() ? version.integer(0) : -1;
    if (layout < kVariantCodeLayout || layout > kSchemaVersion)
        throw SqliteError(SQLITE_NOTADB, "the process database has an unknown layout version");
    for (const auto& t : schemaTables()) {
        if (t.since > layout) continue;
        auto exists = connection.prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
        exists.bind(1, t.name);
        if (!exists.step() || exists.integer(0) != 1)
            throw SqliteError(SQLITE_CORRUPT, "the process database lacks the table " + std::string(t.name));
        checkColumns(connection, t);
    }
    if (layout == kSchemaVersion) return;
    addInstantFunction(connection);
    if (access == Access::ReadOnly)
        mapTables(connection, layout);
    else
        upgradeFile(connection, layout);
}

}  // namespace procdb

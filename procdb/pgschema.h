#pragma once
// The tables of a process database on a PostgreSQL server, in the first
// schema of the connection's search path (normally `public`; a server may
// hold several plants in schemas of their own). The tables, columns and
// their meaning are those of schema.h, in typed columns:
//   - whole numbers as smallint, integer or bigint, reals as double precision;
//   - texts as text in the "C" collation, so they compare and sort by their
//     bytes, as in an SQLite file;
//   - sample and event times as timestamptz, UTC instants;
//   - a column that holds any value (holdsAnyValue) as three columns, X_Integer
//     bigint, X_Real double precision and X_Text text, at most one of them
//     set: the forms of storedvalue.h, so every value reads back as it was
//     written;
//   - HistoryTime and HistoryValue partitioned by month of their time, each
//     with its primary key (history, time, ...) as the index that serves a
//     window as one range scan in the partitions it touches;
//   - alarm events and journal entries numbered by identity columns.

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/automation/instant.h"
#include "procdb/postgres.h"
#include "procdb/schema.h"

namespace procdb {

// Makes a new process database's tables and its acknowledgement function;
// refuses a schema that already holds one.
void createPostgresSchema(pg::Connection& connection);
// Raises StorageError unless the schema holds a process database of this layout.
void checkPostgresSchema(pg::Connection& connection);

// The columns that hold a schema column, quoted: its own, or the three of a
// value column.
std::vector<std::string> postgresColumns(const ColumnDef& column);

// Lets a role of operator stations read the plant and acknowledge its alarms
// through AcknowledgeAlarm, and nothing else.
void grantStation(pg::Connection& connection, const std::string& role);

// The key of the plant's advisory locks: its schema's object id.
std::int32_t plantLockKey(pg::Connection& connection);
// Advisory lock classes: the plant's one simulator (held by its session) and
// the writers of alarm events and journal entries (held to the end of their
// transaction, so identities become visible in the order they were drawn).
constexpr std::int32_t kSimulatorLock = 0x54504442;
constexpr std::int32_t kJournalLock = 0x5450444A;

// The monthly partitions of the sample tables known to exist, made as samples need them.
class SamplePartitions {
public:
    // Makes the missing partitions of the months from the first to the last sample time.
    void ensure(pg::Connection& connection, Instant first, Instant last);

private:
    std::set<std::chrono::year_month> months_;  // UTC
};

}  // namespace procdb

#pragma once
// Files of older layouts, made from a file of today's.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

#include "platform/automation/instant.h"
#include "procdb/sqlite.h"

namespace procdb {

// Turns a file back into an older layout (1 or 2), which kept sample and
// event times as local automation dates and had no change journal.
inline void storeOldLayout(const std::string& path, int layout)
{
    procdb::Connection c(path, procdb::Access::ReadWrite);
    const auto localDate = [](sqlite3_context* context, int, sqlite3_value** arguments) {
        sqlite3_result_double(context, localDateOf(sqlite3_value_int64(arguments[0])));
    };
    ASSERT_EQ(sqlite3_create_function_v2(c.handle(), "local_date", 1, SQLITE_UTF8, nullptr, localDate, nullptr, nullptr,
                                         nullptr),
              SQLITE_OK);
    c.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    // Under local times the repeated hour's second pass (the instants an hour
    // after which the clock showed the same) overwrote the first.
    for (const char* table : {"HistoryTime", "HistoryValue"})
        c.exec(std::string("DELETE FROM ") + table + " WHERE local_date(Time - 3600000) = local_date(Time)");
    for (const char* table : {"HistoryTime", "HistoryValue", "AlarmEvent"})
        c.exec(std::string("UPDATE ") + table + " SET Time = local_date(Time)");
    c.exec("DROP TABLE DatapointChange");
    c.exec("PRAGMA user_version = " + std::to_string(layout));
    c.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

}  // namespace procdb

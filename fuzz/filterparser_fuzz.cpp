// Feeds arbitrary filter and sort texts to the table parser of procdb. The
// first byte chooses the table and whether the rest, read as UTF-16 code
// units, is a filter or a sort. A refused text raises E_INVALIDARG; accepted
// text must give SQL that SQLite prepares against a real database, with as
// many parameters as the parser bound.

#include <sqlite3.h>

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/automation/automationexception.h"
#include "procdb/conditionsql.h"
#include "procdb/filterparser.h"
#include "procdb/schema.h"
#include "procdb/sqlite.h"
#include "procdb/sqliteschema.h"

namespace {

procdb::Connection& database()
{
    static QTemporaryDir dir;
    static procdb::Connection connection(dir.filePath("fuzz.db").toStdString(), procdb::Access::Create);
    static const bool made = (procdb::createSchema(connection), true);
    (void)made;
    return connection;
}

// SQLite's own prepare, uncached: every accepted text is a new statement.
int parameterCount(const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database().handle(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) std::abort();
    const int count = sqlite3_bind_parameter_count(statement);
    sqlite3_finalize(statement);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const auto& tables = procdb::schemaTables();
    const procdb::TableDef& table = tables[(data[0] >> 1) % tables.size()];
    std::u16string text((size - 1) / 2, u'\0');
    std::memcpy(text.data(), data + 1, text.size() * sizeof(char16_t));
    const std::string from = "SELECT * FROM " + procdb::quoted(table.name);
    try {
        if (data[0] & 1) {
            const std::string order = procdb::orderSql(procdb::parseSort(table, text));
            if (parameterCount(from + (order.empty() ? "" : " ORDER BY " + order)) != 0) std::abort();
        } else {
            const procdb::Condition condition = procdb::parseFilter(table, text);
            const std::string where = procdb::conditionSql(condition, [](std::size_t) { return std::string("?"); });
            const std::string sql = from + (where.empty() ? "" : " WHERE " + where);
            if (parameterCount(sql) != static_cast<int>(procdb::conditionLiterals(condition).size())) std::abort();
        }
    } catch (const AutomationException& e) {
        if (e.code() != E_INVALIDARG) std::abort();
    }
    return 0;
}

#pragma once
// The tables of a process database file: their columns, the automation type
// each column is read as, and the statements that make a new file.

#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/types.h"
#include "procdb/sqlite.h"

namespace procdb {

struct ColumnDef {
    std::string_view name;
    std::string_view sqlType;
    // VT_VARIANT: the stored value as it is; VT_DATE: an instant (instant.h),
    // a local automation date at the interface.
    VARTYPE type;
};

struct TableDef {
    std::string_view name;
    std::vector<ColumnDef> columns;
    std::string_view constraints;  // appended to the column list
    std::string_view key;          // default row order
    bool withoutRowid = false;
    int since = 1;  // the layout that brought the table

    // The column with this name in any letter case; nullptr when the table has none.
    const ColumnDef* column(std::u16string_view name) const;
};

const std::vector<TableDef>& schemaTables();
// A table by name in any letter case; nullptr when the schema has none.
const TableDef* findTable(std::u16string_view name);

// Makes the tables and indexes of a new file.
void createSchema(Connection& connection);
// Raises SqliteError unless the file is a process database of this version
// or an older one with every table and column. An older file is brought to
// this layout (layout 1's datapoint value types renumbered, layouts 1 and 2's
// local sample and event times made instants): in the file for a writer, and
// only as the connection sees it for a reader, which leaves the file unchanged.
void checkSchema(Connection& connection, Access access);

// SQL text of a name from the schema, quoted as an identifier.
std::string quoted(std::string_view identifier);

}  // namespace procdb

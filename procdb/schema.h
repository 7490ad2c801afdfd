#pragma once
// The tables of a process database file: their columns, the automation type
// each column is read as, and the statements that make a new file.

#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/types.h"

namespace procdb {

class Connection;

struct ColumnDef {
    std::string_view name;
    std::string_view sqlType;
    VARTYPE type;  // VT_VARIANT: the stored value as it is
};

struct TableDef {
    std::string_view name;
    std::vector<ColumnDef> columns;
    std::string_view constraints;  // appended to the column list
    std::string_view key;          // default row order
    bool withoutRowid = false;

    // The column with this name in any letter case; nullptr when the table has none.
    const ColumnDef* column(std::u16string_view name) const;
};

const std::vector<TableDef>& schemaTables();
// A table by name in any letter case; nullptr when the schema has none.
const TableDef* findTable(std::u16string_view name);

// Makes the tables and indexes of a new file.
void createSchema(Connection& connection);
// Raises SqliteError unless the file is a process database of this version
// or of layout 1, whose datapoint value types it renumbers to this layout.
void checkSchema(Connection& connection);

// SQL text of a name from the schema, quoted as an identifier.
std::string quoted(std::string_view identifier);

}  // namespace procdb

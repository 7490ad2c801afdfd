#pragma once
// The tables of a process database: their columns and the automation type
// each column is read as (with SQLite's column types, which sqliteschema.cpp
// makes a new file with).

#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/types.h"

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

// A column without a declared type holds any value (storedvalue.h): a
// datapoint's nominal and actual value, a history sample.
inline bool holdsAnyValue(const ColumnDef& column) { return column.type == VT_VARIANT && column.sqlType.empty(); }

const std::vector<TableDef>& schemaTables();
// A table by name in any letter case; nullptr when the schema has none.
const TableDef* findTable(std::u16string_view name);

}  // namespace procdb

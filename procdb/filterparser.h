#pragma once
// Filters and sort orders of table objects arrive as text such as
// "[ObjectID]=3 AND [PropID]<>-3002" or "[DatapointID], [PropID] DESC".
// They are parsed against the table's own columns and turned into SQL whose
// names come from the schema and whose literals are bound parameters, so no
// part of the text reaches SQL as it was written. Anything else is refused
// with E_INVALIDARG and a text naming what was wrong.
//
// filter := condition { AND condition }
// condition := column operator literal | column IS [NOT] NULL
// operator := = | <> | != | < | <= | > | >=
// literal := integer | decimal number | 'text' ('' inside for a quote)
// sort := column [ASC | DESC] { , column [ASC | DESC] }
// column := [name] | name

#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/variant.h"
#include "procdb/schema.h"

namespace procdb {

struct SqlCondition {
    std::string sql;  // empty: no condition
    std::vector<Variant> parameters;
};

SqlCondition parseFilter(const TableDef& table, std::u16string_view filter);
// The ORDER BY list; empty for an empty sort.
std::string parseSort(const TableDef& table, std::u16string_view sort);

}  // namespace procdb

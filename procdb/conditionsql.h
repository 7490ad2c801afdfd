#pragma once
// SQL text for the storages: names from the schema quoted as identifiers, and
// a table's filter and sort order (filterparser.h) with each literal a
// placeholder that the storage names in its engine's way (SQLite `?`,
// PostgreSQL `$1`, `$2`, ...) and binds from conditionLiterals in that order.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "procdb/filterparser.h"

namespace procdb {

// SQL text of a name from the schema, quoted as an identifier.
std::string quoted(std::string_view identifier);

// The placeholder text of the n-th literal, counted from 1.
using Placeholder = std::function<std::string(std::size_t n)>;

// What a term compares: its column's quoted name unless an engine keeps the
// column in another form.
using TermColumn = std::function<std::string(const Term& term)>;

// The WHERE condition; empty when the condition has no terms.
std::string conditionSql(const Condition& condition, const Placeholder& placeholder,
                         const TermColumn& column = {});
// The literals of the condition in the order of their placeholders.
std::vector<Literal> conditionLiterals(const Condition& condition);
// How an engine sorts a column: the expressions it orders by (by default the
// quoted name), each followed by the direction's text. Null sorts first in
// ascending order on every engine.
struct SortStyle {
    std::function<std::vector<std::string>(const ColumnDef& column)> keys;
    std::string_view ascending = " ASC";
    std::string_view descending = " DESC";
};

// The ORDER BY list; empty for an empty sort.
std::string orderSql(const std::vector<SortKey>& sort, const SortStyle& style = {});

}  // namespace procdb

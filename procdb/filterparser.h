#pragma once
// Filters and sort orders of table objects arrive as text such as
// "[ObjectID]=3 AND [PropID]<>-3002" or "[DatapointID], [PropID] DESC".
// They are parsed against the table's own columns into a condition and a sort
// order that name the schema's columns and carry the literals as typed values,
// for each storage to render in its own SQL with its own placeholders
// (conditionsql.h), so no part of the text reaches SQL as it was written.
// Anything else is refused with E_INVALIDARG and a text naming what was wrong.
//
// filter := condition { AND condition }
// condition := column operator literal | column IS [NOT] NULL
// operator := = | <> | != | < | <= | > | >=
// literal := integer | decimal number | 'text' ('' inside for a quote)
// sort := column [ASC | DESC] { , column [ASC | DESC] }
// column := [name] | name

#include <string_view>
#include <variant>
#include <vector>

#include "platform/automation/instant.h"
#include "platform/automation/variant.h"
#include "procdb/schema.h"

namespace procdb {

enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, OneOf, NoneOf, IsNull, IsNotNull };

// A literal as written (a whole number, a real or a text), or an instant for a time column.
using Literal = std::variant<Variant, Instant>;

// One condition on a column: OneOf and NoneOf take two literals, IsNull and
// IsNotNull none, the others one.
struct Term {
    const ColumnDef* column;
    Comparison comparison;
    std::vector<Literal> literals;
};

// Rows for which every term holds; no terms: every row.
struct Condition {
    std::vector<Term> terms;
};

struct SortKey {
    const ColumnDef* column;
    bool descending;
};

Condition parseFilter(const TableDef& table, std::u16string_view filter);
// The columns to order by, most significant first; empty for an empty sort.
std::vector<SortKey> parseSort(const TableDef& table, std::u16string_view sort);

}  // namespace procdb

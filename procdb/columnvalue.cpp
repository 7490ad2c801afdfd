/*
 * Converts between SQLite columns and automation Variants. `columnValue` reads a column as the
 * requested VARTYPE. Its fallback and `datapointValue` go through a StoredValue (null, integer,
 * real or text) taken from the column's stored type. `bindVariant` goes the other way, through
 * `storedValueOf`.
 */
#include "procdb/columnvalue.h"

#include <sqlite3.h>

#include "platform/automation/bstr.h"
#include "platform/automation/instant.h"
#include "procdb/sqlite.h"
#include "procdb/storedvalue.h"

namespace procdb {

namespace {

// A BLOB or NULL column matches no case and becomes monostate.
StoredValue storedValue(const Statement& statement, int column)
{
    switch (sqlite3_column_type(statement.handle(), column)) {
    case SQLITE_INTEGER: return statement.integer(column);
    case SQLITE_FLOAT: return statement.real(column);
    case SQLITE_TEXT: return statement.text(column);
    default: return std::monostate{};
    }
}

}  // namespace

Variant columnValue(const Statement& statement, int column, VARTYPE type)
{
    // NULL is checked before the type switch, so no branch turns a missing value into 0, false or
    // an empty string.
    if (statement.isNull(column)) return Variant::null();
    switch (type) {
    case VT_I2:
        return Variant(static_cast<std::int16_t>(statement.integer(column)));
    case VT_I4:
        return Variant(static_cast<std::int32_t>(statement.integer(column)));
    case VT_R8:
        return Variant(statement.real(column));
    case VT_DATE:
        return Variant::fromDate(localDateOf(statement.integer(column)));
    case VT_BOOL:
        return Variant(statement.integer(column) != 0);
    case VT_BSTR:
        return Variant(toUtf16(statement.text(column)));
    default:
        // Any type not listed, VT_VARIANT among them, follows the column's own stored type.
        return variantOf(storedValue(statement, column));
    }
}

Variant datapointValue(const Statement& statement, int column, std::int16_t valueType)
{
    return datapointVariantOf(storedValue(statement, column), valueType);
}

void bindVariant(Statement& statement, int index, const Variant& value)
{
    std::visit(
        [&]<class T>(const T& stored) {
            // A monostate value binds SQL NULL; every other alternative goes to the bind overload
            // for its type.
            if constexpr (std::is_same_v<T, std::monostate>)
                statement.bindNull(index);
            else
                statement.bind(index, stored);
        },
        storedValueOf(value));
}

}  // namespace procdb

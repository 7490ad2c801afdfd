#include "procdb/columnvalue.h"

#include <sqlite3.h>

#include <limits>

#include "database/interfaces.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/bstr.h"
#include "platform/automation/instant.h"
#include "procdb/sqlite.h"

namespace procdb {

namespace {

Variant storedValue(const Statement& statement, int column)
{
    switch (sqlite3_column_type(statement.handle(), column)) {
    case SQLITE_INTEGER: {
        const std::int64_t v = statement.integer(column);
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
            return Variant(static_cast<std::int32_t>(v));
        return Variant(static_cast<double>(v));
    }
    case SQLITE_FLOAT:
        return Variant(statement.real(column));
    case SQLITE_TEXT:
        return Variant(toUtf16(statement.text(column)));
    default:
        return Variant::null();
    }
}

}  // namespace

Variant columnValue(const Statement& statement, int column, VARTYPE type)
{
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
        return storedValue(statement, column);
    }
}

Variant datapointValue(const Statement& statement, int column, std::int16_t valueType)
{
    if (valueType == DPVT_BOOL && !statement.isNull(column)) return Variant(statement.integer(column) != 0);
    return storedValue(statement, column);
}

void bindVariant(Statement& statement, int index, const Variant& value)
{
    const Variant& v = value.deref();
    switch (v.vt()) {
    case VT_EMPTY:
    case VT_NULL:
        statement.bindNull(index);
        return;
    case VT_I2:
        statement.bind(index, v.iVal());
        return;
    case VT_I4:
        statement.bind(index, v.lVal());
        return;
    case VT_UI1:
        statement.bind(index, v.bVal());
        return;
    case VT_BOOL:
        statement.bind(index, v.boolVal() ? 1 : 0);
        return;
    case VT_R4:
        statement.bind(index, static_cast<double>(v.fltVal()));
        return;
    case VT_R8:
        statement.bind(index, v.dblVal());
        return;
    case VT_DATE:
        statement.bind(index, v.date());
        return;
    case VT_BSTR:
        statement.bind(index, toAnsi(v.bstrVal()));
        return;
    default:
        throw AutomationException(DISP_E_TYPEMISMATCH, "The value cannot be stored in a column.");
    }
}

}  // namespace procdb

/*
 * Wraps calls on the process database's objects so that every failure leaves as an
 * AutomationException. Typed calls go through throwIfDatabaseFailed, which adds the database's own
 * message when the thread's error object matches the failed result; other failures go through
 * throwIfFailed. datapointById and databaseOf fetch a dispatch object and query it for the typed
 * interface. TableCursor drives one table late-bound by dispatch id: a reader sets filter and
 * sort, opens, reads fields until atEnd, moves next, and finally closes.
 */
#include "database/databasecalls.h"

#include "database/dispids.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/errorinfo.h"

void throwIfDatabaseFailed(HRESULT result)
{
    if (SUCCEEDED(result)) return;
    std::optional<ErrorInfo> info = takeErrorInfo();
    // Error info whose code differs from this result belongs to another failure; it is taken and
    // dropped, and only the bare result is raised.
    if (info && info->code == result) throw AutomationException(result, info->description, info->source);
    throw AutomationException(result);
}

ComPtr<IDatapoint> datapointById(IProcessDatabase& database, std::int32_t id)
{
    ComPtr<IDispatch> object;
    throwIfDatabaseFailed(database.get_Datapoint(Variant(id), object.put()));
    // h starts as a failure, so unless the query sets a success code the next check throws.
    HRESULT h = E_POINTER;
    auto datapoint = object.as<IDatapoint>(&h);
    throwIfFailed(h);
    return datapoint;
}

ComPtr<IProcessDatabase> databaseOf(IHistory& history)
{
    ComPtr<IDispatch> object;
    throwIfFailed(history.get_Database(object.put()));
    HRESULT h = E_POINTER;
    auto database = object.as<IProcessDatabase>(&h);
    throwIfFailed(h);
    return database;
}

namespace {

ComPtr<IDispatch> tableByName(IDispatch& database, std::u16string_view name)
{
    Variant object = DispatchDriver(ComPtr<IDispatch>(&database)).getProperty(dbdisp::Database_Table,
                                                                               {Variant(std::u16string(name))});
    // The property comes back as whatever Variant the table answers; it is converted to a dispatch
    // pointer, and a null one throws rather than yielding an empty table.
    throwIfFailed(object.changeType(VT_DISPATCH));
    if (!object.pdispVal()) throw AutomationException(E_POINTER);
    return ComPtr<IDispatch>(object.pdispVal());
}

}  // namespace

// The table is looked up by name here, so an unknown name throws before any cursor exists.
TableCursor::TableCursor(IDispatch& database, std::u16string_view tableName)
    : driver_(tableByName(database, tableName))
{
}

TableCursor::TableCursor(ComPtr<IDispatch> table) : driver_(std::move(table)) {}

void TableCursor::setFilter(std::u16string_view filter)
{
    driver_.putProperty(dbdisp::Table_Filter, Variant(std::u16string(filter)));
}

void TableCursor::setSort(std::u16string_view sort)
{
    driver_.putProperty(dbdisp::Table_Sort, Variant(std::u16string(sort)));
}

void TableCursor::open() { driver_.invokeMethod(dbdisp::Table_Open); }

bool TableCursor::atEnd() const
{
    Variant end = driver_.getProperty(dbdisp::Table_EndOfTable);
    throwIfFailed(end.changeType(VT_BOOL));
    return end.boolVal();
}

void TableCursor::moveNext() { driver_.invokeMethod(dbdisp::Table_MoveNext); }

Variant TableCursor::field(std::u16string_view name) const
{
    return driver_.getProperty(dbdisp::Table_Field, {Variant(std::u16string(name))});
}

void TableCursor::close() { driver_.invokeMethod(dbdisp::Table_Close); }

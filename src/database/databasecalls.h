#pragma once
// Helpers the controls use to call the process database. Every failure is
// raised as AutomationException, for the caller's reading loop to catch.

#include <string>
#include <string_view>

#include "database/interfaces.h"
#include "platform/automation/comptr.h"
#include "platform/automation/dispatchdriver.h"

// Raises the failed result of a typed call on a database object as an
// automation error carrying the cause the object left in the thread's error
// object (the database's own message), if it left one for this result.
void throwIfDatabaseFailed(HRESULT result);

// The datapoint with a 32-bit id, through the database's typed interface.
ComPtr<IDatapoint> datapointById(IProcessDatabase& database, std::int32_t id);

// The database object behind a history or table object's "database" property.
ComPtr<IProcessDatabase> databaseOf(IHistory& history);

// A table of the database opened by name (late-bound), for reading rows.
class TableCursor {
public:
    TableCursor(IDispatch& database, std::u16string_view tableName);
    explicit TableCursor(ComPtr<IDispatch> table);

    void setFilter(std::u16string_view filter);
    void setSort(std::u16string_view sort);
    void open();  // opens or requeries
    bool atEnd() const;
    void moveNext();
    Variant field(std::u16string_view name) const;
    void close();

    IDispatch* table() const { return driver_.object(); }

private:
    DispatchDriver driver_;
};

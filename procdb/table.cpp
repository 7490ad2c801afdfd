/*
 * Serves one table to late-bound callers as a snapshot cursor. The Filter and Sort setters parse
 * their text against the table definition and keep both the text and the parsed form. Open hands
 * the parsed forms to the database's storage and keeps the rows it returns, with position_ on the
 * first one. MoveNext advances position_ and Field reads a column of the current row. A filter or
 * sort set after Open applies only at the next Open, and mutex_ guards the texts, parsed forms,
 * rows and position.
 */
#include "procdb/table.h"

#include "database/dispids.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/bstr.h"
#include "procdb/database.h"
#include "procdb/faults.h"

namespace procdb {

Table::Table(ComPtr<Database> database, const TableDef& definition)
    : database_(std::move(database)), definition_(definition)
{
}

const DispatchMap<Table>& Table::dispatchMap()
{
    static const auto map = DispatchMap<Table>()
                                .property<&Table::database>(dbdisp::Table_Database, "Database", DISPATTR_NONE)
                                .property<&Table::filter, &Table::setFilter>(dbdisp::Table_Filter, "Filter",
                                                                             DISPATTR_NONE)
                                .property<&Table::sort, &Table::setSort>(dbdisp::Table_Sort, "Sort", DISPATTR_NONE)
                                .property<&Table::endOfTable>(dbdisp::Table_EndOfTable, "EndOfTable", DISPATTR_NONE)
                                .method<&Table::open>(dbdisp::Table_Open, "Open")
                                .method<&Table::close>(dbdisp::Table_Close, "Close")
                                .method<&Table::moveNext>(dbdisp::Table_MoveNext, "MoveNext")
                                .property<&Table::field>(dbdisp::Table_Field, "Field", DISPATTR_NONE);
    return map;
}

ComPtr<IDispatch> Table::database()
{
    checkFault("Table.Database");
    return dispatchOf(database_);
}

std::u16string Table::filter()
{
    std::lock_guard lock(mutex_);
    return filterText_;
}

void Table::setFilter(const std::u16string& filter)
{
    checkFault("Table.Filter");
    // Parsing happens before the lock and before any member changes, so a filter that fails to
    // parse throws and leaves the old text and condition in place.
    Condition parsed = parseFilter(definition_, filter);
    std::lock_guard lock(mutex_);
    filterText_ = filter;
    filter_ = std::move(parsed);
}

std::u16string Table::sort()
{
    std::lock_guard lock(mutex_);
    return sortText_;
}

void Table::setSort(const std::u16string& sort)
{
    checkFault("Table.Sort");
    std::vector<SortKey> parsed = parseSort(definition_, sort);
    std::lock_guard lock(mutex_);
    sortText_ = sort;
    sort_ = std::move(parsed);
}

bool Table::endOfTable()
{
    checkFault("Table.EndOfTable");
    std::lock_guard lock(mutex_);
    // True before the first Open, after Close and for an empty result, since rows_ is then empty.
    return position_ >= rows_.size();
}

void Table::open()
{
    checkFault("Table.Open");
    std::lock_guard lock(mutex_);
    rows_ = database_->storage().tableRows(definition_, filter_, sort_);
    position_ = 0;
}

void Table::close()
{
    checkFault("Table.Close");
    std::lock_guard lock(mutex_);
    rows_.clear();
    position_ = 0;
}

void Table::moveNext()
{
    checkFault("Table.MoveNext");
    std::lock_guard lock(mutex_);
    // MoveNext from the last row is allowed and leaves position_ equal to the row count, which
    // EndOfTable reports; one more call throws.
    if (position_ >= rows_.size())
        throw AutomationException(E_UNEXPECTED, "The table " + std::string(definition_.name) + " has no current record.",
                                  "procdb");
    ++position_;
}

Variant Table::field(const std::u16string& name)
{
    checkFault("Table.Field");
    const ColumnDef* column = definition_.column(name);
    if (!column)
        throw AutomationException(E_INVALIDARG,
                                  "The table " + std::string(definition_.name) + " has no field \"" + toAnsi(name) + "\".",
                                  "procdb");
    std::lock_guard lock(mutex_);
    if (position_ >= rows_.size())
        throw AutomationException(E_UNEXPECTED, "The table " + std::string(definition_.name) + " has no current record.",
                                  "procdb");
    // The column's index is its offset in definition_.columns, so the third column gives 2; this
    // relies on each row holding its values in that column order.
    return rows_[position_][static_cast<std::size_t>(column - definition_.columns.data())];
}

}  // namespace procdb

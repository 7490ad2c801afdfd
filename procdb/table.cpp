#include "procdb/table.h"

#include "database/dispids.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/bstr.h"
#include "procdb/columnvalue.h"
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
    SqlCondition parsed = parseFilter(definition_, filter);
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
    std::string parsed = parseSort(definition_, sort);
    std::lock_guard lock(mutex_);
    sortText_ = sort;
    orderBy_ = std::move(parsed);
}

bool Table::endOfTable()
{
    checkFault("Table.EndOfTable");
    std::lock_guard lock(mutex_);
    return position_ >= rows_.size();
}

void Table::open()
{
    checkFault("Table.Open");
    std::lock_guard lock(mutex_);
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < definition_.columns.size(); ++i)
        sql += (i ? ", " : "") + quoted(definition_.columns[i].name);
    sql += " FROM " + quoted(definition_.name);
    if (!filter_.sql.empty()) sql += " WHERE " + filter_.sql;
    sql += " ORDER BY " + (orderBy_.empty() ? std::string() : orderBy_ + ", ") + std::string(definition_.key);
    rows_ = database_->store().with([&](Connection& c) {
        std::vector<std::vector<Variant>> rows;
        auto st = c.prepare(sql);
        for (std::size_t i = 0; i < filter_.parameters.size(); ++i)
            bindVariant(st, static_cast<int>(i + 1), filter_.parameters[i]);
        while (st.step()) {
            std::vector<Variant> row;
            row.reserve(definition_.columns.size());
            for (std::size_t i = 0; i < definition_.columns.size(); ++i)
                row.push_back(columnValue(st, static_cast<int>(i), definition_.columns[i].type));
            rows.push_back(std::move(row));
        }
        return rows;
    });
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
    return rows_[position_][static_cast<std::size_t>(column - definition_.columns.data())];
}

}  // namespace procdb

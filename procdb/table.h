#pragma once
// A table of the database, read row by row through late-bound calls: set a
// filter and a sort, open (or requery), read fields by name, move next,
// close. Opening reads the selected rows at once, so a reader never holds
// the file while it walks them.

#include <mutex>
#include <vector>

#include "database/interfaces.h"
#include "platform/automation/comobject.h"
#include "platform/automation/dispatchmap.h"
#include "procdb/filterparser.h"

namespace procdb {

class Database;

class Table final : public ComObject<DispatchImpl<Table, IDatabaseTable>, IAgileObject> {
public:
    Table(ComPtr<Database> database, const TableDef& definition);

    static const DispatchMap<Table>& dispatchMap();

    ComPtr<IDispatch> database();
    std::u16string filter();
    void setFilter(const std::u16string& filter);
    std::u16string sort();
    void setSort(const std::u16string& sort);
    bool endOfTable();
    void open();
    void close();
    void moveNext();
    Variant field(const std::u16string& name);

private:
    ComPtr<Database> database_;
    const TableDef& definition_;
    std::mutex mutex_;
    std::u16string filterText_;
    Condition filter_;
    std::u16string sortText_;
    std::vector<SortKey> sort_;
    std::vector<std::vector<Variant>> rows_;
    std::size_t position_ = 0;
};

}  // namespace procdb

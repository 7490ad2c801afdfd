#pragma once
// Late-bound access by name to the columns of an object's row. Datapoints and
// alarm events answer their documented members from their dispatch map and
// every other column of their table by name (any letter case), as a
// read-only property with a dispatch id of its own.

#include <functional>

#include "platform/automation/dispatchmap.h"
#include "procdb/schema.h"

namespace procdb {

// Dispatch ids of columns: this base plus the column's position in the table.
constexpr DISPID kColumnDispidBase = 1000;

// The column a dispatch id names, or nullptr.
const ColumnDef* columnOfDispid(const TableDef& table, DISPID id);

// GetIDsOfNames: the map's members first, then the table's columns.
template <class T>
HRESULT namedColumnIds(const DispatchMap<T>& map, const TableDef& table, const char16_t* const* names,
                       std::uint32_t count, DISPID* ids)
{
    const HRESULT h = map.getIDsOfNames(names, count, ids);
    if (h != DISP_E_UNKNOWNNAME || count != 1) return h;
    if (const ColumnDef* c = table.column(names[0])) {
        ids[0] = kColumnDispidBase + static_cast<DISPID>(c - table.columns.data());
        return S_OK;
    }
    return h;
}

// Invoke of a column property: a get without arguments.
HRESULT invokeColumn(std::uint16_t flags, const DISPPARAMS* params, Variant* result, EXCEPINFO* info,
                     const std::function<Variant()>& read);

}  // namespace procdb

/*
 * Turns a column's dispatch id back into its table column, and runs a column read for Invoke. Only
 * a property get or a method call with no arguments is allowed.
 */
#include "procdb/namedcolumns.h"

namespace procdb {

const ColumnDef* columnOfDispid(const TableDef& table, DISPID id)
{
    // For example, 1002 names the third column; ids below the base or past the last column give
    // nullptr.
    const DISPID index = id - kColumnDispidBase;
    if (index < 0 || index >= static_cast<DISPID>(table.columns.size())) return nullptr;
    return &table.columns[static_cast<std::size_t>(index)];
}

HRESULT invokeColumn(std::uint16_t flags, const DISPPARAMS* params, Variant* result, EXCEPINFO* info,
                     const std::function<Variant()>& read)
{
    if (!(flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD))) return DISP_E_MEMBERNOTFOUND;
    if (params && params->cArgs != 0) return DISP_E_BADPARAMCOUNT;
    Variant value;
    const HRESULT h = dispatch_detail::guardedCall([&] { value = read(); }, info);
    if (SUCCEEDED(h) && result) *result = std::move(value);
    return h;
}

}  // namespace procdb

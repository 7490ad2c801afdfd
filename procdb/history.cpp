/*
 * Serves a history's members by asking the database's storage on every call; the object keeps only
 * the database and the object id. Each operation checks its injected fault first. The late-bound
 * GetDatapoints and GetValues go through the Into forms, which take by-reference Variants and
 * write through them. The early-bound entry points refuse null out pointers before doing any work.
 */
#include "procdb/history.h"

#include "platform/automation/automationexception.h"
#include "platform/automation/variantchange.h"
#include "procdb/database.h"
#include "procdb/faults.h"
#include "procdb/typedcall.h"

namespace procdb {

namespace {

// A bound of a window, a local date, as the instant it names on its side of
// the window (fold); empty means open on that side.
Instant boundOf(const Variant& bound, Fold fold, Instant open)
{
    const Variant& b = bound.deref();
    // An empty bound, read through deref, leaves that side open: from becomes kEarliestInstant and
    // to becomes kLatestInstant.
    if (b.isEmpty()) return open;
    Variant date;
    // Any value that VariantChangeType can turn into a date is accepted; anything else raises
    // DISP_E_TYPEMISMATCH.
    if (FAILED(VariantChangeType(&date, b, 0, VT_DATE)))
        throw AutomationException(DISP_E_TYPEMISMATCH, "A bound of the time window is not a date.", "procdb");
    return instantOf(date.date(), fold);
}

Variant* outTarget(const Variant& argument)
{
    // Only a reference to a Variant with a non-null pointer is accepted. A by-value argument or a
    // reference to another type raises DISP_E_TYPEMISMATCH.
    if (argument.vt() != (VT_BYREF | VT_VARIANT) || !argument.pvarVal())
        throw AutomationException(DISP_E_TYPEMISMATCH, "An out argument must be passed by reference.", "procdb");
    return argument.pvarVal();
}

}  // namespace

History::History(ComPtr<Database> database, std::int32_t objectId)
    : database_(std::move(database)), objectId_(objectId)
{
}

const DispatchMap<History>& History::dispatchMap()
{
    // Late-bound callers reach GetDatapoints and GetValues through the Into forms, which unwrap
    // their by-reference arguments.
    static const auto map = DispatchMap<History>()
                                .property<&History::name>(7, "Name", DISPATTR_NONE)
                                .property<&History::database>(10, "Database", DISPATTR_NONE)
                                .method<&History::datapointsInto>(11, "GetDatapoints")
                                .method<&History::valuesInto>(12, "GetValues")
                                .property<&History::samplingInterval>(13, "SamplingInterval", DISPATTR_NONE);
    return map;
}

HistoryInfo History::info()
{
    std::optional<HistoryInfo> info = database_->storage().history(objectId_);
    // Each call reads the row anew, so a history removed after this object was made fails here
    // with E_FAIL.
    if (!info) throw AutomationException(E_FAIL, "The history no longer exists.", "procdb");
    return std::move(*info);
}

std::u16string History::name()
{
    checkFault("History.Name");
    return toUtf16(info().name);
}

ComPtr<IDispatch> History::database()
{
    checkFault("History.Database");
    return dispatchOf(database_);
}

std::int32_t History::samplingInterval()
{
    checkFault("History.SamplingInterval");
    return info().samplingInterval;
}

void History::datapoints(Variant* datapointIds, Variant* propertyIds)
{
    checkFault("History.GetDatapoints");
    const auto columns = database_->storage().historyColumns(objectId_);
    // The two arrays run in parallel: index i of both names one member, in the order
    // historyColumns returns. The outputs are written only after both arrays are filled.
    SafeArray ids = SafeArray::vector(VT_I4, static_cast<std::uint32_t>(columns.size()));
    SafeArray props = SafeArray::vector(VT_I2, static_cast<std::uint32_t>(columns.size()));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        ids.data<std::int32_t>()[i] = columns[i].member.datapointId;
        props.data<std::int16_t>()[i] = columns[i].member.propertyId;
    }
    *datapointIds = Variant(std::move(ids));
    *propertyIds = Variant(std::move(props));
}

void History::values(const Variant& to, const Variant& from, Variant* times, Variant* values)
{
    checkFault("History.GetValues");
    // The first argument, to, is the upper bound and takes the later pass of a repeated local
    // hour; from takes the earlier pass. A window that starts or ends inside that hour therefore
    // covers both passes.
    const Instant upper = boundOf(to, Fold::Later, kLatestInstant);
    const Instant lower = boundOf(from, Fold::Earlier, kEarliestInstant);
    HistoryWindow window = database_->storage().historyWindow(objectId_, lower, upper);
    *times = Variant(std::move(window.times));
    *values = Variant(std::move(window.values));
}

void History::datapointsInto(const Variant& datapointIds, const Variant& propertyIds)
{
    datapoints(outTarget(datapointIds), outTarget(propertyIds));
}

void History::valuesInto(const Variant& to, const Variant& from, const Variant& times, const Variant& values)
{
    // The this-> is needed because the parameter named values hides the member function.
    this->values(to, from, outTarget(times), outTarget(values));
}

HRESULT History::get_Name(BSTR* value) { return typedGet(value, [&] { return name(); }); }
HRESULT History::get_Database(IDispatch** value) { return typedGet(value, [&] { return database().detach(); }); }
HRESULT History::get_SamplingInterval(std::int32_t* value)
{
    return typedGet(value, [&] { return samplingInterval(); });
}

HRESULT History::GetDatapoints(Variant* datapointIds, Variant* propertyIds)
{
    // Null out pointers return E_POINTER before the fault check or any storage read.
    if (!datapointIds || !propertyIds) return E_POINTER;
    return hresultWithErrorInfo([&] { datapoints(datapointIds, propertyIds); });
}

HRESULT History::GetValues(const Variant& to, const Variant& from, Variant* times, Variant* values)
{
    if (!times || !values) return E_POINTER;
    return hresultWithErrorInfo([&] { this->values(to, from, times, values); });
}

}  // namespace procdb

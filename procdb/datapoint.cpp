/*
 * Implements Datapoint and DatapointType. A Datapoint holds its database and id and reads each
 * value through the storage's datapointColumn at every call, so nothing is cached. Named
 * properties, Property by name or fixed id, and late-bound column names all end in column(), which
 * raises "no longer exists" once the row is gone. acknowledge writes an event through the storage,
 * turns each refusal into an error and announces the AlarmState change only on success.
 */
#include "procdb/datapoint.h"

#include <QDateTime>

#include "database/dispids.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/bstr.h"
#include "platform/automation/oledate.h"
#include "platform/automation/variantchange.h"
#include "procdb/database.h"
#include "procdb/faults.h"
#include "procdb/namedcolumns.h"
#include "procdb/typedcall.h"

namespace procdb {

namespace {

const TableDef& datapointTable()
{
    // Resolved once and kept; the result is dereferenced unchecked, so the schema must define a
    // Datapoint table.
    static const TableDef& table = *findTable(u"Datapoint");
    return table;
}

// The column that holds a fixed property id.
const char16_t* columnOfProperty(std::int32_t propertyId)
{
    // Only these fixed property ids map to a column; any other id gives null, which property()
    // reports as no such property.
    switch (propertyId) {
    case PROP_NominalValue: return u"NominalValue";
    case PROP_ActualValue: return u"ActualValue";
    case PROP_Status: return u"Status";
    case PROP_AlarmLoLimit: return u"AlarmLoLimit";
    case PROP_AlarmHiLimit: return u"AlarmHiLimit";
    case PROP_AlarmValue: return u"AlarmValue";
    case PROP_AlarmState: return u"AlarmState";
    default: return nullptr;
    }
}

AutomationException noLongerExists(std::int32_t id)
{
    return AutomationException(E_FAIL, "The datapoint " + std::to_string(id) + " no longer exists.", "procdb");
}

}  // namespace

Datapoint::Datapoint(ComPtr<Database> database, std::int32_t id) : database_(std::move(database)), id_(id) {}

const DispatchMap<Datapoint>& Datapoint::dispatchMap()
{
    static const auto map = DispatchMap<Datapoint>()
                                .property<&Datapoint::name>(7, "Name", DISPATTR_NONE)
                                .property<&Datapoint::text>(10, "Text", DISPATTR_NONE)
                                .property<&Datapoint::type>(11, "Type", DISPATTR_NONE)
                                .property<&Datapoint::property>(14, "Property", DISPATTR_NONE)
                                .property<&Datapoint::actualValue>(18, "ActualValue", DISPATTR_NONE)
                                .property<&Datapoint::alarmLoLimit>(22, "AlarmLoLimit", DISPATTR_NONE)
                                .property<&Datapoint::alarmHiLimit>(24, "AlarmHiLimit", DISPATTR_NONE)
                                .property<&Datapoint::alarmValue>(26, "AlarmValue", DISPATTR_NONE)
                                .property<&Datapoint::alarmStateText>(28, "AlarmState", DISPATTR_NONE)
                                .method<&Datapoint::acknowledge>(29, "Acknowledge");
    return map;
}

Variant Datapoint::column(const ColumnDef& column)
{
    // An empty optional means the datapoint's row is gone, which becomes the E_FAIL "no longer
    // exists" error.
    std::optional<Variant> value = database_->storage().datapointColumn(id_, column);
    if (!value) throw noLongerExists(id_);
    return std::move(*value);
}

// The column lookup is dereferenced unchecked, so name must be a column of the Datapoint table;
// the callers here pass only fixed names.
Variant Datapoint::column(std::u16string_view name) { return column(*datapointTable().column(name)); }

std::u16string Datapoint::name()
{
    checkFault("Datapoint.Name");
    Variant v = column(u"Name");
    // A NULL or non-string Name gives an empty string rather than an error.
    return v.vt() == VT_BSTR ? v.bstrVal() : std::u16string();
}

std::u16string Datapoint::text()
{
    checkFault("Datapoint.Text");
    Variant v = column(u"Text");
    return v.vt() == VT_BSTR ? v.bstrVal() : std::u16string();
}

ComPtr<IDispatch> Datapoint::type()
{
    checkFault("Datapoint.Type");
    return dispatchOf(makeComObject<DatapointType>(column(u"ValueType").iVal()));
}

Variant Datapoint::property(const Variant& key)
{
    checkFault("Datapoint.Property");
    const Variant& k = key.deref();
    const ColumnDef* c = nullptr;
    // A string key is taken as a column name; any other key must convert to VT_I4 and be one of
    // the fixed property ids.
    if (k.vt() == VT_BSTR) {
        c = datapointTable().column(k.bstrVal());
    } else {
        Variant id;
        // A failed conversion is not raised here; it leaves c null and ends in the
        // invalid-argument error below.
        if (SUCCEEDED(VariantChangeType(&id, k, 0, VT_I4))) {
            if (const char16_t* name = columnOfProperty(id.lVal())) c = datapointTable().column(name);
        }
    }
    if (!c) throw AutomationException(E_INVALIDARG, "The datapoint has no such property.", "procdb");
    return column(*c);
}

Variant Datapoint::actualValue()
{
    checkFault("Datapoint.ActualValue");
    return column(u"ActualValue");
}

Variant Datapoint::alarmLoLimit()
{
    checkFault("Datapoint.AlarmLoLimit");
    return column(u"AlarmLoLimit");
}

Variant Datapoint::alarmHiLimit()
{
    checkFault("Datapoint.AlarmHiLimit");
    return column(u"AlarmHiLimit");
}

std::int16_t Datapoint::alarmValue()
{
    checkFault("Datapoint.AlarmValue");
    return column(u"AlarmValue").iVal();
}

char16_t Datapoint::alarmState()
{
    checkFault("Datapoint.AlarmState");
    const Variant v = column(u"AlarmState");
    // A NULL, non-string or empty state reads as 'N'; otherwise only the first character counts.
    return v.vt() == VT_BSTR && !v.bstrVal().empty() ? v.bstrVal().front() : u'N';
}

std::u16string Datapoint::alarmStateText() { return std::u16string(1, alarmState()); }

void Datapoint::acknowledge(const std::u16string& comment)
{
    checkFault("Datapoint.Acknowledge");
    AlarmEventRecord event;
    event.kind = EVENT_Acknowledgement;
    event.time = currentInstant();
    event.datapointId = id_;
    event.alarmState = u'Q';
    event.user = database_->userName();
    event.comment = toAnsi(comment);
    // nextBatch takes a new stamp carrying this object's session id, marking the journal entry as
    // one this object announces itself below.
    const Acknowledgement done = database_->storage().acknowledgeAlarm(event, database_->nextBatch());
    using Outcome = Acknowledgement::Outcome;
    switch (done.outcome) {
    case Outcome::NoDatapoint:
        throw noLongerExists(id_);
    case Outcome::AlreadyAcknowledged:
        // Another station was first: say who, so the user knows the alarm is in hand.
        throw AutomationException(
            E_FAIL,
            "The alarm of " + done.datapointName + " was already acknowledged" +
                (done.acknowledgedBy.empty() ? std::string() : " by " + done.acknowledgedBy) + ".",
            "procdb");
    case Outcome::NoAlarm:
        throw AutomationException(E_FAIL, "The datapoint " + done.datapointName + " has no unacknowledged alarm.",
                                  "procdb");
    case Outcome::Acknowledged:
        break;
    }
    // Reached only on Acknowledged, after acknowledgeAlarm has returned, so announce runs outside
    // the storage's work and sinks get a single AlarmState change.
    const PropertyChange change{PROP_AlarmState, id_};
    database_->announce({&change, 1});
}

HRESULT Datapoint::GetIDsOfNames(REFIID, const char16_t* const* names, std::uint32_t count, LCID, DISPID* ids)
{
    return namedColumnIds(dispatchMap(), datapointTable(), names, count, ids);
}

HRESULT Datapoint::Invoke(DISPID id, REFIID riid, LCID lcid, std::uint16_t flags, DISPPARAMS* params, Variant* result,
                          EXCEPINFO* info, std::uint32_t* argErr)
{
    // The default member maps to dispatch id 7, Name, so a datapoint used as a plain value reads
    // as its name.
    if (id == DISPID_VALUE) id = 7;
    // A dispatch id that columnOfDispid ties to a Datapoint column is read as that column before
    // the dispatch map is consulted; other ids go to DispatchImpl.
    if (const ColumnDef* c = columnOfDispid(datapointTable(), id)) {
        return invokeColumn(flags, params, result, info, [&] {
            checkFault("Datapoint.Column");
            return column(*c);
        });
    }
    return DispatchImpl::Invoke(id, riid, lcid, flags, params, result, info, argErr);
}

HRESULT Datapoint::get_Name(BSTR* value) { return typedGet(value, [&] { return name(); }); }
HRESULT Datapoint::get_Text(BSTR* value) { return typedGet(value, [&] { return text(); }); }
HRESULT Datapoint::get_Type(IDispatch** value) { return typedGet(value, [&] { return type().detach(); }); }
HRESULT Datapoint::get_Property(const Variant& key, Variant* value)
{
    return typedGet(value, [&] { return property(key); });
}
HRESULT Datapoint::get_ActualValue(Variant* value) { return typedGet(value, [&] { return actualValue(); }); }
HRESULT Datapoint::get_AlarmLoLimit(Variant* value) { return typedGet(value, [&] { return alarmLoLimit(); }); }
HRESULT Datapoint::get_AlarmHiLimit(Variant* value) { return typedGet(value, [&] { return alarmHiLimit(); }); }
HRESULT Datapoint::get_AlarmValue(std::int16_t* value) { return typedGet(value, [&] { return alarmValue(); }); }
HRESULT Datapoint::get_AlarmState(char16_t* value) { return typedGet(value, [&] { return alarmState(); }); }
HRESULT Datapoint::Acknowledge(const BSTR& comment)
{
    return hresultWithErrorInfo([&] { acknowledge(comment); });
}

const DispatchMap<DatapointType>& DatapointType::dispatchMap()
{
    // DatapointType exposes only ValueType, at dispatch id 9.
    static const auto map = DispatchMap<DatapointType>().property<&DatapointType::valueType>(9, "ValueType", DISPATTR_NONE);
    return map;
}

HRESULT DatapointType::get_ValueType(std::int16_t* valueType)
{
    // Returns the value type fixed at construction; this object never rereads the storage.
    return typedGet(valueType, [&] { return valueType_; });
}

}  // namespace procdb

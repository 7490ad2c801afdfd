#pragma once
// A datapoint of the database: its name, text, value type, live value, alarm
// limits and alarm state, every column of its row by name, and the
// acknowledgement of its alarm. Values are read from the file at each call,
// so a datapoint object always shows the simulator's latest state.

#include "database/interfaces.h"
#include "platform/automation/comobject.h"
#include "platform/automation/dispatchmap.h"
#include "procdb/schema.h"

namespace procdb {

class Database;

class Datapoint final : public ComObject<DispatchImpl<Datapoint, IDatapoint>, IAgileObject> {
public:
    Datapoint(ComPtr<Database> database, std::int32_t id);

    static const DispatchMap<Datapoint>& dispatchMap();

    std::u16string name();
    std::u16string text();
    ComPtr<IDispatch> type();
    // A column by name ("AlarmGroup", "Unit", ...) or a fixed property id (-3001 to -3007).
    Variant property(const Variant& key);
    Variant actualValue();
    Variant alarmLoLimit();
    Variant alarmHiLimit();
    std::int16_t alarmValue();
    // Late-bound: the state as a one-character string.
    std::u16string alarmStateText();
    char16_t alarmState();
    // Records an acknowledgement event with the user and comment and sets
    // the state to 'Q'. Only an active, unacknowledged alarm can be acknowledged.
    void acknowledge(const std::u16string& comment);

    HRESULT GetIDsOfNames(REFIID, const char16_t* const* names, std::uint32_t count, LCID, DISPID* ids) override;
    // The default value (DISPID_VALUE) is the datapoint's name.
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, std::uint16_t flags, DISPPARAMS* params, Variant* result,
                   EXCEPINFO* info, std::uint32_t* argErr) override;

    HRESULT get_Name(BSTR* name) override;
    HRESULT get_Text(BSTR* text) override;
    HRESULT get_Type(IDispatch** type) override;
    HRESULT get_Property(const Variant& key, Variant* value) override;
    HRESULT get_ActualValue(Variant* value) override;
    HRESULT get_AlarmLoLimit(Variant* value) override;
    HRESULT get_AlarmHiLimit(Variant* value) override;
    HRESULT get_AlarmValue(std::int16_t* value) override;
    HRESULT get_AlarmState(char16_t* state) override;
    HRESULT Acknowledge(const BSTR& comment) override;

private:
    Variant column(const ColumnDef& column);
    Variant column(std::u16string_view name);

    ComPtr<Database> database_;
    std::int32_t id_;
};

// The value type of a datapoint (DatapointValueType: DPVT_REAL analog, DPVT_BOOL digital).
class DatapointType final : public ComObject<DispatchImpl<DatapointType, IDatapointType>, IAgileObject> {
public:
    explicit DatapointType(std::int16_t valueType) : valueType_(valueType) {}

    static const DispatchMap<DatapointType>& dispatchMap();

    std::int16_t valueType() const { return valueType_; }
    HRESULT get_ValueType(std::int16_t* valueType) override;

private:
    std::int16_t valueType_;
};

}  // namespace procdb

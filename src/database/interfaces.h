#pragma once
// Typed interfaces of the process database automation server's objects. The
// methods sit at fixed positions: position 7 is the first method after the
// seven of IUnknown and IDispatch. Positions whose meaning the server keeps
// to itself are declared as reserved so that the documented ones keep their place.

#include "platform/automation/bstr.h"
#include "platform/automation/unknown.h"
#include "platform/automation/variant.h"

#define TAROX_RESERVED_SLOT(n) \
    virtual HRESULT Reserved##n() { return E_NOTIMPL; }

// The database itself; also reached from a history or a table object.
struct IProcessDatabase : IDispatch {
    static constexpr IID iid{0x3E0B6A10, 0x5C4D, 0x4B8E, {0x9A, 0x01, 0x6F, 0x2D, 0x11, 0x7C, 0x40, 0x01}};
    using Base = IDispatch;

    TAROX_RESERVED_SLOT(7)
    TAROX_RESERVED_SLOT(8)
    TAROX_RESERVED_SLOT(9)
    TAROX_RESERVED_SLOT(10)
    // 11: the datapoint whose 32-bit id the key holds.
    virtual HRESULT get_Datapoint(const Variant& key, IDispatch** datapoint) = 0;
    TAROX_RESERVED_SLOT(12)
    // 13: a cursor standing on the newest alarm event.
    virtual HRESULT get_AlarmEvents(IDispatch** cursor) = 0;

protected:
    ~IProcessDatabase() = default;
};

// A table of the database; called late-bound through the dispatch ids in dispids.h.
struct IDatabaseTable : IDispatch {
    static constexpr IID iid{0x3E0B6A10, 0x5C4D, 0x4B8E, {0x9A, 0x01, 0x6F, 0x2D, 0x11, 0x7C, 0x40, 0x02}};
    using Base = IDispatch;

protected:
    ~IDatabaseTable() = default;
};

// A history: a set of datapoint properties sampled at an interval.
struct IHistory : IDispatch {
    static constexpr IID iid{0x3E0B6A10, 0x5C4D, 0x4B8E, {0x9A, 0x01, 0x6F, 0x2D, 0x11, 0x7C, 0x40, 0x03}};
    using Base = IDispatch;

    virtual HRESULT get_Name(BSTR* name) = 0;  // 7
    TAROX_RESERVED_SLOT(8)
    TAROX_RESERVED_SLOT(9)
    virtual HRESULT get_Database(IDispatch** database) = 0;  // 10
    // 11: the datapoints sampled: 32-bit datapoint ids and 16-bit property ids, as two arrays.
    virtual HRESULT GetDatapoints(Variant* datapointIds, Variant* propertyIds) = 0;
    // 12: the samples from `from` to `to` (empty `to`: up to the newest). Times
    // come newest first; value j of sample v lies at v * count + j; a missing
    // sample is an empty Variant.
    virtual HRESULT GetValues(const Variant& to, const Variant& from, Variant* times, Variant* values) = 0;
    // 13: seconds between samples; 0 or less: none.
    virtual HRESULT get_SamplingInterval(std::int32_t* seconds) = 0;

protected:
    ~IHistory() = default;
};

// The value types of datapoints in the database's own numbering, as a
// datapoint's type object reports them (position 9). Values of every type
// travel as Variants; the type says how a value is meant to be read:
//   1  a real number (and any number not listed here)
//   2  a 16-bit whole number
//   3  a 32-bit whole number
//   5  a text; it has no number to show
//   6  a time of day, 7 a date, 8 a date and time (automation dates)
//   9  a boolean, shown as 0 or 1
enum DatapointValueType : std::int16_t {
    DPVT_REAL = 1,
    DPVT_SHORT = 2,
    DPVT_LONG = 3,
    DPVT_TEXT = 5,
    DPVT_TIME = 6,
    DPVT_DATE = 7,
    DPVT_DATETIME = 8,
    DPVT_BOOL = 9,
};

// The value type of a datapoint.
struct IDatapointType : IDispatch {
    static constexpr IID iid{0x3E0B6A10, 0x5C4D, 0x4B8E, {0x9A, 0x01, 0x6F, 0x2D, 0x11, 0x7C, 0x40, 0x04}};
    using Base = IDispatch;

    TAROX_RESERVED_SLOT(7)
    TAROX_RESERVED_SLOT(8)
    virtual HRESULT get_ValueType(std::int16_t* valueType) = 0;  // 9: a DatapointValueType

protected:
    ~IDatapointType() = default;
};

struct IDatapoint : IDispatch {
    static constexpr IID iid{0x3E0B6A10, 0x5C4D, 0x4B8E, {0x9A, 0x01, 0x6F, 0x2D, 0x11, 0x7C, 0x40, 0x05}};
    using Base = IDispatch;

    virtual HRESULT get_Name(BSTR* name) = 0;  // 7
    TAROX_RESERVED_SLOT(8)
    TAROX_RESERVED_SLOT(9)
    virtual HRESULT get_Text(BSTR* text) = 0;         // 10
    virtual HRESULT get_Type(IDispatch** type) = 0;   // 11
    TAROX_RESERVED_SLOT(12)
    TAROX_RESERVED_SLOT(13)
    // 14: a property by key, e.g. "AlarmGroup".
    virtual HRESULT get_Property(const Variant& key, Variant* value) = 0;
    TAROX_RESERVED_SLOT(15)
    TAROX_RESERVED_SLOT(16)
    TAROX_RESERVED_SLOT(17)
    virtual HRESULT get_ActualValue(Variant* value) = 0;  // 18
    TAROX_RESERVED_SLOT(19)
    TAROX_RESERVED_SLOT(20)
    TAROX_RESERVED_SLOT(21)
    virtual HRESULT get_AlarmLoLimit(Variant* value) = 0;  // 22
    TAROX_RESERVED_SLOT(23)
    virtual HRESULT get_AlarmHiLimit(Variant* value) = 0;  // 24
    TAROX_RESERVED_SLOT(25)
    // 26: 0 no limit violated, negative the lower, positive the upper.
    virtual HRESULT get_AlarmValue(std::int16_t* value) = 0;
    TAROX_RESERVED_SLOT(27)
    // 28: 'A' active and not acknowledged, 'Q' acknowledged and active, 'N' normal.
    virtual HRESULT get_AlarmState(char16_t* state) = 0;
    // 29: acknowledges the alarm with a comment.
    virtual HRESULT Acknowledge(const BSTR& comment) = 0;

protected:
    ~IDatapoint() = default;
};

// A cursor over the alarm events, newest first. It and the objects reached
// through its properties also answer late-bound property gets by name.
struct IAlarmEvent : IDispatch {
    static constexpr IID iid{0x3E0B6A10, 0x5C4D, 0x4B8E, {0x9A, 0x01, 0x6F, 0x2D, 0x11, 0x7C, 0x40, 0x06}};
    using Base = IDispatch;

    virtual HRESULT get_Kind(std::int16_t* kind) = 0;           // 7
    virtual HRESULT get_ID(BSTR* id) = 0;                       // 8: newer compares greater; empty past the end
    virtual HRESULT get_Time(DATE* time) = 0;                   // 9
    virtual HRESULT get_DatapointID(std::int32_t* id) = 0;      // 10
    TAROX_RESERVED_SLOT(11)
    virtual HRESULT get_AlarmValue(std::int32_t* value) = 0;    // 12: the low 16 bits count
    virtual HRESULT get_AlarmState(char16_t* state) = 0;        // 13
    TAROX_RESERVED_SLOT(14)
    TAROX_RESERVED_SLOT(15)
    // 16: S_OK when moved to the next older event; another success code at the end.
    virtual HRESULT MoveNext() = 0;

protected:
    ~IAlarmEvent() = default;
};

// The database's outgoing event interface (a dispatch interface); its
// identifier is also the id of the database's connection point.
struct IDatabaseEvents : IDispatch {
    static constexpr IID iid{0x3E0B6A10, 0x5C4D, 0x4B8E, {0x9A, 0x01, 0x6F, 0x2D, 0x11, 0x7C, 0x40, 0x07}};
    using Base = IDispatch;

protected:
    ~IDatabaseEvents() = default;
};

#undef TAROX_RESERVED_SLOT

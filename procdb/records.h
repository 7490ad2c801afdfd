#pragma once
// The rows of a process database as the objects and the plant know them:
// datapoint definitions, history members, property changes and alarm events.

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "database/interfaces.h"
#include "platform/automation/instant.h"
#include "platform/automation/variant.h"

namespace procdb {

struct DatapointDef {
    std::int32_t id = 0;
    std::string name;
    std::string text;
    std::int16_t valueType = DPVT_REAL;  // DatapointValueType
    std::string alarmGroup;
    std::string unit;
    std::int32_t samplingInterval = 0;
    Variant nominalValue;
    Variant alarmLoLimit;  // empty: none
    Variant alarmHiLimit;
};

struct HistoryMember {
    std::int32_t datapointId;
    std::int16_t propertyId;
};

// A changed property of a datapoint, as announced to sinks.
struct PropertyChange {
    std::int16_t propertyId;
    std::int32_t datapointId;
};

struct AlarmEventRecord {
    std::int16_t kind = 0;
    Instant time = 0;
    std::int32_t datapointId = 0;
    std::int32_t alarmValue = 0;
    char16_t alarmState = u'N';
    std::string user;     // acknowledgements only
    std::string comment;  // acknowledgements only
};

// The fixed datapoint properties and their names, as the DatapointProp table lists them.
std::span<const std::pair<std::int16_t, const char*>> fixedProperties();

// An alarm state ('N', 'A', 'Q') as its column holds it.
inline std::string stateText(char16_t state) { return std::string(1, static_cast<char>(state)); }

// The identifier text of an event id: fixed width, so newer events compare greater.
std::u16string eventIdentifier(std::int64_t eventId);

}  // namespace procdb

#pragma once
// The alarm list's records: one alarm event as the list holds it, and the
// display settings of each of the four event types.

#include <array>
#include <cstdint>
#include <string>

#include "alarmlist/sharedtext.h"
#include "platform/automation/types.h"

// A time with the validity flag of the platform's date-time type.
struct EventTime {
    DATE value = 0.0;
    bool valid = false;
};

// One alarm event held by the list. Copies share the three texts.
struct AlarmListEvent {
    SharedText id;              // the database's identifier; may be null
    std::int16_t kind = 0;      // 258 alarm value change, 259 acknowledgement
    EventTime time;
    std::int32_t datapointId = 0;
    SharedText text;            // the text column
    std::int16_t alarmValue = 0;  // 0 none, positive upper, negative lower limit
    std::uint16_t alarmState = 0;  // 'A', 'Q' or 'N'
    SharedText eventText;       // the event column; null when the type's event format is empty
};

struct AlarmListTypeSettings {
    OLE_COLOR textColor = 0;
    std::string eventFormat;  // macro text of the event column
    std::string textFormat;   // macro text of the text column
    std::int16_t symbol = 0;  // image index; 0 is the blank image
};

constexpr std::size_t kEventTypeCount = 4;
constexpr std::uint16_t kStateActive = u'A';
constexpr std::uint16_t kStateAcknowledged = u'Q';
constexpr std::uint16_t kStateNormal = u'N';

// The event type (0 to 3) of an event of kind 258 or 259 with its alarm
// value: 0 acknowledged, 1 gone, 2 upper alarm, 3 lower alarm.
std::size_t eventTypeOf(std::int16_t kind, std::int16_t alarmValue);

// The settings a new control starts with: the event formats from string
// 5224 (one line per type, so a language module replaces them), the text
// format "$(Datapoint.Text)", the colours of each type and no symbol.
std::array<AlarmListTypeSettings, kEventTypeCount> defaultTypeSettings();

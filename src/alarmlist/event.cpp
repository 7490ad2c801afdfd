/*
 * An event is mapped here to one of the four display types. The settings a new control starts with
 * are also built here, with the event-column formats taken from a resource string split at line
 * breaks.
 */
#include "alarmlist/event.h"

#include <QStringList>

#include "database/dispids.h"
#include "platform/resources/resourcehandle.h"

namespace {

constexpr std::uint32_t IDS_DEFAULT_EVENT_FORMATS = 5224;
constexpr const char* kDefaultTextFormat = "$(Datapoint.Text)";
constexpr std::array<OLE_COLOR, kEventTypeCount> kDefaultColors{0x7F7F7F, 0x007F00, 0x00007F, 0x00007F};

}  // namespace

std::size_t eventTypeOf(std::int16_t kind, std::int16_t alarmValue)
{
    // An acknowledgement is type 0 whatever its alarm value. Otherwise zero means the alarm is
    // gone (1), and the sign picks upper (2) or lower (3).
    if (kind == EVENT_Acknowledgement) return 0;
    if (alarmValue == 0) return 1;
    return alarmValue > 0 ? 2 : 3;
}

std::array<AlarmListTypeSettings, kEventTypeCount> defaultTypeSettings()
{
    std::array<AlarmListTypeSettings, kEventTypeCount> settings;
    const QStringList formats = QString::fromStdString(tarox::loadString(IDS_DEFAULT_EVENT_FORMATS)).split(u'\n');
    for (std::size_t type = 0; type < kEventTypeCount; ++type) {
        // A string with fewer lines leaves the remaining event formats empty.
        if (static_cast<qsizetype>(type) < formats.size()) settings[type].eventFormat = formats[type].toStdString();
        settings[type].textFormat = kDefaultTextFormat;
        settings[type].textColor = kDefaultColors[type];
    }
    return settings;
}

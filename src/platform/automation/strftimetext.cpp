#include "platform/automation/strftimetext.h"

#include <ctime>
#include <string_view>
#include <vector>

#include "platform/automation/clocale.h"
#include "platform/automation/oledate.h"

namespace {

std::tm toTm(DATE t)
{
    const QDateTime dateTime = dateToQDateTime(t);
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    std::tm tm{};
    tm.tm_year = date.year() - 1900;
    tm.tm_mon = date.month() - 1;
    tm.tm_mday = date.day();
    tm.tm_hour = time.hour();
    tm.tm_min = time.minute();
    tm.tm_sec = time.second();
    tm.tm_wday = date.dayOfWeek() % 7;
    tm.tm_yday = date.dayOfYear() - 1;
    tm.tm_isdst = -1;  // automation dates carry no time zone
    return tm;
}

}  // namespace

std::string strftimeText(DATE t, const char* format)
{
    if (!isValidDate(t) || std::string_view(format).empty()) return {};
    const std::tm tm = toTm(t);
    // strftime gives 0 when the buffer is too small: retry with a larger one,
    // up to a limit that no sensible format reaches.
    for (std::size_t size = 128; size <= 65536; size *= 4) {
        std::vector<char> buffer(size);
        if (const std::size_t length = strftime_l(buffer.data(), size, format, &tm, cLocale()))
            return std::string(buffer.data(), length);
    }
    return {};
}

/*
 * Loads the title format and the time-of-day format from the resources and fills the title's two
 * placeholders with the window's start and end, each written by dateAndTime with the same time
 * format.
 */
#include "history/windowtitle.h"

#include <cstdint>

#include <QString>

#include "platform/automation/strftimetext.h"
#include "platform/automation/locale.h"
#include "platform/automation/oledate.h"
#include "platform/automation/varianttext.h"
#include "platform/resources/resourcehandle.h"

namespace {

constexpr std::uint32_t kTitleFormatId = 5207;  // "%1 bis %2"
constexpr std::uint32_t kTimeOfDayFormatId = 5212;  // "%H:%M"

QString dateAndTime(DATE t, const std::string& timeFormat)
{
    const QString date =
        qlocaleFromLcid(LOCALE_USER_DEFAULT).toString(dateToQDateTime(t).date(), localeDateFormat(LOCALE_USER_DEFAULT));
    return date + QLatin1Char(' ') + QString::fromStdString(strftimeText(t, timeFormat.c_str()));
}

}  // namespace

std::string historicWindowTitle(DATE start, DATE end)
{
    const std::string timeFormat = tarox::loadString(kTimeOfDayFormatId);
    // A two-argument arg replaces %1 and %2 in one pass, so a date or time text that itself
    // contains %1 or %2 is not replaced a second time.
    return QString::fromStdString(tarox::loadString(kTitleFormatId))
        .arg(dateAndTime(start, timeFormat), dateAndTime(end, timeFormat))
        .toStdString();
}

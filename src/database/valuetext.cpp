#include "database/valuetext.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "platform/automation/locale.h"
#include "platform/automation/oledate.h"
#include "platform/automation/varianttext.h"

namespace {

std::string fixed(double value, int decimals)
{
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

// An automation date's date part, time part or both, in the user's locale.
std::string dateText(double d, bool withDate, bool withTime)
{
    if (!isValidDate(d)) return {};
    const LCID lcid = userDefaultLCID();
    const QLocale locale = qlocaleFromLcid(lcid);
    const QDateTime dt = dateToQDateTime(d);
    QStringList parts;
    if (withDate) parts << locale.toString(dt.date(), localeDateFormat(lcid));
    if (withTime) parts << locale.toString(dt.time(), localeTimeFormat(lcid));
    return parts.join(QLatin1Char(' ')).toStdString();
}

}  // namespace

int valueDecimals(double value, double magnitude)
{
    const double c = std::max(std::fabs(value), magnitude);
    if (c > 10000) return 0;
    if (c > 1e-7) return static_cast<int>(std::trunc(5 - std::log10(c)));
    return 2;
}

std::string formatValueOfType(double value, std::int32_t valueType, double magnitude)
{
    switch (valueType) {
    case 2:
    case 3: {
        // Half away from zero: adding a half and truncating toward zero, as
        // for positive values, would write a stored -3 as -2.
        const double rounded = value < 0 ? value - 0.5 : value + 0.5;
        // Beyond the integers the whole number is written rather than an overflowed one.
        if (rounded > INT_MIN - 1.0 && rounded < INT_MAX + 1.0) return std::to_string(static_cast<int>(rounded));
        return fixed(std::trunc(rounded), 0);
    }
    case 5: return {};
    case 6: return dateText(value, false, true);
    case 7: return dateText(value, true, false);
    case 8: return dateText(value, true, true);
    case 9: return value == 0 ? "0" : "1";
    default: return fixed(value, valueDecimals(value, magnitude));
    }
}

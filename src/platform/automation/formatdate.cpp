/*
 * Renders a DATE through the tokens of one date format section. formatDate splits the value into a
 * date and a time in whole seconds. It then checks once whether any half-day token puts the hours
 * on the 12-hour clock. After that it appends each token's text in order, using the locale's
 * names, patterns and separators. Week numbers follow the WeekRules passed in, which
 * localeWeekRules can derive from a locale.
 */
#include "formatdate.h"

#include <algorithm>

#include <QLocale>

#include "locale.h"
#include "oledate.h"
#include "varianttext.h"

namespace {

using Type = FormatToken::Type;

// Given to splitDate so that the time comes back in whole seconds.
constexpr int kMsPerSecond = 1000;

// 0 for the first day of the week, 6 for the last.
int weekdayIndex(QDate date, const WeekRules& rules) { return (date.dayOfWeek() - rules.firstDay + 7) % 7; }

// Start of week 1 of a year: the week holding 1 January, moved one week later when the rule
// rejects it. For example, with Monday first and the four-day rule, 1 January on a Friday has
// index 4, so week 1 starts on Monday 4 January.
QDate firstWeekStart(int year, const WeekRules& rules)
{
    const QDate january1(year, 1, 1);
    const int index = weekdayIndex(january1, rules);
    const QDate start = january1.addDays(-index);
    switch (rules.firstWeek) {
    case 2: return index <= 3 ? start : start.addDays(7);  // at least four of its days in the year
    // Full-week rule: 1 January must itself be the first day of the week.
    case 3: return index == 0 ? start : start.addDays(7);
    default: return start;
    }
}

// Days before the first week belong to the last week of the year before; under
// the four-day rule the last days of a year may be week 1 of the next.
int weekOfYear(QDate date, const WeekRules& rules)
{
    // Checked first, because under the four-day rule late December can fall in the next year's
    // week 1. For example, Monday 29 December is week 1 when the next 1 January is a Thursday.
    if (rules.firstWeek == 2 && date >= firstWeekStart(date.year() + 1, rules)) return 1;
    QDate start = firstWeekStart(date.year(), rules);
    // Dates before this year's week 1 count from the previous year's week 1. For example, Friday 1
    // January 2021 counts from Monday 30 December 2019, giving 368 days, so week 53.
    if (date < start) start = firstWeekStart(date.year() - 1, rules);
    return static_cast<int>(start.daysTo(date) / 7) + 1;
}

// Any of these tokens switches the hours to the 12-hour clock.
bool isHalfDay(Type t) { return t == Type::AmPm || t == Type::AP || t == Type::AmPmLocale; }

// AM/PM and A/P in the letter case they are written in.
QString halfDayText(const FormatToken& t, bool morning)
{
    // The case of the first letter decides the case of the whole designator, so am/pm gives "am"
    // or "pm" and a/p gives "a" or "p".
    const bool upper = t.text[0] == u'A';
    QString text = t.type == Type::AmPm ? QStringLiteral("AM") : QStringLiteral("A");
    // Only the first letter differs between the two halves: AM becomes PM, and A becomes P.
    if (!morning) text[0] = QLatin1Char('P');
    return upper ? text : text.toLower();
}

}  // namespace

WeekRules localeWeekRules(LCID lcid)
{
    // Qt numbers days from 1 for Monday to 7 for Sunday, the same scale WeekRules uses.
    const int firstDay = qlocaleFromLcid(lcid).firstDayOfWeek();
    // Locales whose week starts on Monday get the four-day rule, and all others get the week of 1
    // January.
    return {firstDay, firstDay == Qt::Monday ? 2 : 1};
}

std::u16string formatDate(const FormatSection& section, DATE value, const WeekRules& rules, LCID lcid)
{
    const DateParts parts = splitDate(value, kMsPerSecond);
    const QDate date = parts.date;
    const QTime time = parts.time;
    const QLocale locale = qlocaleFromLcid(lcid);
    // A single half-day token anywhere in the section switches every hour token to the 12-hour
    // clock.
    const bool twelveHour = std::any_of(section.tokens.begin(), section.tokens.end(),
                                        [](const FormatToken& t) { return isHalfDay(t.type); });
    int hour = time.hour();
    // Both 0 and 12 become 12, so 00:30 shows hour 12 and 13:00 shows hour 1.
    if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
    // Taken from the 24-hour value, because hour may already be folded.
    const bool morning = time.hour() < 12;

    QString text;
    // Pads with zeros to the given width; width 1 means no padding, so day 5 shows as 5 under d
    // and as 05 under dd.
    const auto number = [&](int v, int width) { text += QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); };
    for (const auto& t : section.tokens) {
        switch (t.type) {
        case Type::DateSeparator: text += localeDateSeparator(lcid); break;
        case Type::TimeSeparator: text += localeTimeSeparator(lcid); break;
        case Type::Day: number(date.day(), 1); break;
        case Type::Day2: number(date.day(), 2); break;
        // Abbreviated names come from Qt's standalone forms, while full names come from its format
        // forms.
        case Type::DayAbbrev: text += locale.standaloneDayName(date.dayOfWeek(), QLocale::ShortFormat); break;
        case Type::DayName: text += locale.dayName(date.dayOfWeek(), QLocale::LongFormat); break;
        case Type::ShortDate: text += locale.toString(date, localeDateFormat(lcid)); break;
        case Type::LongDate: text += locale.toString(date, locale.dateFormat(QLocale::LongFormat)); break;
        // Counts from 1 on the week's first day, so Monday gives 2 when weeks start on Sunday.
        case Type::Weekday: number(weekdayIndex(date, rules) + 1, 1); break;
        case Type::Week: number(weekOfYear(date, rules), 1); break;
        case Type::Month: number(date.month(), 1); break;
        case Type::Month2: number(date.month(), 2); break;
        case Type::MonthAbbrev: text += locale.standaloneMonthName(date.month(), QLocale::ShortFormat); break;
        case Type::MonthName: text += locale.monthName(date.month(), QLocale::LongFormat); break;
        // Months 1 to 3 give quarter 1, and months 10 to 12 give quarter 4.
        case Type::Quarter: number((date.month() - 1) / 3 + 1, 1); break;
        case Type::DayOfYear: number(date.dayOfYear(), 1); break;
        // The last two digits of the year, so 2005 gives 05.
        case Type::Year2: number(date.year() % 100, 2); break;
        case Type::Year4: number(date.year(), 1); break;
        case Type::Hour: number(hour, 1); break;
        case Type::Hour2: number(hour, 2); break;
        case Type::Minute: number(time.minute(), 1); break;
        case Type::Minute2: number(time.minute(), 2); break;
        case Type::Second: number(time.second(), 1); break;
        case Type::Second2: number(time.second(), 2); break;
        case Type::Time: text += locale.toString(time, localeTimeFormat(lcid)); break;
        case Type::DateTime: text += generalDateText(date, time, lcid); break;
        case Type::AmPm:
        case Type::AP: text += halfDayText(t, morning); break;
        case Type::AmPmLocale: text += morning ? locale.amText() : locale.pmText(); break;
        // Any other token, literal text included, is copied as written.
        default: text += QString::fromStdU16String(t.text); break;  // literals
        }
    }
    return text.toStdU16String();
}

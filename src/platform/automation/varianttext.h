#pragma once
// Text forms of numbers, dates and booleans in a locale, as the variant
// conversion reads and writes them.

#include <optional>
#include <string>
#include <string_view>

#include <QDate>
#include <QString>
#include <QTime>

#include "types.h"

// Up to `digits` significant digits ("%.*G"), with the locale's decimal separator.
std::u16string formatNumberText(double value, int digits, LCID lcid);
// Optional sign, digits with group separators, the locale's decimal separator,
// optional exponent; surrounding blanks allowed.
std::optional<double> parseNumberText(std::u16string_view text, LCID lcid);
// As a user types a decimal number into a field: optional sign, digits, the
// locale's decimal separator or a point, optional exponent; no group
// separators, so a point is never taken for one ("7.5" is 7.5 in German too).
std::optional<double> parseDecimalText(std::u16string_view text, LCID lcid);

// The locale's short date (with a four-digit year) and its time with seconds.
QString localeDateFormat(LCID lcid);
QString localeTimeFormat(LCID lcid);
// The separators between the parts of the locale's dates and of its times.
QString localeDateSeparator(LCID lcid);
QString localeTimeSeparator(LCID lcid);
// Date only when the time is midnight, time only on 30 December 1899, else both.
QString generalDateText(QDate date, QTime time, LCID lcid);
std::u16string formatDateText(DATE d, LCID lcid);
// Date, date and time, or time alone, in the locale's order or ISO form.
std::optional<DATE> parseDateText(std::u16string_view text, LCID lcid);

// The pairs of words a boolean is written with.
enum class BoolWords { TrueFalse, YesNo, OnOff };
// "True" / "False" (or "Yes" / "No", "On" / "Off") in the locale's language.
std::u16string localBoolText(bool value, LCID lcid, BoolWords words = BoolWords::TrueFalse);
// The English or the locale's boolean names, any letter case.
std::optional<bool> parseBoolText(std::u16string_view text, LCID lcid);

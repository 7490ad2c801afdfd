#pragma once
// VarFormat: a Variant written as text by a format of the automation format
// language, in the user's locale (names, separators and patterns from Qt's
// locale data).
//
// How it works:
// - An empty format writes the value as the variant conversion does (dates as
//   General Date, booleans in the user's language); null and empty give "".
// - A named format (any letter case) is one of General Date, Long Date, Medium
//   Date (dd-mmm-yy), Short Date, Long Time, Medium Time (hh:nn AMPM), Short
//   Time (hh:nn), General Number (15 digits, no grouping), Currency (the
//   locale's currency form, two decimals), Fixed (0.00), Standard (#,##0.00),
//   Percent (0.00%), Scientific (0.00E+00), Yes/No, True/False and On/Off (the
//   value as a boolean, in the user's language).
// - Any other format is parsed into sections (formatsections.h) and the value
//   converted to what they write: a date (formatdate.h), a number
//   (formatnumber.h) or a text (formatstring.h); literal-only formats take
//   numbers. Negative numbers and dates take the second section, zero the
//   third, where given and not empty; a negative number in the first section
//   gets a '-'. Null and empty values take the fourth section (a text format's
//   second one), or give "".
//
// Errors, as the platform's format function returns them (the output is then
// left alone): E_INVALIDARG for a malformed format, a first day of the week
// outside 0 to 7, a first week outside 0 to 3, any flag or no output;
// DISP_E_TYPEMISMATCH for a value that does not convert to what the format
// writes (text that is no number or date, objects without a default value,
// arrays); DISP_E_OVERFLOW for a number outside the range of dates, or one
// without a decimal form (infinite, not a number); E_OUTOFMEMORY.

#include <cstdint>
#include <string>
#include <string_view>

#include "hresult.h"

class Variant;

// firstDay: 0 the locale's, else 1 Monday to 7 Sunday. firstWeek: 0 the
// locale's, 1 the week of 1 January, 2 the first week with four days in the
// year, 3 the first full week. flags: none are supported, pass 0.
HRESULT VarFormat(const Variant& in, std::u16string_view format, int firstDay, int firstWeek, std::uint32_t flags,
                  std::u16string* out) noexcept;

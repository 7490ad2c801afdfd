#pragma once
// The format language of VarFormat, read into sections of tokens.
//
// A format has up to four sections separated by ';'. Text in double quotes and
// the character after a backslash are literals, as is every character that is
// no placeholder. A format is of one kind: date (d w m q y h n s c ttttt
// AM/PM A/P AMPM, any letter case), number (0 # . , % E+ E- e+ e-) or string
// (@ & < > !). The first placeholder of the format decides its kind; placeholders of the other kinds are literals, so "0.0 mbar" is a
// number with a unit, "0;-0;zero;null" a number format with four sections and
// "dd.mm.yyyy" a date.
//
// Malformed formats (E_INVALIDARG): an unclosed quote, a backslash at the end,
// more than four sections (two for strings), an exponent without a digit
// placeholder after it or a second exponent in one section.

#include <string>
#include <string_view>
#include <vector>

#include "hresult.h"

enum class FormatKind { Literal, Date, Number, String };

struct FormatToken {
    enum Type {
        Literal,
        // dates and times
        DateSeparator,  // '/' in the locale's form
        TimeSeparator,  // ':' in the locale's form
        Day,            // d
        Day2,           // dd
        DayAbbrev,      // ddd
        DayName,        // dddd
        ShortDate,      // ddddd
        LongDate,       // dddddd
        Weekday,        // w
        Week,           // ww
        Month,          // m
        Month2,         // mm
        MonthAbbrev,    // mmm
        MonthName,      // mmmm
        Quarter,        // q
        DayOfYear,      // y
        Year2,          // yy
        Year4,          // yyyy
        Hour,           // h
        Hour2,          // hh
        Minute,         // n, or m right after an hour
        Minute2,        // nn, or mm right after an hour
        Second,         // s
        Second2,        // ss
        Time,           // ttttt
        DateTime,       // c
        AmPm,           // AM/PM, am/pm
        AP,             // A/P, a/p
        AmPmLocale,     // AMPM: the locale's designators
        // numbers
        Zero,           // 0
        Hash,           // #
        DecimalPoint,   // .
        Thousands,      // ,
        Percent,        // %
        Exponent,       // E+ E- e+ e-
        // strings
        CharOrSpace,    // @
        CharOrNothing,  // &
        Lower,          // <
        Upper,          // >
        LeftToRight,    // !
    };
    Type type;
    std::u16string text;  // the literal's text, or the placeholder as written
};

struct FormatSection {
    FormatKind kind = FormatKind::Literal;  // Literal when it has no placeholder
    std::vector<FormatToken> tokens;
};

struct ParsedFormat {
    FormatKind kind = FormatKind::Literal;  // the kind of its first placeholder
    std::vector<FormatSection> sections;    // one to four; an empty section has no tokens
};

// Reads a format; E_INVALIDARG when it is malformed.
HRESULT parseFormat(std::u16string_view format, ParsedFormat* parsed);

// The section for a value of a date, number or literal format: negative
// values take the second section, zero the third and null the fourth when the
// format has them and they are not empty; everything else takes the first.
// Null without a fourth section has none (nullptr).
const FormatSection* sectionFor(const ParsedFormat& format, double value);
const FormatSection* nullSection(const ParsedFormat& format);

// Places text over a run of placeholders, one character each; the first
// placeholder (the last with fromLeft) also takes any surplus, so nothing is
// lost. A placeholder left without a character shows `pad` if it is
// mandatory, else nothing. Serves digits (0 and #) and strings (@ and &).
std::vector<std::u16string> fillPlaceholders(const std::vector<bool>& mandatory, std::u16string_view text, char16_t pad,
                                             bool fromLeft = false);

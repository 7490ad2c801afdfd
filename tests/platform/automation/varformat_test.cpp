/*
 * Checks VarFormat's conversion of a Variant to text under a format: named formats, user-defined
 * date, number and string placeholders, sections, rounding, and rejected input. check runs each
 * Case under its own locale and compares the result as narrow text. A case without expected text
 * must fail with its HRESULT and leave the output as it was.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/automation/bstr.h"
#include "platform/automation/oledate.h"
#include "platform/automation/variant.h"
#include "platform/automation/varformat.h"
#include "support/scopeduserlocale.h"

namespace {

constexpr const char* kEnglish = "en_US.UTF-8";
constexpr const char* kGerman = "de_DE.UTF-8";

struct Case {
    const char* locale;
    Variant value;
    const char16_t* format;
    const char16_t* expected;  // nullptr: the call fails with `result`
    HRESULT result = S_OK;
    // Passed as the first-day argument; 0 leaves it to the locale, 1 means Monday and 7 Sunday, as
    // the week tests show.
    int firstDay = 0;
    // Passed as the first-week argument; 0 leaves it to the locale, 1 counts from the week of 1
    // January and 3 from the first full week.
    int firstWeek = 0;
};

void check(const std::vector<Case>& cases)
{
    for (const auto& c : cases) {
        const ScopedUserLocale locale(c.locale);
        // Prefilled, so a failing call that wrote anything would be caught.
        std::u16string out = u"untouched";
        // The fifth argument is the flags, which must be 0.
        const HRESULT h = VarFormat(c.value, c.format, c.firstDay, c.firstWeek, 0, &out);
        const std::string what = std::string(c.locale) + " \"" + toAnsi(c.format) + "\"";
        if (c.expected) {
            EXPECT_EQ(h, S_OK) << what;
            EXPECT_EQ(toAnsi(out), toAnsi(c.expected)) << what;
        } else {
            EXPECT_EQ(h, c.result) << what;
            EXPECT_EQ(out, u"untouched") << what << ": a failed call leaves the output alone";
        }
    }
}

// Tuesday, 5 March 2024, 14:07:09.
const Variant kTuesday = Variant::fromDate(makeDate(2024, 3, 5, 14, 7, 9));

// Builds a date Variant; the time defaults to midnight.
Variant date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return Variant::fromDate(makeDate(year, month, day, hour, minute, second));
}

}  // namespace

// Named formats are matched without regard to case and take their patterns from the locale. Medium
// Date keeps the dd-mmm-yy shape in German too.
TEST(VarFormat, NamedDateAndTimeFormats)
{
    // Day 1.0 is 31 December 1899 at midnight and 0.75 is 18:00 on day 0, so those two show only
    // the date or only the time.
    check({
        {kEnglish, kTuesday, u"General Date", u"3/5/2024 2:07:09 PM"},
        {kGerman, kTuesday, u"General Date", u"05.03.2024 14:07:09"},
        {kGerman, kTuesday, u"general date", u"05.03.2024 14:07:09"},
        {kEnglish, kTuesday, u"Long Date", u"Tuesday, March 5, 2024"},
        {kGerman, kTuesday, u"Long Date", u"Dienstag, 5. M\u00e4rz 2024"},
        {kEnglish, kTuesday, u"Medium Date", u"05-Mar-24"},
        {kGerman, kTuesday, u"Medium Date", u"05-M\u00e4r-24"},
        {kEnglish, kTuesday, u"Short Date", u"3/5/2024"},
        {kGerman, kTuesday, u"Short Date", u"05.03.2024"},
        {kEnglish, kTuesday, u"Long Time", u"2:07:09 PM"},
        {kGerman, kTuesday, u"Long Time", u"14:07:09"},
        {kEnglish, kTuesday, u"Medium Time", u"02:07 PM"},
        {kGerman, kTuesday, u"Short Time", u"14:07"},
        // General Date leaves out midnight and day 0.
        {kGerman, Variant::fromDate(1.0), u"General Date", u"31.12.1899"},
        {kEnglish, Variant::fromDate(0.75), u"General Date", u"6:00:00 PM"},
        // An empty format writes dates as General Date and other values as the conversion does.
        {kGerman, kTuesday, u"", u"05.03.2024 14:07:09"},
        {kGerman, Variant(1234.5), u"", u"1234,5"},
        {kGerman, Variant(true), u"", u"Wahr"},
        {kEnglish, Variant(u"text"), u"", u"text"},
        {kEnglish, Variant::null(), u"", u""},
        {kEnglish, Variant(), u"", u""},
    });
}

// ddddd, dddddd, ttttt and c write the locale's short date, long date, long time and general date.
// Upper-case placeholders act like lower-case ones. For 5 March 2024, q is 1 and y is 31 + 29 + 5
// = 65, since 2024 is a leap year.
TEST(VarFormat, UserDefinedDatesAndTimes)
{
    check({
        {kGerman, kTuesday, u"dd.mm.yyyy hh:nn:ss", u"05.03.2024 14:07:09"},
        {kEnglish, kTuesday, u"d/m/yy", u"5/3/24"},
        {kGerman, kTuesday, u"d/m/yy", u"5.3.24"},  // '/' is the locale's date separator
        {kGerman, kTuesday, u"hh:mm", u"14:07"},    // m after an hour is the minute
        {kGerman, kTuesday, u"mm hh", u"03 14"},
        {kEnglish, kTuesday, u"ddd dddd mmm mmmm", u"Tue Tuesday Mar March"},
        {kGerman, kTuesday, u"ddd dddd mmm mmmm", u"Di Dienstag M\u00e4r M\u00e4rz"},
        {kGerman, kTuesday, u"ddddd", u"05.03.2024"},
        {kEnglish, kTuesday, u"dddddd", u"Tuesday, March 5, 2024"},
        {kGerman, kTuesday, u"ttttt", u"14:07:09"},
        {kEnglish, kTuesday, u"c", u"3/5/2024 2:07:09 PM"},
        {kEnglish, kTuesday, u"q y", u"1 65"},  // quarter, day of the year
        {kEnglish, kTuesday, u"DD.MM.YYYY HH:NN", u"05.03.2024 14:07"},
        // Literals: quoted, after a backslash, and characters that are no placeholder.
        {kGerman, kTuesday, u"\"Am\" dd \\u\\m hh \\U\\h\\r", u"Am 05 um 14 Uhr"},
        {kEnglish, kTuesday, u"yyyy\\-mm\\-dd", u"2024-03-05"},
        {kEnglish, kTuesday, u"[dd]", u"[05]"},
    });
}

// Hour 0 prints as 12 AM and hour 12 as 12 PM. The AM/PM, am/pm, A/P and a/p markers keep the case
// written in the format. Without a marker the hour runs from 00 to 23.
TEST(VarFormat, TwelveHourClock)
{
    check({
        {kEnglish, kTuesday, u"h:nn:ss AM/PM", u"2:07:09 PM"},
        {kEnglish, kTuesday, u"h am/pm", u"2 pm"},
        {kEnglish, kTuesday, u"hh A/P", u"02 P"},
        {kEnglish, kTuesday, u"h a/p", u"2 p"},
        {kEnglish, kTuesday, u"hh:nn AMPM", u"02:07 PM"},
        {kEnglish, date(2024, 3, 5, 0, 30), u"h:nn AM/PM", u"12:30 AM"},
        {kEnglish, date(2024, 3, 5, 12, 0), u"h:nn AM/PM", u"12:00 PM"},
        {kEnglish, date(2024, 3, 5, 11, 59), u"h:nn am/pm", u"11:59 am"},
        {kGerman, date(2024, 3, 5, 0, 30), u"hh:nn", u"00:30"},
    });
}

// w is the weekday counted from the first day of the week, and ww is the week of the year. Tuesday
// 5 March 2024 is day 3 when Sunday comes first and day 2 when Monday does. Under ISO weeks,
// Friday 1 January 2021 falls in week 53 and Monday 30 December 2024 in week 1. Counting from the
// week of 1 January, a Monday in 2024, 30 December is day 365 and lands in week (365 - 1) / 7 + 1
// = 53.
TEST(VarFormat, WeeksFollowTheLocaleOrTheArguments)
{
    check({
        // US weeks start on Sunday and week 1 holds 1 January; German ones are ISO weeks.
        {kEnglish, kTuesday, u"w ww", u"3 10"},
        {kGerman, kTuesday, u"w ww", u"2 10"},
        {kGerman, date(2021, 1, 1), u"ww", u"53"},
        {kGerman, date(2024, 12, 30), u"ww", u"1"},
        {kEnglish, date(2024, 12, 30), u"ww", u"53"},
        // Monday first, week of 1 January.
        {kGerman, date(2024, 12, 30), u"ww", u"53", S_OK, 1, 1},
        // Sunday first, first full week: 1 January 2024 is in the last week of 2023.
        {kEnglish, date(2024, 1, 1), u"ww", u"53", S_OK, 7, 3},
        {kEnglish, date(2024, 1, 7), u"ww", u"1", S_OK, 7, 3},
        {kEnglish, kTuesday, u"w", u"1", S_OK, 2},  // weeks starting on Tuesday
    });
}

// A negative date counts whole days back while its fraction still counts forward: -1.25 is day -1,
// 29 December 1899, at 06:00. Times are rounded to the nearest second, so 0.4 s drops and 0.6 s
// adds one. kMinDate's year 100 is printed unpadded under yyyy.
TEST(VarFormat, DatesBefore1900AndFractionsOfDays)
{
    check({
        // The fraction is the time of day also before 30 December 1899.
        {kGerman, Variant::fromDate(-1.25), u"dd.mm.yyyy hh:nn", u"29.12.1899 06:00"},
        {kGerman, Variant::fromDate(-700.5), u"yyyy-mm-dd hh:nn", u"1898-01-29 12:00"},
        {kGerman, Variant::fromDate(kMinDate), u"dd.mm.yyyy", u"01.01.100"},
        {kEnglish, Variant::fromDate(0.5 + 0.4 / 86400), u"hh:nn:ss", u"12:00:00"},
        {kEnglish, Variant::fromDate(0.5 + 0.6 / 86400), u"hh:nn:ss", u"12:00:01"},
        // Rounding to the second may reach the next day.
        {kGerman, Variant::fromDate(2.0 - 0.3 / 86400), u"dd.mm.yyyy hh:nn:ss", u"01.01.1900 00:00:00"},
        // Numbers and date texts are dates too.
        {kGerman, Variant(45356.5), u"dd.mm.yyyy hh:nn", u"05.03.2024 12:00"},
        {kGerman, Variant(u"05.03.2024 14:07"), u"yyyy-mm-dd hh:nn", u"2024-03-05 14:07"},
    });
}

TEST(VarFormat, NumberPlaceholdersSeparatorsAndRounding)
{
    check({
        {kEnglish, Variant(1234.5), u"0.00", u"1234.50"},
        {kGerman, Variant(1234.5), u"0.00", u"1234,50"},
        {kEnglish, Variant(1234.5), u"#,##0.00", u"1,234.50"},
        {kGerman, Variant(1234.5), u"#,##0.00", u"1.234,50"},
        {kEnglish, Variant(1234567.891), u"#,##0", u"1,234,568"},
        {kEnglish, Variant(1e20), u"#,##0", u"100,000,000,000,000,000,000"},
        {kEnglish, Variant(std::int32_t{5}), u"000", u"005"},
        {kEnglish, Variant(std::int32_t{12345}), u"00", u"12345"},
        {kEnglish, Variant(0.5), u"#.##", u".5"},
        {kEnglish, Variant(5.0), u"#.##", u"5."},
        {kEnglish, Variant(0.0), u"#", u""},
        {kEnglish, Variant(0.0), u"0", u"0"},
        {kEnglish, Variant(12.5), u".00", u"12.50"},
        // Half away from zero, on the number's 15 significant digits.
        {kEnglish, Variant(2.5), u"0", u"3"},
        {kEnglish, Variant(-2.5), u"0", u"-3"},
        {kEnglish, Variant(1.005), u"0.00", u"1.01"},
        {kEnglish, Variant(0.125), u"0.00", u"0.13"},
        {kEnglish, Variant(0.0049), u"0.00", u"0.00"},
        {kEnglish, Variant(9.995), u"0.00", u"10.00"},
        {kEnglish, Variant(0.1), u"0.000000000000000000", u"0.100000000000000000"},
        // Commas after the last integer placeholder divide by 1000.
        {kEnglish, Variant(1234567.0), u"0,,", u"1"},
        {kEnglish, Variant(1234567.0), u"#,##0,", u"1,235"},
        {kEnglish, Variant(0.256), u"0.0%", u"25.6%"},
        {kGerman, Variant(0.256), u"0.0%", u"25,6%"},
        // Literals, also letters that are date placeholders in date formats.
        {kEnglish, Variant(5.25), u"0.0 mbar", u"5.3 mbar"},
        {kEnglish, Variant(5.0), u"0 \"kg\"", u"5 kg"},
        {kEnglish, Variant(5.0), u"\\#0", u"#5"},
        {kEnglish, Variant(std::int32_t{5551234}), u"000-0000", u"555-1234"},
        // Other values as numbers.
        {kEnglish, Variant(u"1234.5"), u"0.0", u"1234.5"},
        {kGerman, Variant(u"1234,5"), u"0.00", u"1234,50"},
        {kEnglish, Variant(true), u"0", u"-1"},
        {kEnglish, date(2000, 1, 1), u"0.00", u"36526.00"},
    });
}

// A second section takes negatives and adds no minus of its own, giving (5) for -5. A single
// section puts the minus before everything, even the literal $. With no zero section, 0 uses the
// first section, as does an empty third section.
TEST(VarFormat, Sections)
{
    check({
        {kEnglish, Variant(-5.0), u"0", u"-5"},
        {kEnglish, Variant(-5.0), u"$#,##0.00", u"-$5.00"},
        {kEnglish, Variant(-5.0), u"0;(0)", u"(5)"},
        {kEnglish, Variant(5.0), u"0;(0)", u"5"},
        // An empty section takes the first one, which shows the minus sign.
        {kEnglish, Variant(-5.0), u"0;;zero", u"-5"},
        {kEnglish, Variant(0.0), u"0;(0);zero", u"zero"},
        {kEnglish, Variant(0.0), u"0;(0)", u"0"},
        {kEnglish, Variant(0.0), u"0.0;(0.0);", u"0.0"},
        // The section follows the value, not its rounding; a rounded zero shows no minus.
        {kEnglish, Variant(-0.001), u"0.00;(0.00);zero", u"(0.00)"},
        {kEnglish, Variant(-0.001), u"0.00", u"0.00"},
        // Null and empty take the fourth section, or give nothing.
        {kEnglish, Variant::null(), u"0;-0;zero;null", u"null"},
        {kEnglish, Variant(), u"0;-0;zero;null", u"null"},
        {kEnglish, Variant::null(), u"0;-0;zero;", u""},
        {kEnglish, Variant::null(), u"0.00", u""},
        {kGerman, Variant::null(), u"dd.mm.yyyy;;;\"kein Datum\"", u"kein Datum"},
        // Dates before 30 December 1899 are negative.
        {kGerman, Variant::fromDate(-1.0), u"dd.mm.yyyy;\"vorher\"", u"vorher"},
    });
}

// E+ always writes the exponent's sign, while E- writes it only when it is negative. The zeros
// after E set the exponent's minimum digits. Integer placeholders before the point set the
// mantissa's width, so 00.0E+00 turns 12345 into 12.3E+03. 9.996 rounds up to 10.00 and is shifted
// back to 1.00E+01.
TEST(VarFormat, ScientificNotation)
{
    check({
        {kEnglish, Variant(12345.0), u"0.00E+00", u"1.23E+04"},
        {kGerman, Variant(12345.0), u"0.00E+00", u"1,23E+04"},
        {kEnglish, Variant(0.00012345), u"0.00E+00", u"1.23E-04"},
        {kEnglish, Variant(0.00012345), u"0.00e-00", u"1.23e-04"},
        {kEnglish, Variant(12345.0), u"0.00E-00", u"1.23E04"},
        {kEnglish, Variant(12345.0), u"00.0E+00", u"12.3E+03"},
        {kEnglish, Variant(12345.0), u"0.0E+0", u"1.2E+4"},
        {kEnglish, Variant(9.996), u"0.00E+00", u"1.00E+01"},
        {kEnglish, Variant(0.0), u"0.00E+00", u"0.00E+00"},
        {kEnglish, Variant(-12345.0), u"0.00E+00", u"-1.23E+04"},
        {kEnglish, Variant(1.5e300), u"0.0E+000", u"1.5E+300"},
    });
}

// Named number formats follow the locale. German Currency puts the euro sign after a no-break
// space, while English Currency puts negatives in parentheses. 1234.565 rounds half away from zero
// to 1.234,57. Yes/No, True/False and On/Off give their first word for nonzero values such as 5
// and their second for 0, in the locale's language. Null gives empty text.
TEST(VarFormat, NamedNumberFormats)
{
    check({
        {kEnglish, Variant(1234.5), u"General Number", u"1234.5"},
        {kGerman, Variant(1234.5), u"General Number", u"1234,5"},
        {kEnglish, Variant(1234.567), u"Currency", u"$1,234.57"},
        {kEnglish, Variant(-1234.567), u"Currency", u"($1,234.57)"},
        {kGerman, Variant(1234.565), u"Currency", u"1.234,57\u00a0\u20ac"},
        {kEnglish, Variant(1234.5), u"Fixed", u"1234.50"},
        {kEnglish, Variant(1234.5), u"Standard", u"1,234.50"},
        {kGerman, Variant(1234.5), u"Standard", u"1.234,50"},
        {kEnglish, Variant(0.256), u"Percent", u"25.60%"},
        {kEnglish, Variant(1234.5), u"Scientific", u"1.23E+03"},
        {kEnglish, Variant(0.0), u"Yes/No", u"No"},
        {kEnglish, Variant(5.0), u"yes/no", u"Yes"},
        {kGerman, Variant(std::int32_t{1}), u"Yes/No", u"Ja"},
        {kGerman, Variant(true), u"True/False", u"Wahr"},
        {kEnglish, Variant(false), u"True/False", u"False"},
        {kEnglish, Variant(false), u"On/Off", u"Off"},
        {kGerman, Variant(true), u"On/Off", u"Ein"},
        {kEnglish, Variant::null(), u"Currency", u""},
    });
}

// @ fills from the right, padding a short text with spaces on the left, and a leading ! fills from
// the left instead. & writes nothing for a missing character. A text longer than its placeholders
// is shown whole. > and < change the case. Values other than texts are converted first, so true
// becomes Wahr in German. With one section, null gives empty text but an empty text is still
// padded.
TEST(VarFormat, StringFormats)
{
    check({
        {kEnglish, Variant(u"abc"), u"@@@@@", u"  abc"},
        {kEnglish, Variant(u"abc"), u"!@@@@@", u"abc  "},
        {kEnglish, Variant(u"abc"), u"&&&&&", u"abc"},
        {kEnglish, Variant(u"abcdef"), u"@@@", u"abcdef"},
        {kEnglish, Variant(u"abcdef"), u"!@@@", u"abcdef"},
        {kEnglish, Variant(u"5551234567"), u"(@@@) @@@-@@@@", u"(555) 123-4567"},
        // Fewer characters than placeholders: the leading ones stay blank or empty.
        {kEnglish, Variant(u"1234567"), u"(@@@) @@@-@@@@", u"(   ) 123-4567"},
        {kEnglish, Variant(u"1234567"), u"(&&&) &&&-&&&&", u"() 123-4567"},
        {kEnglish, Variant(u"Hello"), u">", u"HELLO"},
        {kEnglish, Variant(u"Hello"), u"<", u"hello"},
        {kEnglish, Variant(u"abc"), u">@@@@", u" ABC"},
        {kEnglish, Variant(12.5), u"@@@@@@", u"  12.5"},
        {kGerman, Variant(true), u"@", u"Wahr"},
        // The second section is for null and empty texts.
        {kEnglish, Variant::null(), u"@;\"none\"", u"none"},
        {kEnglish, Variant(u""), u"@;\"none\"", u"none"},
        {kEnglish, Variant(u"x"), u"@;\"none\"", u"x"},
        {kEnglish, Variant::null(), u"@@", u""},
        {kEnglish, Variant(u""), u"@@", u"  "},
    });
}

// E_INVALIDARG covers an unclosed quote, a trailing backslash, five sections, an exponent without
// digits, a second exponent, three sections in a text format, a firstDay of 8 or -1, and a
// firstWeek of 4. DISP_E_OVERFLOW covers numbers outside the date range, infinity, and percent
// signs that each multiply 1e300 by 100 past the double range.
TEST(VarFormat, MalformedFormatsAndUnconvertibleValues)
{
    const double infinity = std::numeric_limits<double>::infinity();
    check({
        {kEnglish, Variant(1.0), u"\"abc", nullptr, E_INVALIDARG},
        {kEnglish, Variant(1.0), u"0\\", nullptr, E_INVALIDARG},
        {kEnglish, Variant(1.0), u"0;0;0;0;0", nullptr, E_INVALIDARG},
        {kEnglish, Variant(1.0), u"0.00E+", nullptr, E_INVALIDARG},
        {kEnglish, Variant(1.0), u"0E+0E+0", nullptr, E_INVALIDARG},
        {kEnglish, Variant(u"a"), u"@;a;b", nullptr, E_INVALIDARG},
        {kEnglish, Variant(1.0), u"0", nullptr, E_INVALIDARG, 8},
        {kEnglish, Variant(1.0), u"0", nullptr, E_INVALIDARG, 0, 4},
        {kEnglish, Variant(1.0), u"0", nullptr, E_INVALIDARG, -1},
        // A text that is no date or number: the alarm list falls back to the plain text.
        {kEnglish, Variant(u"T"), u"q", nullptr, DISP_E_TYPEMISMATCH},
        {kEnglish, Variant(u"abc"), u"0.00", nullptr, DISP_E_TYPEMISMATCH},
        {kEnglish, Variant(u"abc"), u"Yes/No", nullptr, DISP_E_TYPEMISMATCH},
        {kEnglish, Variant::error(DISP_E_PARAMNOTFOUND), u"0", nullptr, DISP_E_TYPEMISMATCH},
        {kEnglish, Variant(1e7), u"dd.mm.yyyy", nullptr, DISP_E_OVERFLOW},
        {kEnglish, Variant::fromDate(1e7), u"dd.mm.yyyy", nullptr, DISP_E_OVERFLOW},
        {kEnglish, Variant(infinity), u"0", nullptr, DISP_E_OVERFLOW},
        {kEnglish, Variant(1e300), u"0%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
         nullptr, DISP_E_OVERFLOW},
    });
    // These arguments need calls of their own, since check always passes flags 0 and a valid
    // output pointer.
    std::u16string out;
    EXPECT_EQ(VarFormat(Variant(1.0), u"0", 0, 0, 1, &out), E_INVALIDARG) << "no flags are supported";
    EXPECT_EQ(VarFormat(Variant(1.0), u"0", 0, 0, 0, nullptr), E_INVALIDARG);
}

TEST(VarFormat, ByReferenceValuesAreFormattedAsTheirTarget)
{
    Variant target(2.5);
    std::u16string out;
    // The by-reference Variant points at target, and VarFormat formats the 2.5 it refers to.
    EXPECT_EQ(VarFormat(Variant::byRef(&target), u"0.00", 0, 0, 0, &out), S_OK);
    EXPECT_EQ(out, u"2.50");
}

// The rules of the table view's texts: value cells by value type and
// precision, dates in the user's locale, and the stored column widths.

#include <gtest/gtest.h>

#include "history/output/tablecells.h"
#include "history/output/tablecolumnwidths.h"
#include "history/strip.h"
#include "platform/automation/oledate.h"
#include "support/scopeduserlocale.h"

namespace {

CStrip strip(double low, double high, bool autoScale = false, bool seeded = false)
{
    CStrip s;
    s.minValue = low;
    s.maxValue = high;
    s.autoScale = autoScale;
    s.rangeSeeded = seeded;
    return s;
}

TEST(TableValue, ByValueTypeWithTheStripsPrecision)
{
    const CStrip percent = strip(0, 100);
    const CStrip small = strip(0, 0.5);
    const CStrip unseeded = strip(0, 100, true, false);
    const CStrip seeded = strip(0, 100, true, true);
    const CStrip zero = strip(0, 0);
    const struct {
        double value;
        int valueType;
        const CStrip* strip;
        const char* text;
    } cases[] = {
        {1234.5678, 1, &percent, "1234.6"},  // 5 − log10(1234.5678) = 1.9
        {0.25, 1, &small, "0.25000"},
        {42, 1, &percent, "42.000"},         // c = 100: 3 decimals
        {-7, 1, &percent, "-7.000"},
        {0.25, 1, &unseeded, "0.25000"},     // an auto-scaled strip without a value yet: the value alone
        {0.25, 1, &seeded, "0.250"},
        {20000, 1, &percent, "20000"},       // above 10000: no decimals
        {10000, 4, &percent, "10000.0"},
        {0, 1, &zero, "0.00"},               // c ≤ 1e-7: 2 decimals
        {1, 1, nullptr, "1.00000"},
        {-2.7, 2, &percent, "-3"},           // rounded half away from zero
        {-3, 2, &percent, "-3"},
        {2.5, 3, &percent, "3"},
        {-2.5, 3, &percent, "-3"},
        {-0.4, 2, &percent, "0"},
        {3e12, 2, &percent, "3000000000000"},  // beyond 32 bits: the whole number, not an overflow
        {17, 5, &percent, ""},
        {0, 9, &percent, "0"},
        {0.3, 9, &percent, "1"},
        {-1, 9, &percent, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatTableValue(c.value, c.valueType, c.strip), c.text) << c.value << " type " << c.valueType;
}

TEST(TableValue, DatesInTheUsersLocale)
{
    const double when = makeDate(2025, 12, 24, 14, 30, 5);
    const struct {
        const char* locale;
        int valueType;
        const char* text;
    } cases[] = {
        {"de_DE.UTF-8", 6, "14:30:05"},
        {"de_DE.UTF-8", 7, "24.12.2025"},
        {"de_DE.UTF-8", 8, "24.12.2025 14:30:05"},
        {"en_US.UTF-8", 7, "12/24/2025"},
    };
    for (const auto& c : cases) {
        const ScopedUserLocale locale(c.locale);
        EXPECT_EQ(formatTableValue(when, c.valueType, nullptr), c.text) << c.locale << " type " << c.valueType;
    }
    const ScopedUserLocale locale("de_DE.UTF-8");
    EXPECT_EQ(formatTableValue(makeDate(2025, 12, 24), 8, nullptr), "24.12.2025 00:00:00") << "midnight keeps its time";
    EXPECT_EQ(formatTableValue(1e9, 7, nullptr), "") << "not a date";
}

TEST(TableColumnWidths, RestoredUpToTheFirstBadEntry)
{
    const struct {
        const char* stored;
        int columns;
        int unit;
        std::vector<int> widths;
    } cases[] = {
        {"", 2, 7, {140, 70, 70}},             // defaults: 20000 / (1000 / 7), 10000 / 142
        {"", 1, 10, {200, 100}},
        {"120,0,80", 2, 7, {120, 70, 70}},     // 0 ends the list
        {"150,90,60", 2, 7, {150, 90, 60}},
        {"150,90,60,30", 1, 7, {150, 90}},     // more entries than columns
        {"150, 95", 3, 7, {150, 95, 70, 70}},  // fewer
        {"abc,90", 1, 7, {140, 70}},           // nothing taken: column 0 gets its default too
        {"130,-5,90", 2, 7, {130, 70, 70}},
        {"130,,90", 2, 7, {130, 70, 70}},
        {"", 0, 7, {140}},
        {"", 2, 2000, {20000, 10000, 10000}},  // a unit above 1000 divides by 1, not by 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(restoreColumnWidths(c.stored, c.columns, c.unit), c.widths) << '"' << c.stored << '"';

    const int widths[] = {140, 70, 75};
    EXPECT_EQ(columnWidthsText(widths), "140,70,75");
}

}  // namespace

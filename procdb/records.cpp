/*
 * Gives the fixed datapoint properties with their names, and formats event identifiers as
 * zero-padded text so they compare in numeric order.
 */
#include "procdb/records.h"

#include <cstdio>

#include "database/dispids.h"

namespace procdb {

std::span<const std::pair<std::int16_t, const char*>> fixedProperties()
{
    // A static table, so the returned span stays valid for the life of the program.
    static constexpr std::pair<std::int16_t, const char*> names[] = {
        {PROP_NominalValue, "NominalValue"}, {PROP_ActualValue, "ActualValue"},   {PROP_Status, "Status"},
        {PROP_AlarmLoLimit, "AlarmLoLimit"}, {PROP_AlarmHiLimit, "AlarmHiLimit"}, {PROP_AlarmValue, "AlarmValue"},
        {PROP_AlarmState, "AlarmState"}};
    return names;
}

std::u16string eventIdentifier(std::int64_t eventId)
{
    char digits[24];
    // Padded to at least twelve digits: 42 becomes "000000000042". The buffer holds any long long.
    const int length = std::snprintf(digits, sizeof digits, "%012lld", static_cast<long long>(eventId));
    // The ASCII characters are widened one by one to char16_t.
    return std::u16string(digits, digits + length);
}

}  // namespace procdb

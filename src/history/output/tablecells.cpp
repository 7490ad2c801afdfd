/*
 * Formats a table cell's value, giving its type's formatter the largest magnitude of the strip's
 * range.
 */
#include "history/output/tablecells.h"

#include <algorithm>
#include <cmath>

#include "database/valuetext.h"
#include "history/strip.h"

std::string formatTableValue(double value, std::int32_t valueType, const CStrip* strip)
{
    const bool rangeCounts = strip && (!strip->autoScale || strip->rangeSeeded);
    // A range of -250..100 gives 250; a strip that is missing, or auto-scaled and not yet seeded,
    // passes 0.
    const double magnitude = rangeCounts ? std::max(std::fabs(strip->minValue), std::fabs(strip->maxValue)) : 0.0;
    return formatValueOfType(value, valueType, magnitude);
}

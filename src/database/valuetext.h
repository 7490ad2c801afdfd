#pragma once
// The text of a datapoint's value by the datapoint's value type, as the
// controls show single values: the history's table cells and the alarm
// details.

#include <cstdint>
#include <string>

// Decimals of a value shown beside values up to `magnitude` in size:
// c = max(|value|, magnitude); 0 decimals above 10000, trunc(5 − log10(c))
// down to 1e-7, else 2.
int valueDecimals(double value, double magnitude);

// A value by its value type (DatapointValueType): 2 and 3 the integer of
// value + 0.5 truncated toward zero; 5 nothing; 6, 7 and 8 the value as an
// automation date (time, date, date and time) in the user's locale; 9 "0" or
// "1"; any other type with valueDecimals(value, magnitude) decimals. Numbers
// are written with a point, whatever the locale.
std::string formatValueOfType(double value, std::int32_t valueType, double magnitude);

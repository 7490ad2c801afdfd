#pragma once
// The texts of the table view's value cells.

#include <cstdint>
#include <string>

class CStrip;

// Decimals of a value on a strip: c = |value|, widened to the strip's
// |minValue| and |maxValue| unless the strip scales itself and has seen no
// value yet (then its range means nothing); 0 decimals above 10000,
// trunc(5 − log10(c)) down to 1e-7, else 2. Without a strip only the value counts.
int valuePrecision(double value, const CStrip* strip);

// A value by the datapoint's value type: 2 and 3 the integer of value + 0.5
// truncated toward zero; 5 nothing; 6, 7 and 8 the value as an automation
// date (time, date, date and time) in the user's locale; 9 "0" or "1"; any
// other type with valuePrecision decimals. Numbers are written with a point,
// whatever the locale.
std::string formatTableValue(double value, std::int32_t valueType, const CStrip* strip);

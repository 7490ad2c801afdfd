#pragma once
// The texts of the table view's value cells.

#include <cstdint>
#include <string>

class CStrip;

// A value by the datapoint's value type (formatValueOfType), its decimals
// taken with the strip's |minValue| and |maxValue| unless the strip scales
// itself and has seen no value yet (then its range means nothing). Without a
// strip only the value counts.
std::string formatTableValue(double value, std::int32_t valueType, const CStrip* strip);

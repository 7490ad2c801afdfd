#pragma once
// The default colour sequence of the datapoints, 0x00BBGGRR, given out by a
// counter taken modulo 16.

#include "platform/automation/types.h"

inline constexpr OLE_COLOR kDefaultColors[16] = {
    0x000000FF, 0x00008000, 0x00FF0000, 0x0000FFFF, 0x00FFFF00, 0x00FF00FF, 0x00000080, 0x00008080,
    0x00800000, 0x00800080, 0x000080FF, 0x0080FF00, 0x00FF0080, 0x00FF8000, 0x008000FF, 0x0000FF80,
};

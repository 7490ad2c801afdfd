#pragma once
// The chart title of a historic time window.

#include <string>

#include "platform/automation/types.h"

// String 5207 ("%1 bis %2") with %1 and %2 replaced by the window's start and
// end, each written as the date in the user's default locale, a space and the
// time of day in the strftime format of string 5212 ("%H:%M").
std::string historicWindowTitle(DATE start, DATE end);

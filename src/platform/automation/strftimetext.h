#pragma once
// Automation dates written with strftime conventions.

#include <string>

#include "platform/automation/types.h"

// The local date and time of t formatted by strftime conventions in the C
// runtime's default ("C") locale, whatever locale the process has set, so
// that the text is the same on every machine. Empty for a date outside the
// platform's range (1 January 100 to 31 December 9999).
std::string strftimeText(DATE t, const char* format);

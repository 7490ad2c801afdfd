#pragma once
// The text of a sample time, as the table view's time column and the CSV
// export write it.

#include <cstdint>
#include <string>

#include "platform/automation/types.h"

// strftime format of a sample time by the source's sampling interval in
// seconds (-1 when it gives none): date and time with seconds below 1440,
// without seconds below 86400, else the date alone.
const char* sampleTimeFormat(std::int32_t samplingInterval);

// The sample time t in that format, with strftime conventions in the C
// runtime's default ("C") locale, so "%x" is month/day/two-digit year
// whatever locale the process runs in.
std::string formatSampleTime(DATE t, std::int32_t samplingInterval);

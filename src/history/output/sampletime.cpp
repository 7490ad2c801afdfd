/*
 * Picks a strftime pattern from the sampling interval and formats sample times with it for export.
 */
#include "history/output/sampletime.h"

#include "platform/automation/strftimetext.h"

const char* sampleTimeFormat(std::int32_t samplingInterval)
{
    if (samplingInterval < 1440) return "%x %H:%M:%S";
    if (samplingInterval < 86400) return "%x %H:%M";
    return "%x";
}

std::string formatSampleTime(DATE t, std::int32_t samplingInterval)
{
    return strftimeText(t, sampleTimeFormat(samplingInterval));
}

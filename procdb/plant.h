#pragma once
// The demo plant: datapoints in three alarm groups with their waveforms,
// alarm limits and sampling intervals, and the histories that record them.
// Values are a pure function of the datapoint and the second, so a plant
// back-filled twice, or back-filled and then run live, shows the same course.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "procdb/records.h"

namespace procdb {

struct PlantPoint {
    DatapointDef definition;
    double base = 0.0;
    double amplitude1 = 0.0;
    double period1 = 3600.0;  // seconds
    double amplitude2 = 0.0;
    double period2 = 600.0;
    double noise = 0.0;       // peak of the seeded noise
    double phase = 0.0;       // radians
    // A disturbance that pushes the value past a limit for a while once per
    // period: a half sine of this peak (signed) and length, in seconds.
    double excursion = 0.0;
    std::int64_t excursionPeriod = 0;
    std::int64_t excursionLength = 900;
};

struct PlantHistory {
    std::int32_t objectId;
    std::string name;
    std::int32_t samplingInterval;
    std::vector<std::int32_t> datapointIds;  // each recorded with its ActualValue
};

struct Plant {
    std::vector<std::string> alarmGroups;
    std::vector<PlantPoint> points;
    std::vector<PlantHistory> histories;
};

const Plant& demoPlant();

// The value of a point at a second (seconds since 1970, UTC): a double for
// analog points, a boolean for digital ones (on while the wave is above zero).
Variant pointValue(const PlantPoint& point, std::int64_t second);

// The alarm value a sample gives, from the one before: +1 above the upper
// limit, -1 below the lower, 0 inside. An alarm ends only once the value is
// back inside by 2 % of the limit span plus twice the noise, so noise at a
// limit does not chatter.
std::int32_t nextAlarmValue(const PlantPoint& point, const Variant& value, std::int32_t previous);

}  // namespace procdb

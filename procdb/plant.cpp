/*
 * Builds the fixed demo plant once and computes every point's value and alarm state from the point
 * and the second alone. The helpers analog and digital derive alarm limits and disturbances from a
 * point's waveform parameters and pass everything to withLimits, which fills both the DatapointDef
 * and the waveform fields. pointValue sums two sines, an optional periodic half-sine disturbance
 * and noise drawn from (id, second). nextAlarmValue turns each value into an alarm state from the
 * state before it, so a caller feeds it the samples of a point in time order.
 */
#include "procdb/plant.h"

#include <cmath>
#include <numbers>

#include "database/dispids.h"

namespace procdb {

namespace {

// Mixed into every noise value: changing it changes every analog value the plant gives, so samples
// already written would no longer match a rerun.
constexpr std::uint64_t kNoiseSeed = 0x5EED2024ULL;

// A uniform number in [-1, 1] for (point, second), the same on every run.
double noiseAt(std::int32_t id, std::int64_t second)
{
    // The id goes to the high bits and the second to the low ones, so for seconds below 2^40
    // distinct (id, second) pairs give distinct inputs to the mixing steps.
    std::uint64_t x = kNoiseSeed ^ (static_cast<std::uint64_t>(id) << 40) ^ static_cast<std::uint64_t>(second);
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    // The top 53 bits divided by 2^52 lie in [0, 2); subtracting one gives [-1, 1).
    return static_cast<double>(x >> 11) / static_cast<double>(1ULL << 52) - 1.0;
}

PlantPoint withLimits(std::int32_t id, const char* name, const char* text, const char* group, const char* unit,
                      std::int32_t interval, double base, double a1, double p1, double a2, double p2, double noise,
                      std::optional<double> lo, std::optional<double> hi, double excursion,
                      std::int64_t excursionPeriod)
{
    PlantPoint p;
    p.definition.id = id;
    p.definition.name = name;
    p.definition.text = text;
    p.definition.valueType = DPVT_REAL;
    p.definition.alarmGroup = group;
    p.definition.unit = unit;
    p.definition.samplingInterval = interval;
    p.definition.nominalValue = Variant(base);
    // A limit is set only when given; nextAlarmValue treats a limit that holds no double as
    // absent, so that side never alarms.
    if (lo) p.definition.alarmLoLimit = Variant(*lo);
    if (hi) p.definition.alarmHiLimit = Variant(*hi);
    p.base = base;
    p.amplitude1 = a1;
    p.period1 = p1;
    p.amplitude2 = a2;
    p.period2 = p2;
    p.noise = noise;
    // A phase drawn from the id keeps points with equal periods from peaking together.
    p.phase = id * 0.7;
    p.excursion = excursion;
    p.excursionPeriod = excursionPeriod;
    return p;
}

// An analog point whose limits lie just outside its normal swing; a
// disturbance every few hours (upwards for odd ids, downwards for even ones)
// crosses one of them.
PlantPoint analog(std::int32_t id, const char* name, const char* text, const char* group, const char* unit,
                  std::int32_t interval, double base, double a1, double p1, double a2, double p2, double noise)
{
    // For TI101 (12, 4, noise 0.3) the swing is 16.6, so the limits are 61.74 and 98.26, the
    // disturbance peaks at +41.5 (odd id) and recurs every 15400 s.
    const double swing = a1 + a2 + 2 * noise;
    return withLimits(id, name, text, group, unit, interval, base, a1, p1, a2, p2, noise, base - 1.1 * swing,
                      base + 1.1 * swing, (id % 2 ? 2.5 : -2.5) * swing, 4 * 3600 + id * 1000);
}

PlantPoint digital(std::int32_t id, const char* name, const char* text, const char* group, double period,
                   double bias, bool alarmWhenOn)
{
    // The bias is the base of a unit sine, so a point is on while sin exceeds minus the bias: 0.2
    // is on more than half the time, -0.8 only briefly. An upper limit of 0.5 makes "on" (read as
    // 1.0) the alarm; with no lower limit the band is zero and the alarm ends as soon as the point
    // is off.
    PlantPoint p = withLimits(id, name, text, group, "", 60, bias, 1.0, period, 0.0, 600.0, 0.0, std::nullopt,
                              alarmWhenOn ? std::optional<double>(0.5) : std::nullopt, 0.0, 0);
    p.definition.valueType = DPVT_BOOL;
    p.definition.nominalValue = Variant(false);
    return p;
}

Plant makeDemoPlant()
{
    Plant plant;
    plant.alarmGroups = {"Boiler", "TankFarm", "Utilities"};
    plant.points = {
        analog(1, "TI101", "Boiler inlet temperature", "Boiler", "°C", 10, 80, 12, 3600, 4, 900, 0.3),
        analog(2, "TI102", "Boiler outlet temperature", "Boiler", "°C", 10, 120, 15, 5400, 5, 1300, 0.4),
        analog(3, "TI103", "Flue gas temperature", "Boiler", "°C", 10, 180, 25, 7200, 8, 600, 0.8),
        analog(4, "TI104", "Feed water temperature", "Boiler", "°C", 10, 60, 6, 2700, 2, 500, 0.2),
        analog(5, "PI201", "Steam drum pressure", "Boiler", "bar", 1, 12, 1.5, 1800, 0.5, 240, 0.05),
        analog(6, "PI202", "Feed pump discharge pressure", "Boiler", "bar", 1, 16, 1, 1200, 0.4, 300, 0.05),
        analog(7, "PI203", "Fuel gas pressure", "Boiler", "bar", 10, 2.5, 0.3, 2400, 0.1, 200, 0.01),
        analog(8, "LI301", "Tank 1 level", "TankFarm", "%", 30, 55, 30, 21600, 8, 3000, 0.5),
        analog(9, "LI302", "Tank 2 level", "TankFarm", "%", 30, 50, 35, 28800, 6, 2500, 0.5),
        analog(10, "LI303", "Condensate tank level", "TankFarm", "%", 30, 45, 20, 14400, 6, 1800, 0.4),
        analog(11, "FI401", "Feed water flow", "TankFarm", "m³/h", 1, 40, 8, 1500, 3, 200, 0.3),
        analog(12, "FI402", "Steam flow", "TankFarm", "t/h", 1, 35, 6, 1700, 2, 260, 0.3),
        analog(13, "FI403", "Fuel gas flow", "TankFarm", "Nm³/h", 10, 900, 150, 3000, 40, 400, 5),
        analog(14, "FI404", "Transfer flow", "TankFarm", "m³/h", 30, 20, 10, 10800, 3, 1200, 0.2),
        digital(15, "P501", "Feed pump 1 running", "Utilities", 14400, 0.2, false),
        digital(16, "P502", "Feed pump 2 running", "Utilities", 14400, -0.2, false),
        digital(17, "V601", "Steam valve open", "Utilities", 10800, 0.5, false),
        digital(18, "V602", "Drain valve open", "Utilities", 18000, -0.8, true),
        digital(19, "P503", "Transfer pump fault", "Utilities", 25200, -0.9, true),
        withLimits(20, "TI701", "Ambient temperature", "Utilities", "°C", 60, 15, 8, 86400, 1, 3600, 0.2, -5.0, 28.0,
                   0.0, 0),
    };
    // Each history's interval equals that of the points it lists, and each of points 1 to 20
    // appears in exactly one history.
    plant.histories = {
        {1, "Boiler fast", 1, {5, 6, 11, 12}},
        {2, "Boiler", 10, {1, 2, 3, 4, 7, 13}},
        {3, "Tank farm", 30, {8, 9, 10, 14}},
        {4, "Utilities", 60, {15, 16, 17, 18, 19, 20}},
    };
    return plant;
}

}  // namespace

const Plant& demoPlant()
{
    // Built on the first call only; later calls return the same object.
    static const Plant plant = makeDemoPlant();
    return plant;
}

Variant pointValue(const PlantPoint& point, std::int64_t second)
{
    const double s = static_cast<double>(second);
    const double wave = point.amplitude1 * std::sin(2 * std::numbers::pi * s / point.period1 + point.phase) +
                        point.amplitude2 * std::sin(2 * std::numbers::pi * s / point.period2 + 2 * point.phase);
    // Digital points return here, before any disturbance or noise.
    if (point.definition.valueType == DPVT_BOOL) return Variant(wave + point.base > 0.0);
    double disturbance = 0.0;
    if (point.excursionPeriod > 0) {
        // The offset of id*997 keeps points with the same period from being disturbed at the same
        // moment. `into` counts seconds into the current period; during the first excursionLength
        // seconds the disturbance is a half sine, so TI101 reaches its +41.5 peak 450 s in.
        const std::int64_t into = (second + point.definition.id * 997) % point.excursionPeriod;
        if (into < point.excursionLength)
            disturbance = point.excursion * std::sin(std::numbers::pi * static_cast<double>(into) /
                                                     static_cast<double>(point.excursionLength));
    }
    return Variant(point.base + wave + disturbance + point.noise * noiseAt(point.definition.id, second));
}

std::int32_t nextAlarmValue(const PlantPoint& point, const Variant& value, std::int32_t previous)
{
    const auto& d = point.definition;
    const double v = value.vt() == VT_BOOL ? (value.boolVal() ? 1.0 : 0.0) : value.dblVal();
    const bool hasLo = d.alarmLoLimit.vt() == VT_R8;
    const bool hasHi = d.alarmHiLimit.vt() == VT_R8;
    const double lo = hasLo ? d.alarmLoLimit.dblVal() : 0.0;
    const double hi = hasHi ? d.alarmHiLimit.dblVal() : 0.0;
    // A crossing is reported before the hysteresis checks, so a value past a limit switches the
    // state at once, even from the opposite alarm.
    if (hasHi && v > hi) return 1;
    if (hasLo && v < lo) return -1;
    // For TI101 the band is 0.02 * 36.52 + 0.6 = 1.33, so a +1 alarm holds until the value falls
    // to 96.93 or below.
    const double band = hasLo && hasHi ? 0.02 * (hi - lo) + 2 * point.noise : 0.0;
    if (previous > 0 && hasHi && v > hi - band) return previous;
    if (previous < 0 && hasLo && v < lo + band) return previous;
    return 0;
}

}  // namespace procdb

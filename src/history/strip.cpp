/*
 * Gives a chart strip its plotted value range and its archive form. The archive is read back for
 * schemas 3 to 8, with each newer schema appending fields at the end.
 */
#include "history/strip.h"

#include <cmath>

#include "platform/framework/archive.h"

// The factory makes an empty CStrip with default fields for the archive to load into.
const RuntimeClass CStrip::serialClass{"CStrip", 8, [] { return std::unique_ptr<SerialObject>(new CStrip); }};

namespace {
const RuntimeClassRegistration registration(CStrip::serialClass);
}

ChartRange CStrip::plotRange() const
{
    if (!autoScale) return {minValue, maxValue};
    const double span = maxValue - minValue;
    // For example, 0..100 gives room 5 and a plot of −5..105; a flat 40..40 gives room 2 and
    // 38..42; 0..0 gives room 1 and −1..1.
    const double room = span > 0 ? span / 20 : minValue != 0 ? std::fabs(minValue) / 20 : 1.0;
    return {minValue - room, maxValue + room};
}

void CStrip::store(Archive& ar) const
{
    ar.write(static_cast<std::uint8_t>(autoScale));
    // Writes the fixed range only when autoScale is off, and load reads it under the same test, so
    // an auto-scaled strip keeps the range it held (0..100 when new).
    if (!autoScale) {
        ar.write(minValue);
        ar.write(maxValue);
    }
    ar.writeString(extraText);
    ar.writeString(label);
    // Writes the flags as 32-bit integers; load takes any non-zero value as true.
    ar.write(std::int32_t{isDigital});
    ar.write(std::int32_t{autoHeight});
    ar.write(heightMm);
    ar.writeString(lowText);
    ar.writeString(highText);
}

void CStrip::load(Archive& ar, std::uint16_t schema)
{
    // Older schemas lack the later fields, which keep their values; for example, schema 5 data
    // leaves isDigital, autoHeight, heightMm, lowText and highText untouched.
    if (schema < 3 || schema > 8)
        throw ArchiveException(ArchiveException::badSchema, "CStrip schema " + std::to_string(schema) +
                                                                " is not supported");
    autoScale = ar.read<std::uint8_t>() != 0;
    if (!autoScale) {
        minValue = ar.read<double>();
        maxValue = ar.read<double>();
    }
    if (schema >= 4) extraText = ar.readString();
    if (schema >= 5) label = ar.readString();
    if (schema >= 6) isDigital = ar.read<std::int32_t>() != 0;
    if (schema >= 7) {
        autoHeight = ar.read<std::int32_t>() != 0;
        heightMm = ar.read<std::int32_t>();
    }
    if (schema >= 8) {
        lowText = ar.readString();
        highText = ar.readString();
    }
}

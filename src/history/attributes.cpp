#include "history/attributes.h"

#include <algorithm>
#include <cstdint>

#include "platform/framework/archive.h"

const RuntimeClass CAttributes::serialClass{"CAttributes", 4,
                                            [] { return std::unique_ptr<SerialObject>(new CAttributes); }};

namespace {
const RuntimeClassRegistration registration(CAttributes::serialClass);
}

void CAttributes::store(Archive& ar) const
{
    ar.writeString(datapointName);
    ar.write(propId);
    ar.writeString(label);
    ar.write(color);
    ar.write(lineType);
    ar.write(static_cast<std::uint8_t>(inStrip));
    ar.write(stripIndex);
    ar.write(lineWidth);
}

void CAttributes::load(Archive& ar, std::uint16_t schema)
{
    if (schema == 0 || schema > 4) return;
    datapointName = ar.readString();
    if (schema >= 2) propId = ar.read<std::int16_t>();
    label = ar.readString();
    color = ar.read<OLE_COLOR>();
    lineType = ar.read<std::int32_t>();
    inStrip = ar.read<std::uint8_t>() != 0;
    if (schema >= 3) stripIndex = ar.read<std::int16_t>();
    // A width the interface cannot carry comes only from a damaged blob; it
    // would make a pen wider than any device (and overflow when scaled to one).
    if (schema >= 4) lineWidth = std::clamp(ar.read<std::int32_t>(), 0, std::int32_t{INT16_MAX});
}

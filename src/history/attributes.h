#pragma once
// How one configured datapoint is drawn; identified by (datapointName, propId).

#include <cstdint>
#include <string>

#include "platform/automation/types.h"
#include "platform/framework/runtimeclass.h"

class CAttributes : public SerialObject {
public:
    // Class "CAttributes", schema 4; a record of schema 0 or above 4 reads no fields.
    static const RuntimeClass serialClass;

    std::string datapointName;
    std::int16_t propId = 0;       // 0 stands for the actual value
    std::string label;             // legend and column text
    OLE_COLOR color = 0;           // 0: not assigned yet
    std::int32_t lineType = 0;     // 0..4
    std::int32_t lineWidth = 0;    // 0 or less: default width
    bool inStrip = true;           // displayed
    std::int16_t stripIndex = 0;   // zero-based strip
    std::int16_t seriesIndex = -1; // position among the displayed series (not persisted)

    bool hasKey(const std::string& name, std::int16_t id) const { return datapointName == name && propId == id; }

    const RuntimeClass& runtimeClass() const override { return serialClass; }
    void store(Archive& ar) const override;
    void load(Archive& ar, std::uint16_t schema) override;
};

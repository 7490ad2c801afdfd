#pragma once
// One horizontal band of the history chart with its own value axis.

#include <cstdint>
#include <string>

#include "platform/chart/component.h"
#include "platform/framework/runtimeclass.h"

class CStrip : public SerialObject {
public:
    // Class "CStrip", schema 8; schemas 3 to 8 are read.
    static const RuntimeClass serialClass;

    bool autoScale = true;      // the value axis follows the data
    bool rangeSeeded = false;   // an auto-scaled strip has taken its window's first sample (not persisted)
    double minValue = 0.0;
    double maxValue = 100.0;
    std::string lowText;        // digital strips show these instead of the values
    std::string highText;
    std::string extraText;      // kept and persisted only
    std::string label;          // title of the value axis
    bool isDigital = false;     // two states, range 0..1
    bool autoHeight = true;     // shares the free height with the other automatic strips
    std::int32_t heightMm = 0;  // fixed height when autoHeight is off

    // The value range the strip's plot shows: minValue .. maxValue, and on an
    // auto-scaled strip a twentieth of that span more at either end, so that
    // its highest and lowest samples are drawn inside the plot and not on its
    // edges, where the frame hides them (a flat range gets a twentieth of its
    // value, or 1 at zero).
    ChartRange plotRange() const;

    const RuntimeClass& runtimeClass() const override { return serialClass; }
    void store(Archive& ar) const override;
    // A schema outside 3 to 8 raises ArchiveException.
    void load(Archive& ar, std::uint16_t schema) override;
};

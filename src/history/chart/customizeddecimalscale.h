#pragma once
// The value scale of a strip: decimal labels spaced to fit the axis, and on
// digital strips the strip's texts for its low and high state.

#include <string>

#include "platform/chart/scales.h"

class CCustomizedDecimalScale final : public ChartDecimalScale {
public:
    std::string m_lowText;
    std::string m_highText;
    bool m_isDigital = false;
    bool m_autoScale = false;  // labels stand on multiples of their step

    void generateLabels(ChartPaint& paint, double axisLength) override;
};

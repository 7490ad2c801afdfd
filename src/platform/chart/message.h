#pragma once
// A message over an area of a chart, such as "no data" over its plots: the
// text centred in a framed box, broken into lines where it is wider than the
// area allows. Without text it draws nothing.

#include <string>

#include "platform/chart/component.h"
#include "platform/chart/textstyle.h"

class ChartMessage : public ChartComponent {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    void setTextStyle(const ChartTextStyle& style) { textStyle_ = style; }
    void setLineColor(COLORREF color) { lineColor_ = color; }

    void draw(ChartPaint& paint) override;

private:
    // The box the text is drawn in, centred in the component's rectangle, on
    // dc with the text style selected.
    RECT box(DeviceContext& dc) const;

    std::string text_;
    ChartTextStyle textStyle_;
    COLORREF lineColor_ = 0;
};

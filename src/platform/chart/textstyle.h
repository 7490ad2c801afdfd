#pragma once
// Font and colour of a chart text.

#include <string>

#include "platform/chart/component.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gditypes.h"

struct ChartTextStyle {
    Font font;
    COLORREF color = 0;
};

// A text of a chart: an axis title or the time axis' title.
class ChartTextLabel : public ChartObject {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    const ChartTextStyle& style() const { return style_; }
    void setStyle(const ChartTextStyle& style) { style_ = style; }

private:
    std::string text_;
    ChartTextStyle style_;
};

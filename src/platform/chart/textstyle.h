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

class DeviceContext;

// Selects a text style's font and colour and the transparent background mode
// into a device context for its lifetime, and restores what was there.
class ChartTextScope {
public:
    ChartTextScope(DeviceContext& dc, const ChartTextStyle& style);
    ~ChartTextScope();
    ChartTextScope(const ChartTextScope&) = delete;
    ChartTextScope& operator=(const ChartTextScope&) = delete;

private:
    DeviceContext& dc_;
    Font font_;
    COLORREF color_;
    int mode_;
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

#pragma once
// The legend: one entry per series in scope that has a legend text (the
// label of its sample-time group), each a short line in the series' style
// and the text, laid out in rows across the legend's width.

#include <functional>

#include "platform/chart/component.h"
#include "platform/chart/datagroup.h"
#include "platform/chart/textstyle.h"

class ChartLegend : public ChartComponent {
public:
    const GroupScope& scope() const { return scope_; }
    void setScope(GroupScope scope) { scope_ = scope; }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    COLORREF lineColor() const { return lineColor_; }
    void setLineColor(COLORREF color) { lineColor_ = color; }
    const ChartTextStyle& textStyle() const { return textStyle_; }
    void setTextStyle(const ChartTextStyle& style) { textStyle_ = style; }

    // The height the entries need across `width` pixels on the paint's device;
    // after the first measurement the legend knows its size.
    int measureHeight(ChartPaint& paint, int width);
    bool everMeasured() const { return measured_; }

    void draw(ChartPaint& paint) override;

protected:
    // The series counter the line sample of the series whose sample times are
    // `group` is drawn with: the legend's own numbering of its scope.
    virtual int seriesCounter(const Chart& chart, std::size_t group) const;
    // Draws the line sample of a series; `counter` is its seriesCounter.
    virtual void drawSegment(ChartPaint& paint, int x1, int y1, int x2, int y2, const ChartStyle& style, int counter,
                             int patternOverride) = 0;

private:
    struct Entry {
        const ChartDataGroup* group;
        int counter;
        RECT line;  // the line sample's ends: (left, top) to (right, top)
        RECT text;
    };
    // Lays the entries out from (left, top) across `width`; returns the height used.
    int layout(ChartPaint& paint, int left, int top, int width, const std::function<void(const Entry&)>& place) const;

    GroupScope scope_;
    bool visible_ = true;
    bool measured_ = false;
    COLORREF lineColor_ = 0;
    ChartTextStyle textStyle_;
};

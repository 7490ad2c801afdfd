#pragma once
// A plot: the data groups in scope drawn over a time range and a value range,
// inside a 1-pixel frame in the line colour.

#include <optional>

#include "platform/chart/component.h"
#include "platform/chart/datagroup.h"
#include "platform/chart/hittest.h"
#include "platform/gdi/gditypes.h"

class ChartDisplay : public ChartComponent {
public:
    const ChartRange& timeRange() const { return time_; }
    void setTimeRange(double low, double high) { time_ = {low, high}; }
    const ChartRange& valueRange() const { return value_; }
    void setValueRange(double low, double high) { value_ = {low, high}; }
    const GroupScope& scope() const { return scope_; }
    void setScope(GroupScope scope) { scope_ = scope; }
    COLORREF lineColor() const { return lineColor_; }
    void setLineColor(COLORREF color) { lineColor_ = color; }

    // Fill, data, frame.
    void draw(ChartPaint& paint) override;
    // The sample of a column record that lies under `point`, if any.
    virtual std::optional<std::size_t> sampleAt(const ChartDataStore& data, const HitRecord& record,
                                                POINT point) const = 0;

protected:
    // Draws the series in scope; the plot rectangle is rect().
    virtual void drawData(ChartPaint& paint) = 0;

private:
    ChartRange time_;
    ChartRange value_;
    GroupScope scope_;
    COLORREF lineColor_ = 0;
};

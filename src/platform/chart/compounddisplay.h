#pragma once
// A strip frame: one plot with its value axis on the left and its time axis
// below, with their scales, tick marks, grid lines and titles.

#include <optional>

#include "platform/chart/axisparts.h"
#include "platform/chart/display.h"
#include "platform/chart/scales.h"
#include "platform/chart/textstyle.h"

class ChartCompoundDisplay : public ChartComponent {
public:
    ChartDisplay* plot() const { return plot_; }
    void setPlot(ChartDisplay* plot) { plot_ = plot; }
    const GroupScope& scope() const { return scope_; }
    void setScope(GroupScope scope) { scope_ = scope; }

    ChartDecimalScale* valueScale() const { return valueScale_; }
    void setValueScale(ChartDecimalScale* scale) { valueScale_ = scale; }
    ChartDateScale* timeScale() const { return timeScale_; }
    void setTimeScale(ChartDateScale* scale) { timeScale_ = scale; }
    const ChartTextLabel* valueTitle() const { return valueTitle_; }
    void setValueTitle(const ChartTextLabel* title) { valueTitle_ = title; }
    const ChartTextLabel* timeTitle() const { return timeTitle_; }
    void setTimeTitle(const ChartTextLabel* title) { timeTitle_ = title; }

    const std::optional<ChartTickMarks>& valueTicks() const { return valueTicks_; }
    void setValueTicks(const ChartTickMarks& ticks) { valueTicks_ = ticks; }
    const std::optional<ChartTickMarks>& timeTicks() const { return timeTicks_; }
    void setTimeTicks(const ChartTickMarks& ticks) { timeTicks_ = ticks; }
    const std::optional<ChartGridLines>& valueGrid() const { return valueGrid_; }
    void setValueGrid(const ChartGridLines& grid) { valueGrid_ = grid; }
    const std::optional<ChartGridLines>& timeGrid() const { return timeGrid_; }
    void setTimeGrid(const ChartGridLines& grid) { timeGrid_ = grid; }

    // Lays the axes out over the plot's ranges, then draws fill, grid lines,
    // plot, tick marks, labels and titles.
    void draw(ChartPaint& paint) override;

    // How far right of the frame's left edge the plot must start for the value
    // labels of an axis `length` pixels long and the axis title to fit
    // (valueBandWidth); 0 when the value axis shows nothing.
    int valueBandNeeded(ChartPaint& paint, int length);

private:
    // Makes the value labels over the plot's value range for an axis `length` pixels long.
    void layoutValueAxis(ChartPaint& paint, int length);
    bool showsValueAxis() const;
    int valueTickLength(double f) const;
    void drawGrid(ChartPaint& paint) const;
    void drawValueAxis(ChartPaint& paint) const;
    void drawTimeAxis(ChartPaint& paint) const;
    int yOfValue(double value) const;
    int xOfTime(double time) const;

    ChartDisplay* plot_ = nullptr;
    GroupScope scope_;
    ChartDecimalScale* valueScale_ = nullptr;
    ChartDateScale* timeScale_ = nullptr;
    const ChartTextLabel* valueTitle_ = nullptr;
    const ChartTextLabel* timeTitle_ = nullptr;
    std::optional<ChartTickMarks> valueTicks_;
    std::optional<ChartTickMarks> timeTicks_;
    std::optional<ChartGridLines> valueGrid_;
    std::optional<ChartGridLines> timeGrid_;
};

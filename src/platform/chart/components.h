#pragma once
// Components of a chart. A chart owns its components; a component knows what
// it shows (ranges, data groups in scope, texts), drawing comes with the
// painting code.

#include <cstddef>
#include <string>

struct ChartRange {
    double low = 0.0;
    double high = 0.0;
};

class ChartComponent {
public:
    virtual ~ChartComponent() = default;
};

// Data groups first..last (inclusive; last < first: none) of the chart's store.
struct GroupScope {
    std::size_t first = 0;
    std::ptrdiff_t last = -1;
};

// A plot: the data groups in scope over a time range and a value range.
class ChartDisplay : public ChartComponent {
public:
    const ChartRange& timeRange() const { return time_; }
    void setTimeRange(double low, double high) { time_ = {low, high}; }
    const ChartRange& valueRange() const { return value_; }
    void setValueRange(double low, double high) { value_ = {low, high}; }
    void setValueLow(double low) { value_.low = low; }
    void setValueHigh(double high) { value_.high = high; }
    const GroupScope& scope() const { return scope_; }
    void setScope(GroupScope scope) { scope_ = scope; }

private:
    ChartRange time_;
    ChartRange value_;
    GroupScope scope_;
};

// A strip frame: one plot with its time-axis side and value-axis side.
class ChartCompoundDisplay : public ChartComponent {
public:
    ChartDisplay* plot() const { return plot_; }
    void setPlot(ChartDisplay* plot) { plot_ = plot; }
    const GroupScope& scope() const { return scope_; }
    void setScope(GroupScope scope) { scope_ = scope; }

private:
    ChartDisplay* plot_ = nullptr;
    GroupScope scope_;
};

// A scale of dates: its step in days, its label format and its range.
class ChartDateScale : public ChartComponent {
public:
    double step() const { return step_; }
    void setStep(double days) { step_ = days; }
    const std::string& labelFormat() const { return format_; }
    void setLabelFormat(std::string format) { format_ = std::move(format); }
    const ChartRange& range() const { return range_; }
    void setHigh(double high) { range_.high = high; }
    void setRange(double low, double high) { range_ = {low, high}; }

private:
    double step_ = 0.0;
    std::string format_;
    ChartRange range_;
};

class ChartTextLabel : public ChartComponent {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};

// The legend lists the groups in scope with their labels and styles.
class ChartLegend : public ChartComponent {
public:
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

private:
    bool visible_ = true;
};

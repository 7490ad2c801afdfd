#pragma once
// The scales of a strip frame: the value scale labels the value axis, the
// date scale the time axis. Both make their labels when the frame is laid
// out, from the plot's range and the axis length in pixels.

#include <optional>
#include <string>
#include <vector>

#include "platform/chart/component.h"
#include "platform/chart/textstyle.h"

struct ScaleLabel {
    double value = 0.0;  // a value, or a time (a date of the steady clock)
    std::string text;
};

class ChartScale : public ChartObject {
public:

    const ChartRange& range() const { return range_; }
    void setRange(double low, double high) { range_ = {low, high}; }
    const ChartTextStyle& textStyle() const { return textStyle_; }
    void setTextStyle(const ChartTextStyle& style) { textStyle_ = style; }
    const std::vector<ScaleLabel>& labels() const { return labels_; }

    // Makes the labels for an axis of `axisLength` pixels; texts are measured
    // with the scale's font in the paint's device context.
    virtual void generateLabels(ChartPaint& paint, double axisLength) = 0;

protected:
    // The height of a line of text in the scale's font on the paint's device.
    int textHeight(ChartPaint& paint) const;
    std::vector<ScaleLabel>& mutableLabels() { return labels_; }

private:
    ChartRange range_;
    ChartTextStyle textStyle_;
    std::vector<ScaleLabel> labels_;
};

// A decimal value scale: the step setting (0: automatic) and the label format
// (empty: the scale's default) are for the label generation of a derived scale.
class ChartDecimalScale : public ChartScale {
public:
    double stepSetting() const { return step_; }
    void setStepSetting(double step) { step_ = step; }
    const std::string& labelFormat() const { return format_; }
    void setLabelFormat(std::string format) { format_ = std::move(format); }

private:
    double step_ = 0.0;
    std::string format_;
};

// A scale of dates of the steady clock: labels every `step` days (0: a step
// chosen from the axis length), written with a strftime format in local time,
// so the repeated autumn hour is labelled twice.
class ChartDateScale : public ChartScale {
public:
    double step() const { return step_; }
    void setStep(double days) { step_ = days; }
    const std::string& labelFormat() const { return format_; }
    void setLabelFormat(std::string format) { format_ = std::move(format); }
    // An explicit upper end; it lasts until the frame lays the axis out over its plot's window.
    void setHigh(double high) { setRange(range().low, high); }

    void generateLabels(ChartPaint& paint, double axisLength) override;

private:
    // What the labels were made for: they are made again only when it changes
    // (writing dates is the costly part of laying the axis out).
    struct LabelKey {
        double low = 0.0;
        double high = 0.0;
        double step = 0.0;
        std::string format;
        int axisLength = 0;
        friend bool operator==(const LabelKey&, const LabelKey&) = default;
    };

    double step_ = 0.0;
    std::string format_;
    std::optional<LabelKey> labelled_;
};

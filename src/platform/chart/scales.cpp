/*
 * Measures the height of a line of scale text. Makes the date scale's labels from its range, its
 * step and the axis length, and keeps them until one of these changes.
 */
#include "platform/chart/scales.h"

#include "platform/automation/instant.h"
#include "platform/automation/strftimetext.h"
#include "platform/chart/datelabels.h"
#include "platform/gdi/devicecontext.h"

int ChartScale::textHeight(ChartPaint& paint) const
{
    const Font old = paint.dc.selectFont(textStyle_.font);
    const int height = paint.dc.getTextMetrics().tmHeight;
    paint.dc.selectFont(old);
    return height;
}

void ChartDateScale::generateLabels(ChartPaint& paint, double axisLength)
{
    const ChartRange r = range();
    // A step of zero or less asks for an automatic step, chosen from the span, the axis length and
    // the text height.
    const double step = step_ > 0.0 ? step_
                                    : automaticDateStep(r.high - r.low, static_cast<int>(axisLength), textHeight(paint));
    LabelKey key{r.low, r.high, step, format_, static_cast<int>(axisLength)};
    // The font is not in the key; with an automatic step it counts only through the step it
    // yields.
    if (labelled_ == key) return;
    labelled_ = std::move(key);
    auto& labels = mutableLabels();
    labels.clear();
    for (const double t : dateLabelTimes(r.low, r.high, step))
        labels.push_back({t, strftimeText(localDateOfSteady(t), format_.c_str())});
}

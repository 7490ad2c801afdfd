/*
 * A value scale whose labels come from generateValueLabels, fed with the scale's range, step,
 * format, digital state texts and auto-scale flag.
 */
#include "history/chart/customizeddecimalscale.h"

#include "history/chart/valuelabels.h"

void CCustomizedDecimalScale::generateLabels(ChartPaint& paint, double axisLength)
{
    const ValueScaleSettings settings{range().low, range().high, stepSetting(), labelFormat(),
                                      m_lowText,   m_highText,   m_isDigital,  m_autoScale};
    mutableLabels() = generateValueLabels(settings, axisLength, textHeight(paint));
}

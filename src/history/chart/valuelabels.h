#pragma once
// The labels of a strip's value axis and the format of the time labels.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/chart/scales.h"

// A value label: its value on the axis and its text.
using ValueLabel = ScaleLabel;

// What a strip's value scale labels: its range low .. high, its step setting
// step0 (0: automatic), its label format (empty: " %g ") and, for a digital
// strip, the texts that stand for its low and high values.
struct ValueScaleSettings {
    double low;
    double high;
    double step0;
    std::string format;
    std::string lowText;
    std::string highText;
    bool isDigital;
    bool autoScaled = false;
};

// The most labels a value axis gets; values beyond them are left unlabelled.
constexpr std::size_t kMaxValueLabels = 1000;

// The labels of a value axis axisLength pixels long whose label text (the
// format applied to the high value) is textHeight pixels high.
//
// Labels stand at low, low + step, … up to high (plus a hundredth of a step
// for rounding); on an auto-scaled strip, whose ends are values of its data
// and its margins, at the multiples of the step from low up instead. The
// step keeps labels at least 1.2 text heights apart: with
// step0 it is step0 scaled by powers of ten, otherwise the first of 1, 2, 5 ×
// a power of ten (also for a step0 that is not a finite number). A range too narrow to divide (2.220446e-14 or less) and an
// axis shorter than a pixel get no labels. A value within a ten-thousandth of
// a step of 0 is written as 0. A digital strip shows its lowText (if any) on
// the label at exactly low and its highText (if any) on the one at exactly
// high.
//
// The format is a printf format with one floating-point conversion (e, E, f,
// F, g, G, a or A, with flags, a width and a precision of up to two digits
// each, and an optional l); a format with anything else, and an empty one,
// counts as " %g ". Numbers are written in the "C" locale, with a decimal
// point, whatever locale the process has set.
std::vector<ValueLabel> generateValueLabels(const ValueScaleSettings& s, double axisLength, int textHeight);

// value written with a printf format that takes one double (see the label
// formats above; any other format gives an empty text), in the "C" locale:
// with a decimal point whatever locale the process has set. The value labels
// and the value tooltip write their numbers with it.
std::string formatNumber(const std::string& format, double value);

// The string resource of the time-label format for a time-axis step and a
// window range, both in days: 5210 (date) for steps of a day, 5211 (date and
// time, two lines) for windows of a day or more, 5212 (hours and minutes) for
// steps of a minute, 5213 (with seconds) for shorter ones.
int timeLabelFormatId(double stepDays, double rangeDays);

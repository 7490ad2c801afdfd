#include "history/chart/valuelabels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/automation/clocale.h"

namespace {

// Ranges this narrow, or narrower relative to their values, cannot be divided
// into distinct labels.
constexpr double kNarrowestRange = 2.220446e-14;
constexpr double kRelativeResolution = 2.220446e-16;
// Labels keep this many text heights apart.
constexpr double kLabelSpacing = 1.2;

const char* const kDefaultFormat = " %g ";

// Whether format is a printf format that takes exactly one double: one
// floating-point conversion with flags, a width and a precision of at most two
// digits each and an optional (ignored) l; "%%" is a literal percent sign.
// Anything else could read arguments that are not there or write past them.
bool takesOneDouble(std::string_view format)
{
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        ++i;
        if (i < format.size() && format[i] == '%') continue;
        auto skip = [&](std::string_view set, std::size_t most) {
            std::size_t n = 0;
            while (i < format.size() && set.find(format[i]) != std::string_view::npos && n < most) {
                ++i;
                ++n;
            }
        };
        constexpr std::string_view kDigits = "0123456789";
        skip("-+ #0", format.size());
        skip(kDigits, 2);
        if (i < format.size() && format[i] == '.') {
            ++i;
            skip(kDigits, 2);
        }
        skip("l", 1);
        if (i >= format.size() || std::string_view("eEfFgGaA").find(format[i]) == std::string_view::npos) return false;
        ++conversions;
    }
    return conversions == 1;
}

// The distance of two labels for a range that needs labels at least minimum
// apart. step0 > 0 is a step to keep, scaled by powers of ten until it is no
// shorter than a fifth of minimum and no longer than the range; step0 = 0
// picks 1, 2 or 5 times a power of ten.
double labelStep(double low, double range, double step0, double minimum, double resolution)
{
    double step = step0 > 0 ? step0 : 1.0;
    if (range <= minimum) {
        step = range;
    } else if (step0 != 0) {
        while (step < minimum / 5) step *= 10;
        if (range < step) {
            while (step > 10 * resolution) {
                step /= 10;
                if (range >= step) break;
            }
        }
    } else {
        while (step < minimum) step *= 10;
        if (minimum < step) {
            while (step > 10 * resolution) {
                step /= 10;
                if (minimum >= step) break;
            }
        }
        for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
            if (step * factor >= minimum) {
                step *= factor;
                break;
            }
        }
    }
    if (step <= 0) step = 1;
    if (!(low + step > low)) step *= 10;
    return step;
}

std::string labelText(const ValueScaleSettings& s, const std::string& format, double value, double step)
{
    if (s.isDigital && !s.lowText.empty() && value == s.low) return s.lowText;
    if (s.isDigital && !s.highText.empty() && value == s.high) return s.highText;
    return formatNumber(format, std::fabs(value) < step / 10000 ? 0.0 : value);
}

}  // namespace

std::string formatNumber(const std::string& format, double value)
{
    if (!takesOneDouble(format)) return {};
    const CLocaleScope inCLocale;
    const int length = std::snprintf(nullptr, 0, format.c_str(), value);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format.c_str(), value);
    return text;
}

std::vector<ValueLabel> generateValueLabels(const ValueScaleSettings& s, double axisLength, int textHeight)
{
    const double range = s.high - s.low;
    if (!std::isfinite(range) || std::fabs(range) <= kNarrowestRange) return {};
    if (!(axisLength >= 1.0)) return {};
    const double pixels = std::trunc(axisLength);
    const std::string format = takesOneDouble(s.format) ? s.format : kDefaultFormat;

    const double resolution = std::max(std::fabs(s.low), std::fabs(s.high)) * kRelativeResolution;
    const double minimum = std::max(textHeight * kLabelSpacing * range / pixels, resolution);
    const double step = labelStep(s.low, range, std::isfinite(s.step0) ? s.step0 : 0.0, minimum, resolution);

    std::vector<ValueLabel> labels;
    const double first = s.autoScaled ? std::ceil(s.low / step) * step : s.low;
    for (double v = first; v <= s.high + step / 100 && labels.size() < kMaxValueLabels; v += step)
        labels.push_back({v, labelText(s, format, v, step)});
    return labels;
}

int timeLabelFormatId(double stepDays, double rangeDays)
{
    constexpr double kAboutOne = 0.99999;
    if (stepDays >= kAboutOne) return 5210;
    if (rangeDays >= kAboutOne) return 5211;
    if (stepDays * 1440 >= kAboutOne) return 5212;
    return 5213;
}

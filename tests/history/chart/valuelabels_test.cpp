/*
 * Tests the value-axis label generator and the time-label format chooser through their public
 * functions. Each label test builds a ValueScaleSettings with the analog or digital helper and
 * calls generateValueLabels with an axis length in pixels and a text height. It then compares
 * either the label values, within a tolerance, or their texts. The cases cover the automatic and
 * the given step, auto-scaled ranges, the end texts of digital strips, rounding near zero, ranges
 * that cannot be divided, the label cap, user formats and the process locale. The time tests check
 * which resource id each step and range choose, and that the German resources hold the matching
 * date formats.
 */
#include "history/chart/valuelabels.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "history/scopedgermannumbers.h"
#include "platform/resources/resourcedata.h"
#include "platform/resources/resourcemodule.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Fills the settings positionally with an empty format, no end texts and not digital. A step0 of 0
// asks for the automatic step, as the first test relies on. autoScaled keeps its default, which
// the next test treats as a scale set by hand.
ValueScaleSettings analog(double low, double high, double step0 = 0.0)
{
    return {low, high, step0, "", "", "", false};
}

// The low end is always 0, and the end texts default to "Off" and "On".
ValueScaleSettings digital(double high, double step0, std::string lowText = "Off", std::string highText = "On")
{
    return {0.0, high, step0, "", std::move(lowText), std::move(highText), true};
}

// Label texts in the order the generator returns them.
std::vector<std::string> texts(const std::vector<ValueLabel>& labels)
{
    std::vector<std::string> result;
    for (const auto& l : labels) result.push_back(l.text);
    return result;
}

// Labels from first in steps of step, count of them.
std::vector<::testing::Matcher<double>> steps(double first, double step, int count)
{
    // The tolerance is a billionth of the step, so errors from summing steps still match. For
    // example, steps(0, 0.2, 6) accepts 0, 0.2, …, 1.0, each within 2e-10.
    std::vector<::testing::Matcher<double>> values;
    for (int i = 0; i < count; ++i) values.push_back(::testing::DoubleNear(first + i * step, step * 1e-9));
    return values;
}

// Label values in the order the generator returns them.
std::vector<double> values(const std::vector<ValueLabel>& labels)
{
    std::vector<double> result;
    for (const auto& l : labels) result.push_back(l.value);
    return result;
}

// The spacing is the text height × 1.2 × range / axis pixels. The step is the smallest 1, 2 or 5
// times a power of ten that is not below it. For 0..30 on 200 pixels the spacing is 2.88, so the
// step is 5 and there are 7 labels from 0 to 30.
TEST(ValueLabels, AutomaticStepIsOneTwoOrFiveTimesAPowerOfTenAtLeastTheTextSpacing)
{
    const struct {
        double low;
        double high;
        double axis;
        int text;
        double first;
        double step;
        int count;
    } cases[] = {
        {0, 100, 200, 16, 0, 10, 11},     // spacing 16 × 1.2 × 100 / 200 = 9.6
        {0, 30, 200, 16, 0, 5, 7},        // 2.88
        {0, 1, 100, 16, 0, 0.2, 6},       // 0.192
        {-50, 50, 400, 20, -50, 10, 11},  // exactly 6: 10
        {0, 100, 200.9, 16, 0, 10, 11},   // the axis length counts in whole pixels
        {0, 1, 10, 16, 0, 1, 2},          // spacing beyond the range: the range is the step
        {1000, 1001, 200, 16, 1000, 0.1, 11},
    };
    for (const auto& c : cases) {
        // The trace names the case so a failing row can be told from the others.
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " on " << c.axis);
        EXPECT_THAT(values(generateValueLabels(analog(c.low, c.high), c.axis, c.text)),
                    ElementsAreArray(steps(c.first, c.step, c.count)));
    }
    // Without a format, each number is written with one space on either side.
    EXPECT_THAT(texts(generateValueLabels(analog(0, 100), 200, 16)),
                ElementsAre(" 0 ", " 10 ", " 20 ", " 30 ", " 40 ", " 50 ", " 60 ", " 70 ", " 80 ", " 90 ", " 100 "));
}

// An auto-scaled range ends at its data and the room beyond it: its labels
// stand on the multiples of the step inside it, not on the data's digits.
TEST(ValueLabels, AnAutoScaledRangeIsLabelledOnMultiplesOfTheStep)
{
    // When the scale is set by hand, the labels start at the low end itself: -1.2, 3.8, …, 23.8,
    // which makes six.
    ValueScaleSettings s = analog(-1.2, 25.3);
    EXPECT_THAT(values(generateValueLabels(s, 200, 16)), ElementsAreArray(steps(-1.2, 5, 6))) << "set by hand";
    // Once auto-scaled, the first label is the first multiple of 5 at or above -1.2, which is 0.
    // The last is 25, the highest multiple not beyond 25.3.
    s.autoScaled = true;
    EXPECT_THAT(texts(generateValueLabels(s, 200, 16)), ElementsAre(" 0 ", " 5 ", " 10 ", " 15 ", " 20 ", " 25 "));
    // Doubling the axis halves the spacing to 16 × 1.2 × 26.5 / 400 = 1.272, so the step becomes
    // 2.
    EXPECT_THAT(texts(generateValueLabels(s, 400, 16)),
                ElementsAre(" 0 ", " 2 ", " 4 ", " 6 ", " 8 ", " 10 ", " 12 ", " 14 ", " 16 ", " 18 ", " 20 ", " 22 ",
                            " 24 "));
}

// A given step of 1.0 is kept while it is at least a fifth of the automatic spacing. Otherwise the
// automatic step is used. A step longer than the range is brought down below the range.
TEST(ValueLabels, AGivenStepIsKeptUnlessTooDenseOrLongerThanTheRange)
{
    const struct {
        double high;
        double axis;
        double step;
        int count;
    } cases[] = {
        {30, 200, 1, 31},      // a fifth of 2.88 allows 1, where the automatic step is 5
        {100, 200, 10, 11},    // a fifth of 9.6 does not: 10
        {0.05, 1000, 0.01, 6}, // longer than the range: down to 0.01
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.high);
        EXPECT_THAT(values(generateValueLabels(analog(0, c.high, 1.0), c.axis, 16)),
                    ElementsAreArray(steps(0, c.step, c.count)));
    }
}

// For a digital strip the low and high texts replace the numbers at exactly 0 and the high end.
// The labels in between stay numeric.
TEST(ValueLabels, DigitalStripShowsItsTextsOnlyOnItsExactLowAndHigh)
{
    // 0 .. 1 with step 1: exactly the two texts, whatever the axis length.
    for (const double axis : {10.0, 100.0, 1000.0})
        EXPECT_THAT(texts(generateValueLabels(digital(1, 1.0), axis, 16)), ElementsAre("Off", "On")) << axis;
    EXPECT_THAT(values(generateValueLabels(digital(1, 1.0), 1000, 16)), ElementsAre(0.0, 1.0));

    // Maximum changed to 3: automatic step 0.5, texts only at 0 and 3.
    EXPECT_THAT(texts(generateValueLabels(digital(3, 0.0), 200, 16)),
                ElementsAre("Off", " 0.5 ", " 1 ", " 1.5 ", " 2 ", " 2.5 ", "On"));

    // A missing text leaves the number; an analog strip ignores its texts.
    EXPECT_THAT(texts(generateValueLabels(digital(1, 1.0, "", "On"), 100, 16)), ElementsAre(" 0 ", "On"));
    // An empty high text falls back to the number, just as an empty low text does.
    EXPECT_THAT(texts(generateValueLabels(digital(1, 1.0, "Off", ""), 100, 16)), ElementsAre("Off", " 1 "));
    ValueScaleSettings notDigital = digital(1, 1.0);
    // With isDigital cleared, the texts are ignored and both ends are numbered.
    notDigital.isDigital = false;
    EXPECT_THAT(texts(generateValueLabels(notDigital, 100, 16)), ElementsAre(" 0 ", " 1 "));
}

TEST(ValueLabels, ValuesWithinATenThousandthOfAStepOfZeroAreWrittenAsZero)
{
    // The low end 1e-20 lies within a ten-thousandth of the 0.5 step from zero, so its label reads
    // " 0 ".
    EXPECT_THAT(texts(generateValueLabels(analog(1e-20, 2), 100, 16)),
                ElementsAre(" 0 ", " 0.5 ", " 1 ", " 1.5 ", " 2 "));
    // Summing 0.1 steps from -0.3 misses 0 by a rounding error.
    EXPECT_THAT(texts(generateValueLabels(analog(-0.3, 0.3), 150, 16)),
                ElementsAre(" -0.3 ", " -0.2 ", " -0.1 ", " 0 ", " 0.1 ", " 0.2 ", " 0.3 "));
}

TEST(ValueLabels, NoLabelsForRangesTooNarrowToDivideOrAxesShorterThanAPixel)
{
    // The cases cover an empty or near-empty range, in either order, and an axis under one pixel
    // or of zero length. They also cover NaN in either input, an infinite end, and ends whose
    // difference overflows a double to infinity.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double low;
        double high;
        double axis;
    } cases[] = {
        {5, 5, 200},
        {5, 5 + 2e-14, 200},
        {5 + 2e-14, 5, 200},
        {0, 100, 0.99},
        {0, 100, 0},
        {0, 100, nan},
        {nan, 100, 200},
        {0, inf, 200},
        {-1e308, 1e308, 200},  // a range beyond the doubles
    };
    for (const auto& c : cases)
        EXPECT_TRUE(generateValueLabels(analog(c.low, c.high), c.axis, 16).empty()) << c.low << " " << c.high << " " << c.axis;
    // A range of 3e-14 is wide enough to divide, while 2e-14 is not, so the threshold lies between
    // them.
    EXPECT_FALSE(generateValueLabels(analog(5, 5 + 3e-14), 200, 16).empty());
}

TEST(ValueLabels, LabelCountIsCappedWhenTheTextTakesNoRoom)
{
    // With a text height of 0 the spacing is 0, so only kMaxValueLabels limits the count. A step
    // of 1 over 0..1e6 would otherwise give a million labels.
    EXPECT_EQ(generateValueLabels(analog(0, 1e6, 1.0), 1000, 0).size(), kMaxValueLabels);
    EXPECT_EQ(generateValueLabels(analog(0, 1), 1000, 0).size(), kMaxValueLabels);
}

// A format is taken only when it holds exactly one conversion of a plain double. "%%" counts as
// literal text. Anything else, including int, string, long-double, starred, positional,
// unterminated or three-digit width and precision conversions, falls back to the default " 10 "
// text.
TEST(ValueLabels, FormatTakingOneDoubleIsUsedOtherwiseTheDefault)
{
    const struct {
        const char* format;
        const char* text;  // of the label 10 on a 0 .. 100 axis
    } cases[] = {
        {"%.1f", "10.0"},
        {"%5.2e", "1.00e+01"},
        {"%+08.3G", "+0000010"},
        {"%lg", "10"},
        {"%g %%", "10 %"},
        {"%%%a", "%0x1.4p+3"},
        {"%99.99g", nullptr},  // valid; checked by length below
        {"", " 10 "},
        {"%d", " 10 "},
        {"%s", " 10 "},
        {"%n", " 10 "},
        {"%g %g", " 10 "},
        {"%g %s", " 10 "},
        {"no number", " 10 "},
        {"%*g", " 10 "},
        {"%.*g", " 10 "},
        {"%Lg", " 10 "},
        {"%1$g", " 10 "},
        {"%100g", " 10 "},
        {"%.100g", " 10 "},
        {"%g%", " 10 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        ValueScaleSettings s = analog(0, 100);
        s.format = c.format;
        const auto labels = generateValueLabels(s, 200, 16);
        // The size is asserted before labels[1] is indexed, so a short result stops the case
        // instead of reading past the end.
        ASSERT_EQ(labels.size(), 11u);
        // "%99.99g" pads the number to a width of 99, so only its length is compared.
        if (c.text) EXPECT_EQ(labels[1].text, c.text);
        else EXPECT_EQ(labels[1].text.size(), 99u);
    }
}

TEST(ValueLabels, NumbersUseADecimalPointWhateverTheProcessLocale)
{
    // The German number settings are scoped to the lambda, so they are restored before the texts
    // are compared. Only the generation runs under them.
    const auto labels = [] {
        const ScopedGermanNumbers german;
        EXPECT_TRUE(ScopedGermanNumbers::active()) << "printf writes a decimal comma here";
        return generateValueLabels(analog(0, 1), 100, 16);
    }();
    EXPECT_THAT(texts(labels), ElementsAre(" 0 ", " 0.2 ", " 0.4 ", " 0.6 ", " 0.8 ", " 1 "));
}

// Resource ids 5210 to 5213 stand for date only, date and time, hours and minutes, and time with
// seconds, as the German strings below show. A step of 0.99999 days still counts as a day, while
// 0.99998 does not. A step just under a minute selects the format with seconds.
TEST(TimeLabelFormat, ChosenByStepThenRange)
{
    constexpr double second = 1.0 / 86400;
    constexpr double minute = 1.0 / 1440;
    const struct {
        double step;
        double range;
        int id;
    } cases[] = {
        {5 * minute, 2.0 / 24, 5212},
        {0.25, 3, 5211},
        {40, 40, 5210},
        {second, 20 * second, 5213},
        {0.99999, 0.5, 5210},
        {0.99998, 0.5, 5212},
        {2 * second, 0.99999, 5211},
        {minute, 0.5, 5212},
        {0.99998 * minute, 0.5, 5213},
    };
    for (const auto& c : cases) EXPECT_EQ(timeLabelFormatId(c.step, c.range), c.id) << c.step << " " << c.range;
}

TEST(TimeLabelFormat, GermanResourcesHoldTheFormats)
{
    std::size_t size = 0;
    const auto german = tarox::ResourceModule::fromData(TaroxResourceData(&size), "de");
    ASSERT_TRUE(german);
    // The ids are ints, while the module looks strings up by an unsigned 32-bit id.
    EXPECT_EQ(german->string(static_cast<std::uint32_t>(timeLabelFormatId(40, 40))), "%d.%m.%y");
    EXPECT_EQ(german->string(static_cast<std::uint32_t>(timeLabelFormatId(0.25, 3))), "%d.%m.%y\n%H:%M");
    EXPECT_EQ(german->string(static_cast<std::uint32_t>(timeLabelFormatId(1.0 / 288, 1.0 / 12))), "%H:%M");
    EXPECT_EQ(german->string(static_cast<std::uint32_t>(timeLabelFormatId(1.0 / 86400, 1.0 / 4320))), "%H:%M:%S");
}

}  // namespace

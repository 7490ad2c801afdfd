/*
 * Checks SafeArray's element layout, bounds checks and conversion on store. matrix and vector
 * build the arrays. putElement and getElement check each index against the dimension's lower and
 * upper bounds and the number of indices, and putElement converts the value to the element type.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/automation/safearray.h"

TEST(SafeArray, TwoDimensionsStoreTheFirstIndexFastest)
{
    // count datapoints x n samples: element (j, v) lies at v * count + j.
    SafeArray values = SafeArray::matrix(VT_VARIANT, 3, 2);
    for (std::int32_t v = 0; v < 2; ++v)
        for (std::int32_t j = 0; j < 3; ++j) {
            const std::array<std::int32_t, 2> idx{j, v};
            ASSERT_EQ(values.putElement(idx, Variant(std::int32_t(10 * v + j))), S_OK);
        }
    const auto flat = values.data<Variant>();
    // Element (2, 1) holds 10 * 1 + 2 = 12 at flat index 1 * 3 + 2 = 5. at(4) is element (1, 1),
    // which holds 11.
    EXPECT_EQ(flat[1 * 3 + 2], Variant(std::int32_t{12}));
    EXPECT_EQ(values.at(4), Variant(std::int32_t{11}));
    EXPECT_EQ(values.size(), 6u);
}

TEST(SafeArray, BoundsAreCheckedWithLowerBounds)
{
    // Three elements with lower bound 1, so the valid indices are 1 to 3 and both 0 and 4 fall
    // outside.
    SafeArray a = SafeArray::vector(VT_I2, 3, 1);
    EXPECT_EQ(a.lowerBound(0), 1);
    EXPECT_EQ(a.upperBound(0), 3);
    Variant out;
    for (std::int32_t bad : {0, 4}) {
        const std::array<std::int32_t, 1> idx{bad};
        EXPECT_EQ(a.getElement(idx, &out), DISP_E_BADINDEX) << bad;
        EXPECT_EQ(a.putElement(idx, Variant(std::int16_t{1})), DISP_E_BADINDEX) << bad;
    }
    // Two indices for a one-dimensional array are refused as a bad index too.
    const std::array<std::int32_t, 2> tooMany{1, 1};
    EXPECT_EQ(a.getElement(tooMany, &out), DISP_E_BADINDEX);
}

TEST(SafeArray, PutConvertsToTheElementType)
{
    SafeArray a = SafeArray::vector(VT_I2, 2);
    const std::array<std::int32_t, 1> first{0};
    const std::array<std::int32_t, 1> second{1};
    EXPECT_EQ(a.putElement(first, Variant(2.5)), S_OK);
    EXPECT_EQ(a.data<std::int16_t>()[0], 2);  // half to even
    // 70000 is outside the 16-bit range. Neither failed store writes anything, so the element
    // keeps its initial 0.
    EXPECT_EQ(a.putElement(second, Variant(70000.0)), DISP_E_OVERFLOW);
    EXPECT_EQ(a.putElement(second, Variant(u"abc")), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(a.data<std::int16_t>()[1], 0);

    // A double stored into a date array comes back as a date Variant with the same value.
    SafeArray dates = SafeArray::vector(VT_DATE, 1);
    EXPECT_EQ(dates.putElement(first, Variant(45000.5)), S_OK);
    Variant out;
    EXPECT_EQ(dates.getElement(first, &out), S_OK);
    EXPECT_EQ(out, Variant::fromDate(45000.5));
}

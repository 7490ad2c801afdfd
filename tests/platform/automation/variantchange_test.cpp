/*
 * Tests VariantChangeTypeEx over tables of cases: numeric rounding and overflow, and how empty,
 * null and error values convert. It also covers number, boolean and date text in both directions
 * per locale, the calendar behind DATE values, and objects that convert through their default
 * value. Each Case gives the source, target type, locale and flags with the HRESULT expected.
 * check runs one case against a target that already holds text, so a failed conversion can be seen
 * to leave it unchanged.
 */
#include <gtest/gtest.h>

#include "platform/automation/comobject.h"
#include "platform/automation/oledate.h"
#include "platform/automation/variant.h"
#include "platform/automation/variantchange.h"

namespace {

constexpr LCID kGerman = 0x0407;
constexpr LCID kUS = 0x0409;

// One conversion to try; expected is compared only when result succeeds, so failing cases leave it
// empty.
struct Case {
    const char* what;
    Variant from;
    VARTYPE to;
    LCID lcid;
    std::uint16_t flags;
    HRESULT result;
    Variant expected;
};

void check(const Case& c)
{
    // Starts as text rather than empty so an untouched target can be told apart from one a
    // conversion cleared.
    Variant out(u"untouched");
    const HRESULT h = VariantChangeTypeEx(&out, c.from, c.lcid, c.flags, c.to);
    EXPECT_EQ(h, c.result) << c.what;
    if (SUCCEEDED(c.result)) {
        EXPECT_EQ(out, c.expected) << c.what;
    } else {
        EXPECT_EQ(out, Variant(u"untouched")) << c.what << ": a failed conversion leaves the target alone";
    }
}

}  // namespace

TEST(VariantChange, Numbers)
{
    // Halves round to the even neighbour, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. 40000 is
    // past the 16-bit range and fails with DISP_E_OVERFLOW. True becomes -1 and empty becomes
    // zero, while null and error values do not convert, except null to null.
    const Case cases[] = {
        {"half to even down", Variant(2.5), VT_I4, kUS, 0, S_OK, Variant(std::int32_t{2})},
        {"half to even up", Variant(3.5), VT_I4, kUS, 0, S_OK, Variant(std::int32_t{4})},
        {"negative half", Variant(-2.5), VT_I2, kUS, 0, S_OK, Variant(std::int16_t{-2})},
        {"i2 overflow", Variant(std::int32_t{40000}), VT_I2, kUS, 0, DISP_E_OVERFLOW, {}},
        {"i4 overflow", Variant(3e9), VT_I4, kUS, 0, DISP_E_OVERFLOW, {}},
        {"bool true is -1", Variant(true), VT_I4, kUS, 0, S_OK, Variant(std::int32_t{-1})},
        {"empty is zero", Variant(), VT_R8, kUS, 0, S_OK, Variant(0.0)},
        {"null does not convert", Variant::null(), VT_R8, kUS, 0, DISP_E_TYPEMISMATCH, {}},
        {"error does not convert", Variant::error(DISP_E_PARAMNOTFOUND), VT_I4, kUS, 0, DISP_E_TYPEMISMATCH, {}},
        {"non-zero is true", Variant(0.1), VT_BOOL, kUS, 0, S_OK, Variant(true)},
        {"date is days", Variant::fromDate(1.5), VT_R8, kUS, 0, S_OK, Variant(1.5)},
        {"date out of range", Variant(3e6), VT_DATE, kUS, 0, DISP_E_OVERFLOW, {}},
        {"null stays null", Variant::null(), VT_NULL, kUS, 0, S_OK, Variant::null()},
    };
    for (const auto& c : cases) check(c);
}

TEST(VariantChange, TextInTheLocale)
{
    // Doubles are written to 15 significant digits, so one third gives fifteen 3s, and floats to
    // 7, so 0.1f prints as 0.1. Parsing skips surrounding blanks, accepts the locale's group
    // separator and rounds half to even for integers, so 2,5 gives 2 in German. It rejects
    // trailing text and blank strings. Booleans print as -1 unless a flag asks for words. Text to
    // bool accepts the locale's word, the English word in any case, or a number.
    const Case cases[] = {
        {"german decimal comma", Variant(12.5), VT_BSTR, kGerman, 0, S_OK, Variant(u"12,5")},
        {"us decimal point", Variant(12.5), VT_BSTR, kUS, 0, S_OK, Variant(u"12.5")},
        {"15 digits", Variant(1.0 / 3.0), VT_BSTR, kUS, 0, S_OK, Variant(u"0.333333333333333")},
        {"float 7 digits", Variant(0.1f), VT_BSTR, kUS, 0, S_OK, Variant(u"0.1")},
        {"large exponent", Variant(1e20), VT_BSTR, kUS, 0, S_OK, Variant(u"1E+20")},
        {"integer", Variant(std::int32_t{-42}), VT_BSTR, kGerman, 0, S_OK, Variant(u"-42")},
        {"empty text", Variant(), VT_BSTR, kUS, 0, S_OK, Variant(u"")},
        {"parse german", Variant(u" 1.234,5 "), VT_R8, kGerman, 0, S_OK, Variant(1234.5)},
        {"parse us", Variant(u"1,234.5"), VT_R8, kUS, 0, S_OK, Variant(1234.5)},
        {"parse exponent", Variant(u"-2.5E-3"), VT_R8, kUS, 0, S_OK, Variant(-0.0025)},
        {"parse to int rounds", Variant(u"2,5"), VT_I4, kGerman, 0, S_OK, Variant(std::int32_t{2})},
        {"not a number", Variant(u"12abc"), VT_R8, kUS, 0, DISP_E_TYPEMISMATCH, {}},
        {"blank", Variant(u"  "), VT_I4, kUS, 0, DISP_E_TYPEMISMATCH, {}},
        {"bool plain", Variant(true), VT_BSTR, kGerman, 0, S_OK, Variant(u"-1")},
        {"bool alpha", Variant(false), VT_BSTR, kGerman, VARIANT_ALPHABOOL, S_OK, Variant(u"False")},
        {"bool local german", Variant(true), VT_BSTR, kGerman, VARIANT_LOCALBOOL, S_OK, Variant(u"Wahr")},
        {"bool local english", Variant(false), VT_BSTR, kUS, VARIANT_LOCALBOOL, S_OK, Variant(u"False")},
        {"text to bool german", Variant(u"falsch"), VT_BOOL, kGerman, 0, S_OK, Variant(false)},
        {"text to bool english", Variant(u"TRUE"), VT_BOOL, kGerman, 0, S_OK, Variant(true)},
        {"numeric text to bool", Variant(u"0"), VT_BOOL, kUS, 0, S_OK, Variant(false)},
    };
    for (const auto& c : cases) check(c);
}

TEST(VariantChange, DatesAsText)
{
    // A midnight value prints the date alone and a value on day zero prints the time alone, so
    // 0.25 prints as 06:00:00. Parsing reads the locale's form, the year-month-day form and a bare
    // time.
    const DATE stamp = makeDate(2026, 12, 13, 10, 15, 30);
    const Case cases[] = {
        {"german date and time", Variant::fromDate(stamp), VT_BSTR, kGerman, 0, S_OK, Variant(u"13.12.2026 10:15:30")},
        {"midnight is date only", Variant::fromDate(makeDate(2026, 1, 2)), VT_BSTR, kGerman, 0, S_OK,
         Variant(u"02.01.2026")},
        {"day zero is time only", Variant::fromDate(0.25), VT_BSTR, kGerman, 0, S_OK, Variant(u"06:00:00")},
        {"us order", Variant::fromDate(makeDate(2026, 1, 2)), VT_BSTR, kUS, 0, S_OK, Variant(u"1/2/2026")},
        {"parse german", Variant(u"13.12.2026 10:15:30"), VT_DATE, kGerman, 0, S_OK, Variant::fromDate(stamp)},
        {"parse iso", Variant(u"2026-12-13 10:15:30"), VT_DATE, kGerman, 0, S_OK, Variant::fromDate(stamp)},
        {"parse time only", Variant(u"06:00"), VT_DATE, kGerman, 0, S_OK, Variant::fromDate(0.25)},
        {"parse nonsense", Variant(u"morgen"), VT_DATE, kGerman, 0, DISP_E_TYPEMISMATCH, {}},
    };
    for (const auto& c : cases) check(c);
}

TEST(OleDate, CalendarRoundTripIncludingDaysBeforeTheEpoch)
{
    // Day zero is 30 December 1899. Before it, the whole part counts days back while the fraction
    // still counts forward from that day's midnight. So -1.25 is 29 December at 06:00, not 18:00
    // on 28 December.
    EXPECT_DOUBLE_EQ(makeDate(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(makeDate(1899, 12, 29, 6), -1.25);
    EXPECT_DOUBLE_EQ(makeDate(1900, 1, 1, 12), 2.5);
    const QDateTime back = dateToQDateTime(-1.25);
    EXPECT_EQ(back, QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    const DATE d = makeDate(2026, 3, 29, 3, 30);  // the day clocks change in Berlin
    EXPECT_EQ(dateToQDateTime(d).time(), QTime(3, 30));
}

namespace {

// An object whose default value is a number.
class WithValue final : public ComObject<IDispatch> {
public:
    HRESULT GetTypeInfoCount(std::uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(std::uint32_t, LCID, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const char16_t* const*, std::uint32_t, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, std::uint16_t, DISPPARAMS*, Variant* result, EXCEPINFO*,
                   std::uint32_t*) override
    {
        // Only the default member answers, with 7.5; any other id is reported as not found.
        if (id != DISPID_VALUE) return DISP_E_MEMBERNOTFOUND;
        *result = Variant(7.5);
        return S_OK;
    }
};

}  // namespace

TEST(VariantChange, ObjectsConvertThroughTheirDefaultValue)
{
    auto obj = makeComObject<WithValue>();
    const Variant v(static_cast<IDispatch*>(obj.get()));
    // The default value 7.5 is fetched through Invoke, then written with the German decimal comma.
    check({"default value to text", v, VT_BSTR, kGerman, 0, S_OK, Variant(u"7,5")});
    // VARIANT_NOVALUEPROP forbids asking for the default value, so the object cannot become text.
    check({"no value property", v, VT_BSTR, kGerman, VARIANT_NOVALUEPROP, DISP_E_TYPEMISMATCH, {}});
    check({"null object to text", Variant(static_cast<IDispatch*>(nullptr)), VT_BSTR, kUS, 0, DISP_E_TYPEMISMATCH, {}});
    check({"empty to object", Variant(), VT_DISPATCH, kUS, 0, S_OK, Variant(static_cast<IDispatch*>(nullptr))});
    check({"number to object", Variant(1.0), VT_DISPATCH, kUS, 0, DISP_E_TYPEMISMATCH, {}});
    // An IUnknown holding the same object converts to a dispatch variant equal to v.
    check({"unknown to dispatch", Variant::fromUnknown(obj.get()), VT_DISPATCH, kUS, 0, S_OK, v});
}

/*
 * Tests DispatchMap and DispatchImpl through a small Gauge object. A map built once binds dispatch
 * ids and names to getters, setters and methods, and DispatchDriver calls them by id with
 * arguments converted to the declared types. Errors surface as AutomationException through the
 * driver, or through EXCEPINFO from a raw Invoke. The map also describes itself, both as entries
 * with names, types and access and as ITypeInfo function descriptions. The driver and the raw
 * helper both reach the same gauge, so anything written one way can be read the other.
 */
#include <gtest/gtest.h>

#include "platform/automation/automationexception.h"
#include "platform/automation/bstr.h"
#include "platform/automation/comobject.h"
#include "platform/automation/dispatchdriver.h"
#include "platform/automation/dispatchmap.h"

namespace {

// A small object with the kinds of members the controls declare.
class Gauge final : public ComObject<DispatchImpl<Gauge>> {
public:
    // A function-local static built once by chaining entries; a property given only a getter, as
    // Count is, becomes read-only and gets no put in the type info.
    static const DispatchMap<Gauge>& dispatchMap()
    {
        static const auto map = DispatchMap<Gauge>()
                                    .property<&Gauge::span, &Gauge::setSpan>(1, "Span")
                                    .property<&Gauge::label, &Gauge::setLabel>(2, "Label")
                                    .property<&Gauge::count>(3, "Count")
                                    .property<&Gauge::level, &Gauge::setLevel>(4, "Level")
                                    .property<&Gauge::when, &Gauge::setWhen>(5, "When")
                                    .method<&Gauge::scale>(6, "Scale")
                                    .method<&Gauge::fail>(7, "Fail");
        return map;
    }

    std::int32_t span() const { return span_; }
    void setSpan(std::int32_t v) { span_ = v; }
    std::string label() const { return label_; }
    void setLabel(const std::string& v) { label_ = v; }
    std::int32_t count() const { return static_cast<std::int32_t>(levels_.size()); }
    // Indexed from 1, as the controls' interfaces are.
    double level(std::int16_t index) const { return levels_.at(checked(index)); }
    // Writes use the same check as reads, so a bad index on a put changes nothing.
    void setLevel(std::int16_t index, double v) { levels_.at(checked(index)) = v; }
    // Wrapping the DATE in AutomationDate is what makes the map treat When as a date rather than a
    // double.
    AutomationDate when() const { return {when_}; }
    void setWhen(AutomationDate d) { when_ = d.value; }
    // With span 12, Scale(2.0, 1) gives 12 * 2.0 + 1 = 25.0, the value expected below.
    double scale(double factor, std::int32_t offset) const { return span_ * factor + offset; }
    // Carries a code, a description and a source, which a raw Invoke copies into EXCEPINFO.
    void fail() { throw AutomationException(E_INVALIDARG, "bad gauge", "Gauge"); }

private:
    static std::size_t checked(std::int16_t index)
    {
        // Only indexes 1 and 2 are valid; 0 or 3 raise DISP_E_BADINDEX, which the caller sees
        // described as "Invalid index.".
        if (index < 1 || index > 2) throw AutomationException(DISP_E_BADINDEX);
        return static_cast<std::size_t>(index - 1);
    }

    std::int32_t span_ = 1;
    std::string label_;
    std::vector<double> levels_{0.0, 0.0};
    DATE when_ = 0.0;
};

class DispatchMapTest : public ::testing::Test {
protected:
    ComPtr<Gauge> gauge = makeComObject<Gauge>();
    // The driver reaches the gauge only through its IDispatch, while raw calls Invoke directly.
    DispatchDriver driver{ComPtr<IDispatch>(gauge.get())};

    // Builds the DISPPARAMS by hand: the arguments come in reverse order as IDispatch expects, and
    // a put names its one value argument DISPID_PROPERTYPUT.
    HRESULT raw(DISPID id, std::uint16_t flags, std::vector<Variant> reversedArgs, bool put, EXCEPINFO* info,
                Variant* result = nullptr)
    {
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS p{reversedArgs.data(), put ? &named : nullptr, static_cast<std::uint32_t>(reversedArgs.size()),
                     put ? 1u : 0u};
        std::uint32_t argErr = 99;
        return gauge->Invoke(id, GUID_NULL, 0, flags, &p, result, info, &argErr);
    }
};

}  // namespace

TEST_F(DispatchMapTest, NamesMatchWithoutRegardToCase)
{
    EXPECT_EQ(driver.idOfName(u"span"), 1);
    EXPECT_EQ(driver.idOfName(u"LABEL"), 2);
    EXPECT_EQ(driver.idOfName(u"sCaLe"), 6);
    try {
        // A near miss is not matched; an unknown name raises DISP_E_UNKNOWNNAME.
        driver.idOfName(u"Spann");
        FAIL();
    } catch (const AutomationException& e) {
        EXPECT_EQ(e.code(), DISP_E_UNKNOWNNAME);
    }
}

TEST_F(DispatchMapTest, PropertiesConvertArgumentsToTheDeclaredTypes)
{
    // The string "12" is converted to the declared int32, so reading back gives an int32 rather
    // than a string.
    driver.putProperty(1, Variant(u"12"));
    EXPECT_EQ(driver.getProperty(1), Variant(std::int32_t{12}));
    driver.putProperty(2, Variant(2.5));  // a number written to a string property
    EXPECT_EQ(gauge->label(), "2.5");
    // The index is given as an int32 and the value as a string; both are converted to the declared
    // int16 and double.
    driver.putProperty(4, Variant(u"3.25"), {Variant(std::int32_t{2})});
    // A double index of 2.0 reads back the slot that the int32 index 2 wrote.
    EXPECT_EQ(driver.getProperty(4, {Variant(2.0)}), Variant(3.25));
    driver.putProperty(5, Variant(45000.25));
    EXPECT_EQ(driver.getProperty(5), Variant::fromDate(45000.25));
    // Span is 12 at this point, and the int16 offset converts to the declared int32: 12 * 2.0 + 1
    // = 25.0.
    EXPECT_EQ(driver.invokeMethod(6, {Variant(2.0), Variant(std::int16_t{1})}), Variant(25.0));
}

TEST_F(DispatchMapTest, AutomationErrorsCarryCodeAndText)
{
    struct Case {
        const char* what;
        std::function<void()> call;
        SCODE code;
        std::string description;
    } cases[] = {
        {"bad index", [&] { driver.getProperty(4, {Variant(std::int32_t{3})}); }, DISP_E_BADINDEX, "Invalid index."},
        {"bad index on put", [&] { driver.putProperty(4, Variant(1.0), {Variant(std::int32_t{0})}); }, DISP_E_BADINDEX,
         "Invalid index."},
        {"read-only", [&] { driver.putProperty(3, Variant(std::int32_t{5})); }, CTL_E_SETNOTSUPPORTED, ""},
        {"raised by the member", [&] { driver.invokeMethod(7); }, E_INVALIDARG, "bad gauge"},
        {"unknown id", [&] { driver.getProperty(99); }, DISP_E_MEMBERNOTFOUND, ""},
        {"too few arguments", [&] { driver.invokeMethod(6, {Variant(1.0)}); }, DISP_E_BADPARAMCOUNT, ""},
        {"argument does not convert", [&] { driver.putProperty(1, Variant(u"many")); }, DISP_E_TYPEMISMATCH, ""},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const AutomationException& e) {
            EXPECT_EQ(e.code(), c.code) << c.what;
            // An empty description means the text is not checked for that case.
            if (!c.description.empty()) {
                EXPECT_EQ(e.description(), c.description) << c.what;
            }
        }
    }
    // This fixture's span starts at 1; the rejected write of "many" left it there.
    EXPECT_EQ(gauge->span(), 1) << "failed writes change nothing";
}

TEST_F(DispatchMapTest, InvokeReportsExceptionsThroughExcepInfo)
{
    EXCEPINFO info;
    // Count has no setter; a raw Invoke reports DISP_E_EXCEPTION and puts the real code into
    // scode.
    EXPECT_EQ(raw(3, DISPATCH_PROPERTYPUT, {Variant(std::int32_t{5})}, true, &info), DISP_E_EXCEPTION);
    EXPECT_EQ(info.scode, CTL_E_SETNOTSUPPORTED);
    EXCEPINFO info2;
    EXPECT_EQ(raw(7, DISPATCH_METHOD, {}, false, &info2), DISP_E_EXCEPTION);
    EXPECT_EQ(info2.scode, E_INVALIDARG);
    EXPECT_EQ(info2.bstrSource, u"Gauge");
    // A put without the named argument is not a put.
    EXCEPINFO info3;
    // Flag and arguments alone are not enough: without DISPID_PROPERTYPUT as the named argument
    // the call fails with DISP_E_PARAMNOTOPTIONAL.
    EXPECT_EQ(raw(1, DISPATCH_PROPERTYPUT, {Variant(std::int32_t{5})}, false, &info3), DISP_E_PARAMNOTOPTIONAL);
    // A property may be read with the method flag, as scripting hosts do.
    Variant result;
    // Reads Span's starting value, 1, through the combined flags.
    EXPECT_EQ(raw(1, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, false, &info3, &result), S_OK);
    EXPECT_EQ(result, Variant(std::int32_t{1}));
}

TEST(DispatchMapDescription, EntriesDescribeTypesAndAccess)
{
    const auto* count = Gauge::dispatchMap().find(3);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->info.name, "Count");
    EXPECT_TRUE(count->info.readOnly);
    EXPECT_EQ(count->info.type, VT_I4);
    const auto* level = Gauge::dispatchMap().findByName(u"level");
    ASSERT_TRUE(level);
    // Level is described with its one int16 index as the only parameter and a double result.
    EXPECT_EQ(level->info.params, std::vector<VARTYPE>{VT_I2});
    EXPECT_EQ(level->info.type, VT_R8);
    EXPECT_FALSE(level->info.readOnly);
    const auto* scale = Gauge::dispatchMap().find(6);
    EXPECT_TRUE(scale->info.isMethod);
    EXPECT_EQ(scale->info.params, (std::vector<VARTYPE>{VT_R8, VT_I4}));
}

TEST(DispatchMapDescription, TypeInfoDescribesEveryAccessorByName)
{
    const ComPtr<Gauge> gauge = makeComObject<Gauge>();
    std::uint32_t count = 0;
    ASSERT_EQ(gauge->GetTypeInfoCount(&count), S_OK);
    // The gauge offers exactly one type info, at index 0.
    EXPECT_EQ(count, 1u);
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(gauge->GetTypeInfo(0, 0, info.putVoid()), S_OK);
    ComPtr<ITypeInfo> none;
    // Index 1 fails and leaves the out pointer null.
    EXPECT_EQ(gauge->GetTypeInfo(1, 0, none.putVoid()), DISP_E_BADINDEX);
    EXPECT_FALSE(none);

    TYPEATTR attr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    // The type info carries IDispatch's own guid.
    EXPECT_EQ(attr.guid, IDispatch::iid);
    // "Name kind (params) -> result" for every function description.
    std::vector<std::string> described;
    for (std::uint32_t i = 0; i < attr.cFuncs; ++i) {
        FUNCDESC desc;
        ASSERT_EQ(info->GetFuncDesc(i, &desc), S_OK);
        std::u16string name;
        std::uint32_t names = 0;
        ASSERT_EQ(info->GetNames(desc.memid, &name, 1, &names), S_OK);
        EXPECT_EQ(names, 1u);
        std::string text = toAnsi(name) + " " + std::to_string(desc.invkind) + " (";
        for (VARTYPE p : desc.params) text += std::to_string(p) + " ";
        text += ") -> " + std::to_string(desc.result) + (desc.wFuncFlags & FUNCFLAG_FBINDABLE ? " bindable" : "");
        described.push_back(text);
    }
    FUNCDESC past;
    // One index past the last description fails with TYPE_E_ELEMENTNOTFOUND.
    EXPECT_EQ(info->GetFuncDesc(attr.cFuncs, &past), TYPE_E_ELEMENTNOTFOUND);
    // Each property gives a get, kind 2, and unless read-only a put, kind 4, whose last parameter
    // is the value; only properties are bindable. The numbers are the standard VARTYPEs: 3 int32,
    // 8 string, 5 double, 2 int16, 7 date and 0 for no result.
    const std::vector<std::string> expected{
        "Span 2 () -> 3 bindable",  "Span 4 (3 ) -> 0 bindable",  "Label 2 () -> 8 bindable",
        "Label 4 (8 ) -> 0 bindable", "Count 2 () -> 3 bindable",  // read-only: no put
        "Level 2 (2 ) -> 5 bindable", "Level 4 (2 5 ) -> 0 bindable", "When 2 () -> 7 bindable",
        "When 4 (7 ) -> 0 bindable",  "Scale 1 (5 3 ) -> 5",        "Fail 1 () -> 0",
    };
    EXPECT_EQ(described, expected);
    std::u16string name;
    std::uint32_t names = 0;
    // An id with no entry has no name either.
    EXPECT_EQ(info->GetNames(99, &name, 1, &names), TYPE_E_ELEMENTNOTFOUND);
}

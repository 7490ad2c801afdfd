/*
 * Tests the Variant value type. It checks that copies, moves and reassignment keep held objects'
 * reference counts right, and that strings and arrays are copied deeply. It also checks that typed
 * accessors throw on a type mismatch, that by-reference variants write through to their target,
 * and that equality compares type as well as value.
 */
#include <gtest/gtest.h>

#include "platform/automation/automationexception.h"
#include "platform/automation/comobject.h"
#include "platform/automation/safearray.h"
#include "platform/automation/variant.h"

namespace {

// Counts its references so tests can see what a Variant holds.
class Counted final : public ComObject<IDispatch> {
public:
    HRESULT GetTypeInfoCount(std::uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(std::uint32_t, LCID, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const char16_t* const*, std::uint32_t, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, std::uint16_t, DISPPARAMS*, Variant*, EXCEPINFO*, std::uint32_t*) override
    {
        return E_NOTIMPL;
    }
    // Reads the current count without changing it: AddRef adds one and Release takes it away
    // again, returning the count left.
    std::uint32_t refs()
    {
        AddRef();
        return Release();
    }
};

}  // namespace

TEST(Variant, CopiesOwnTheirStringsArraysAndReferences)
{
    auto obj = makeComObject<Counted>();
    {
        Variant a(static_cast<IDispatch*>(obj.get()));
        // One reference is held by obj and one by a.
        EXPECT_EQ(obj->refs(), 2u);
        Variant b = a;
        EXPECT_EQ(obj->refs(), 3u);
        Variant c = std::move(b);
        EXPECT_TRUE(b.isEmpty());
        // Moving hands b's reference to c, so the count stays at 3 and b is left empty.
        EXPECT_EQ(obj->refs(), 3u);
        c = Variant(u"text");
        // Putting text into c releases the reference it took over from b.
        EXPECT_EQ(obj->refs(), 2u);
        Variant d = c;
        EXPECT_EQ(d.bstrVal(), u"text");
        EXPECT_NE(&d.bstrVal(), &c.bstrVal());
    }
    // Leaving the scope releases a's reference, so only obj's is left.
    EXPECT_EQ(obj->refs(), 1u);

    SafeArray arr = SafeArray::vector(VT_I4, 3);
    arr.data<std::int32_t>()[1] = 7;
    Variant a(arr);
    Variant b = a;
    // The copy owns its own array, so writing through b leaves a's element at 7.
    b.array().data<std::int32_t>()[1] = 8;
    EXPECT_EQ(a.array().data<std::int32_t>()[1], 7);
    EXPECT_EQ(a.vt(), VT_ARRAY | VT_I4);
}

TEST(Variant, TypedAccessToAnotherTypeRaisesTypeMismatch)
{
    const Variant v(std::int16_t{5});
    EXPECT_EQ(v.iVal(), 5);
    try {
        (void)v.lVal();
        FAIL() << "no exception";
    } catch (const AutomationException& e) {
        EXPECT_EQ(e.code(), DISP_E_TYPEMISMATCH);
    }
    EXPECT_THROW((void)Variant().bstrVal(), AutomationException);
}

TEST(Variant, ByReferenceWritesIntoItsTarget)
{
    Variant target;
    const Variant ref = Variant::byRef(&target);
    *ref.pvarVal() = Variant(2.5);
    EXPECT_EQ(target, Variant(2.5));
    EXPECT_EQ(ref.deref(), Variant(2.5));
}

TEST(Variant, EqualityComparesTypeAndValue)
{
    EXPECT_EQ(Variant(std::int32_t{1}), Variant(std::int32_t{1}));
    EXPECT_NE(Variant(std::int32_t{1}), Variant(std::int16_t{1}));
    EXPECT_NE(Variant(1.0), Variant::fromDate(1.0));
    EXPECT_EQ(Variant::null(), Variant::null());
    EXPECT_NE(Variant::null(), Variant());
    EXPECT_EQ(Variant::fromAnsi("Grü\u00dfe"), Variant(u"Grüße"));
}

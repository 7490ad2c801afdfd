/*
 * Tests ConnectionPoint through a small container that holds one point for a test event interface.
 * Sinks are advised and given cookies, and fire delivers each dispatch call with its arguments in
 * order to every advised sink. The tests also cover refusing sinks that lack the event interface,
 * firing from a worker thread, Unadvise blocking until a call under way on another thread has
 * ended, and a sink unadvising itself from inside its own call. RecordingSink keeps each call's
 * id, arguments and thread, while CallbackSink runs a lambda for each call.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/automation/comobject.h"
#include "platform/automation/connectionpoint.h"
#include "recordingsink.h"
#include "platform/automation/callbacksink.h"

namespace {

// An event interface that exists only for its iid; Base names IDispatch as the interface it
// extends.
struct IGaugeEvents : IDispatch {
    static constexpr IID iid{0x5B1F0C2A, 0x1111, 0x4A4A, {0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}};
    using Base = IDispatch;
};

class Source final : public ComObject<IConnectionPointContainer> {
public:
    // Hands out the embedded point only for its event iid, after an AddRef for the reference that
    // the caller's ComPtr releases; any other iid gives E_NOINTERFACE with *out set to null.
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (riid != point.eventIid()) return E_NOINTERFACE;
        point.AddRef();
        *out = &point;
        return S_OK;
    }
    // A member, so the point lives exactly as long as its container; it holds a reference to the
    // container and the one iid it accepts.
    ConnectionPoint point{*this, IGaugeEvents::iid};
};

}  // namespace

TEST(ConnectionPoint, AdviseFireUnadvise)
{
    auto source = makeComObject<Source>();
    ComPtr<IConnectionPoint> cp;
    ASSERT_EQ(source->FindConnectionPoint(IGaugeEvents::iid, cp.put()), S_OK);
    auto a = makeComObject<RecordingSink<IGaugeEvents>>();
    auto b = makeComObject<RecordingSink<IGaugeEvents>>();
    std::uint32_t ca = 0, cb = 0;
    ASSERT_EQ(cp->Advise(a.get(), &ca), S_OK);
    ASSERT_EQ(cp->Advise(b.get(), &cb), S_OK);
    // Each Advise gets its own cookie, which Unadvise later uses to pick out the connection.
    EXPECT_NE(ca, cb);

    const Variant args[] = {Variant(std::int16_t{-3002}), Variant(std::int32_t{17})};
    source->point.fire(1, args);
    ASSERT_EQ(a->calls().size(), 1u);
    EXPECT_EQ(a->calls()[0].id, 1);
    EXPECT_EQ(a->calls()[0].args, (std::vector<Variant>{args[0], args[1]})) << "arguments arrive in call order";

    EXPECT_EQ(cp->Unadvise(ca), S_OK);
    // A cookie works only once; a second Unadvise of it finds no connection.
    EXPECT_EQ(cp->Unadvise(ca), CONNECT_E_NOCONNECTION);
    source->point.fire(2, {});
    EXPECT_EQ(a->calls().size(), 1u);
    // b received both fires, while a received only the one before its Unadvise.
    EXPECT_EQ(b->calls().size(), 2u);
    EXPECT_EQ(cp->Unadvise(cb), S_OK);
    EXPECT_FALSE(source->point.hasSinks());
}

TEST(ConnectionPoint, SinkWithoutTheEventInterfaceCannotConnect)
{
    auto source = makeComObject<Source>();
    auto other = makeComObject<RecordingSink<IDispatch>>();
    // Preset to 7, so the check shows that a failed Advise zeroes the cookie.
    std::uint32_t cookie = 7;
    EXPECT_EQ(source->point.Advise(other.get(), &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    IConnectionPoint* none = nullptr;
    EXPECT_EQ(source->FindConnectionPoint(IDispatch::iid, &none), E_NOINTERFACE);
}

TEST(ConnectionPoint, FiresFromAnotherThread)
{
    auto source = makeComObject<Source>();
    auto sink = makeComObject<RecordingSink<IGaugeEvents>>();
    std::uint32_t cookie = 0;
    ASSERT_EQ(source->point.Advise(sink.get(), &cookie), S_OK);
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) source->point.fire(1, {});
    });
    worker.join();
    const auto calls = sink->calls();
    ASSERT_EQ(calls.size(), 100u);
    // The sink runs on the firing thread; the call is not passed back to the test thread.
    EXPECT_NE(calls[0].thread, std::this_thread::get_id());
}

// Once Unadvise returns, the sink's owner may go away: a call under way on
// another thread has ended by then.
TEST(ConnectionPoint, UnadviseWaitsForACallUnderWayOnAnotherThread)
{
    auto source = makeComObject<Source>();
    std::atomic<bool> entered = false, release = false, callEnded = false;
    auto sink = makeComObject<CallbackSink>(IGaugeEvents::iid, [&](DISPID, DISPPARAMS&) {
        entered = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        callEnded = true;
    });
    std::uint32_t cookie = 0;
    ASSERT_EQ(source->point.Advise(sink.get(), &cookie), S_OK);
    std::thread firing([&] { source->point.fire(1, {}); });
    while (!entered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::thread releasing([&] {
        // The 50 ms delay lets Unadvise be reached while the call is still blocked, so if it did
        // not wait, callEnded would still be false when it returns.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release = true;
    });
    EXPECT_EQ(source->point.Unadvise(cookie), S_OK);
    EXPECT_TRUE(callEnded) << "Unadvise returned while the sink was still being called";
    firing.join();
    releasing.join();
}

TEST(ConnectionPoint, ASinkMayUnadviseItselfFromItsOwnCall)
{
    auto source = makeComObject<Source>();
    std::uint32_t cookie = 0;
    int calls = 0;
    HRESULT unadvised = E_FAIL;
    auto sink = makeComObject<CallbackSink>(IGaugeEvents::iid, [&](DISPID, DISPPARAMS&) {
        ++calls;
        // This Unadvise runs inside fire; it returns S_OK without deadlocking, and the second fire
        // reaches no sink.
        unadvised = source->point.Unadvise(cookie);
    });
    ASSERT_EQ(source->point.Advise(sink.get(), &cookie), S_OK);
    source->point.fire(1, {});
    source->point.fire(1, {});
    EXPECT_EQ(unadvised, S_OK);
    EXPECT_EQ(calls, 1);
}

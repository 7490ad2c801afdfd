// Device contexts passed as 32-bit handles: lookup, staleness and concurrent use.

#include "gditest.h"

#include "platform/gdi/dchandle.h"
#include "platform/gdi/printcontext.h"

#include <QPdfWriter>
#include <QTemporaryDir>

#include <limits>
#include <optional>
#include <thread>

namespace {

// Every test here gets a 10 by 10 image at 96 dpi to draw on.
class DcHandleTest : public GdiTest {
protected:
    QImage image = makeImage(10, 10, 96);
};

TEST_F(DcHandleTest, HandleNamesItsContextWhileItLives)
{
    DeviceContext a(image);
    QImage other = makeImage(10, 10, 96);
    DeviceContext b(other);
    // Handles are nonzero 32-bit integers, distinct for live contexts and stable across repeated
    // calls.
    const std::int32_t ha = handleOfDeviceContext(a);
    const std::int32_t hb = handleOfDeviceContext(b);
    EXPECT_NE(ha, 0);
    EXPECT_NE(hb, 0);
    EXPECT_NE(ha, hb);
    EXPECT_EQ(handleOfDeviceContext(a), ha);
    EXPECT_EQ(deviceContextFromHandle(ha), &a);
    EXPECT_EQ(deviceContextFromHandle(hb), &b);
}

TEST_F(DcHandleTest, UnknownHandlesNameNothing)
{
    DeviceContext dc(image);
    const std::int32_t h = handleOfDeviceContext(dc);
    // Zero, -1, a number near a live handle, and the most negative value all resolve to null.
    for (const std::int32_t unknown : {0, -1, h + 1000, std::numeric_limits<std::int32_t>::min()})
        EXPECT_EQ(deviceContextFromHandle(unknown), nullptr) << unknown;
}

TEST_F(DcHandleTest, DestroyedContextLeavesItsHandleStaleEvenWhenItsPlaceIsReused)
{
    // std::optional lets the context be destroyed and rebuilt in the same storage.
    std::optional<DeviceContext> dc(std::in_place, image);
    const std::int32_t first = handleOfDeviceContext(*dc);
    dc.reset();
    EXPECT_EQ(deviceContextFromHandle(first), nullptr);

    dc.emplace(image);  // same address as the destroyed context
    const std::int32_t second = handleOfDeviceContext(*dc);
    // A context built at the same address gets a new handle, so lookup does not go by address
    // alone, and the old handle stays stale.
    EXPECT_NE(second, first);
    EXPECT_EQ(deviceContextFromHandle(first), nullptr);
    EXPECT_EQ(deviceContextFromHandle(second), &*dc);
}

TEST_F(DcHandleTest, PrintContextResolvesToItselfAndDropsItsHandle)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("job.pdf");
    auto writer = makePdfWriter(path, 96, QPageSize(QPageSize::A4), QMarginsF());
    std::int32_t h = 0;
    {
        // A PrintContext resolves to itself and drops its handle when it leaves scope.
        PrintContext dc(*writer);
        h = handleOfDeviceContext(dc);
        EXPECT_EQ(deviceContextFromHandle(h), &dc);
    }
    EXPECT_EQ(deviceContextFromHandle(h), nullptr);
}

TEST_F(DcHandleTest, ThreadsMakeAndResolveHandlesConcurrently)
{
    // Four threads each create, resolve and destroy a context 300 times. Each thread writes only
    // its own slot in failures, so the counters themselves do not race.
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&failures, t] {
            QImage own = makeImage(4, 4, 96);
            for (int i = 0; i < kRounds; ++i) {
                std::int32_t h = 0;
                {
                    DeviceContext dc(own);
                    h = handleOfDeviceContext(dc);
                    if (deviceContextFromHandle(h) != &dc) ++failures[t];
                }
                if (deviceContextFromHandle(h) != nullptr) ++failures[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
}

}  // namespace

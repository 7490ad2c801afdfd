// The worker thread with its own event loop, and waiting for it while the
// waiting thread's events go on being dispatched.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <thread>

#include "platform/framework/syncevent.h"
#include "platform/framework/workerthread.h"
#include "support/qtapplication.h"

using namespace std::chrono_literals;

namespace {

// Counts InitInstance and ExitInstance calls and signals running from InitInstance. Its destructor
// calls CloseThread, so a thread still running is closed while these members still exist.
class RecordingThread final : public WorkerThread {
public:
    ~RecordingThread() override { CloseThread(); }

    std::atomic<int> inits = 0, exits = 0;
    std::atomic<bool> initOnOtherThread = false;
    SyncEvent running{SyncEvent::Reset::Auto};
    bool initResult = true;

protected:
    bool InitInstance() override
    {
        ++inits;
        // mainThread was captured on the test thread at construction, so this shows whether
        // InitInstance ran on the worker.
        initOnOtherThread = std::this_thread::get_id() != mainThread;
        // The event is auto-reset: each wait consumes one set, so the second round waits for a
        // fresh signal.
        running.set();
        // Returning false makes start-up fail; the third test shows that ExitInstance still runs
        // and that no loop is entered.
        return initResult;
    }
    void ExitInstance() override { ++exits; }

private:
    const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace

TEST(WorkerThread, RunsItsLoopUntilAskedToQuitAndCanBeStartedAgain)
{
    ensureQtApplication<QCoreApplication>();
    RecordingThread thread;
    // No quit can be posted before a thread exists.
    EXPECT_FALSE(thread.PostQuitMessage()) << "no thread runs";
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(thread.CreateThread());
        // While one thread exists, a second CreateThread fails.
        EXPECT_FALSE(thread.CreateThread()) << "one thread at a time";
        ASSERT_TRUE(thread.running.wait(5000ms));
        EXPECT_TRUE(thread.initOnOtherThread);
        // A 50 ms wait that times out shows the loop is still running.
        EXPECT_FALSE(thread.WaitForEnd(50ms)) << "the loop runs until it is asked to quit";
        EXPECT_TRUE(thread.PostQuitMessage());
        EXPECT_TRUE(thread.WaitForEnd(5000ms));
        EXPECT_EQ(thread.exits, round);
        // Closing the ended thread clears started(), which lets the next round's CreateThread
        // succeed.
        thread.CloseThread();
        EXPECT_FALSE(thread.started());
    }
    EXPECT_EQ(thread.inits, 2);
}

TEST(WorkerThread, AQuitAskedForRightAfterTheStartEndsTheThread)
{
    ensureQtApplication<QCoreApplication>();
    RecordingThread thread;
    ASSERT_TRUE(thread.CreateThread());
    // The quit may be posted before the loop starts and must still end the thread.
    EXPECT_TRUE(thread.PostQuitMessage());
    EXPECT_TRUE(thread.WaitForEnd(5000ms));
    EXPECT_EQ(thread.exits, 1);
}

TEST(WorkerThread, AFailedStartUpEndsTheThreadWithoutALoop)
{
    ensureQtApplication<QCoreApplication>();
    RecordingThread thread;
    thread.initResult = false;
    ASSERT_TRUE(thread.CreateThread());
    EXPECT_TRUE(thread.WaitForEnd(5000ms));
    EXPECT_EQ(thread.exits, 1);
    EXPECT_FALSE(thread.PostQuitMessage()) << "the thread has ended";
}

TEST(SyncEvent, ADispatchingWaitServesTheThreadsEventsAndEndsWhenTheEventIsSet)
{
    ensureQtApplication<QCoreApplication>();
    struct Case {
        const char* what;
        bool set;
        bool expected;
    };
    // In the first case the event is set after 200 ms, so the wait returns true well before 2000
    // ms; in the second it is never set, so the wait times out and returns false.
    for (const Case c : {Case{"set by another thread", true, true}, Case{"times out", false, false}}) {
        SyncEvent event(SyncEvent::Reset::Auto);
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        // The 10 ms ticker runs on the waiting thread; at least 5 ticks shows that waitDispatching
        // keeps serving that thread's events while it waits.
        ticker.start(10);
        std::thread setter([&] {
            std::this_thread::sleep_for(200ms);
            if (c.set) event.set();
        });
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_EQ(waitDispatching(event, 2000ms), c.expected) << c.what;
        EXPECT_GE(elapsed.elapsed(), 150) << c.what;
        EXPECT_LT(elapsed.elapsed(), c.set ? 1900 : 5000) << c.what;
        EXPECT_GE(ticks, 5) << c.what << ": the waiting thread's timers ran";
        setter.join();
        // After a successful wait the set was consumed; in the timeout case it was never set.
        // Either way the event is now clear.
        EXPECT_FALSE(event.wait(0ms)) << c.what << ": an auto-reset event is taken by the wait";
    }
}

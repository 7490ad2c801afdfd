// A plant's server stops at once while the simulator writes, and starts
// again: the simulator says so once, keeps trying, and writes the missed
// seconds afterwards, each once. The server is this program's own, as it is
// stopped under the test.

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "eventsink.h"
#include "procdb/database.h"
#include "procdb/simulator.h"
#include "support/postgresserver.h"

namespace {

bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace

TEST(PostgresOutage, TheSimulatorSaysSoOnceKeepsTryingAndWritesTheMissedSecondsOnce)
{
    testserver::Server server(true);
    const std::string uri = server.createDatabase("outage");
    auto database = procdb::Database::create(uri);
    procdb::installPlant(*database, procdb::demoPlant());
    const std::int64_t first = procdb::currentSecond() - 60;

    // A station that hears the plant's changes, and says when it cannot reach the server.
    auto station = procdb::Database::open(uri);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(station->FindConnectionPoint(IDatabaseEvents::iid, point.put()), S_OK);
    auto sink = makeComObject<RecordingSink>();
    std::uint32_t cookie = 0;
    ASSERT_EQ(point->Advise(sink.get(), &cookie), S_OK);
    EXPECT_TRUE(station->reachable());

    std::mutex mutex;
    std::vector<std::string> lines;
    {
        procdb::Simulator simulator(database, procdb::demoPlant());
        simulator.setLastSecond(first - 1);
        simulator.advanceTo(procdb::currentSecond(), false);
        simulator.start([&](const std::string& line) {
            std::lock_guard lock(mutex);
            lines.push_back(line);
        });
        std::this_thread::sleep_for(std::chrono::seconds(2));
        server.stop();
        ASSERT_TRUE(waitFor([&] { std::lock_guard lock(mutex); return !lines.empty(); }, std::chrono::seconds(10)))
            << "the simulator says that it cannot write";
        EXPECT_TRUE(waitFor([&] { return !station->reachable(); }, std::chrono::seconds(5)));
        std::this_thread::sleep_for(std::chrono::seconds(3));
        server.start();
        ASSERT_TRUE(waitFor([&] { std::lock_guard lock(mutex); return lines.size() >= 2; }, std::chrono::seconds(20)))
            << "the simulator writes again";
        EXPECT_TRUE(waitFor([&] { return station->reachable(); }, std::chrono::seconds(15)));
        const std::size_t heard = sink->calls().size();
        EXPECT_TRUE(waitFor([&] { return sink->calls().size() > heard; }, std::chrono::seconds(5)))
            << "the station hears the simulator again";
        simulator.stop();
    }
    point->Unadvise(cookie);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("cannot write"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("writes again"), std::string::npos) << lines[1];

    // Every second of the one-second history from the first to the newest, each once.
    const procdb::DatabaseSummary summary = database->storage().summary();
    const procdb::HistorySummary& fast = summary.histories.front();
    ASSERT_EQ(fast.samplingInterval, 1);
    ASSERT_TRUE(fast.span);
    EXPECT_EQ(secondOfInstant(fast.span->first), first);
    EXPECT_EQ(fast.samples, secondOfInstant(fast.span->second) - first + 1);
    EXPECT_GE(secondOfInstant(fast.span->second), procdb::currentSecond() - 2);
}

// Database objects on one plant hear each other: what one commits reaches the
// sinks of every other, in this process or another, with the calls its
// writer's own sinks got.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "database/dispids.h"
#include "demodatabase.h"
#include "eventsink.h"
#include "platform/automation/automationexception.h"
#include "procdb/datapoint.h"
#include "procdb/pgschema.h"

namespace {

using Changes = std::vector<std::pair<std::int16_t, std::int32_t>>;

// A sink advised to a database object, unadvised at the end.
struct Listener {
    explicit Listener(ComPtr<procdb::Database> db) : database(std::move(db))
    {
        EXPECT_EQ(database->FindConnectionPoint(IDatabaseEvents::iid, point.put()), S_OK);
        EXPECT_EQ(point->Advise(sink.get(), &cookie), S_OK);
    }
    ~Listener() { point->Unadvise(cookie); }

    std::vector<std::pair<DISPID, Changes>> calls()
    {
        std::vector<std::pair<DISPID, Changes>> out;
        for (const auto& c : sink->calls()) out.emplace_back(c.id, c.changes);
        return out;
    }
    bool waitForCalls(std::size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (sink->calls().size() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return sink->calls().size() >= count;
    }

    ComPtr<procdb::Database> database;
    ComPtr<RecordingSink> sink = makeComObject<RecordingSink>();
    ComPtr<IConnectionPoint> point;
    std::uint32_t cookie = 0;
};

std::size_t acknowledgements(procdb::Database& db)
{
    const procdb::TableDef& events = *procdb::findTable(u"AlarmEvent");
    return db.storage().tableRows(events, procdb::parseFilter(events, u"[Kind]=259"), {}).size();
}

// An active alarm, written as the simulator writes one.
void raiseAlarm(procdb::Database& db, std::int32_t datapoint)
{
    procdb::SimulationBatch batch;
    batch.alarms.push_back({EVENT_AlarmValueChange, currentInstant(), datapoint, 1, u'A', {}, {}});
    db.storage().writeSimulation(batch, db.nextBatch());
}

}  // namespace

TEST_P(procdbPlant, ChangesCommittedThroughOneObjectReachTheSinksOfAnother)
{
    Listener writer(database);
    Listener station(procdb::Database::open(name()));

    // Live seconds until the plant raises or clears an alarm: values, alarm values, alarm states.
    procdb::Simulator simulator(database, procdb::demoPlant());
    std::size_t seen = 0;
    const auto alarmChanged = [&] {
        const auto calls = writer.sink->calls();
        for (; seen < calls.size(); ++seen)
            for (const auto& change : calls[seen].changes)
                if (change.first == PROP_AlarmValue) return change.second;
        return 0;
    };
    std::int32_t alarmed = 0;
    for (std::int64_t s = end + 1; !alarmed && s <= end + 4 * 3600; ++s) {
        simulator.advanceTo(s, true);
        alarmed = alarmChanged();
    }
    ASSERT_NE(alarmed, 0) << "the demo plant changes an alarm within four hours";
    raiseAlarm(*database, alarmed);
    ASSERT_EQ(database->datapointById(alarmed)->Acknowledge(std::u16string(u"seen")), S_OK);

    const auto written = writer.calls();
    ASSERT_TRUE(station.waitForCalls(written.size()));
    EXPECT_EQ(station.calls(), written);
    const std::pair<DISPID, Changes> acknowledged{dbdisp::Events_PropertyChanged, {{PROP_AlarmState, alarmed}}};
    EXPECT_EQ(written.back(), acknowledged);
}

TEST_P(procdbPlant, TwoStationsAcknowledgingOneAlarmWriteOneAcknowledgement)
{
    auto other = procdb::Database::open(name(), procdb::Access::ReadWrite);
    const std::size_t before = acknowledgements(*database);
    constexpr int kRounds = 100;
    for (int round = 0; round < kRounds; ++round) {
        const std::int32_t datapoint = 1 + round % 20;
        raiseAlarm(*database, datapoint);
        std::atomic<int> failed = 0;
        std::atomic<bool> go = false;
        auto acknowledge = [&](procdb::Database& station) {
            while (!go) std::this_thread::yield();
            if (FAILED(station.datapointById(datapoint)->Acknowledge(std::u16string(u"mine")))) ++failed;
        };
        std::thread first(acknowledge, std::ref(*database));
        std::thread second(acknowledge, std::ref(*other));
        go = true;
        first.join();
        second.join();
        EXPECT_EQ(failed, 1);
    }
    EXPECT_EQ(acknowledgements(*database) - before, std::size_t{kRounds});

    // The second one is told who was first.
    raiseAlarm(*database, 3);
    ASSERT_EQ(database->datapointById(3)->Acknowledge(std::u16string(u"first")), S_OK);
    try {
        other->datapointById(3)->acknowledge(u"second");
        ADD_FAILURE() << "a second acknowledgement is refused";
    } catch (const AutomationException& e) {
        EXPECT_NE(std::string(e.what()).find("already acknowledged by " + database->userName()), std::string::npos)
            << e.what();
    }
}

TEST(PostgresChanges, AListenerCutOffOnTheServerCatchesUpEveryChangeOnceInOrder)
{
    TestPlace place(Engine::Postgres);
    auto written = procdb::Database::create(place.name());
    procdb::installPlant(*written, procdb::demoPlant());
    Listener writer(written);
    Listener station(procdb::Database::open(place.name()));
    procdb::Simulator simulator(written, procdb::demoPlant());
    std::int64_t second = simulator.lastSecond();
    const auto simulate = [&](int seconds) {
        for (int i = 0; i < seconds; ++i) simulator.advanceTo(++second, true);
    };
    simulate(5);
    ASSERT_TRUE(station.waitForCalls(writer.calls().size()));

    // The plant's listening sessions are ended by the server, as an administrator or a network fault would.
    const std::int64_t cut = procdb::postgresOf(written->storage()).with([](procdb::pg::Connection& c) {
        return c.query("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE query = "
                       "'LISTEN \"procdb_changes_' || (SELECT oid FROM pg_namespace WHERE nspname = current_schema()) "
                       "|| '\"'")
            .integer(0, 0);
    });
    EXPECT_GE(cut, 1);
    simulate(5);  // while the station is cut off: it listens again after half a second
    std::this_thread::sleep_for(std::chrono::seconds(1));
    simulate(5);

    const auto calls = writer.calls();
    ASSERT_TRUE(station.waitForCalls(calls.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(station.calls(), calls) << "every change once, in the order written";
}

TEST(PostgresChanges, AWriterHoldingAnIdentifierKeepsTheNextWaitingSoTheEarlierIsAnnounced)
{
    TestPlace place(Engine::Postgres);
    auto written = procdb::Database::create(place.name());
    procdb::installPlant(*written, procdb::demoPlant());
    Listener station(procdb::Database::open(place.name()));

    // The first writer draws its identifier and holds its transaction open, as every writer does under the journal lock.
    procdb::pg::Connection first(place.name());
    procdb::pg::Transaction slow(first);
    first.query("SELECT pg_advisory_xact_lock($1, oid::integer) FROM pg_namespace WHERE nspname = current_schema()",
                procdb::pg::Params().add(procdb::kJournalLock));
    first.exec(R"(INSERT INTO "DatapointChange" ("DatapointID", "PropID", "Source", "Batch") VALUES (1, -3002, 7, 1))");

    std::atomic<bool> done = false;
    std::thread second([&] {
        procdb::SimulationBatch batch;
        batch.changes.push_back({PROP_ActualValue, 2});
        written->storage().writeSimulation(batch, written->nextBatch());
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(done) << "the second writer waits for the first";
    slow.commit();
    second.join();

    ASSERT_TRUE(station.waitForCalls(2));
    const auto calls = station.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].second, (Changes{{PROP_ActualValue, 1}}));
    EXPECT_EQ(calls[1].second, (Changes{{PROP_ActualValue, 2}}));
}

// What the two storages must agree on: every value type read back as it was
// written, filters and sorts over typed and any-value columns, and on a server
// the operator stations' role that reads and acknowledges and writes nothing else.

#include <QDateTime>

#include <chrono>
#include <mutex>
#include <thread>

#include "database/dispids.h"
#include "demodatabase.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/bstr.h"
#include "procdb/datapoint.h"
#include "procdb/filterparser.h"

namespace {

// A datapoint of each value type, nominal values of each form, limits on some.
procdb::PlantLayout typedLayout(const std::vector<std::pair<std::int16_t, Variant>>& points)
{
    procdb::PlantLayout layout;
    layout.alarmGroups = {"Werk"};
    // Defines history 7, which takes the actual value of every datapoint added below; the type
    // test writes and reads its samples under id 7.
    procdb::HistoryDef history{7, "Typen", 1, {}};
    // Ids start at 1 and follow the order of points, so pair i becomes datapoint i + 1, which both
    // tests rely on.
    std::int32_t id = 0;
    for (const auto& [valueType, nominal] : points) {
        procdb::DatapointDef d;
        d.id = ++id;
        d.name = "DP" + std::to_string(id);
        d.text = "Punkt " + std::to_string(id);
        d.valueType = valueType;
        // Odd ids get the alarm group Werk and even ids none; with seven points that is 1, 3, 5
        // and 7.
        d.alarmGroup = id % 2 ? "Werk" : "";
        d.samplingInterval = 1;
        d.nominalValue = nominal;
        // Every third id gets a high limit of ten times its id, so ids 3 and 6 get 30 and 60 and
        // the others stay null.
        if (id % 3 == 0) d.alarmHiLimit = Variant(10.0 * id);
        layout.datapoints.push_back(d);
        // Members are added in datapoint order, so sample column i belongs to datapoint i + 1.
        history.members.push_back({d.id, PROP_ActualValue});
    }
    layout.histories.push_back(history);
    return layout;
}

// Parses the filter and sort against the Datapoint table definition, asks the storage for the rows
// and keeps the first column of each row as its id, in the order returned.
std::vector<std::int32_t> datapointIds(procdb::Database& db, std::u16string_view filter, std::u16string_view sort)
{
    const procdb::TableDef& table = *procdb::findTable(u"Datapoint");
    std::vector<std::int32_t> ids;
    for (const auto& row : db.storage().tableRows(table, procdb::parseFilter(table, filter),
                                                  procdb::parseSort(table, sort)))
        ids.push_back(row[0].lVal());
    return ids;
}

// An empty place on either storage.
class procdbStorage : public ::testing::TestWithParam<Engine> {
protected:
    // A new place is made on the test's engine for each test.
    TestPlace place{GetParam()};
};

}  // namespace

TEST_P(procdbStorage, ValuesOfEveryTypeReadBackAsTheyWereWritten)
{
    const DATE date = 46'000.25;  // 9 December 2025, 06:00
    // Each case pairs the written variant with the form it comes back in. A 16-bit -32768 comes
    // back as a 32-bit -32768, a float 1.5 as the double 1.5, a byte 200 as the 32-bit 200, and a
    // date as its plain number; null stays null.
    struct Case {
        std::int16_t valueType;
        Variant written;
        Variant read;  // the same value in its stored form: whole numbers, reals, texts
    } cases[] = {
        {DPVT_REAL, Variant(-0.1), Variant(-0.1)},
        {DPVT_REAL, Variant(1e300), Variant(1e300)},
        {DPVT_REAL, Variant(1.5f), Variant(1.5)},
        {DPVT_SHORT, Variant(std::int16_t{-32768}), Variant(std::int32_t{-32768})},
        {DPVT_LONG, Variant(std::int32_t{2147483647}), Variant(std::int32_t{2147483647})},
        {DPVT_LONG, Variant(std::uint8_t{200}), Variant(std::int32_t{200})},
        {DPVT_TEXT, Variant(u"Grüße, \"Kessel\" 'A'\t°C"), Variant(u"Grüße, \"Kessel\" 'A'\t°C")},
        {DPVT_TEXT, Variant(std::u16string()), Variant(std::u16string())},
        {DPVT_TIME, Variant::fromDate(0.75), Variant(0.75)},
        {DPVT_DATE, Variant::fromDate(46'000.0), Variant(46'000.0)},
        {DPVT_DATETIME, Variant::fromDate(date), Variant(date)},
        {DPVT_BOOL, Variant(true), Variant(true)},
        {DPVT_BOOL, Variant(false), Variant(false)},
        {DPVT_REAL, Variant::null(), Variant::null()},
    };
    std::vector<std::pair<std::int16_t, Variant>> points;
    // The written value also becomes the datapoint's nominal value, so the table's nominal column
    // is checked against the same cases.
    for (const Case& c : cases) points.emplace_back(c.valueType, c.written);
    auto typed = procdb::Database::create(place.name());
    typed->storage().installPlant(typedLayout(points));

    // All samples share one instant on a whole second, so a window from that instant to itself
    // holds one time with one value per member.
    const Instant time = instantOfSecond(procdb::currentSecond());
    procdb::SimulationBatch batch;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::int32_t id = static_cast<std::int32_t>(i + 1);
        // Writes the case to history 7 as the actual value of datapoint i + 1.
        batch.samples.push_back({7, time, {id, PROP_ActualValue}, cases[i].written});
        batch.actualValues.emplace_back(id, cases[i].written);
    }
    // Samples and actual values go out in one batch, numbered by the database's nextBatch.
    typed->storage().writeSimulation(batch, typed->nextBatch());

    const procdb::TableDef& table = *procdb::findTable(u"Datapoint");
    const procdb::HistoryWindow window = typed->storage().historyWindow(7, time, time);
    ASSERT_EQ(window.values.size(), std::size(cases));
    // Value i of that single time is member i, that is datapoint i + 1.
    const auto samples = window.values.data<Variant>();
    // With no filter and no sort, the loop takes row i as datapoint i + 1.
    const auto rows = typed->storage().tableRows(table, {}, {});
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::int32_t id = static_cast<std::int32_t>(i + 1);
        SCOPED_TRACE("value " + std::to_string(i));
        EXPECT_EQ(typed->storage().datapointColumn(id, *table.column(u"ActualValue")), cases[i].read);
        EXPECT_EQ(samples[i], cases[i].read);
        // The table shows the stored form; a digital datapoint's 1 or 0 is a whole number there.
        const Variant nominal = rows[i][7];
        if (cases[i].valueType == DPVT_BOOL)
            EXPECT_EQ(nominal, Variant(std::int32_t{cases[i].written.boolVal() ? 1 : 0}));
        else
            EXPECT_EQ(nominal, cases[i].read);
    }
}

TEST_P(procdbStorage, FiltersAndSortsSelectTheSameRows)
{
    auto db = procdb::Database::create(place.name());
    // These get ids 1 to 7 in this order: 5.0, 7, abc, null, Zebra, 2.5 and -3. For example, the
    // ascending sort gives null (4), -3 (7), 2.5 (6), 5 (1), 7 (2), Zebra (5), abc (3), because Z
    // comes before a in bytes.
    db->storage().installPlant(typedLayout({{DPVT_REAL, Variant(5.0)},
                                            {DPVT_LONG, Variant(std::int32_t{7})},
                                            {DPVT_TEXT, Variant(u"abc")},
                                            {DPVT_REAL, Variant::null()},
                                            {DPVT_TEXT, Variant(u"Zebra")},
                                            {DPVT_REAL, Variant(2.5)},
                                            {DPVT_LONG, Variant(std::int32_t{-3})}}));
    struct Case {
        std::u16string_view filter;
        std::u16string_view sort;
        // The expected ids, in the order the rows come back.
        std::vector<std::int32_t> ids;
    } cases[] = {
        // A column of any value sorts nothing first, then numbers, then texts by their bytes.
        {u"", u"[NominalValue]", {4, 7, 6, 1, 2, 5, 3}},
        {u"", u"[NominalValue] DESC", {3, 5, 2, 1, 6, 7, 4}},
        // A text is greater than any number.
        {u"[NominalValue] >= 5", u"", {1, 2, 3, 5}},
        {u"[NominalValue] < 5", u"", {6, 7}},
        {u"[NominalValue] <> 7", u"", {1, 3, 5, 6, 7}},
        {u"[NominalValue] = 'abc'", u"", {3}},
        {u"[NominalValue] IS NULL", u"", {4}},
        // Nothing sorts first, also in typed columns.
        {u"[NominalValue] IS NOT NULL", u"[AlarmHiLimit] DESC, [DatapointID]", {6, 3, 1, 2, 5, 7}},
        {u"[AlarmHiLimit] IS NULL", u"[Name] DESC", {7, 5, 4, 2, 1}},
        {u"[AlarmGroup] = 'Werk' AND [ValueType] <> 5", u"", {1, 7}},
        {u"[Text] >= 'Punkt 5'", u"[Text]", {5, 6, 7}},
        {u"[AlarmHiLimit] > 30.5", u"", {6}},
    };
    // Each case is traced by its filter and sort, so a failure names the case.
    for (const Case& c : cases) {
        SCOPED_TRACE(toAnsi(std::u16string(c.filter)) + " / " + toAnsi(std::u16string(c.sort)));
        EXPECT_EQ(datapointIds(*db, c.filter, c.sort), c.ids);
    }
}

// Runs each test of the suite once for every engine in kEngines, named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, procdbStorage, kEngines, engineName);

TEST(PostgresStation, TheStationRoleReadsAndAcknowledgesAndWritesNothingElse)
{
    TestPlace place(Engine::Postgres);
    {
        // Creates the login role only if it does not exist, so a later run on a shared server does
        // not fail on an existing role.
        procdb::pg::Connection admin(testserver::server().uri());
        admin.exec("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'station') THEN "
                   "CREATE ROLE station LOGIN PASSWORD 'Leitwarte7'; END IF; END $$");
    }
    {
        // The owner's database and simulator live only in this block, so they are gone before the
        // station logs in.
        auto owner = procdb::Database::create(place.name());
        procdb::installPlant(*owner, procdb::demoPlant());
        procdb::Simulator simulator(owner, procdb::demoPlant());
        // The simulator starts 600 seconds back and fills that span, which gives the station
        // history to read.
        simulator.setLastSecond(procdb::currentSecond() - 600);
        simulator.advanceTo(procdb::currentSecond(), false);
        // Grants the station role after the plant and its history exist.
        procdb::postgresOf(owner->storage()).grantStation("station");
        procdb::SimulationBatch alarm;
        // Raises an alarm with state A, which the station later finds by filter and acknowledges
        // on datapoint 3.
        alarm.alarms.push_back({EVENT_AlarmValueChange, currentInstant(), 3, 1, u'A', {}, {}});
        owner->storage().writeSimulation(alarm, owner->nextBatch());
    }
    // The same plant, logged in as the station.
    std::string uri = place.name();
    // Swaps the owner's user in the URI for the station's login; 6 is the length of the text
    // replaced.
    uri.replace(uri.find("tarox@"), 6, "station:Leitwarte7@");
    auto station = procdb::Database::open(uri, procdb::Access::ReadWrite);
    // The storage's name must not show the password.
    EXPECT_EQ(station->storage().name().find("Leitwarte7"), std::string::npos) << station->storage().name();

    const Instant now = currentInstant();
    EXPECT_GT(station->storage().historyWindow(1, now - 600'000, now).times.size(), 0u);
    EXPECT_FALSE(datapointIds(*station, u"[AlarmState] = 'A'", u"").empty());
    // Acknowledging is the one write the role allows, and it moves the state from A to Q.
    ASSERT_EQ(station->datapointById(3)->Acknowledge(std::u16string(u"gesehen")), S_OK);
    EXPECT_EQ(station->storage().datapointColumn(3, *procdb::findTable(u"Datapoint")->column(u"AlarmState")),
              Variant(u"Q"));

    // Returns true only for a Postgres error with that state. A write that succeeds returns false,
    // and any other exception leaves the lambda.
    const auto refused = [&](const std::function<void()>& write) {
        try {
            write();
        } catch (const procdb::pg::Error& e) {
            return e.sqlState() == "42501";  // insufficient privilege
        }
        return false;
    };
    procdb::SimulationBatch batch;
    // A new alarm, this time meant for datapoint 4.
    batch.alarms.push_back({EVENT_AlarmValueChange, now, 4, 1, u'A', {}, {}});
    EXPECT_TRUE(refused([&] { station->storage().writeSimulation(batch, station->nextBatch()); }));
    EXPECT_TRUE(refused([&] { executeSql(*station, R"(UPDATE "Datapoint" SET "AlarmState" = 'N')"); }));
    EXPECT_TRUE(refused([&] { executeSql(*station, R"(DELETE FROM "AlarmEvent")"); }));
    EXPECT_TRUE(refused([&] { executeSql(*station, R"(CREATE TABLE "Mine" (x integer))"); }));
}

TEST(PostgresSimulator, AfterAWriteThatWasStoredAllTheSameItGoesOnFromWhatIsStored)
{
    TestPlace place(Engine::Postgres);
    auto database = procdb::Database::create(place.name());
    procdb::installPlant(*database, procdb::demoPlant());
    procdb::Simulator simulator(database, procdb::demoPlant());
    // Brings the simulator up to the current second, which sets lastSecond.
    simulator.advanceTo(procdb::currentSecond(), false);
    // The seconds the simulator writes next, stored already: as if its write
    // had been committed and the server's answer lost.
    const std::int64_t from = simulator.lastSecond() + 1;
    procdb::SimulationBatch stored;
    for (std::int64_t s = from; s < from + 3; ++s)
        stored.samples.push_back({1, instantOfSecond(s), {5, PROP_ActualValue}, Variant(1.0)});
    database->storage().writeSimulation(stored, database->nextBatch());

    std::mutex mutex;
    std::vector<std::string> lines;
    // The callback may run on another thread than the test, so lines is guarded by the same mutex
    // that count takes.
    simulator.start([&](const std::string& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto count = [&] {
        std::lock_guard lock(mutex);
        return lines.size();
    };
    const auto newest = [&] {
        // The end of the first history's span as a second, or 0 while the history has none.
        const auto span = database->storage().summary().histories.front().span;
        return span ? secondOfInstant(span->second) : 0;
    };
    // Waits up to ten seconds for two lines and for a sample past the stored seconds.
    while ((count() < 2 || newest() <= from + 2) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    simulator.stop();
    // Exactly two lines are expected: one when the write of the stored seconds fails, and one when
    // writing resumes.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("cannot write"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("writes again"), std::string::npos) << lines[1];
    const procdb::HistorySummary fast = database->storage().summary().histories.front();
    ASSERT_TRUE(fast.span);
    // A span from second 100 to 109 must hold 10 samples, so no second is missing or stored twice,
    // the three written beforehand included.
    EXPECT_EQ(fast.samples, secondOfInstant(fast.span->second) - secondOfInstant(fast.span->first) + 1)
        << "every second once";
    EXPECT_GT(secondOfInstant(fast.span->second), from + 2) << "the seconds after the stored ones are written";
}

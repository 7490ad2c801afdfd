// A plant on a PostgreSQL server (a private server started for the run):
//   - the two-day render's rows (4 datapoints x 172 800 one-second samples)
//     read through the history object, against a bare libpq query of the same
//     rows in binary format;
//   - a one-hour window of a history holding 90 days, against the same window
//     of one holding 1 day;
//   - the demo plant's two days back-filled onto the server, against the same
//     back-fill into an SQLite file.
// The ratios are printed at the end of the run.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QTemporaryDir>

#include "database/dispids.h"
#include "platform/automation/oledate.h"
#include "platform/automation/safearray.h"
#include "procdb/database.h"
#include "procdb/history.h"
#include "procdb/postgresstorage.h"
#include "procdb/simulator.h"
#include "ratioreporter.h"
#include "support/postgresserver.h"

namespace {

constexpr std::int64_t kDay = 86400;
// Whole days before now, so every window lies in the past.
const std::int64_t kEnd = procdb::currentSecond() / kDay * kDay;

testserver::Server& server()
{
    static testserver::Server instance(true);
    return instance;
}

// A database on the bench server with a schema per plant; its URI for a plant.
std::string plantUri(const std::string& schema)
{
    static const std::string database = server().createDatabase("bench");
    procdb::pg::Connection(database).exec("DROP SCHEMA IF EXISTS " + schema + " CASCADE; CREATE SCHEMA " + schema);
    return database + "?options=-csearch_path%3D" + schema;
}

// A plant of one history (id 1) with `datapoints` members sampled every
// `interval` seconds for `days` up to kEnd.
ComPtr<procdb::Database> historyPlant(const std::string& schema, int datapoints, int interval, int days)
{
    auto database = procdb::Database::create(plantUri(schema));
    procdb::PlantLayout layout;
    procdb::HistoryDef history{1, "Bench", interval, {}};
    for (std::int32_t id = 1; id <= datapoints; ++id) {
        procdb::DatapointDef d;
        d.id = id;
        d.name = "DP" + std::to_string(id);
        layout.datapoints.push_back(d);
        history.members.push_back({id, PROP_ActualValue});
    }
    layout.histories.push_back(history);
    database->storage().installPlant(layout);
    const std::int64_t first = kEnd - static_cast<std::int64_t>(days) * kDay;
    for (std::int64_t from = first; from < kEnd; from += 6 * 3600) {
        procdb::SimulationBatch batch;
        for (std::int64_t s = from; s < std::min(kEnd, from + 6 * 3600); s += interval)
            for (const auto& m : history.members)
                batch.samples.push_back({1, instantOfSecond(s), m, Variant(static_cast<double>(s % 1000) + m.datapointId)});
        database->storage().writeSimulation(batch, database->nextBatch());
    }
    return database;
}

ComPtr<procdb::Database>& twoDayPlant()
{
    static ComPtr<procdb::Database> plant = historyPlant("two_days", 4, 1, 2);
    return plant;
}

void PostgresHistoryObject(benchmark::State& state)
{
    auto history = twoDayPlant()->historyById(1);
    const Variant from = Variant::fromDate(localDateOf(instantOfSecond(kEnd - 2 * kDay)));
    for (auto _ : state) {
        Variant times, values;
        if (history->GetValues(Variant(), from, &times, &values) != S_OK || values.array().size() != 4u * 172'800)
            state.SkipWithError("the history object did not deliver the window");
        benchmark::DoNotOptimize(values);
    }
}

void BareLibpq(benchmark::State& state)
{
    twoDayPlant();
    PGconn* conn = PQconnectdb((server().uriOf("bench") + "?options=-csearch_path%3Dtwo_days").c_str());
    const char* sql =
        "SELECT \"Time\", \"DatapointID\", \"PropID\", \"Value_Integer\", \"Value_Real\", \"Value_Text\" FROM "
        "\"HistoryValue\" WHERE \"ObjectID\" = $1 AND \"Time\" >= to_timestamp($2) AND \"Time\" <= to_timestamp($3)";
    const std::string history = "1";
    const std::string from = std::to_string(kEnd - 2 * kDay);
    const std::string to = std::to_string(kEnd);
    const char* values[] = {history.c_str(), from.c_str(), to.c_str()};
    for (auto _ : state) {
        PGresult* result = PQexecParams(conn, sql, 3, nullptr, values, nullptr, nullptr, 1);
        double sum = 0;
        const int rows = PQntuples(result);
        for (int r = 0; r < rows; ++r) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, PQgetvalue(result, r, 4), 8);
            bits = __builtin_bswap64(bits);
            double value = 0;
            std::memcpy(&value, &bits, 8);
            sum += value + static_cast<double>(PQgetvalue(result, r, 0)[7]) + PQgetvalue(result, r, 1)[3] +
                   PQgetvalue(result, r, 2)[1] + PQgetisnull(result, r, 3) + PQgetisnull(result, r, 5);
        }
        PQclear(result);
        if (rows != 4 * 172'800) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
    }
    PQfinish(conn);
}

// Argument: the days the history holds; the window is its newest hour.
void PostgresHourWindow(benchmark::State& state)
{
    const int days = static_cast<int>(state.range(0));
    static std::map<int, ComPtr<procdb::Database>> plants;
    auto& plant = plants[days];
    if (!plant) plant = historyPlant("days_" + std::to_string(days), 4, 10, days);
    for (auto _ : state) {
        const procdb::HistoryWindow window =
            plant->storage().historyWindow(1, instantOfSecond(kEnd - 3600), instantOfSecond(kEnd));
        if (window.times.size() != 360u) state.SkipWithError("the window does not hold an hour");
        benchmark::DoNotOptimize(window);
    }
}

// The demo plant's two days, as `procdb create --demo --days 2` writes them.
void backfill(benchmark::State& state, const std::function<std::string()>& newPlace)
{
    for (auto _ : state) {
        state.PauseTiming();
        const std::string name = newPlace();
        state.ResumeTiming();
        auto database = procdb::Database::create(name);
        procdb::installPlant(*database, procdb::demoPlant());
        procdb::Simulator simulator(database, procdb::demoPlant());
        simulator.setLastSecond(kEnd - 2 * kDay);
        simulator.advanceTo(kEnd, false);
    }
}

void BackfillPostgres(benchmark::State& state)
{
    backfill(state, [] { return plantUri("backfill"); });
}

void BackfillSqlite(benchmark::State& state)
{
    QTemporaryDir dir;
    int n = 0;
    backfill(state, [&] { return dir.filePath(QString("plant%1.db").arg(++n)).toStdString(); });
}

BENCHMARK(BareLibpq)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PostgresHistoryObject)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PostgresHourWindow)->Arg(1)->Arg(90)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BackfillSqlite)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BackfillPostgres)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"PostgresHistoryObject/min_time:2.000", "BareLibpq/min_time:2.000", 1.5},
                            {"PostgresHourWindow/90/min_time:1.000", "PostgresHourWindow/1/min_time:1.000", 1.3},
                            {"BackfillPostgres/iterations:1", "BackfillSqlite/iterations:1", 3.0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

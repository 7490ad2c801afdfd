// Reading one history window through the history object, against a bare
// SQLite query of the same rows on the same file: 16 datapoints x 100 000
// samples, and the shape a render of two days reads (4 datapoints x 172 800
// one-second samples). The ratios are printed at the end of the run.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>


#include "database/dispids.h"
#include "platform/automation/safearray.h"
#include "procdb/database.h"
#include "procdb/history.h"
#include "procdb/sqlitestorage.h"
#include "procdb/writer.h"
#include "ratioreporter.h"

namespace {

// A DATE counts days, so kStep is one second and sample s of every history lies at kStart + s
// seconds.
constexpr DATE kStart = 45000.0;
constexpr DATE kStep = 1.0 / 86400.0;

// The histories of the bench database: their ids, datapoints and samples.
struct Shape {
    // The history's id, as addHistory stores it and historyById looks it up.
    std::int32_t history;
    std::int32_t datapoints;
    // Samples per datapoint, all at the same times, so a window holds datapoints × samples rows.
    std::int32_t samples;
};
// Benchmarks take an index into this table: shape 0 reads 16 × 100 000 = 1 600 000 rows, shape 1
// reads 4 × 172 800 = 691 200.
constexpr Shape kShapes[] = {{1, 16, 100000}, {2, 4, 172800}};

struct BenchDatabase {
    // Declared before database, so the folder exists when the constructor names the file and is
    // removed only after the database is released.
    QTemporaryDir dir;
    ComPtr<procdb::Database> database;

    BenchDatabase()
    {
        database = procdb::Database::create(file());
        // Every datapoint, history and sample goes in under one transaction, committed once at the
        // end.
        procdb::sqliteOf(database->storage()).with([](procdb::Connection& c) {
            procdb::Transaction transaction(c);
            // Ids run on across shapes (1–16, then 17–20), so no datapoint belongs to two
            // histories.
            std::int32_t id = 0;
            for (const Shape& shape : kShapes) {
                std::vector<procdb::HistoryMember> members;
                for (std::int32_t k = 0; k < shape.datapoints; ++k) {
                    procdb::DatapointDef d;
                    d.id = ++id;
                    d.name = "DP" + std::to_string(id);
                    procdb::addDatapoint(c, d);
                    members.push_back({id, PROP_ActualValue});
                }
                // The history is declared with a one-second interval, matching kStep.
                procdb::addHistory(c, shape.history, "Bench" + std::to_string(shape.history), 1, members);
                for (std::int32_t s = 0; s < shape.samples; ++s) {
                    const Instant time = instantOf(kStart + s * kStep);
                    // Each time is stored once per history, then one value per member at that
                    // time.
                    procdb::storeSampleTime(c, shape.history, time);
                    for (const auto& m : members)
                        procdb::storeSample(c, shape.history, time, m, Variant(s * 0.5 + m.datapointId));
                }
            }
            transaction.commit();
        });
    }

    std::string file() const { return dir.filePath("bench.db").toStdString(); }
};

// The benchmark's argument picks the shape.
const Shape& shapeOf(const benchmark::State& state) { return kShapes[state.range(0)]; }

BenchDatabase& benchDatabase()
{
    // Built on first call; main calls this before running, so the fill is never timed.
    static BenchDatabase db;
    return db;
}

void HistoryObject(benchmark::State& state)
{
    const Shape& shape = shapeOf(state);
    auto history = benchDatabase().database->historyById(shape.history);
    for (auto _ : state) {
        Variant times, values;
        // Passes failure on through SkipWithError, as does a value count other than datapoints ×
        // samples.
        if (history->GetValues(Variant(), Variant::fromDate(kStart), &times, &values) != S_OK ||
            values.array().size() != static_cast<std::size_t>(shape.datapoints) * shape.samples)
            state.SkipWithError("the history object did not deliver the window");
        benchmark::DoNotOptimize(values);
    }
}

void BareSqlite(benchmark::State& state)
{
    const Shape& shape = shapeOf(state);
    sqlite3* db = nullptr;
    // A second, read-only connection to the same file the history object reads.
    sqlite3_open_v2(benchDatabase().file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    // Prepared once outside the loop; each round only binds, steps and resets it.
    sqlite3_prepare_v2(db,
                       "SELECT Time, DatapointID, PropID, Value FROM HistoryValue WHERE ObjectID = ? AND Time >= ? "
                       "AND Time <= ?",
                       -1, &st, nullptr);
    for (auto _ : state) {
        sqlite3_bind_int(st, 1, shape.history);
        sqlite3_bind_int64(st, 2, instantOf(kStart));
        // The window runs from the first sample to kLatestInstant, so it takes all of the
        // history's rows.
        sqlite3_bind_int64(st, 3, kLatestInstant);
        double sum = 0;
        std::int64_t rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Every column is read and summed so the work of decoding each row is measured.
            sum += static_cast<double>(sqlite3_column_int64(st, 0)) + sqlite3_column_int(st, 1) + sqlite3_column_int(st, 2) +
                   sqlite3_column_double(st, 3);
            ++rows;
        }
        // Lets the same statement run again next round; the bindings are set anew each time
        // anyway.
        sqlite3_reset(st);
        if (rows != static_cast<std::int64_t>(shape.datapoints) * shape.samples) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Argument: the index of the shape in kShapes.
BENCHMARK(BareSqlite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(HistoryObject)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchDatabase();
    // Names carry the min_time suffix because RatioReporter matches the names as reported.
    RatioReporter reporter({{"HistoryObject/0/min_time:2.000", "BareSqlite/0/min_time:2.000", 2.0},
                            {"HistoryObject/1/min_time:2.000", "BareSqlite/1/min_time:2.000", 1.3}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

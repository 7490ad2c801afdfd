// Sample times across the changes of the clock in Europe/Berlin, the zone the
// tests run in: stored as instants, every second is kept once, also in the
// hour the clock repeats, and older files of local times are converted.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/automation/safearray.h"
#include "procdb/database.h"
#include "procdb/history.h"
#include "platform/automation/instant.h"
#include "procdb/simulator.h"
#include "procdb/sqlite.h"
#include "procdb/sqlitestorage.h"
#include "filehash.h"
#include "oldlayout.h"

namespace {

constexpr std::int32_t kOneSecondHistory = 1;

struct ClockChange {
    const char* name;
    std::int64_t second;  // the change, seconds since 1970 (01:00 UTC)
};

// 29 March 2026: 02:00 CET becomes 03:00 CEST; 25 October 2026: 03:00 CEST becomes 02:00 CET.
constexpr ClockChange kChanges[] = {{"spring", 1774746000}, {"autumn", 1792890000}};

class procdbClockChange : public ::testing::TestWithParam<ClockChange> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        database = procdb::Database::create(path());
        procdb::installPlant(*database, procdb::demoPlant());
        procdb::Simulator simulator(database, procdb::demoPlant());
        simulator.setLastSecond(first - 1);
        simulator.advanceTo(last, false);
    }
    std::string path() const { return dir.filePath("plant.db").toStdString(); }

    // The one-second history's times between the local times of first and last, newest first.
    std::vector<double> localTimes()
    {
        Variant times, values;
        EXPECT_EQ(database->historyById(kOneSecondHistory)
                      ->GetValues(Variant::fromDate(localDateOf(instantOfSecond(last))),
                                  Variant::fromDate(localDateOf(instantOfSecond(first))), &times,
                                  &values),
                  S_OK);
        const auto span = times.array().data<double>();
        return {span.begin(), span.end()};
    }
    // The local times of every second from first to last, newest first.
    std::vector<double> everySecond() const
    {
        std::vector<double> expected;
        for (std::int64_t s = last; s >= first; --s) expected.push_back(localDateOf(instantOfSecond(s)));
        return expected;
    }

    const std::int64_t first = GetParam().second - 1800;
    const std::int64_t last = GetParam().second + 5400;
    QTemporaryDir dir;
    ComPtr<procdb::Database> database;
};

std::int64_t layoutOf(const std::string& path)
{
    procdb::Connection c(path, procdb::Access::ReadOnly);
    auto version = c.prepare("PRAGMA user_version");
    EXPECT_TRUE(version.step());
    return version.integer(0);
}

}  // namespace

TEST_P(procdbClockChange, EverySecondIsStoredAndReadOnce)
{
    auto count = procdb::sqliteOf(database->storage()).with([&](procdb::Connection& c) {
        auto st = c.prepare("SELECT count(DISTINCT Time), count(*) FROM HistoryTime WHERE ObjectID = ?");
        st.bind(1, kOneSecondHistory);
        EXPECT_TRUE(st.step());
        return std::pair{st.integer(0), st.integer(1)};
    });
    EXPECT_EQ(count, std::pair(last - first + 1, last - first + 1));
    // Read back in local times: the skipped hour has none, the repeated one both passes in time order.
    EXPECT_EQ(localTimes(), everySecond());
}

TEST_P(procdbClockChange, FileOfLocalTimesIsReadAsItIsAndConvertedByAWriter)
{
    const auto before = localTimes();
    database = nullptr;
    procdb::storeOldLayout(path(), 2);
    const QByteArray stored = contentOf(path());

    database = procdb::Database::open(path());
    auto oldTimes = localTimes();
    database = nullptr;
    EXPECT_EQ(contentOf(path()), stored) << "a reader rewrites nothing";
    EXPECT_EQ(layoutOf(path()), 2);

    database = procdb::Database::open(path(), procdb::Access::ReadWrite);
    EXPECT_EQ(localTimes(), oldTimes) << "the writer's conversion reads as the reader did";
    database = nullptr;
    EXPECT_EQ(layoutOf(path()), 3);
    // Only the repeated hour's first pass survived in the old file.
    const auto repeated = static_cast<std::size_t>(std::string(GetParam().name) == "autumn" ? 3600 : 0);
    EXPECT_EQ(oldTimes.size() + repeated, before.size());
}

INSTANTIATE_TEST_SUITE_P(EuropeBerlin, procdbClockChange, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

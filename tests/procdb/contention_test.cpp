// The live simulator against other writers of its file: it waits out a held
// write lock and fills the gap, and a file has one simulator at a time.

#include <chrono>
#include <mutex>
#include <thread>

#include "demodatabase.h"
#include "platform/automation/oledate.h"
#include "procdb/sqlite.h"

namespace {

// Sample times the 1-second history holds in [first, last].
std::int64_t secondsStored(const std::string& path, std::int64_t first, std::int64_t last)
{
    procdb::Connection c(path, procdb::Access::ReadOnly);
    auto st = c.prepare("SELECT count(*) FROM HistoryTime WHERE ObjectID = 1 AND Time BETWEEN ? AND ?");
    st.bind(1, instantOfSecond(first)).bind(2, instantOfSecond(last));
    EXPECT_TRUE(st.step());
    return st.integer(0);
}

class Reports {
public:
    procdb::Simulator::Report sink()
    {
        return [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        };
    }
    std::vector<std::string> lines() const
    {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace

TEST_F(procdbDemoDatabase, LiveSimulatorWaitsOutAnotherWritersLockAndWritesTheMissedSeconds)
{
    database = procdb::Database::open(path(), procdb::Access::ReadWrite);
    procdb::Simulator simulator(database, procdb::demoPlant());
    simulator.advanceTo(procdb::currentSecond(), false);
    Reports reports;
    simulator.start(reports.sink());

    // Held longer than SQLite's busy timeout (5 s), so the simulator's write fails at least once.
    const std::int64_t lockedFrom = procdb::currentSecond();
    {
        procdb::Connection other(path(), procdb::Access::ReadWrite);
        other.exec("BEGIN EXCLUSIVE");
        std::this_thread::sleep_for(std::chrono::milliseconds(6500));
        other.exec("COMMIT");
    }
    const std::int64_t unlocked = procdb::currentSecond();
    for (int i = 0; i < 100 && simulator.lastSecond() < unlocked + 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    simulator.stop();

    EXPECT_EQ(secondsStored(path(), lockedFrom, unlocked + 1), unlocked + 1 - lockedFrom + 1)
        << "every second of the lock is written after it";
    const auto lines = reports.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("database is locked"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("writes again"), std::string::npos) << lines[1];
}

TEST_P(procdbPlant, PlantHasOneSimulatorAtATime)
{
    auto first = std::make_unique<procdb::Simulator>(database, procdb::demoPlant());
    auto writer = procdb::Database::open(name(), procdb::Access::ReadWrite);
    try {
        procdb::Simulator second(writer, procdb::demoPlant());
        ADD_FAILURE() << "a second simulator started";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "another simulator already runs on " + procdb::shownDatabaseName(name()) +
                      " (a database has one simulator at a time)");
    }
    first.reset();
    EXPECT_NO_THROW(procdb::Simulator(writer, procdb::demoPlant()));
}

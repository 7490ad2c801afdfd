#pragma once
// A process database in an SQLite file: the one connection of a database
// object, shared by all objects reached from it and guarded by a mutex, so
// every operation may be called from any thread. Writers run the file in WAL
// mode, so a second process (a viewer next to `procdb run`) reads while the
// simulator writes; readers open it read-only and leave it exactly as it was.
// The SQL of every object's request is here and in what it runs (writer.cpp,
// sqliteschema.cpp, conditionsql.cpp); operations that write several rows run
// in one transaction.

#include <memory>
#include <mutex>
#include <string>

#include "procdb/sqlite.h"
#include "procdb/storage.h"

namespace procdb {

class SqliteStorage final : public Storage {
public:
    // Opens an existing process database file, or makes a new one with Access::Create.
    SqliteStorage(const std::string& path, Access access);

    // Makes a new, empty file; an existing file is refused.
    static std::unique_ptr<SqliteStorage> create(const std::string& path);
    // Opens an existing file; raises SqliteError when it is not a process database.
    static std::unique_ptr<SqliteStorage> open(const std::string& path, Access access);

    // Runs f(connection) while holding the lock; never call it from inside f.
    // For the SQLite storage's own tests and tools.
    template <class F>
    decltype(auto) with(F&& f)
    {
        std::lock_guard lock(mutex_);
        return f(connection_);
    }

    const std::string& name() const override { return path_; }
    bool writable() const override { return access_ != Access::ReadOnly; }

    bool hasDatapoint(std::int32_t id) override;
    std::optional<Variant> datapointColumn(std::int32_t id, const ColumnDef& column) override;
    Acknowledgement acknowledgeAlarm(AlarmEventRecord event, JournalStamp stamp) override;

    std::optional<std::int32_t> historyId(const std::string& name) override;
    std::optional<HistoryInfo> history(std::int32_t objectId) override;
    std::vector<HistoryColumn> historyColumns(std::int32_t objectId) override;
    HistoryWindow historyWindow(std::int32_t objectId, Instant from, Instant to) override;

    std::vector<EventRow> alarmEventsBefore(std::int64_t eventId, int count) override;

    std::vector<std::vector<Variant>> tableRows(const TableDef& table, const Condition& filter,
                                                const std::vector<SortKey>& sort) override;

    std::unique_ptr<ChangeSignal> changeSignal() override;
    JournalPosition journalPosition() override;
    std::optional<std::vector<JournalEntry>> journalAfter(JournalPosition& position) override;

    void installPlant(const PlantLayout& plant) override;
    std::optional<Instant> newestSampleTime() override;
    void writeSimulation(const SimulationBatch& batch, JournalStamp stamp) override;
    std::unique_ptr<SimulationLock> lockSimulation() override;

    DatabaseSummary summary() override;

private:
    std::mutex mutex_;
    std::string path_;
    Access access_;
    Connection connection_;
};

// The SQLite storage under a database object, for tests and tools that work
// on the file itself; raises std::logic_error for another engine.
SqliteStorage& sqliteOf(Storage& storage);

}  // namespace procdb

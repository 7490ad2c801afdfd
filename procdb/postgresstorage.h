#pragma once
// A process database on a PostgreSQL server (pgschema.h), named by a
// connection URI or keyword string with libpq's own conventions. One
// connection per database object, guarded by a mutex, so every operation may
// be called from any thread. Every value reaches the server as a parameter;
// operations that write several rows run in one transaction. Many stations
// may open the same plant; one simulator writes it at a time (an advisory
// lock of its session).

#include <memory>
#include <mutex>
#include <string>

#include "procdb/pgschema.h"
#include "procdb/postgres.h"
#include "procdb/storage.h"

namespace procdb {

class PostgresStorage final : public Storage {
public:
    PostgresStorage(const std::string& conninfo, Access access);

    // Makes a process database's tables in a database that holds none.
    static std::unique_ptr<PostgresStorage> create(const std::string& conninfo);
    static std::unique_ptr<PostgresStorage> open(const std::string& conninfo, Access access);

    // Runs f(connection) while holding the lock; never call it from inside f.
    // A connection the server lost is made again first: every operation
    // after an outage tries the server anew.
    template <class F>
    decltype(auto) with(F&& f)
    {
        std::lock_guard lock(mutex_);
        if (!connection_.isOk()) reconnect();
        return f(connection_);
    }

    // The connection string with its password masked.
    const std::string& name() const override { return name_; }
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

    // Lets a role of operator stations read the plant and acknowledge alarms.
    void grantStation(const std::string& role);

private:
    class SimulatorLock;

    // Sets up a new session: read-only for a reader, the simulator's lock taken again.
    void startSession();
    void reconnect();

    std::mutex mutex_;
    const std::string conninfo_;
    std::string name_;
    Access access_;
    pg::Connection connection_;
    std::int32_t lockKey_ = 0;
    bool simulating_ = false;  // this object holds the plant's simulator lock
    SamplePartitions partitions_;
};

// The PostgreSQL storage under a database object; raises std::logic_error for another engine.
PostgresStorage& postgresOf(Storage& storage);

}  // namespace procdb

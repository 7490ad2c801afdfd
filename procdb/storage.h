#pragma once
// What the database objects ask of the storage that holds a process
// database, in their own terms: datapoints and their properties, histories and
// their sample windows, alarm events, table rows, the change journal and the
// simulator's writes. The storage is the only code that speaks SQL; the
// objects above it never see which engine serves them (SqliteStorage serves a
// file, PostgresStorage a server). Every operation may be called from any thread. An operation that
// writes several rows is one transaction of the storage's own: all of it is
// committed or none.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "procdb/access.h"
#include "procdb/changesignal.h"
#include "procdb/filterparser.h"
#include "procdb/historyvalues.h"
#include "procdb/records.h"
#include "procdb/schema.h"
#include "procdb/storageerror.h"

namespace procdb {

struct HistoryDef {
    std::int32_t objectId;
    std::string name;
    std::int32_t samplingInterval;
    std::vector<HistoryMember> members;
};

// The alarm groups, datapoints and histories of a plant, with the names of the fixed properties.
struct PlantLayout {
    std::vector<std::string> alarmGroups;
    std::vector<DatapointDef> datapoints;
    std::vector<HistoryDef> histories;
};

struct HistoryInfo {
    std::string name;
    std::int32_t samplingInterval;
};

// An event's row as the cursor keeps it.
struct EventRow {
    std::vector<Variant> columns;  // the AlarmEvent columns in schema order
    bool datapointExists = false;  // the event's datapoint was there when the row was read
};

// Which database object wrote a set of changes (it announced them itself) and
// which of its announcements they were.
struct JournalStamp {
    std::int64_t source;
    std::int64_t batch;
};

// How many of the newest journal entries a storage keeps. Other database
// objects look every quarter second: ten minutes of the demo plant's changes
// is far more than any of them needs.
constexpr std::int64_t kJournalLength = 100'000;

struct JournalEntry {
    PropertyChange change;
    JournalStamp stamp;
};

// How far a reader of the journal has got: the storage's commit counter and
// the newest entry read.
struct JournalPosition {
    std::int64_t version = 0;
    std::int64_t lastChange = 0;
};

// What an acknowledgement found, with the datapoint's name for the messages.
struct Acknowledgement {
    enum class Outcome { Acknowledged, NoDatapoint, AlreadyAcknowledged, NoAlarm } outcome;
    std::string datapointName;
    std::string acknowledgedBy;  // AlreadyAcknowledged: the user of the latest acknowledgement, if any
};

struct Sample {
    std::int32_t history;
    Instant time;
    HistoryMember member;
    Variant value;
};

// What a stretch of simulated seconds writes, in this order: samples (with
// their sample times), alarm transitions (each an event and its datapoint's
// alarm value and state), actual values, and the journal of the changes.
struct SimulationBatch {
    std::vector<Sample> samples;
    std::vector<AlarmEventRecord> alarms;
    std::vector<std::pair<std::int32_t, Variant>> actualValues;  // datapoint id, value
    std::vector<PropertyChange> changes;
};

struct HistorySummary {
    std::int32_t objectId;
    std::string name;
    std::int32_t samplingInterval;
    std::int64_t members;
    std::int64_t samples;
    std::optional<std::pair<Instant, Instant>> span;  // the oldest and newest sample times
};

struct DatabaseSummary {
    std::int64_t alarmGroups;
    std::int64_t datapoints;
    std::int64_t activeAlarms;
    std::int64_t alarmEvents;
    std::vector<HistorySummary> histories;
};

// Held while a simulator runs on the database: a database has one at a time.
class SimulationLock {
public:
    virtual ~SimulationLock() = default;
};

// What a second simulator on a database is told.
inline std::runtime_error anotherSimulatorRuns(const std::string& databaseName)
{
    return std::runtime_error("another simulator already runs on " + databaseName +
                              " (a database has one simulator at a time)");
}

class Storage {
public:
    virtual ~Storage() = default;

    // The database as messages name it (a file's path).
    virtual const std::string& name() const = 0;
    virtual bool writable() const = 0;

    virtual bool hasDatapoint(std::int32_t id) = 0;
    // A column of a datapoint's row (the datapoint's own value type for
    // VT_VARIANT columns); nullopt when there is no such datapoint.
    virtual std::optional<Variant> datapointColumn(std::int32_t id, const ColumnDef& column) = 0;
    // Acknowledges the active, unacknowledged alarm of event.datapointId: writes
    // the event (with the datapoint's alarm value), sets the state to 'Q' and
    // journals the change, in one transaction; nothing is written unless the
    // outcome is Acknowledged.
    virtual Acknowledgement acknowledgeAlarm(AlarmEventRecord event, JournalStamp stamp) = 0;

    virtual std::optional<std::int32_t> historyId(const std::string& name) = 0;
    virtual std::optional<HistoryInfo> history(std::int32_t objectId) = 0;
    // The history's datapoint properties in their fixed order (datapoint id, then property id).
    virtual std::vector<HistoryColumn> historyColumns(std::int32_t objectId) = 0;
    // The samples with from <= time <= to, newest first, their members read in the same snapshot.
    virtual HistoryWindow historyWindow(std::int32_t objectId, Instant from, Instant to) = 0;

    // Up to `count` events older than the event id, newest first.
    virtual std::vector<EventRow> alarmEventsBefore(std::int64_t eventId, int count) = 0;

    // The rows of a table (its columns in schema order) that meet the
    // condition, in the sort order and then the table's key.
    virtual std::vector<std::vector<Variant>> tableRows(const TableDef& table, const Condition& filter,
                                                        const std::vector<SortKey>& sort) = 0;

    // What wakes a change watcher to read the journal; made before the watcher
    // reads where the journal stands, so no commit falls between the two.
    virtual std::unique_ptr<ChangeSignal> changeSignal() = 0;
    // Where the journal stands now: what was committed before is not news.
    virtual JournalPosition journalPosition() = 0;
    // The entries committed after the position, which moves past them;
    // nullopt (and the position kept) when nothing was committed since.
    virtual std::optional<std::vector<JournalEntry>> journalAfter(JournalPosition& position) = 0;

    // Writes a plant's definitions into a new database, in one transaction.
    virtual void installPlant(const PlantLayout& plant) = 0;
    // The newest sample time of any history.
    virtual std::optional<Instant> newestSampleTime() = 0;
    // Writes a stretch of simulated seconds in one transaction.
    virtual void writeSimulation(const SimulationBatch& batch, JournalStamp stamp) = 0;
    // Raises std::runtime_error when another simulator runs on the database.
    virtual std::unique_ptr<SimulationLock> lockSimulation() = 0;

    virtual DatabaseSummary summary() = 0;
};

}  // namespace procdb

/*
 * Runs a plant's simulation into a database. installPlant writes the plant's layout once, with
 * each history recording its members' actual values. A Simulator refuses a database not open for
 * writing, takes the simulation lock, links each point to the histories that record it, and
 * resumes after the newest stored sample. advanceTo computes due values, history samples, alarm
 * transitions and change notices under mutex_ and writes them in chunks of at most an hour. It is
 * called directly for back-filling, or each second by run on the background thread, which retries
 * failed steps.
 */
#include "procdb/simulator.h"

#include <chrono>
#include <optional>

#include <QDateTime>

#include "database/dispids.h"
#include "platform/automation/oledate.h"

namespace procdb {

namespace {

// Seconds simulated per transaction while back-filling: large enough for
// speed, small enough that readers of the file are not kept out long.
constexpr std::int64_t kSecondsPerTransaction = 3600;

}  // namespace

void installPlant(Database& database, const Plant& plant)
{
    PlantLayout layout{plant.alarmGroups, {}, {}};
    for (const auto& p : plant.points) layout.datapoints.push_back(p.definition);
    for (const auto& h : plant.histories) {
        HistoryDef history{h.objectId, h.name, h.samplingInterval, {}};
        for (std::int32_t id : h.datapointIds) history.members.push_back({id, PROP_ActualValue});
        layout.histories.push_back(std::move(history));
    }
    database.storage().installPlant(layout);
}

std::int64_t currentSecond() { return QDateTime::currentSecsSinceEpoch(); }

DATE dateOfSecond(std::int64_t second) { return localDateOf(instantOfSecond(second)); }

namespace {

const ComPtr<Database>& writableDatabase(const ComPtr<Database>& database)
{
    // This runs in database_'s initialiser, which comes before lock_ in declaration order, so a
    // read-only database is refused before the simulation lock is asked for.
    if (!database->storage().writable())
        throw std::runtime_error("the simulator needs " + database->storage().name() + " opened for writing");
    return database;
}

}  // namespace

Simulator::Simulator(ComPtr<Database> database, const Plant& plant)
    : database_(writableDatabase(database)), lock_(database_->storage().lockSimulation()), plant_(plant)
{
    for (const auto& p : plant_.points) {
        PointState state{&p, 0, {}};
        // A point in several histories gets one object id for each of them. A point in none still
        // gets its values and alarms but writes no samples.
        for (const auto& h : plant_.histories)
            for (std::int32_t id : h.datapointIds)
                if (id == p.definition.id) state.histories.push_back(h.objectId);
        points_.push_back(std::move(state));
    }
    const std::optional<std::int64_t> newest = loadStoredState();
    // With nothing stored, last_ is now minus one, so the first advanceTo(now) simulates only the
    // current second.
    last_ = newest ? *newest : currentSecond() - 1;
}

std::optional<std::int64_t> Simulator::loadStoredState()
{
    // The schema tables are a static vector, so this reference looked up once stays valid.
    static const ColumnDef& alarmValue = *findTable(u"Datapoint")->column(u"AlarmValue");
    std::vector<std::int32_t> alarmValues;
    for (const auto& state : points_) {
        const auto& d = state.point->definition;
        const std::optional<Variant> value = database_->storage().datapointColumn(d.id, alarmValue);
        // Values are collected first and assigned only after every point was found, so a missing
        // datapoint throws without leaving points_ half updated.
        if (!value) throw std::runtime_error("the database lacks the plant's datapoint " + d.name);
        alarmValues.push_back(value->iVal());
    }
    for (std::size_t i = 0; i < points_.size(); ++i) points_[i].alarmValue = alarmValues[i];
    const std::optional<Instant> newest = database_->storage().newestSampleTime();
    if (!newest) return std::nullopt;
    return secondOfInstant(*newest);
}

Simulator::~Simulator() { stop(); }

void Simulator::advanceTo(std::int64_t second, bool announce)
{
    // The lock is held across the whole loop, including the writes.
    std::lock_guard lock(mutex_);
    while (last_ < second) {
        // For example, with last_ 1000 and second 10000 the chunks end at 4600, 8200 and 10000,
        // giving three transactions.
        const std::int64_t end = std::min(second, last_ + kSecondsPerTransaction);
        SimulationBatch batch;
        // The alarm values move on only once the batch is written: after a
        // failed write the same seconds are simulated again from the same state.
        std::vector<PointState> next = points_;
        for (std::int64_t s = last_ + 1; s <= end; ++s) {
            const Instant time = instantOfSecond(s);
            for (auto& state : next) {
                const auto& d = state.point->definition;
                // Sampling follows multiples of the interval since the epoch, not since the start.
                // With interval 10, seconds 1010 and 1020 are sampled. An interval of zero or less
                // never is.
                if (d.samplingInterval <= 0 || s % d.samplingInterval != 0) continue;
                const Variant value = pointValue(*state.point, s);
                for (std::int32_t history : state.histories)
                    batch.samples.push_back({history, time, {d.id, PROP_ActualValue}, value});
                if (announce) {
                    batch.actualValues.emplace_back(d.id, value);
                    batch.changes.push_back({PROP_ActualValue, d.id});
                }
                // Alarms are judged only at sample seconds, against the value just computed.
                const std::int32_t alarm = nextAlarmValue(*state.point, value, state.alarmValue);
                if (alarm == state.alarmValue) continue;
                state.alarmValue = alarm;
                batch.alarms.push_back({EVENT_AlarmValueChange, time, d.id, alarm, alarm ? u'A' : u'N', {}, {}});
                if (announce) {
                    batch.changes.push_back({PROP_AlarmValue, d.id});
                    batch.changes.push_back({PROP_AlarmState, d.id});
                }
            }
        }
        if (!announce) {
            // Back-filling leaves each datapoint's actual value at its last sample.
            for (const auto& state : points_)
                batch.actualValues.emplace_back(state.point->definition.id, pointValue(*state.point, end));
        }
        // If this throws, points_ and last_ stay as they were and the exception leaves advanceTo.
        // Chunks already written stay committed.
        database_->storage().writeSimulation(batch, database_->nextBatch());
        points_ = std::move(next);
        last_ = end;
        // Sinks are told only after the commit, so they never hear of unwritten changes.
        if (announce) database_->announce(batch.changes);
    }
}

void Simulator::start(Report report)
{
    // A second start while running does nothing. After stop has joined, the thread is not joinable
    // and start may run again.
    if (thread_.joinable()) return;
    thread_ = std::jthread([this, report = std::move(report)](std::stop_token stop) { run(stop, report); });
}

void Simulator::stop()
{
    if (!thread_.joinable()) return;
    thread_.request_stop();
    // This wakes the wait in run at once, so stop does not sit out the rest of a second.
    wake_.notify_all();
    thread_.join();
}

void Simulator::run(std::stop_token stop, const Report& report)
{
    using namespace std::chrono;
    // The wait uses its own mutex, so callers of advanceTo are not blocked while the thread
    // sleeps.
    std::mutex waitMutex;
    // Holds last_ as it was at a delay's first failure, so only that failure is reported. If the
    // delay begins at 500 and recovery reaches 530, "30 seconds caught up" is reported.
    std::optional<std::int64_t> delayedSince;
    const auto failed = [&](const std::string& reason) {
        if (!delayedSince) {
            delayedSince = last_;
            report("the simulation cannot write the database (" + reason +
                   "); it tries again every second and writes the missed seconds then");
        }
    };
    while (!stop.stop_requested()) {
        try {
            if (delayedSince) {
                // A write that failed may still have been committed (a server
                // that went away before it answered): go on from what is stored.
                std::lock_guard lock(mutex_);
                // The stored second only ever moves last_ forward.
                if (const auto stored = loadStoredState(); stored && *stored > last_) last_ = *stored;
            }
            advanceTo(currentSecond(), true);
            if (delayedSince) {
                report("the simulation writes again, " + std::to_string(last_ - *delayedSince) +
                       " seconds caught up");
                delayedSince.reset();
            }
        } catch (const std::exception& e) {
            failed(e.what());
        } catch (...) {
            failed("unknown error");
        }
        // The deadline is the next whole wall-clock second: at 1000.4 s it is 1001.0.
        const auto next = system_clock::time_point(seconds(currentSecond() + 1));
        std::unique_lock lock(waitMutex);
        // The predicate is always false, so the wait ends only at the deadline or on a stop
        // request.
        wake_.wait_until(lock, stop, next, [] { return false; });
    }
}

}  // namespace procdb

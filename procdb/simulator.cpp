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
    database.store().with([&](Connection& c) {
        Transaction transaction(c);
        for (const auto& group : plant.alarmGroups) addAlarmGroup(c, group, group);
        addFixedProperties(c);
        for (const auto& p : plant.points) addDatapoint(c, p.definition);
        for (const auto& h : plant.histories) {
            std::vector<HistoryMember> members;
            for (std::int32_t id : h.datapointIds) members.push_back({id, PROP_ActualValue});
            addHistory(c, h.objectId, h.name, h.samplingInterval, members);
        }
        transaction.commit();
    });
}

std::int64_t currentSecond() { return QDateTime::currentSecsSinceEpoch(); }

DATE dateOfSecond(std::int64_t second) { return localDateOf(instantOfSecond(second)); }

namespace {

const ComPtr<Database>& writableDatabase(const ComPtr<Database>& database)
{
    if (!database->store().writable())
        throw std::runtime_error("the simulator needs " + database->store().path() + " opened for writing");
    return database;
}

}  // namespace

Simulator::Simulator(ComPtr<Database> database, const Plant& plant)
    : database_(writableDatabase(database)), lock_(database_->store().path()), plant_(plant)
{
    database_->store().with([&](Connection& c) {
        for (const auto& p : plant_.points) {
            auto st = c.prepare("SELECT AlarmValue FROM Datapoint WHERE DatapointID = ?");
            st.bind(1, p.definition.id);
            if (!st.step())
                throw std::runtime_error("the database lacks the plant's datapoint " + p.definition.name);
            PointState state{&p, static_cast<std::int32_t>(st.integer(0)), {}};
            for (const auto& h : plant_.histories)
                for (std::int32_t id : h.datapointIds)
                    if (id == p.definition.id) state.histories.push_back(h.objectId);
            points_.push_back(std::move(state));
        }
        auto newest = c.prepare("SELECT max(Time) FROM HistoryTime");
        last_ = newest.step() && !newest.isNull(0) ? secondOfInstant(newest.integer(0)) : currentSecond() - 1;
    });
}

Simulator::~Simulator() { stop(); }

void Simulator::advanceTo(std::int64_t second, bool announce)
{
    std::lock_guard lock(mutex_);
    while (last_ < second) {
        const std::int64_t end = std::min(second, last_ + kSecondsPerTransaction);
        std::vector<PropertyChange> changes;
        database_->store().with([&](Connection& c) {
            Transaction transaction(c);
            for (std::int64_t s = last_ + 1; s <= end; ++s) {
                const Instant time = instantOfSecond(s);
                for (auto& state : points_) {
                    const auto& d = state.point->definition;
                    if (d.samplingInterval <= 0 || s % d.samplingInterval != 0) continue;
                    const Variant value = pointValue(*state.point, s);
                    for (std::int32_t history : state.histories) {
                        storeSampleTime(c, history, time);
                        storeSample(c, history, time, {d.id, PROP_ActualValue}, value);
                    }
                    if (announce) {
                        setActualValue(c, d.id, value);
                        changes.push_back({PROP_ActualValue, d.id});
                    }
                    const std::int32_t alarm = nextAlarmValue(*state.point, value, state.alarmValue);
                    if (alarm == state.alarmValue) continue;
                    state.alarmValue = alarm;
                    const char16_t alarmState = alarm ? u'A' : u'N';
                    insertAlarmEvent(c, {EVENT_AlarmValueChange, time, d.id, alarm, alarmState, {}, {}});
                    setAlarm(c, d.id, alarm, alarmState);
                    if (announce) {
                        changes.push_back({PROP_AlarmValue, d.id});
                        changes.push_back({PROP_AlarmState, d.id});
                    }
                }
            }
            if (!announce) {
                // Back-filling leaves each datapoint's actual value at its last sample.
                for (const auto& state : points_) setActualValue(c, state.point->definition.id, pointValue(*state.point, end));
            }
            database_->journal(c, changes);
            transaction.commit();
        });
        last_ = end;
        if (announce) database_->announce(changes);
    }
}

void Simulator::start(Report report)
{
    if (thread_.joinable()) return;
    thread_ = std::jthread([this, report = std::move(report)](std::stop_token stop) { run(stop, report); });
}

void Simulator::stop()
{
    if (!thread_.joinable()) return;
    thread_.request_stop();
    wake_.notify_all();
    thread_.join();
}

void Simulator::run(std::stop_token stop, const Report& report)
{
    using namespace std::chrono;
    std::mutex waitMutex;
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
        const auto next = system_clock::time_point(seconds(currentSecond() + 1));
        std::unique_lock lock(waitMutex);
        wake_.wait_until(lock, stop, next, [] { return false; });
    }
}

}  // namespace procdb

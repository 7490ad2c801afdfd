// From a writer's commit to the call into the sink of another database object
// on the same plant, in a file and on a PostgreSQL server (a private one for
// the run, on the loopback interface): 1000 changes, one transaction each,
// heard by 8 listening objects; prints the median and the 99th percentile of
// the delay; then how fast a listener cut off from the server for a minute
// catches up. Not a Google Benchmark: what counts is the spread of single
// deliveries.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include <QTemporaryDir>

#include "database/dispids.h"
#include "procdb/database.h"
#include "support/postgresserver.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kChanges = 1000;
constexpr int kListeners = 8;

// Notes when each change (numbered by its datapoint id) arrived.
class TimingSink final : public ComObject<IDatabaseEvents> {
public:
    HRESULT GetTypeInfoCount(std::uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(std::uint32_t, LCID, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const char16_t* const*, std::uint32_t, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, std::uint16_t, DISPPARAMS* params, Variant*, EXCEPINFO*,
                   std::uint32_t*) override
    {
        if (id != dbdisp::Events_PropertyChanged || params->cArgs != 2) return S_OK;
        std::lock_guard lock(mutex_);
        arrivals_.emplace_back(params->rgvarg[0].lVal(), Clock::now());
        return S_OK;
    }
    std::vector<std::pair<std::int32_t, Clock::time_point>> arrivals()
    {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<std::int32_t, Clock::time_point>> arrivals_;
};

// Prints the delays on the plant `name` (made here); false when deliveries are missing.
bool measure(const char* engine, const std::string& name, double target)
{
    auto writer = procdb::Database::create(name);
    std::vector<ComPtr<procdb::Database>> listeners;
    std::vector<ComPtr<TimingSink>> sinks;
    for (int i = 0; i < kListeners; ++i) {
        listeners.push_back(procdb::Database::open(name));
        sinks.push_back(makeComObject<TimingSink>());
        ComPtr<IConnectionPoint> point;
        std::uint32_t cookie = 0;
        listeners.back()->FindConnectionPoint(IDatabaseEvents::iid, point.put());
        point->Advise(sinks.back().get(), &cookie);
    }
    std::vector<Clock::time_point> committed(kChanges);
    for (int i = 0; i < kChanges; ++i) {
        procdb::SimulationBatch batch;
        batch.changes.push_back({PROP_ActualValue, i});
        writer->storage().writeSimulation(batch, writer->nextBatch());
        committed[static_cast<std::size_t>(i)] = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    std::vector<double> delays;
    for (auto& sink : sinks) {
        while (sink->arrivals().size() < kChanges && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (const auto& [change, at] : sink->arrivals())
            delays.push_back(std::chrono::duration<double, std::milli>(at - committed[static_cast<std::size_t>(change)]).count());
    }
    if (delays.size() != static_cast<std::size_t>(kChanges) * kListeners) {
        std::printf("%s: only %zu of %d deliveries arrived\n", engine, delays.size(), kChanges * kListeners);
        return false;
    }
    std::sort(delays.begin(), delays.end());
    std::printf("%s, commit to sink of another object, %d changes x %d listeners: p50 = %.1f ms, p99 = %.1f ms "
                "(target p99 <= %.0f ms)\n",
                engine, kChanges, kListeners, delays[delays.size() / 2], delays[delays.size() * 99 / 100], target);
    return true;
}

// A listener's connections to the server cut off for a minute (its role may
// not log in meanwhile, so it cannot connect again) while a writer goes on:
// prints how long after it listens again every missed change has reached it.
bool catchUp(testserver::Server& server)
{
    const std::string name = server.createDatabase("catchup");
    procdb::pg::Connection admin(name);
    admin.exec("DROP ROLE IF EXISTS listener; CREATE ROLE listener LOGIN PASSWORD 'catch-up'; "
               "GRANT USAGE ON SCHEMA public TO listener; "
               "ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT ON TABLES TO listener");
    auto writer = procdb::Database::create(name);
    std::string station = name;
    station.replace(station.find("tarox@"), 6, "listener:catch-up@");
    auto listener = procdb::Database::open(station);
    auto sink = makeComObject<TimingSink>();
    ComPtr<IConnectionPoint> point;
    std::uint32_t cookie = 0;
    listener->FindConnectionPoint(IDatabaseEvents::iid, point.put());
    point->Advise(sink.get(), &cookie);

    admin.exec("ALTER ROLE listener NOLOGIN");
    admin.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = 'listener'");
    int written = 0;
    for (const auto end = Clock::now() + std::chrono::seconds(60); Clock::now() < end; ++written) {
        procdb::SimulationBatch batch;
        batch.changes.push_back({PROP_ActualValue, written});
        writer->storage().writeSimulation(batch, writer->nextBatch());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    admin.exec("ALTER ROLE listener LOGIN");
    while (!listener->reachable()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto reconnected = Clock::now();
    const auto deadline = reconnected + std::chrono::seconds(30);
    while (sink->arrivals().size() < static_cast<std::size_t>(written) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto arrivals = sink->arrivals();
    point->Unadvise(cookie);
    if (arrivals.size() != static_cast<std::size_t>(written)) {
        std::printf("PostgreSQL catch-up: only %zu of %d missed changes arrived\n", arrivals.size(), written);
        return false;
    }
    std::printf("PostgreSQL, catch-up of %d changes missed in a 60-second outage: all announced %.0f ms after "
                "listening again (target <= 2000 ms)\n",
                written, std::chrono::duration<double, std::milli>(arrivals.back().second - reconnected).count());
    return true;
}

}  // namespace

int main()
{
    QTemporaryDir dir;
    const bool file = measure("SQLite", dir.filePath("plant.db").toStdString(), 300);
    testserver::Server server(true);
    const bool onServer = measure("PostgreSQL", server.createDatabase("changes"), 50);
    const bool caughtUp = catchUp(server);
    return file && onServer && caughtUp ? 0 : 1;
}

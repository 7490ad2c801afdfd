// From a writer's commit to the call into the sink of another database object
// on the same file: 1000 changes, one transaction each, heard by 8 listening
// objects; prints the median and the 99th percentile of the delay. Not a
// Google Benchmark: what counts is the spread of single deliveries.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include <QTemporaryDir>

#include "database/dispids.h"
#include "procdb/database.h"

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

}  // namespace

int main()
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("plant.db").toStdString();
    auto writer = procdb::Database::create(path);
    std::vector<ComPtr<procdb::Database>> listeners;
    std::vector<ComPtr<TimingSink>> sinks;
    for (int i = 0; i < kListeners; ++i) {
        listeners.push_back(procdb::Database::open(path));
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
        std::printf("only %zu of %d deliveries arrived\n", delays.size(), kChanges * kListeners);
        return 1;
    }
    std::sort(delays.begin(), delays.end());
    std::printf("SQLite, commit to sink of another object, %d changes x %d listeners: p50 = %.1f ms, p99 = %.1f ms "
                "(target p99 <= 300 ms)\n",
                kChanges, kListeners, delays[delays.size() / 2], delays[delays.size() * 99 / 100]);
    return 0;
}

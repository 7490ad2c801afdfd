#pragma once
// Runs a plant against a database: each second, every datapoint due by its
// sampling interval gets its value; the histories record it; limit crossings
// change the datapoint's alarm value and state, write an alarm event and are
// announced to the database's sinks. It back-fills a span of the past in
// large transactions and runs live on a thread of its own.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/automation/comptr.h"
#include "procdb/database.h"
#include "procdb/plant.h"

namespace procdb {

// Writes the plant's alarm groups, datapoints, property names and histories
// into a new database.
void installPlant(Database& database, const Plant& plant);

// Seconds since 1970 (UTC) and automation dates in local time.
std::int64_t currentSecond();
DATE dateOfSecond(std::int64_t second);

class Simulator {
public:
    // Receives one line about the live run: that writing is delayed (and why), and that it goes on.
    using Report = std::function<void(const std::string&)>;

    // The plant's datapoints must be in the database (installPlant); their
    // current alarm values are taken from it. The database must be open for
    // writing and simulated by no one else (SimulatorLock), else this raises
    // std::runtime_error.
    Simulator(ComPtr<Database> database, const Plant& plant);
    ~Simulator();

    // Simulates the seconds after the last simulated one up to `second`.
    // Without announce nothing is sent to sinks (for back-filling).
    void advanceTo(std::int64_t second, bool announce);
    // The last simulated second: at first the newest one the database holds
    // samples for, or the second before now; a run goes on from there.
    std::int64_t lastSecond() const { return last_; }
    void setLastSecond(std::int64_t second) { last_ = second; }

    // Runs live on a background thread, one step per wall-clock second, until
    // stop(). A step that fails (another writer holds the file past the busy
    // timeout, the disk is full) is tried again each second; the seconds it
    // missed are written with the first step that succeeds, after the last
    // second the database holds (a failed write may have been committed
    // all the same). The first failure
    // of such a delay and the end of it are reported, nothing leaves the thread.
    void start(Report report);
    void stop();

private:
    struct PointState {
        const PlantPoint* point;
        std::int32_t alarmValue;
        std::vector<std::int32_t> histories;  // object ids recording the point
    };

    void run(std::stop_token stop, const Report& report);
    // Takes each point's alarm value from the database; returns the newest second it holds samples for.
    std::optional<std::int64_t> loadStoredState();

    ComPtr<Database> database_;
    std::unique_ptr<SimulationLock> lock_;
    const Plant& plant_;
    std::vector<PointState> points_;
    // Read by other threads while a live run advances it.
    std::atomic<std::int64_t> last_ = 0;
    std::mutex mutex_;  // serialises advanceTo between the thread and callers
    std::condition_variable_any wake_;
    std::jthread thread_;
};

}  // namespace procdb

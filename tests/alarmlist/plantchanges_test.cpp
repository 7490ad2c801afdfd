// The alarm list over a plant that another database object writes, as the
// simulator in `procdb run` does in another process or on another machine:
// a new alarm shows within a second, not at the list's ten-second read.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <thread>

#include "alarmlistwindowtest.h"
#include "support/testplant.h"

namespace {

class AlarmListOnAPlant : public AlarmListWindowTest, public ::testing::WithParamInterface<Engine> {
protected:
    AlarmListOnAPlant()
    {
        database = procdb::Database::create(place.name());
        procdb::PlantLayout layout;
        for (std::int32_t id = 1; id <= 4; ++id) {
            procdb::DatapointDef d;
            d.id = id;
            d.name = "DP" + std::to_string(id);
            d.text = "Punkt " + std::to_string(id);
            layout.datapoints.push_back(d);
        }
        database->storage().installPlant(layout);
    }

    TestPlace place{GetParam()};
};

TEST_P(AlarmListOnAPlant, AnAlarmWrittenByAnotherDatabaseObjectShowsWithinASecond)
{
    create();
    ASSERT_TRUE(shown().empty());
    auto writer = procdb::Database::open(place.name(), procdb::Access::ReadWrite);
    procdb::SimulationBatch batch;
    batch.alarms.push_back({EVENT_AlarmValueChange, instantOf(clock - 1.0 / 1440.0), 2, 1, u'A', {}, {}});
    batch.changes = {{PROP_AlarmValue, 2}, {PROP_AlarmState, 2}};
    writer->storage().writeSimulation(batch, writer->nextBatch());
    QElapsedTimer waited;
    waited.start();
    while (shown().empty() && waited.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(shown().size(), 1u) << "shown after " << waited.elapsed() << " ms";
}

INSTANTIATE_TEST_SUITE_P(Engines, AlarmListOnAPlant, kEngines, engineName);

}  // namespace

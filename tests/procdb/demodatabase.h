#pragma once
// The demo plant back-filled for a short span, in a fresh place: in a file
// (procdbDemoDatabase, for what only a file has), or on either storage
// (procdbPlant, TEST_P over kEngines).

#include <gtest/gtest.h>

#include <memory>

#include "procdb/database.h"
#include "procdb/faults.h"
#include "procdb/simulator.h"
#include "support/testplant.h"

template <class Base>
class DemoPlantOn : public Base {
protected:
    // The demo plant, back-filled for `span` seconds up to `end`.
    void SetUp() override
    {
        place = std::make_unique<TestPlace>(engine());
        database = procdb::Database::create(place->name());
        procdb::installPlant(*database, procdb::demoPlant());
        procdb::Simulator simulator(database, procdb::demoPlant());
        simulator.setLastSecond(end - span);
        simulator.advanceTo(end, false);
    }
    void TearDown() override
    {
        procdb::Faults::instance().clear();
        database = nullptr;
    }

    virtual Engine engine() const = 0;
    // The database's name, as Database::open takes it.
    const std::string& name() const { return place->name(); }

    static constexpr std::int64_t span = 4 * 3600;
    const std::int64_t end = procdb::currentSecond();
    std::unique_ptr<TestPlace> place;
    ComPtr<procdb::Database> database;
};

class procdbDemoDatabase : public DemoPlantOn<::testing::Test> {
protected:
    Engine engine() const override { return Engine::Sqlite; }
    std::string path() const { return name(); }
    QString folder() const { return place->folder(); }
};

class procdbPlant : public DemoPlantOn<::testing::TestWithParam<Engine>> {
protected:
    Engine engine() const override { return GetParam(); }
};

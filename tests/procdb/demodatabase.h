#pragma once
// A demo plant database in a fresh temporary folder, back-filled for a short span.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "procdb/database.h"
#include "procdb/faults.h"
#include "procdb/simulator.h"

class procdbDemoDatabase : public ::testing::Test {
protected:
    // The demo plant, back-filled for `span` seconds up to `end`.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        database = procdb::Database::create(path());
        procdb::installPlant(*database, procdb::demoPlant());
        procdb::Simulator simulator(database, procdb::demoPlant());
        simulator.setLastSecond(end - span);
        simulator.advanceTo(end, false);
    }
    void TearDown() override { procdb::Faults::instance().clear(); }

    std::string path() const { return dir.filePath("plant.db").toStdString(); }

    static constexpr std::int64_t span = 4 * 3600;
    const std::int64_t end = procdb::currentSecond();
    QTemporaryDir dir;
    ComPtr<procdb::Database> database;
};

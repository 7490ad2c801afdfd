#pragma once
// A process database of the demo plant with its last two hours of history,
// made once per test program.

#include <QString>
#include <QTemporaryDir>

#include "procdb/database.h"
#include "procdb/simulator.h"

inline QString demoPlantDatabase()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString p = folder.filePath(QStringLiteral("plant.db"));
        auto database = procdb::Database::create(p.toStdString());
        procdb::installPlant(*database, procdb::demoPlant());
        procdb::Simulator simulator(database, procdb::demoPlant());
        const std::int64_t now = procdb::currentSecond();
        simulator.setLastSecond(now - 2 * 3600);
        simulator.advanceTo(now, false);
        return p;
    }();
    return path;
}

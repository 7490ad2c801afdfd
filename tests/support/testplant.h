#pragma once
// Where a test's plant lives, on either storage: a file in a temporary folder
// (SQLite) or a schema of its own in a database of the tests' PostgreSQL
// server, dropped when the test is done. Tests of behaviour run on both from
// one table of cases: TEST_P over `Engine`, instantiated with kEngines.

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include <QTemporaryDir>
#include <unistd.h>

#include "postgresserver.h"
#include "procdb/database.h"
#include "procdb/postgresstorage.h"
#include "procdb/sqlitestorage.h"

enum class Engine { Sqlite, Postgres };

inline const auto kEngines = ::testing::Values(Engine::Sqlite, Engine::Postgres);

inline std::string engineName(const ::testing::TestParamInfo<Engine>& info)
{
    return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

class TestPlace {
public:
    explicit TestPlace(Engine engine) : engine_(engine)
    {
        if (engine == Engine::Sqlite) {
            name_ = dir_.filePath(QStringLiteral("plant.db")).toStdString();
            return;
        }
        static std::atomic<int> count = 0;
        schema_ = "plant_" + std::to_string(getpid()) + "_" + std::to_string(++count);
        procdb::pg::Connection admin(database());
        admin.exec("CREATE SCHEMA " + schema_);
        name_ = database() + "?options=-csearch_path%3D" + schema_;
    }
    ~TestPlace()
    {
        if (schema_.empty()) return;
        try {
            procdb::pg::Connection(database()).exec("DROP SCHEMA " + schema_ + " CASCADE");
        } catch (const procdb::pg::Error&) {
            // The server is down: its folder goes with the test run.
        }
    }
    TestPlace(const TestPlace&) = delete;
    TestPlace& operator=(const TestPlace&) = delete;

    Engine engine() const { return engine_; }
    // The database's name as Database::create and open take it.
    const std::string& name() const { return name_; }
    // The temporary folder of a file's plant.
    QString folder() const { return dir_.path(); }

private:
    // The database of the plants of every test program, made by the first that needs it.
    static std::string database()
    {
        static const std::string uri = [] {
            procdb::pg::Connection admin(testserver::server().uri());
            try {
                admin.exec("CREATE DATABASE plants");
            } catch (const procdb::pg::Error& e) {
                // Another test program made it first (duplicate database, or its catalog row).
                if (e.sqlState() != "42P04" && e.sqlState() != "23505") throw;
            }
            return testserver::server().uriOf("plants");
        }();
        return uri;
    }

    Engine engine_;
    QTemporaryDir dir_;
    std::string name_;
    std::string schema_;
};

// Runs SQL that returns no rows on a database object's own storage. Quoted
// identifiers read the same on both engines.
inline void executeSql(procdb::Database& database, const std::string& sql)
{
    if (auto* sqlite = dynamic_cast<procdb::SqliteStorage*>(&database.storage()))
        sqlite->with([&](procdb::Connection& c) { c.exec(sql); });
    else
        procdb::postgresOf(database.storage()).with([&](procdb::pg::Connection& c) { c.exec(sql); });
}

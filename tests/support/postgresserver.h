#pragma once
// The PostgreSQL server of a test run. Under CTest one server serves every
// test program: a fixture starts it with scripts/plant-server before the
// first test that needs it and stops it after the last, also when tests
// failed. A test program run by hand starts a server of its own in a
// temporary folder and stops it when it exits.

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "procdb/postgres.h"

namespace testserver {

class Server {
public:
    // The test run's server, or with `own` one for this program alone (for
    // tests that stop it while other programs use theirs).
    explicit Server(bool own = false)
    {
        const char* shared = own ? nullptr : std::getenv("TAROX_TEST_SERVER_DIR");
        if (shared && QDir(shared).exists("uri")) {
            dir_ = shared;
        } else {
            own_ = std::make_unique<QTemporaryDir>();
            dir_ = own_->path().toStdString();
            run({"start", QString::fromStdString(dir_)});
        }
        std::ifstream uri(dir_ + "/uri");
        std::getline(uri, uri_);
        // libpq reads the password from the server's password file.
        setenv("PGPASSFILE", (dir_ + "/pgpass").c_str(), 1);
    }
    ~Server()
    {
        if (own_) run({"stop", QString::fromStdString(dir_)});
    }

    // The URI of the server's maintenance database.
    const std::string& uri() const { return uri_; }
    // The URI of a database on the server.
    std::string uriOf(const std::string& database) const
    {
        return uri_.substr(0, uri_.rfind('/') + 1) + database;
    }
    // A new, empty database (one of that name is dropped first); its URI.
    std::string createDatabase(const std::string& name)
    {
        procdb::pg::Connection admin(uri_);
        admin.exec("DROP DATABASE IF EXISTS \"" + name + "\" WITH (FORCE)");
        admin.exec("CREATE DATABASE \"" + name + "\"");
        return uriOf(name);
    }

    // Stops the server at once, as a crash or a pulled cable would, and starts it again.
    void stop() { run({"stop", QString::fromStdString(dir_)}); }
    void start() { run({"start", QString::fromStdString(dir_), port()}); }

private:
    QString port() const
    {
        const auto colon = uri_.rfind(':');
        return QString::fromStdString(uri_.substr(colon + 1, uri_.rfind('/') - colon - 1));
    }
    static void run(const QStringList& arguments)
    {
        QProcess script;
        script.start(QStringLiteral(TAROX_SOURCE_DIR "/scripts/plant-server"), arguments);
        if (!script.waitForFinished(120'000) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0)
            throw std::runtime_error("scripts/plant-server " + arguments.join(' ').toStdString() + " failed: " +
                                     script.readAllStandardError().toStdString());
    }

    std::unique_ptr<QTemporaryDir> own_;
    std::string dir_;
    std::string uri_;
};

// The server of this test program, started on first use.
inline Server& server()
{
    static Server instance;
    return instance;
}

}  // namespace testserver

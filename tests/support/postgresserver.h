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
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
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
            run({"start", dir_});
        }
        std::ifstream uri(dir_ + "/uri");
        std::getline(uri, uri_);
        // libpq reads the password from the server's password file.
        setenv("PGPASSFILE", (dir_ + "/pgpass").c_str(), 1);
    }
    ~Server()
    {
        if (own_) run({"stop", dir_});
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
    void stop() { run({"stop", dir_}); }
    void start() { run({"start", dir_, port()}); }

private:
    std::string port() const
    {
        const auto colon = uri_.rfind(':');
        return uri_.substr(colon + 1, uri_.rfind('/') - colon - 1);
    }
    // Runs scripts/plant-server with fork and exec rather than QProcess:
    // ThreadSanitizer follows a fork, while after a QProcess start it reported
    // races on data that every thread reaches under one mutex.
    static void run(const std::vector<std::string>& arguments)
    {
        const std::string script = TAROX_SOURCE_DIR "/scripts/plant-server";
        std::vector<char*> argv{const_cast<char*>(script.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int errors[2];
        if (pipe(errors) != 0) throw std::runtime_error("cannot make a pipe for scripts/plant-server");
        const pid_t child = fork();
        if (child == 0) {
            dup2(errors[1], STDERR_FILENO);
            close(errors[0]);
            close(errors[1]);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(errors[1]);
        std::string message;
        char buffer[512];
        for (ssize_t n; (n = read(errors[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<std::size_t>(n));
        close(errors[0]);
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::string command = "scripts/plant-server";
            for (const std::string& a : arguments) command += " " + a;
            throw std::runtime_error(command + " failed: " + message);
        }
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

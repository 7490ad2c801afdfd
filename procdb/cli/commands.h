#pragma once
// The subcommands of the procdb tool. Each returns the process exit code and
// raises std::exception for failures the caller reports.

#include <iosfwd>
#include <string>

namespace procdb::cli {

// A database is a file path or a PostgreSQL connection string (Database::open).

struct CreateOptions {
    bool demo = false;
    double days = 7.0;
    std::string stationRole;  // on a server: the role of operator stations, empty for none
};

// Makes a new database; with demo, installs the demo plant and back-fills the
// given number of days (fractions allowed) up to now, reporting its progress
// on `progress` (a terminal when `terminal`).
int create(const std::string& name, const CreateOptions& options, std::ostream& out, std::ostream& progress,
           bool terminal);
// Simulates the demo plant live, after catching up from the newest stored
// sample, until SIGINT or SIGTERM.
int run(const std::string& name, std::ostream& out);
// Prints what the database holds.
int info(const std::string& name, std::ostream& out);

}  // namespace procdb::cli

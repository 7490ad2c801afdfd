#pragma once
// The subcommands of the procdb tool. Each returns the process exit code and
// raises std::exception for failures the caller reports.

#include <iosfwd>
#include <string>

namespace procdb::cli {

// Makes a new database file; with demo, installs the demo plant and
// back-fills the given number of days (fractions allowed) up to now,
// reporting its progress on `progress` (a terminal when `terminal`).
int create(const std::string& path, bool demo, double days, std::ostream& out, std::ostream& progress,
           bool terminal);
// Simulates the demo plant live, after catching up from the newest stored
// sample, until SIGINT or SIGTERM.
int run(const std::string& path, std::ostream& out);
// Prints what the file holds.
int info(const std::string& path, std::ostream& out);

}  // namespace procdb::cli

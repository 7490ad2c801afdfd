// procdb: makes, runs and describes reference process databases, in files or on a PostgreSQL server.

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include <QString>

#include "commands.h"

namespace {

// These match the exit codes printed in the usage text.
constexpr int kBadArguments = 2;
constexpr int kFailed = 1;

int printUsage()
{
    std::cout << "usage: procdb create DATABASE [--demo [--days N]] [--station ROLE]\n"
                 "                                         make a database; the demo plant back-filled N days\n"
                 "                                         up to now (default 7, at most 366); on a server,\n"
                 "                                         ROLE may read the plant and acknowledge alarms\n"
                 "       procdb run DATABASE               simulate the demo plant live until Ctrl+C or SIGTERM\n"
                 "       procdb info DATABASE              describe the database\n"
                 "       procdb --help | -h | help         this text\n"
                 "DATABASE is a file (SQLite) or a PostgreSQL connection URI or keyword string, such as\n"
                 "postgresql://writer@plant-db/plant or \"host=plant-db dbname=plant\", with libpq's conventions\n"
                 "(PGHOST and friends, ~/.pgpass or PGPASSFILE, sslmode).\n"
                 "Exit codes: 0 done, 1 failed (reason on stderr), 2 bad arguments.\n";
    return 0;
}

int usageError(const std::string& problem)
{
    std::cerr << "procdb: " << problem << "; see `procdb --help`\n";
    return kBadArguments;
}

bool isHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

}  // namespace

int main(int argc, char** argv)
{
    // The program name is dropped, so args[0] is the command.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usageError("name a command: create, run or info");
    const std::string& command = args[0];
    // A help flag anywhere wins, even after an unknown command: "procdb foo --help" prints the
    // usage and exits 0.
    if (command == "help" || std::ranges::any_of(args, isHelp)) return printUsage();
    if (command != "create" && command != "run" && command != "info")
        return usageError("unknown command \"" + command + "\"");
    if (args.size() < 2) return usageError(command + " needs a DATABASE");
    const std::string& database = args[1];
    try {
        if (command == "create") {
            procdb::cli::CreateOptions options;
            bool daysGiven = false;
            // Options start at the third argument and may come in any order.
            for (std::size_t i = 2; i < args.size(); ++i) {
                if (args[i] == "--demo") {
                    options.demo = true;
                } else if (args[i] == "--days" && i + 1 < args.size()) {
                    bool ok = false;
                    options.days = QString::fromStdString(args[++i]).toDouble(&ok);
                    // Negating the comparison also rejects NaN, which would pass a plain days <= 0
                    // test.
                    if (!ok || !(options.days > 0.0) || options.days > 366.0)
                        return usageError("--days needs a number of days above 0 and at most 366");
                    daysGiven = true;
                } else if (args[i] == "--station" && i + 1 < args.size() && !args[i + 1].empty()) {
                    options.stationRole = args[++i];
                } else {
                    return usageError("unknown argument \"" + args[i] + "\"");
                }
            }
            // This is checked after the loop, so --days may come before --demo.
            if (daysGiven && !options.demo) return usageError("--days needs --demo");
            // Progress goes to stderr, drawn as a terminal only when stderr is one, leaving stdout
            // for the result.
            return procdb::cli::create(database, options, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
        }
        // run and info take no options.
        if (args.size() > 2) return usageError("unknown argument \"" + args[2] + "\"");
        if (command == "run") return procdb::cli::run(database, std::cout);
        return procdb::cli::info(database, std::cout);
    } catch (const std::exception& e) {
        std::cerr << "procdb: " << e.what() << "\n";
        return kFailed;
    }
}

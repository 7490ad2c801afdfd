// procdb: makes, runs and describes reference process database files.

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include <QString>

#include "commands.h"

namespace {

constexpr int kBadArguments = 2;
constexpr int kFailed = 1;

int printUsage()
{
    std::cout << "usage: procdb create FILE [--demo [--days N]]   make a database; the demo plant back-filled N\n"
                 "                                                days up to now (default 7, at most 366)\n"
                 "       procdb run FILE                          simulate the demo plant live until Ctrl+C or\n"
                 "                                                SIGTERM\n"
                 "       procdb info FILE                         describe the database\n"
                 "       procdb --help | -h | help                this text\n"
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
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usageError("name a command: create, run or info");
    const std::string& command = args[0];
    if (command == "help" || std::ranges::any_of(args, isHelp)) return printUsage();
    if (command != "create" && command != "run" && command != "info")
        return usageError("unknown command \"" + command + "\"");
    if (args.size() < 2) return usageError(command + " needs a FILE");
    const std::string& file = args[1];
    try {
        if (command == "create") {
            bool demo = false;
            double days = 7.0;
            bool daysGiven = false;
            for (std::size_t i = 2; i < args.size(); ++i) {
                if (args[i] == "--demo") {
                    demo = true;
                } else if (args[i] == "--days" && i + 1 < args.size()) {
                    bool ok = false;
                    days = QString::fromStdString(args[++i]).toDouble(&ok);
                    if (!ok || !(days > 0.0) || days > 366.0)
                        return usageError("--days needs a number of days above 0 and at most 366");
                    daysGiven = true;
                } else {
                    return usageError("unknown argument \"" + args[i] + "\"");
                }
            }
            if (daysGiven && !demo) return usageError("--days needs --demo");
            return procdb::cli::create(file, demo, days, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
        }
        if (args.size() > 2) return usageError("unknown argument \"" + args[2] + "\"");
        if (command == "run") return procdb::cli::run(file, std::cout);
        return procdb::cli::info(file, std::cout);
    } catch (const std::exception& e) {
        std::cerr << "procdb: " << e.what() << "\n";
        return kFailed;
    }
}

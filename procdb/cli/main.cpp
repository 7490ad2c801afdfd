// procdb: makes, runs and describes reference process database files.

#include <iostream>
#include <string>
#include <vector>

#include <QString>

#include "commands.h"

namespace {

constexpr int kBadArguments = 2;
constexpr int kFailed = 1;

int usage(const std::string& problem)
{
    if (!problem.empty()) std::cerr << "procdb: " << problem << "\n";
    std::cerr << "Usage:\n"
                 "  procdb create FILE [--demo [--days N]]   make a database; the demo plant back-filled N days "
                 "(default 7)\n"
                 "  procdb run FILE                          simulate the demo plant live until stopped\n"
                 "  procdb info FILE                         describe the database\n";
    return kBadArguments;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage("");
    const std::string& command = args[0];
    if (args.size() < 2) return usage("the command needs a FILE");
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
                        return usage("--days needs a number of days above 0 and at most 366");
                    daysGiven = true;
                } else {
                    return usage("unknown argument " + args[i]);
                }
            }
            if (daysGiven && !demo) return usage("--days needs --demo");
            return procdb::cli::create(file, demo, days, std::cout);
        }
        if (args.size() > 2) return usage("unknown argument " + args[2]);
        if (command == "run") return procdb::cli::run(file, std::cout);
        if (command == "info") return procdb::cli::info(file, std::cout);
        return usage("unknown command " + command);
    } catch (const std::exception& e) {
        std::cerr << "procdb: " << e.what() << "\n";
        return kFailed;
    }
}

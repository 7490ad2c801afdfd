#include "commands.h"

#include <algorithm>
#include <csignal>
#include <iostream>
#include <ostream>
#include <sstream>

#include <QDateTime>

#include "platform/automation/oledate.h"
#include "platform/automation/instant.h"
#include "procdb/simulator.h"
#include "pendingfile.h"
#include "progress.h"

namespace procdb::cli {

namespace {

constexpr std::int64_t kProgressStepSeconds = 3600;

std::string dateText(double date) { return dateToQDateTime(date).toString(Qt::ISODate).toStdString(); }

}  // namespace

namespace {

void backfillDemo(const std::string& path, double days, std::ostream& progress, bool terminal)
{
    auto database = Database::create(path);
    installPlant(*database, demoPlant());
    const std::int64_t now = currentSecond();
    const std::int64_t first = now - static_cast<std::int64_t>(days * 86400.0);
    Simulator simulator(database, demoPlant());
    simulator.setLastSecond(first);
    std::ostringstream what;
    what << "Back-filling " << days << " days of the demo plant";
    Progress report(progress, terminal, what.str());
    // An hour at a time, the simulator's transaction, so the report moves evenly.
    for (std::int64_t second = first; second < now;) {
        second = std::min(now, second + kProgressStepSeconds);
        simulator.advanceTo(second, false);
        report.update(static_cast<double>(second - first) / static_cast<double>(now - first));
    }
    report.finish();
}

}  // namespace

int create(const std::string& path, bool demo, double days, std::ostream& out, std::ostream& progress,
           bool terminal)
{
    PendingFile file(path);
    // The database is closed (its log written back into the file) before it gets its name.
    if (demo)
        backfillDemo(file.path(), days, progress, terminal);
    else
        Database::create(file.path());
    file.publish();
    if (!demo) {
        out << "Created the empty process database " << path << ".\n";
        return 0;
    }
    return info(path, out);
}

int run(const std::string& path, std::ostream& out)
{
    // Blocked before any thread starts, so only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    auto database = Database::open(path, Access::ReadWrite);
    Simulator simulator(database, demoPlant());
    out << "Catching up from " << dateText(dateOfSecond(simulator.lastSecond())) << "..." << std::flush;
    simulator.advanceTo(currentSecond(), false);
    out << " done.\nSimulating live; stop with Ctrl+C.\n" << std::flush;
    simulator.start([](const std::string& line) { std::cerr << "procdb: " << line << std::endl; });
    int received = 0;
    sigwait(&stopSignals, &received);
    simulator.stop();
    out << "Stopped.\n";
    return 0;
}

int info(const std::string& path, std::ostream& out)
{
    auto database = Database::open(path);
    const DatabaseSummary summary = database->storage().summary();
    out << "Process database " << path << "\n"
        << "  alarm groups: " << summary.alarmGroups << "\n"
        << "  datapoints:   " << summary.datapoints << "\n"
        << "  active alarms: " << summary.activeAlarms << "\n"
        << "  alarm events: " << summary.alarmEvents << "\n";
    for (const HistorySummary& h : summary.histories) {
        out << "  history " << h.objectId << " \"" << h.name << "\": every " << h.samplingInterval << " s, "
            << h.members << " datapoints, " << h.samples << " samples";
        if (h.span)
            out << " from " << dateText(localDateOf(h.span->first)) << " to " << dateText(localDateOf(h.span->second));
        out << "\n";
    }
    return 0;
}

}  // namespace procdb::cli

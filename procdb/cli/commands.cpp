/*
 * Implements the create, run and info subcommands. create makes a database either on a server or
 * in a file. A file is written through a pending file that is published only after the database is
 * closed. create can back-fill the demo plant an hour at a time while reporting progress, then
 * prints either a one-line note or the info summary. run blocks the stop signals, catches the
 * simulator up to now, simulates live, and waits on those signals. info prints the storage summary
 * along with each history's sample span.
 */
#include "commands.h"

#include <algorithm>
#include <csignal>
#include <iostream>
#include <ostream>
#include <sstream>

#include <QDateTime>

#include "platform/automation/oledate.h"
#include "platform/automation/instant.h"
#include "procdb/postgres.h"
#include "procdb/postgresstorage.h"
#include "procdb/simulator.h"
#include "pendingfile.h"
#include "progress.h"

namespace procdb::cli {

namespace {

// One progress step per simulated hour, so seven days make 168 steps.
constexpr std::int64_t kProgressStepSeconds = 3600;

std::string dateText(double date) { return dateToQDateTime(date).toString(Qt::ISODate).toStdString(); }

void backfillDemo(const ComPtr<Database>& database, double days, std::ostream& progress, bool terminal)
{
    installPlant(*database, demoPlant());
    const std::int64_t now = currentSecond();
    // For 0.5 days this goes back 43200 seconds.
    const std::int64_t first = now - static_cast<std::int64_t>(days * 86400.0);
    Simulator simulator(database, demoPlant());
    // The simulator starts at the window's start, so the advanceTo calls below fill the whole
    // window.
    simulator.setLastSecond(first);
    std::ostringstream what;
    what << "Back-filling " << days << " days of the demo plant";
    Progress report(progress, terminal, what.str());
    // An hour at a time, the simulator's transaction, so the report moves evenly.
    for (std::int64_t second = first; second < now;) {
        // The last step is clipped at now, so the reported fraction ends at exactly 1.
        second = std::min(now, second + kProgressStepSeconds);
        simulator.advanceTo(second, false);
        report.update(static_cast<double>(second - first) / static_cast<double>(now - first));
    }
    report.finish();
}

void fill(const ComPtr<Database>& database, const CreateOptions& options, std::ostream& progress, bool terminal)
{
    // Without demo the new database stays empty.
    if (options.demo) backfillDemo(database, options.days, progress, terminal);
}

}  // namespace

int create(const std::string& name, const CreateOptions& options, std::ostream& out, std::ostream& progress,
           bool terminal)
{
    // A connection string goes to a server; anything else is treated as a file path.
    if (pg::isConninfo(name)) {
        auto database = Database::create(name);
        if (!options.stationRole.empty()) postgresOf(database->storage()).grantStation(options.stationRole);
        fill(database, options, progress, terminal);
    } else {
        // This is rejected before any pending file is started.
        if (!options.stationRole.empty())
            throw std::runtime_error("--station names a role on a database server; a file's permissions decide who "
                                     "may read and write it");
        PendingFile file(name);
        // The database is closed (its log written back into the file) before it gets its name.
        fill(Database::create(file.path()), options, progress, terminal);
        file.publish();
    }
    // Without demo a single line is printed; with demo the summary of info follows.
    if (!options.demo) {
        out << "Created the empty process database " << shownDatabaseName(name) << ".\n";
        return 0;
    }
    return info(name, out);
}

int run(const std::string& name, std::ostream& out)
{
    // Blocked before any thread starts, so only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The database must already exist, and it is opened for writing because the simulator stores
    // samples.
    auto database = Database::open(name, Access::ReadWrite);
    Simulator simulator(database, demoPlant());
    out << "Catching up from " << dateText(dateOfSecond(simulator.lastSecond())) << "..." << std::flush;
    simulator.advanceTo(currentSecond(), false);
    out << " done.\nSimulating live; stop with Ctrl+C.\n" << std::flush;
    simulator.start([](const std::string& line) { std::cerr << "procdb: " << line << std::endl; });
    int received = 0;
    // Blocks until SIGINT or SIGTERM arrives.
    sigwait(&stopSignals, &received);
    simulator.stop();
    out << "Stopped.\n";
    return 0;
}

int info(const std::string& name, std::ostream& out)
{
    auto database = Database::open(name);
    const DatabaseSummary summary = database->storage().summary();
    out << "Process database " << database->storage().name() << "\n"
        << "  alarm groups: " << summary.alarmGroups << "\n"
        << "  datapoints:   " << summary.datapoints << "\n"
        << "  active alarms: " << summary.activeAlarms << "\n"
        << "  alarm events: " << summary.alarmEvents << "\n";
    for (const HistorySummary& h : summary.histories) {
        out << "  history " << h.objectId << " \"" << h.name << "\": every " << h.samplingInterval << " s, "
            << h.members << " datapoints, " << h.samples << " samples";
        // The span is printed only when the history has one, converted to local dates.
        if (h.span)
            out << " from " << dateText(localDateOf(h.span->first)) << " to " << dateText(localDateOf(h.span->second));
        out << "\n";
    }
    return 0;
}

}  // namespace procdb::cli

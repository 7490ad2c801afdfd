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
    database->store().with([&](Connection& c) {
        auto count = [&](const char* sql) {
            auto st = c.prepare(sql);
            st.step();
            return st.integer(0);
        };
        out << "Process database " << path << "\n"
            << "  alarm groups: " << count("SELECT count(*) FROM AlarmGroup") << "\n"
            << "  datapoints:   " << count("SELECT count(*) FROM Datapoint") << "\n"
            << "  active alarms: " << count("SELECT count(*) FROM Datapoint WHERE AlarmState <> 'N'") << "\n"
            << "  alarm events: " << count("SELECT count(*) FROM AlarmEvent") << "\n";
        auto histories = c.prepare(
            "SELECT h.ObjectID, h.Name, h.SamplingInterval, "
            "(SELECT count(*) FROM HistoryDatapointProp m WHERE m.ObjectID = h.ObjectID), "
            "(SELECT count(*) FROM HistoryTime t WHERE t.ObjectID = h.ObjectID), "
            "(SELECT min(Time) FROM HistoryTime t WHERE t.ObjectID = h.ObjectID), "
            "(SELECT max(Time) FROM HistoryTime t WHERE t.ObjectID = h.ObjectID) "
            "FROM History h ORDER BY h.ObjectID");
        while (histories.step()) {
            out << "  history " << histories.integer(0) << " \"" << histories.text(1) << "\": every "
                << histories.integer(2) << " s, " << histories.integer(3) << " datapoints, " << histories.integer(4)
                << " samples";
            if (!histories.isNull(5))
                out << " from " << dateText(localDateOf(histories.integer(5))) << " to "
                    << dateText(localDateOf(histories.integer(6)));
            out << "\n";
        }
    });
    return 0;
}

}  // namespace procdb::cli

#include "runcommand.h"

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "controlcreation.h"
#include "controlsite.h"
#include "errormessage.h"
#include "historysource.h"
#include "hosterror.h"
#include "hostwindow.h"
#include "moduleloader.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/dispatchdriver.h"
#include "platform/gdi/targets.h"
#include "procdb/database.h"
#include "procdb/simulator.h"
#include "propertyfile.h"
#include "stopsignals.h"
#include "writtenfile.h"

namespace {

constexpr int kScreenshotDelayMs = 1500;
constexpr int kServerStateMs = 500;

// The demo plant simulated live on the database while the window is open;
// none when the database does not hold the demo plant or cannot be written.
std::unique_ptr<procdb::Simulator> startSimulator(const ComPtr<procdb::Database>& database)
{
    try {
        auto simulator = std::make_unique<procdb::Simulator>(database, procdb::demoPlant());
        simulator->advanceTo(procdb::currentSecond(), false);
        simulator->start([](const std::string& line) { std::fprintf(stderr, "taroxhost: %s\n", line.c_str()); });
        return simulator;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "taroxhost: %s is shown without live simulation: %s\n",
                     database->storage().name().c_str(), e.what());
        return nullptr;
    }
}

}  // namespace

void runWindow(const std::string& modulePath, const RunOptions& options)
{
    // First, so that a stop during start-up is answered once the window is up.
    const StopSignals stopSignals([] { QApplication::closeAllWindows(); });

    const ModuleLoader module(modulePath);
    requireLoaded(module);
    registerModule(module);

    // The history above, the alarm list of the same database below it.
    HostedControl history = embedControl(module, kHistoryCtrlProgId, u"History1", !options.design);
    HostedControl alarms = embedControl(module, kAlarmListCtrlProgId, u"AlarmList1", !options.design);
    history.stretch = 3;
    alarms.stretch = 2;
    const DispatchDriver control(history.control.as<IDispatch>());
    const DispatchDriver alarmList(alarms.control.as<IDispatch>());

    const ControlOptions& setup = options.control;
    loadProperties(*control.object(), setup.props);
    loadProperties(*alarmList.object(), options.alarmProps);
    std::unique_ptr<procdb::Simulator> simulator;
    ComPtr<procdb::Database> database;
    if (!setup.database.empty()) {
        database = openShownDatabase(
            setup.database, [](const std::string& line) { std::fprintf(stderr, "taroxhost: %s\n", line.c_str()); });
        simulator = startSimulator(database);
        assignHistory(control, setup.database,
                      setup.history.empty() ? procdb::demoPlant().histories.front().name : setup.history);
        // The simulator's own database object: it announces each simulated
        // alarm to the list at once, as it does the operator's acknowledgements.
        assignDatabase(alarmList, database, setup.database);
    }
    int result = 0;
    {
        HostWindow window({history, alarms});
        window.show();
        // The alarm list hears the database's changes; while its server is away the title says so.
        QTimer serverState;
        if (database) {
            QObject::connect(&serverState, &QTimer::timeout, &window, [&] {
                window.showServerState(database->reachable(), database->storage().name());
            });
            serverState.start(kServerStateMs);
        }
        // Put once the control is active, as a form's start-up code does: a
        // value that rebuilds the chart then fetches its values again at once.
        // The default colours go first, so --set may give colours of its own.
        if (!setup.database.empty()) colourUncolouredDatapoints(control);
        assignProperties(control, setup.assignments);
        std::puts("The window is open; quit with File > Quit (Ctrl+Q), by closing it, or with Ctrl+C.");
        std::fflush(stdout);
        if (!options.screenshot.isEmpty()) {
            QTimer::singleShot(kScreenshotDelayMs, &window, [&] {
                const QPixmap shot = window.grab();
                try {
                    writeImageFile(shot.toImage(), options.screenshot,
                                   QFileInfo(options.screenshot).suffix().toLatin1().constData());
                    reportWritten(options.screenshot, shot.size());
                } catch (const AutomationException& e) {
                    std::fprintf(stderr, "taroxhost: cannot write %s\n", e.description().c_str());
                    result = 1;
                }
                QApplication::quit();
            });
        }
        QApplication::exec();
    }
    if (simulator) simulator->stop();
    if (!setup.props.isEmpty()) saveProperties(*control.object(), setup.props);
    if (!options.alarmProps.isEmpty()) saveProperties(*alarmList.object(), options.alarmProps);
    if (result != 0) throw HostError("the screenshot was not written");
}

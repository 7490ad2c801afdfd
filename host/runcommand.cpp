#include "runcommand.h"

#include <QApplication>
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
#include "platform/automation/dispatchdriver.h"
#include "procdb/database.h"
#include "procdb/simulator.h"
#include "propertyfile.h"

namespace {

constexpr int kScreenshotDelayMs = 1500;

// The demo plant simulated live on the database while the window is open;
// none when the database does not hold the demo plant.
std::unique_ptr<procdb::Simulator> startSimulator(const std::string& path)
{
    try {
        auto simulator = std::make_unique<procdb::Simulator>(procdb::Database::open(path), procdb::demoPlant());
        simulator->advanceTo(procdb::currentSecond(), false);
        simulator->start();
        return simulator;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "taroxhost: %s is shown without live simulation: %s\n", path.c_str(), e.what());
        return nullptr;
    }
}

}  // namespace

void runWindow(const std::string& modulePath, const RunOptions& options)
{
    const ModuleLoader module(modulePath);
    requireLoaded(module);
    registerModule(module);

    const DispatchDriver control(createControl(module, kHistoryCtrlProgId));
    const ComPtr<IOleObject> embedding = ComPtr<IDispatch>(control.object()).as<IOleObject>();
    if (!embedding) throw HostError(std::string(kHistoryCtrlProgId) + " cannot be embedded");
    const ComPtr<ControlSite> site = makeComObject<ControlSite>(u"History1");
    site->setUserMode(!options.design);
    embedding->SetClientSite(static_cast<IDispatch*>(site.get()));

    loadProperties(*control.object(), options.props);
    std::unique_ptr<procdb::Simulator> simulator;
    if (!options.database.empty()) {
        simulator = startSimulator(options.database);
        assignHistory(control, options.database,
                      options.history.empty() ? procdb::demoPlant().histories.front().name : options.history);
    }

    int result = 0;
    {
        HostWindow window(embedding, site);
        window.show();
        if (!options.screenshot.isEmpty()) {
            QTimer::singleShot(kScreenshotDelayMs, &window, [&] {
                if (!window.grab().save(options.screenshot)) {
                    std::fprintf(stderr, "taroxhost: cannot write %s\n", options.screenshot.toLocal8Bit().constData());
                    result = 1;
                }
                QApplication::quit();
            });
        }
        QApplication::exec();
    }
    if (simulator) simulator->stop();
    if (!options.props.isEmpty()) saveProperties(*control.object(), options.props);
    if (result != 0) throw HostError("the screenshot was not written");
}

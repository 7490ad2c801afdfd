/*
 * Starts the module object once: initInstance installs the embedded resources, swaps in a language
 * satellite when one loads, then names the application and connects the settings dialog.
 */
#include "module/taroxhisapp.h"

#include <dlfcn.h>

#include <mutex>

#include "module/historysettings.h"
#include "module/languageselection.h"
#include "platform/automation/locale.h"
#include "platform/resources/resourcedata.h"
#include "platform/resources/resourcehandle.h"

namespace {

constexpr std::uint32_t IDS_APPNAME = 5200;
constexpr const char* kRegistryKey = "Brantel\\Tarox";

}  // namespace

bool CTaroxHisApp::initInstance()
{
    if (!ControlModuleApp::initInstance()) return false;

    std::size_t size = 0;
    builtin_ = tarox::ResourceModule::fromData(TaroxResourceData(&size), "built-in");
    // The built-in resources hold the handle first, so they serve when no satellite loads; the
    // members own both modules behind the handle.
    tarox::setResourceHandle(builtin_.get());

    LanguageChoice choice = selectLanguage(modulePath(), configuredLanguage(), userDefaultLCID());
    language_ = choice.lcid;
    satellite_ = std::move(choice.satellite);
    if (satellite_) tarox::setResourceHandle(satellite_.get());

    // Read after the handle is final, so a satellite's string wins.
    setAppName(tarox::loadString(IDS_APPNAME));
    setRegistryKey(kRegistryKey);
    connectHistorySettingsDialog();
    return true;
}

CTaroxHisApp& theApp()
{
    static CTaroxHisApp app;
    static std::once_flag started;
    std::call_once(started, [] { app.initInstance(); });
    return app;
}

const std::string& modulePath()
{
    static const std::string path = [] {
        Dl_info info{};
        // The address of this function lies in the module file itself, so dladdr names that file
        // rather than the host program.
        dladdr(reinterpret_cast<void*>(&modulePath), &info);
        return std::string(info.dli_fname ? info.dli_fname : "");
    }();
    return path;
}

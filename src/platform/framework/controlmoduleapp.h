#pragma once
// The application object of a control module: its name, the registry key of
// its per-user settings and the profile functions on them.

#include <string>

#include "platform/registry/profile.h"

class ControlModuleApp {
public:
    ControlModuleApp() = default;
    virtual ~ControlModuleApp() = default;
    ControlModuleApp(const ControlModuleApp&) = delete;
    ControlModuleApp& operator=(const ControlModuleApp&) = delete;

    // Start-up of the module; overrides call this first and stop if it fails.
    virtual bool initInstance() { return true; }

    const std::string& appName() const { return appName_; }
    void setAppName(std::string name) { appName_ = std::move(name); }
    const std::string& registryKey() const { return registryKey_; }
    // Per-user settings then lie under "Software\<key>\<application name>\<section>".
    void setRegistryKey(std::string key) { registryKey_ = std::move(key); }

    Profile profile() const { return Profile(registryKey_, appName_); }

private:
    std::string appName_;
    std::string registryKey_;
};

#pragma once
// The application object of a control module: its name, the registry key of
// its per-user settings and the profile functions on them.

#include <string>

#include "platform/registry/profile.h"

class ControlModuleApp {
public:
    ControlModuleApp() { current_ = this; }
    virtual ~ControlModuleApp()
    {
        if (current_ == this) current_ = nullptr;
    }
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

    // The module's application object (the latest one made and still alive),
    // for code that needs the module's profile; null before it exists.
    static ControlModuleApp* current() { return current_; }

private:
    static inline ControlModuleApp* current_ = nullptr;
    std::string appName_;
    std::string registryKey_;
};

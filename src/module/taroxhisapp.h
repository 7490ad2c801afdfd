#pragma once
// The module object: at start it selects the user-interface language, points
// the resource handle at the satellite module for it (or keeps the built-in
// German resources), and takes its application name from string 5200.

#include <memory>

#include "platform/framework/controlmoduleapp.h"
#include "platform/resources/resourcemodule.h"
#include "platform/automation/types.h"

class CTaroxHisApp : public ControlModuleApp {
public:
    bool initInstance() override;

    // The identifier the language selection searched for.
    LCID language() const { return language_; }
    // The satellite in use, or none when the built-in resources are.
    const tarox::ResourceModule* satellite() const { return satellite_.get(); }

private:
    std::unique_ptr<tarox::ResourceModule> builtin_;
    std::unique_ptr<tarox::ResourceModule> satellite_;
    LCID language_ = 0;
};

// The one instance; started once, on the first call into the module.
CTaroxHisApp& theApp();

// The full path of the module file.
const std::string& modulePath();

#pragma once
// Loads a control module through its four entry points, as a host does.

#include <string>

#include "module/entrypoints.h"
#include "platform/automation/comptr.h"

class ModuleLoader {
public:
    // Loads the module file; error() tells why when loaded() is false.
    explicit ModuleLoader(const std::string& path);
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    HRESULT registerServer() const { return registerServer_(); }
    HRESULT unregisterServer() const { return unregisterServer_(); }
    // Creates an instance of a class through its class object.
    HRESULT createInstance(REFCLSID clsid, REFIID iid, void** object) const;

private:
    std::string path_;
    std::string error_;
    void* handle_ = nullptr;
    DllRegisterServerFn registerServer_ = nullptr;
    DllUnregisterServerFn unregisterServer_ = nullptr;
    DllGetClassObjectFn getClassObject_ = nullptr;
};

// libtaroxhis.so in the folder of the running program.
std::string defaultModulePath();
// Raises HostError when the module did not load.
void requireLoaded(const ModuleLoader& module);
// Register or unregister the module; raise HostError with the registry's
// cause when that fails.
void registerModule(const ModuleLoader& module);
void unregisterModule(const ModuleLoader& module);

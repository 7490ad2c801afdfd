/*
 * Opens a control module with dlopen, resolves its registration and class-object entry points, and
 * calls them for the host's commands. A failed load leaves handle_ null with the reason in error_,
 * and requireLoaded turns that into HostError. Callers must check before calling an entry point,
 * because the function pointers then stay null. registerModule and unregisterModule add the
 * registry store's recorded cause to a failure message.
 */
#include "moduleloader.h"

#include <dlfcn.h>

#include <filesystem>

#include <QCoreApplication>

#include "errormessage.h"
#include "hosterror.h"
#include "platform/automation/classfactoryinterface.h"
#include "platform/registry/regstore.h"

// The path is made absolute, so messages and the class listing that takes path() name the full
// file rather than one relative to the working directory.
ModuleLoader::ModuleLoader(const std::string& path) : path_(std::filesystem::absolute(path).string())
{
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        error_ = dlerror();
        return;
    }
    registerServer_ = reinterpret_cast<DllRegisterServerFn>(dlsym(handle_, "DllRegisterServer"));
    unregisterServer_ = reinterpret_cast<DllUnregisterServerFn>(dlsym(handle_, "DllUnregisterServer"));
    getClassObject_ = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle_, "DllGetClassObject"));
    // All three symbols are required; if any one is missing, the library is closed again so
    // loaded() reports false.
    if (!registerServer_ || !unregisterServer_ || !getClassObject_) {
        error_ = path_ + " is not a control module: an entry point is missing";
        dlclose(handle_);
        handle_ = nullptr;
    }
}

ModuleLoader::~ModuleLoader()
{
    if (handle_) dlclose(handle_);
}

HRESULT ModuleLoader::createInstance(REFCLSID clsid, REFIID iid, void** object) const
{
    ComPtr<IClassFactory> factory;
    // CreateInstance gets no outer object, so aggregation is never requested.
    if (const HRESULT h = getClassObject_(clsid, IClassFactory::iid, factory.putVoid()); FAILED(h)) return h;
    return factory->CreateInstance(nullptr, iid, object);
}

std::string defaultModulePath()
{
    return (std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "libtaroxhis.so").string();
}

void requireLoaded(const ModuleLoader& module)
{
    if (!module.loaded()) throw HostError("cannot load " + module.path() + ": " + module.error());
}

namespace {

// Runs the module's registration or unregistration. The module writes through
// the registry store this process shares with it, so the cause of a failure
// (a damaged registry file's name, line and reason; a file that cannot be
// written and why) is left here.
void updateRegistration(const ModuleLoader& module, bool registering)
{
    // Clearing first keeps a cause left by an earlier call from being attached to this failure.
    registry::clearLastError();
    if (const HRESULT h = registering ? module.registerServer() : module.unregisterServer(); FAILED(h)) {
        const std::string cause = registry::lastError();
        throw HostError(std::string(registering ? "registration of " : "unregistration of ") + module.path() +
                        " failed: " + describeResult(h) + (cause.empty() ? "" : ": " + cause));
    }
}

}  // namespace

void registerModule(const ModuleLoader& module) { updateRegistration(module, true); }

void unregisterModule(const ModuleLoader& module) { updateRegistration(module, false); }

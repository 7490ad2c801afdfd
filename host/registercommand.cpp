/*
 * Implements the register and unregister commands. Each one loads the module, stops with HostError
 * if it did not load, runs the module's own registration or unregistration, and then reports.
 * Registering also lists the registered classes and tries to create each one.
 */
#include "registercommand.h"

#include <cstdio>

#include "classlist.h"
#include "moduleloader.h"
#include "platform/registry/regstore.h"

namespace {

void listClasses(const ModuleLoader& module)
{
    const auto classes = classesOfModule(module.path());
    std::printf("%zu classes registered in %s\n", classes.size(), registry::folder().c_str());
    for (const auto& c : classes) {
        IUnknown* object = nullptr;
        // Creation is only a probe: the object is released at once, and only whether creation
        // succeeded is printed.
        const HRESULT h = module.createInstance(c.clsid, IUnknown::iid, reinterpret_cast<void**>(&object));
        if (object) object->Release();
        std::printf("  %-34s %s  %-13s %-40s %s\n", c.progId.c_str(), guidToString(c.clsid).c_str(),
                    c.isControl ? "control" : "property page", c.typeName.c_str(),
                    SUCCEEDED(h) ? "creatable" : "not creatable yet");
    }
}

}  // namespace

void runRegister(const std::string& modulePath)
{
    const ModuleLoader module(modulePath);
    requireLoaded(module);
    registerModule(module);
    listClasses(module);
}

void runUnregister(const std::string& modulePath)
{
    const ModuleLoader module(modulePath);
    requireLoaded(module);
    unregisterModule(module);
    std::printf("unregistered %s\n", module.path().c_str());
}

#include "module/entrypoints.h"

#include "module/factories.h"
#include "module/taroxhisapp.h"
#include "module/typelibrary.h"
#include "platform/framework/modulestate.h"
#include "platform/registry/regstore.h"

namespace {

// Registers (or unregisters) the type library and then every class as one
// registry transaction: on failure nothing is left written half.
HRESULT updateRegistry(bool registering)
{
    theApp();
    {
        RegTransaction transaction;
        const bool typeLibDone = registering ? registerTypeLib(taroxTypeLibrary(), modulePath())
                                             : unregisterTypeLib(taroxTypeLibrary());
        if (!typeLibDone) return SELFREG_E_TYPELIB;
        for (const auto& factory : moduleFactories()) {
            if (!factory->updateRegistry(registering, modulePath())) return SELFREG_E_CLASS;
        }
        // The type library's entries are the first the commit writes; a store
        // that cannot be written fails there.
        if (transaction.commit() != ERROR_SUCCESS) return SELFREG_E_TYPELIB;
    }
    for (const auto& factory : moduleFactories()) factory->afterRegistryUpdate(registering);
    return S_OK;
}

}  // namespace

HRESULT DllRegisterServer() { return updateRegistry(true); }

HRESULT DllUnregisterServer() { return updateRegistry(false); }

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    theApp();
    ClassFactory* factory = findFactory(clsid);
    if (!factory) return CLASS_E_CLASSNOTAVAILABLE;
    return factory->QueryInterface(iid, object);
}

HRESULT DllCanUnloadNow() { return modulestate::canUnload() ? S_OK : S_FALSE; }

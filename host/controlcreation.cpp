/*
 * Resolves a program id to the CLSID that the module registered for it, then asks the module for
 * an instance's IDispatch. Both failures, an unknown program id and a refused instance, become a
 * HostError.
 */
#include "controlcreation.h"

#include <algorithm>

#include "classlist.h"
#include "errormessage.h"
#include "hosterror.h"

RegisteredClass registeredClass(const ModuleLoader& module, const std::string& progId)
{
    const auto classes = classesOfModule(module.path());
    const auto found = std::ranges::find(classes, progId, &RegisteredClass::progId);
    if (found == classes.end()) throw HostError(module.path() + " has registered no class " + progId);
    return *found;
}

ComPtr<IDispatch> createControl(const ModuleLoader& module, const std::string& progId)
{
    ComPtr<IDispatch> control;
    // The registry lookup runs first, so an unregistered program id raises before the module is
    // asked to create anything.
    if (const HRESULT h = module.createInstance(registeredClass(module, progId).clsid, IDispatch::iid,
                                                control.putVoid());
        FAILED(h))
        throw HostError("cannot create " + progId + ": " + describeResult(h));
    return control;
}

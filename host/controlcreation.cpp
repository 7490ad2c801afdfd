#include "controlcreation.h"

#include <algorithm>

#include "classlist.h"
#include "errormessage.h"
#include "hosterror.h"

ComPtr<IDispatch> createControl(const ModuleLoader& module, const std::string& progId)
{
    const auto classes = classesOfModule(module.path());
    const auto found = std::ranges::find(classes, progId, &RegisteredClass::progId);
    if (found == classes.end()) throw HostError(module.path() + " has registered no class " + progId);
    ComPtr<IDispatch> control;
    if (const HRESULT h = module.createInstance(found->clsid, IDispatch::iid, control.putVoid()); FAILED(h))
        throw HostError("cannot create " + progId + ": " + describeResult(h));
    return control;
}

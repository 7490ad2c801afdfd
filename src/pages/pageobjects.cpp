/*
 * Helpers for pages that reach their objects only through IDispatch. GetFromFirst reads and
 * converts a property of the first object, PutToEach writes a value to each object in turn, and
 * ReportingErrors turns an AutomationException into a message box. A page reads through the first
 * helper, then wraps its writes in the last.
 */
#include "pages/pageobjects.h"

#include "platform/automation/automationexception.h"
#include "platform/automation/errortext.h"
#include "platform/framework/messagebox.h"
#include "platform/framework/olecontrol.h"

std::vector<DispatchDriver> DispatchDrivers(const std::vector<ComPtr<IUnknown>>& objects)
{
    std::vector<DispatchDriver> result;
    for (const ComPtr<IUnknown>& object : objects)
        if (ComPtr<IDispatch> dispatch = object.as<IDispatch>()) result.emplace_back(dispatch);
    return result;
}

Variant GetFromFirst(const std::vector<ComPtr<IUnknown>>& objects, DISPID id, VARTYPE type,
                     std::initializer_list<Variant> indexes)
{
    // Only the first object is tried. An empty vector or a first object without IDispatch raises
    // E_NOINTERFACE.
    const ComPtr<IDispatch> first = objects.empty() ? ComPtr<IDispatch>() : objects.front().as<IDispatch>();
    if (!first) throw AutomationException(E_NOINTERFACE);
    Variant value = DispatchDriver(first).getProperty(id, indexes);
    throwIfFailed(value.changeType(type));
    return value;
}

void PutToEach(const std::vector<ComPtr<IUnknown>>& objects, DISPID id, const Variant& value,
               std::initializer_list<Variant> indexes, bool announce)
{
    for (const ComPtr<IUnknown>& object : objects) {
        const ComPtr<IDispatch> dispatch = object.as<IDispatch>();
        // Objects without IDispatch are skipped silently.
        if (!dispatch) continue;
        // A failing put propagates and ends the loop.
        DispatchDriver(dispatch).putProperty(id, value, indexes);
        // A control of this module, not an object of another module that answers the same interface.
        if (auto* control = dynamic_cast<OleControl*>(object.get()); announce && control)
            control->boundPropertyChanged(DISPID_UNKNOWN);
    }
}

void ReportingErrors(const std::function<void()>& change)
{
    try {
        change();
    } catch (const AutomationException& e) {
        AfxMessageBox(errorText(e), MB_ICONEXCLAMATION);
    }
}

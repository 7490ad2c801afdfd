#pragma once
// The objects a page edits, as automation objects: pages that know their
// controls only by their dispatch interface read from the first object and
// write each change to every object in turn.

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/automation/comptr.h"
#include "platform/automation/dispatchdriver.h"

// The objects' automation interfaces; an object without one is left out.
std::vector<DispatchDriver> DispatchDrivers(const std::vector<ComPtr<IUnknown>>& objects);

// The property of the first object converted to type; raises AutomationException
// when there is no object, the get fails or the value does not convert.
Variant GetFromFirst(const std::vector<ComPtr<IUnknown>>& objects, DISPID id, VARTYPE type,
                     std::initializer_list<Variant> indexes = {});

// Puts the property on every object in turn; the first failure is raised and
// the objects after it are not written. With announce, each control of this
// module written to also tells its host that any of its properties may have
// changed (DISPID_UNKNOWN).
void PutToEach(const std::vector<ComPtr<IUnknown>>& objects, DISPID id, const Variant& value,
               std::initializer_list<Variant> indexes = {}, bool announce = false);

// Runs a page's change; an automation error it raises is shown in a message
// box, by the object's description or else the error text of its code.
void ReportingErrors(const std::function<void()>& change);

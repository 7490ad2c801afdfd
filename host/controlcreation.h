#pragma once
// Creates a control of the module through its class factory, by the program
// id under which the module registered it.

#include <string>

#include "moduleloader.h"
#include "platform/automation/comptr.h"

constexpr const char* kHistoryCtrlProgId = "Tarox.HistoryCtrl.1";
constexpr const char* kAlarmListCtrlProgId = "Tarox.AlarmListCtrl.1";

#include "classlist.h"

// The class the module registered under the program id; raises HostError when there is none.
RegisteredClass registeredClass(const ModuleLoader& module, const std::string& progId);

// The control's IDispatch. Raises HostError when the module has registered
// no class of that program id or the factory refuses an instance.
ComPtr<IDispatch> createControl(const ModuleLoader& module, const std::string& progId);

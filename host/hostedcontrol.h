#pragma once
// A control of the module embedded in a container: made through its class
// factory with a site of its own, shown in place in a widget of the
// container, switched between user and design mode, and asked for its
// property frame. taroxhost's window and the public widget classes host their
// controls through these functions.

#include <string>

#include "controlsite.h"
#include "moduleloader.h"
#include "platform/automation/comptr.h"
#include "platform/automation/oleobject.h"

class QWidget;

struct HostedControl {
    ComPtr<IOleObject> control;
    ComPtr<ControlSite> site;
    int stretch = 1;  // share of taroxhost's window height
};

// Creates the control of that program id with a site answering displayName
// and the user mode; raises HostError when the module cannot make it or it
// cannot be embedded.
HostedControl embedControl(const ModuleLoader& module, const std::string& progId, const std::u16string& displayName,
                           bool userMode);

// Shows the control's window in `area`, filling it; called again when the area's size changes.
void activateIn(const HostedControl& hosted, QWidget& area);

// Sets the site's ambient user mode and tells the control it changed.
void setUserMode(const HostedControl& hosted, bool userMode);

// Opens the control's property frame over `parent` (modal); the failure's code when it cannot.
HRESULT showPropertyFrame(const HostedControl& hosted, QWidget* parent);

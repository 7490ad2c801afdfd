#pragma once
// The history control's factory also names the control to the Tarox
// runtime: the string value "History" under
// HKLM "Software\Brantel\Tarox\TaroxPro\SpecialControls".

#include "platform/framework/classfactory.h"

class HistoryCtrlFactory : public ClassFactory {
public:
    using ClassFactory::ClassFactory;

    // Registering: stores the control's class id, creating each missing key
    // level. Unregistering: removes the value if it still names this class.
    // Neither can fail the registration.
    void afterRegistryUpdate(bool registering) override;
};

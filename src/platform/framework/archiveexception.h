#pragma once
// The error of an archive that cannot be read: truncated or malformed data, a
// class that is not registered, a schema an object cannot read. It ends the
// load; at the automation boundary it is the error for an invalid file format.

#include <string>

#include "platform/automation/automationexception.h"

constexpr HRESULT CTL_E_INVALIDFILEFORMAT = hr(0x800A0141);

class ArchiveException : public AutomationException {
public:
    enum Cause { endOfFile, badClass, badSchema, badIndex, badValue };

    ArchiveException(Cause cause, const std::string& description)
        : AutomationException(CTL_E_INVALIDFILEFORMAT, description), cause_(cause)
    {
    }

    Cause cause() const { return cause_; }

private:
    Cause cause_;
};

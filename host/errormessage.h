#pragma once
// One-line descriptions of automation errors for taroxhost's messages.

#include <string>

#include "platform/automation/automationexception.h"

// "<error text> (0x<code>)", or the error text alone when it names the code.
std::string describeResult(HRESULT code);
// As describeResult, followed by ": <description>" when the object gave one.
std::string describeError(const AutomationException& error);

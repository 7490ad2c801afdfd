#pragma once
// The text shown for an automation error: the system's description of the
// code without its trailing line break; else "IDispatch error #n" for codes
// 0x80040200 to 0x8004FFFF (n counted from 0x80040200); else
// "Unknown error 0x<code>".

#include <string>

#include "hresult.h"

class AutomationException;

std::string errorText(HRESULT code);

// The text shown for an automation error: its own description, else the
// error text of its code.
std::string errorText(const AutomationException& error);

// The system's description of a code in the user's language (no trailing
// line break), empty if it has none.
std::string systemErrorDescription(HRESULT code);

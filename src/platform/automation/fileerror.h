#pragma once
// Automation errors for files that cannot be created or written.

#include <string>

#include "platform/automation/hresult.h"

// The result code of a system error number: 0x80070003 (path not found) for
// ENOENT, E_ACCESSDENIED for EACCES and EPERM, 0x80070070 (disk full) for
// ENOSPC, E_FAIL for anything else.
HRESULT hresultFromErrno(int error);

// The system's text for a file error: the file and the reason, as
// "path: reason" (the reason in the user's language where the system has it).
std::string fileErrorText(const std::string& path, int error);

// Raises AutomationException with the code of the error number and fileErrorText.
[[noreturn]] void throwFileError(const std::string& path, int error);

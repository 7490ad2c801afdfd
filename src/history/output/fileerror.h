#pragma once
// Automation errors for files that cannot be created or written.

#include <string>

#include "platform/automation/hresult.h"

// The result code of a system error number: 0x80070003 (path not found) for
// ENOENT, E_ACCESSDENIED for EACCES and EPERM, 0x80070070 (disk full) for
// ENOSPC, E_FAIL for anything else.
HRESULT hresultFromErrno(int error);

// Raises AutomationException with the code of the error number and a text
// that names the file and the reason.
[[noreturn]] void throwFileError(const std::string& path, int error);

/*
 * Maps errno values to result codes and builds the "path: reason" text for file failures;
 * throwFileError raises an exception carrying both.
 */
#include "platform/automation/fileerror.h"

#include <cerrno>
#include <cstring>

#include "platform/automation/automationexception.h"
#include "platform/automation/errortext.h"

HRESULT hresultFromErrno(int error)
{
    switch (error) {
    case ENOENT: return hr(0x80070003);
    case EACCES:
    case EPERM: return E_ACCESSDENIED;
    case ENOSPC: return hr(0x80070070);
    default: return E_FAIL;
    }
}

std::string fileErrorText(const std::string& path, int error)
{
    // ENOENT gives "path: The system cannot find the path specified." in English, while an
    // unmapped error such as EIO gives E_FAIL and the text from strerror.
    const HRESULT code = hresultFromErrno(error);
    // E_FAIL says nothing about the cause, so the system's reason is named instead.
    return path + ": " + (code == E_FAIL ? std::strerror(error) : errorText(code));
}

void throwFileError(const std::string& path, int error)
{
    throw AutomationException(hresultFromErrno(error), fileErrorText(path, error));
}

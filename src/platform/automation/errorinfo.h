#pragma once
// The error object of the calling thread: an interface method that returns a
// failed result without an exception record of its own (IPersistFile::Load,
// a module's registration) leaves its cause here, and the caller takes it
// right after the call, as the platform's SetErrorInfo/GetErrorInfo pair does.

#include <optional>
#include <string>

#include "automationexception.h"

struct ErrorInfo {
    HRESULT code;
    std::string source;
    std::string description;
};

void setErrorInfo(ErrorInfo info);
// The error object left by the last failed call in this thread, cleared by taking it.
std::optional<ErrorInfo> takeErrorInfo();

// As hresultOfCall, and the cause of a failure (an automation error's texts, another
// exception's message) becomes this thread's error object.
template <class F>
HRESULT hresultWithErrorInfo(F&& body) noexcept
{
    takeErrorInfo();
    return hresultOfCall([&] {
        try {
            body();
        } catch (const AutomationException& e) {
            setErrorInfo({e.code(), e.source(), e.description()});
            throw;
        } catch (const std::exception& e) {
            setErrorInfo({E_UNEXPECTED, {}, e.what()});
            throw;
        }
    });
}

#pragma once
// An automation error raised inside an object. The dispatch boundary turns it
// into DISP_E_EXCEPTION with its code and texts; it never crosses an interface.

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

#include "hresult.h"

class AutomationException : public std::runtime_error {
public:
    // description empty: the error text of the code is used where one is shown.
    explicit AutomationException(SCODE code, std::string description = {}, std::string source = {})
        : std::runtime_error(description.empty() ? "automation error" : description),
          code_(code),
          description_(std::move(description)),
          source_(std::move(source))
    {
    }

    // A dispatch exception: an error numbered by the object itself (wCode,
    // from 1), reported in EXCEPINFO's wCode. Callers that need a result code
    // see 0x80040200 + wCode ("IDispatch error #wCode").
    static AutomationException dispatchError(std::uint16_t wCode, std::string description, std::string source = {})
    {
        AutomationException e(scodeOfWCode(wCode), std::move(description), std::move(source));
        e.wCode_ = wCode;
        return e;
    }
    static constexpr SCODE scodeOfWCode(std::uint16_t wCode) { return hr(0x80040200u + wCode); }

    SCODE code() const { return code_; }
    // The object's own error number of a dispatch exception; 0 for any other error.
    std::uint16_t wCode() const { return wCode_; }
    const std::string& description() const { return description_; }
    const std::string& source() const { return source_; }

private:
    SCODE code_;
    std::uint16_t wCode_ = 0;
    std::string description_;
    std::string source_;
};

// Raises the result of a failed call as an automation error; does nothing on success.
inline void throwIfFailed(HRESULT result)
{
    if (FAILED(result)) throw AutomationException(result);
}

// Runs body and returns what an interface method returns for it: S_OK, the
// code of the automation error it raised, E_OUTOFMEMORY, or E_UNEXPECTED for
// any other failure. C++ exceptions never cross an interface.
template <class F>
HRESULT hresultOfCall(F&& body) noexcept
{
    try {
        body();
        return S_OK;
    } catch (const AutomationException& e) {
        return e.code();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

#pragma once
// Typed interface methods run the same members as late-bound calls; this
// turns what a member raises into the HRESULT the typed call returns.

#include <exception>
#include <new>

#include "platform/automation/automationexception.h"

namespace procdb {

template <class F>
HRESULT typedCall(F&& body) noexcept
{
    try {
        body();
        return S_OK;
    } catch (const AutomationException& e) {
        return e.code();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception&) {
        return E_UNEXPECTED;
    }
}

// The same for a typed getter: checks the out pointer, then stores the result.
template <class T, class F>
HRESULT typedGet(T* out, F&& getter) noexcept
{
    if (!out) return E_POINTER;
    return typedCall([&] { *out = getter(); });
}

}  // namespace procdb

#pragma once
// Typed interface methods run the same members as late-bound calls
// (through hresultOfCall, which turns what a member raises into the HRESULT).

#include "platform/automation/automationexception.h"

namespace procdb {

// A typed getter: checks the out pointer, then stores the result.
template <class T, class F>
HRESULT typedGet(T* out, F&& getter) noexcept
{
    if (!out) return E_POINTER;
    return hresultOfCall([&] { *out = getter(); });
}

}  // namespace procdb

#pragma once
// Typed interface methods run the same members as late-bound calls
// (through hresultWithErrorInfo, which turns what a member raises into the
// HRESULT and leaves its cause, such as SQLite's message, in the calling
// thread's error object, where a late-bound call would have its exception
// record).

#include "platform/automation/errorinfo.h"

namespace procdb {

// A typed getter: checks the out pointer, then stores the result.
template <class T, class F>
HRESULT typedGet(T* out, F&& getter) noexcept
{
    if (!out) return E_POINTER;
    return hresultWithErrorInfo([&] { *out = getter(); });
}

}  // namespace procdb

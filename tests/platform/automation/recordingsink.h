/*
 * Keeps each Invoke as a RecordedCall with its dispatch id, its arguments and the calling thread,
 * so a test can inspect them later through calls(). A mutex guards the list because calls may
 * arrive on other threads.
 */
#pragma once
// An event sink for tests: records every call it receives.

#include <mutex>
#include <thread>
#include <vector>

#include "platform/automation/comobject.h"
#include "platform/automation/variant.h"

struct RecordedCall {
    DISPID id;
    std::vector<Variant> args;  // in call order
    std::thread::id thread;
};

// QueryInterface also answers EventInterface's id, so the sink can be connected where that
// interface is asked for; every answer is the same IDispatch pointer.
template <class EventInterface = IDispatch>
class RecordingSink final : public ComObject<IDispatch> {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (riid == EventInterface::iid || riid == IDispatch::iid || riid == IUnknown::iid) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT GetTypeInfoCount(std::uint32_t* n) override
    {
        *n = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(std::uint32_t, LCID, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const char16_t* const*, std::uint32_t, LCID, DISPID*) override
    {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, std::uint16_t, DISPPARAMS* p, Variant*, EXCEPINFO*,
                   std::uint32_t*) override
    {
        RecordedCall call{id, {}, std::this_thread::get_id()};
        // rgvarg holds the last argument first, and counting i down from cArgs - 1 to 0 undoes
        // that. When cArgs is 0 the loop does not run.
        for (std::uint32_t i = p->cArgs; i-- > 0;) call.args.push_back(p->rgvarg[i]);
        // The record is built before locking, so the lock guards only the append.
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        return S_OK;
    }

    // Returns a copy taken under the lock, which the caller can read while further calls arrive.
    std::vector<RecordedCall> calls() const
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    // Mutable so that the const calls() can lock it.
    mutable std::mutex mutex_;
    std::vector<RecordedCall> calls_;
};

#pragma once
// A database event sink that records what it is sent and on which thread.

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "database/interfaces.h"
#include "platform/automation/comobject.h"
#include "platform/automation/safearray.h"

class RecordingSink final : public ComObject<IDatabaseEvents> {
public:
    struct Call {
        DISPID id;
        std::vector<std::pair<std::int16_t, std::int32_t>> changes;
        std::thread::id thread;
    };

    HRESULT GetTypeInfoCount(std::uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(std::uint32_t, LCID, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const char16_t* const*, std::uint32_t, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, std::uint16_t, DISPPARAMS* params, Variant* result, EXCEPINFO*,
                   std::uint32_t*) override
    {
        if (id == 0) {
            if (result) *result = Variant(u"RecordingSink");
            return S_OK;
        }
        Call call{id, {}, std::this_thread::get_id()};
        if (id == 1 && params->cArgs == 2) {
            call.changes.emplace_back(params->rgvarg[1].iVal(), params->rgvarg[0].lVal());
        } else if (id == 3 && params->cArgs == 2) {
            const auto props = params->rgvarg[1].array().data<std::int16_t>();
            const auto ids = params->rgvarg[0].array().data<std::int32_t>();
            for (std::size_t i = 0; i < props.size(); ++i) call.changes.emplace_back(props[i], ids[i]);
        } else {
            return DISP_E_MEMBERNOTFOUND;
        }
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        arrived_.notify_all();
        return S_OK;
    }

    // Waits until a call satisfies pred or the time is up.
    template <class Pred>
    bool waitFor(Pred pred, std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, timeout, [&] {
            for (const auto& c : calls_)
                if (pred(c)) return true;
            return false;
        });
    }

    std::vector<Call> calls()
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Call> calls_;
};

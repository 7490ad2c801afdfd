#pragma once
// A database that hands every read on to a real process database and has a
// connection point of its own, for what procdb does not do: count datapoint
// lookups, tell which thread connects and disconnects, take long to
// disconnect, or have no connection point at all.

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "database/interfaces.h"
#include "platform/automation/comobject.h"
#include "platform/automation/connectionpoint.h"
#include "platform/automation/dispatchmap.h"

class RelayDatabase final
    : public ComObject<DispatchImpl<RelayDatabase, IProcessDatabase>, IConnectionPointContainer, IAgileObject> {
public:
    RelayDatabase(ComPtr<IProcessDatabase> inner, bool hasConnectionPoint)
        : inner_(std::move(inner)), hasConnectionPoint_(hasConnectionPoint)
    {
    }
    static const DispatchMap<RelayDatabase>& dispatchMap()
    {
        static const DispatchMap<RelayDatabase> map;
        return map;
    }

    HRESULT get_Datapoint(const Variant& key, IDispatch** out) override
    {
        ++lookups;
        return inner_->get_Datapoint(key, out);
    }
    HRESULT get_AlarmEvents(IDispatch** out) override { return inner_->get_AlarmEvents(out); }
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** out) override
    {
        *out = nullptr;
        {
            std::lock_guard lock(mutex_);
            finders_.push_back(std::this_thread::get_id());
        }
        if (onFind) onFind();
        if (!hasConnectionPoint_ || iid != events.eventIid()) return CONNECT_E_NOCONNECTION;
        events.AddRef();
        *out = &events;
        return S_OK;
    }

    // The threads that looked for the connection point (to connect or to disconnect), in order.
    std::vector<std::thread::id> finders() const
    {
        std::lock_guard lock(mutex_);
        return finders_;
    }

    ConnectionPoint events{*this, IDatabaseEvents::iid};
    std::atomic<int> lookups = 0;
    std::function<void()> onFind;  // runs on the finding thread, e.g. to take long

private:
    ComPtr<IProcessDatabase> inner_;
    bool hasConnectionPoint_;
    mutable std::mutex mutex_;
    std::vector<std::thread::id> finders_;
};

#include "connectionpoint.h"

ConnectionPoint::ConnectionPoint(IConnectionPointContainer& container, const IID& eventIid)
    : container_(container), eventIid_(eventIid)
{
}

HRESULT ConnectionPoint::QueryInterface(REFIID riid, void** object)
{
    if (!object) return E_POINTER;
    if (riid == IUnknown::iid || riid == IConnectionPoint::iid) {
        *object = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

std::uint32_t ConnectionPoint::AddRef() { return container_.AddRef(); }
std::uint32_t ConnectionPoint::Release() { return container_.Release(); }

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid)
{
    if (!iid) return E_POINTER;
    *iid = eventIid_;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    if (!container) return E_POINTER;
    *container = &container_;
    container_.AddRef();
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, std::uint32_t* cookie)
{
    if (!cookie) return E_POINTER;
    *cookie = 0;
    if (!sink) return E_POINTER;
    void* asked = nullptr;
    if (FAILED(sink->QueryInterface(eventIid_, &asked)) || !asked) return CONNECT_E_CANNOTCONNECT;
    // Every interface starts with its IUnknown part, so the pointer serves as one.
    auto held = ComPtr<IUnknown>::adopt(static_cast<IUnknown*>(asked));
    std::lock_guard lock(mutex_);
    *cookie = nextCookie_++;
    sinks_.emplace(*cookie, std::move(held));
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(std::uint32_t cookie)
{
    ComPtr<IUnknown> released;  // released after the lock, a sink may call back
    {
        std::lock_guard lock(mutex_);
        const auto it = sinks_.find(cookie);
        if (it == sinks_.end()) return CONNECT_E_NOCONNECTION;
        released = std::move(it->second);
        sinks_.erase(it);
    }
    return S_OK;
}

bool ConnectionPoint::hasSinks() const
{
    std::lock_guard lock(mutex_);
    return !sinks_.empty();
}

void ConnectionPoint::fire(DISPID id, std::span<const Variant> args) const
{
    // Sinks are called without the lock so they may advise or unadvise.
    const auto targets = sinks<IDispatch>();
    std::vector<Variant> reversed(args.rbegin(), args.rend());
    for (const auto& sink : targets) {
        std::vector<Variant> copy = reversed;
        DISPPARAMS params{copy.data(), nullptr, static_cast<std::uint32_t>(copy.size()), 0};
        EXCEPINFO info;
        sink->Invoke(id, GUID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, &info, nullptr);
    }
}

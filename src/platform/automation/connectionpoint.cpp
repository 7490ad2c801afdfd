/*
 * Keeps one outgoing interface's sinks in a map keyed by cookie, each in a shared Connection that
 * also records which threads are calling into it. fire takes a snapshot of the cookies, then calls
 * each sink outside the lock, registering the call so Unadvise can wait for it. Reference counting
 * is forwarded to the container, so the point has no lifetime of its own. The free helpers reach a
 * point through a source's IConnectionPointContainer.
 */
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

// Counting goes to the container, so a reference to the point keeps the whole container alive.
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
    // The sink is kept as the event interface pointer it hands back, which fire later calls as an
    // IDispatch.
    if (FAILED(sink->QueryInterface(eventIid_, &asked)) || !asked) return CONNECT_E_CANNOTCONNECT;
    // Every interface starts with its IUnknown part, so the pointer serves as one.
    auto held = ComPtr<IUnknown>::adopt(static_cast<IUnknown*>(asked));
    auto connection = std::make_shared<Connection>();
    connection->sink = std::move(held);
    std::lock_guard lock(mutex_);
    *cookie = nextCookie_++;
    sinks_.emplace(*cookie, std::move(connection));
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(std::uint32_t cookie)
{
    std::shared_ptr<Connection> released;  // released after the lock, a sink may call back
    {
        std::unique_lock lock(mutex_);
        const auto it = sinks_.find(cookie);
        if (it == sinks_.end()) return CONNECT_E_NOCONNECTION;
        // Erasing under the lock stops fire from starting new calls, because fire looks each
        // cookie up again before calling.
        released = std::move(it->second);
        sinks_.erase(it);
        // Calls under way on other threads end first; a call on this thread is
        // the caller itself, unadvising from inside the sink.
        const auto self = std::this_thread::get_id();
        // The wait ends when every remaining caller is this thread. For example, with callers {A,
        // B} and self A, the size is 2 and the count is 1, so it waits until B's call erases its
        // entry.
        callEnded_.wait(lock, [&] {
            return released->callers.size() == released->callers.count(self);
        });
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
    // A snapshot of cookies, so sinks advised during the loop are not called and removed ones are
    // skipped at lookup.
    std::vector<std::uint32_t> cookies;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [cookie, connection] : sinks_) cookies.push_back(cookie);
    }
    // DISPPARAMS holds arguments last-first, so call order is reversed once here.
    const std::vector<Variant> reversed(args.rbegin(), args.rend());
    const auto self = std::this_thread::get_id();
    for (const std::uint32_t cookie : cookies) {
        // The sink is called without the lock so it may advise or unadvise;
        // the call is registered so that Unadvise on another thread waits for it.
        std::shared_ptr<Connection> connection;
        std::multiset<std::thread::id>::iterator caller;
        {
            std::lock_guard lock(mutex_);
            const auto it = sinks_.find(cookie);
            if (it == sinks_.end()) continue;
            // The shared_ptr keeps the sink alive for this call even if Unadvise erases it from
            // the map meanwhile.
            connection = it->second;
            // A multiset counts a thread once per nested call, so a re-entrant fire is matched by
            // its own erase.
            caller = connection->callers.insert(self);
        }
        // Each sink gets a fresh copy, so a sink that changes its arguments does not affect the
        // next one.
        std::vector<Variant> copy = reversed;
        DISPPARAMS params{copy.data(), nullptr, static_cast<std::uint32_t>(copy.size()), 0};
        EXCEPINFO info;
        // The result of Invoke is ignored, so a failing sink does not stop delivery to the rest.
        static_cast<IDispatch*>(connection->sink.get())
            ->Invoke(id, GUID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, &info, nullptr);
        {
            std::lock_guard lock(mutex_);
            connection->callers.erase(caller);
        }
        callEnded_.notify_all();
    }
}

namespace {

HRESULT findPoint(IUnknown* source, REFIID iid, ComPtr<IConnectionPoint>* point)
{
    if (!source) return E_POINTER;
    ComPtr<IConnectionPointContainer> container;
    if (const HRESULT h = source->QueryInterface(IConnectionPointContainer::iid, container.putVoid()); FAILED(h))
        return h;
    // put() releases anything already held, so the same ComPtr can be reused.
    return container->FindConnectionPoint(iid, point->put());
}

}  // namespace

HRESULT connectionAdvise(IUnknown* source, REFIID iid, IUnknown* sink, std::uint32_t* cookie)
{
    // The cookie is zeroed before any failure path, so callers never see a stale value.
    if (!cookie) return E_POINTER;
    *cookie = 0;
    ComPtr<IConnectionPoint> point;
    if (const HRESULT h = findPoint(source, iid, &point); FAILED(h)) return h;
    return point->Advise(sink, cookie);
}

HRESULT connectionUnadvise(IUnknown* source, REFIID iid, std::uint32_t cookie)
{
    ComPtr<IConnectionPoint> point;
    if (const HRESULT h = findPoint(source, iid, &point); FAILED(h)) return h;
    return point->Unadvise(cookie);
}

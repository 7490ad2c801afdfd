#pragma once
// Connection points: an object's outgoing interfaces, to which sinks subscribe.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <thread>
#include <vector>

#include "comobject.h"
#include "variant.h"

struct IConnectionPointContainer;

struct IConnectionPoint : IUnknown {
    static constexpr IID iid{0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    using Base = IUnknown;

    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
    // Subscribes a sink, which must answer the connection interface; the cookie undoes it.
    virtual HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(std::uint32_t cookie) = 0;

protected:
    ~IConnectionPoint() = default;
};

struct IConnectionPointContainer : IUnknown {
    static constexpr IID iid{0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    using Base = IUnknown;

    virtual HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

// One outgoing dispatch interface of an object. Thread-safe: sinks may be
// added and removed, and events fired, from any thread. Once Unadvise has
// returned, the sink is not called and no call into it is under way on
// another thread, so its owner may go away (a sink's own call may unadvise
// it). The container owns the point and answers its reference counting, so
// it lives as long as its container.
class ConnectionPoint final : public IConnectionPoint {
public:
    ConnectionPoint(IConnectionPointContainer& container, const IID& eventIid);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) override;
    HRESULT Unadvise(std::uint32_t cookie) override;

    const IID& eventIid() const { return eventIid_; }
    bool hasSinks() const;

    // Calls method id on every sink with the arguments in call order. A sink
    // that fails is skipped; the others still get the event. A sink removed
    // meanwhile is not called. Only for dispatch event interfaces.
    void fire(DISPID id, std::span<const Variant> args) const;

    // The sinks as their event interface I (the interface of eventIid()).
    template <class I>
    std::vector<ComPtr<I>> sinks() const
    {
        std::vector<ComPtr<I>> out;
        std::lock_guard lock(mutex_);
        for (const auto& [cookie, connection] : sinks_) out.emplace_back(static_cast<I*>(connection->sink.get()));
        return out;
    }

private:
    struct Connection {
        // The sink as QueryInterface returned it for the event interface.
        ComPtr<IUnknown> sink;
        // The threads calling into the sink from fire() right now.
        std::multiset<std::thread::id> callers;
    };

    IConnectionPointContainer& container_;
    IID eventIid_;
    mutable std::mutex mutex_;
    mutable std::condition_variable callEnded_;
    std::map<std::uint32_t, std::shared_ptr<Connection>> sinks_;
    std::uint32_t nextCookie_ = 1;
};

// Connects sink to the connection point of source for the event interface
// iid; the cookie undoes it with connectionUnadvise.
HRESULT connectionAdvise(IUnknown* source, REFIID iid, IUnknown* sink, std::uint32_t* cookie);
HRESULT connectionUnadvise(IUnknown* source, REFIID iid, std::uint32_t cookie);

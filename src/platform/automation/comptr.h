#pragma once
// Owning pointer to a reference-counted interface.

#include <utility>

#include "unknown.h"

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference on p.
    ComPtr(T* p) : p_(p) { if (p_) p_->AddRef(); }
    ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ComPtr(const ComPtr<U>& o) : ComPtr(static_cast<T*>(o.get())) {}
    ~ComPtr() { reset(); }

    ComPtr& operator=(ComPtr o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }

    // Adopts a reference the caller already owns (a freshly created object, an out parameter).
    static ComPtr adopt(T* p)
    {
        ComPtr c;
        c.p_ = p;
        return c;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // Gives up ownership without releasing.
    T* detach() { return std::exchange(p_, nullptr); }

    void reset()
    {
        if (auto* p = std::exchange(p_, nullptr)) p->Release();
    }

    // Releases the current object and hands out the slot for an out parameter.
    T** put()
    {
        reset();
        return &p_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

    // QueryInterface for another interface; empty when the object lacks it.
    template <class U>
    ComPtr<U> as(HRESULT* result = nullptr) const
    {
        ComPtr<U> out;
        HRESULT h = E_POINTER;
        if (p_) h = p_->QueryInterface(U::iid, out.putVoid());
        if (result) *result = h;
        return out;
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.p_ == b.p_; }

private:
    T* p_ = nullptr;
};

// QueryInterface result handed to an out parameter with a new reference.
template <class T>
HRESULT copyInterfaceTo(const ComPtr<T>& from, T** to)
{
    if (!to) return E_POINTER;
    *to = from.get();
    if (*to) (*to)->AddRef();
    return S_OK;
}

#pragma once
// Reference counting and QueryInterface for objects that implement interfaces.

#include <atomic>
#include <tuple>
#include <type_traits>
#include <utility>

#include "comptr.h"

// Derive an object from ComObject<I1, I2, ...>; it answers QueryInterface for
// every listed interface and their bases, and deletes itself on the last Release.
// Objects are made with makeComObject, which hands out the first reference.
template <class... Interfaces>
class ComObject : public Interfaces... {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (riid == IUnknown::iid) {
            *object = primaryUnknown();
        } else {
            (void)(tryInterface<Interfaces>(riid, object) || ...);
        }
        if (!*object) {
            *object = queryExtra(riid);
            if (!*object) return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override
    {
        const std::uint32_t left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    IUnknown* primaryUnknown() { return static_cast<FirstInterface*>(this); }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    // Further interfaces an object answers without deriving from them
    // (for example a nested implementation); returns nullptr when not.
    virtual void* queryExtra(REFIID) { return nullptr; }

private:
    using FirstInterface = std::tuple_element_t<0, std::tuple<Interfaces...>>;

    template <class I>
    bool tryInterface(REFIID riid, void** object)
    {
        if (interfaceChainHas<I>(riid)) {
            I* p = this;
            // Each interface of the chain starts at the same address as I.
            *object = p;
            return true;
        }
        return false;
    }

    std::atomic<std::uint32_t> refs_{1};
};

// Creates a ComObject-derived object and returns its first reference.
template <class T, class... Args>
ComPtr<T> makeComObject(Args&&... args)
{
    return ComPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

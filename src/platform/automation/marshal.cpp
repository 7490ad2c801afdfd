/*
 * Hands an interface to another thread by storing the object itself in a one-shot stream, with no
 * proxy, so the receiving thread calls the same object. Marshalling requires the object to answer
 * both the requested interface and IAgileObject. Reading queries the stored pointer once and then
 * drops the caller's reference to the stream.
 */
#include "marshal.h"

#include <mutex>

#include "comobject.h"

namespace {

class MarshalStream final : public ComObject<IMarshalStream> {
public:
    MarshalStream(const IID& iid, ComPtr<IUnknown> object) : iid_(iid), object_(std::move(object)) {}

    // Hands out the interface once; later reads find the stream empty.
    HRESULT take(REFIID iid, void** out)
    {
        // Two threads reading the same stream race here; only one of them gets the object.
        std::lock_guard lock(mutex_);
        if (!object_) return E_UNEXPECTED;
        ComPtr<IUnknown> object = std::move(object_);
        // GUID_NULL asks for the interface named when the stream was made.
        return object->QueryInterface(iid == GUID_NULL ? iid_ : iid, out);
    }

private:
    IID iid_;
    std::mutex mutex_;
    ComPtr<IUnknown> object_;
};

}  // namespace

HRESULT CoMarshalInterThreadInterfaceInStream(REFIID iid, IUnknown* object, IMarshalStream** stream)
{
    if (!stream) return E_POINTER;
    *stream = nullptr;
    if (!object) return E_INVALIDARG;
    ComPtr<IUnknown> asked;
    if (const HRESULT h = object->QueryInterface(iid, asked.putVoid()); FAILED(h)) return h;
    ComPtr<IUnknown> agile;
    // The IAgileObject pointer is only tested; it is released when the function returns.
    if (FAILED(object->QueryInterface(IAgileObject::iid, agile.putVoid()))) return CO_E_NOT_SUPPORTED;
    *stream = makeComObject<MarshalStream>(iid, asked).detach();
    return S_OK;
}

HRESULT CoGetInterfaceAndReleaseStream(IMarshalStream* stream, REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!stream) return E_INVALIDARG;
    const HRESULT h = static_cast<MarshalStream*>(stream)->take(iid, object);
    // The release happens even when take fails, so the stream is consumed either way.
    stream->Release();
    return h;
}

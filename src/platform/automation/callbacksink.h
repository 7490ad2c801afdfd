#pragma once
// An event sink for one event interface that runs a function for each event,
// on the firing thread, with the arguments as the source passed them.

#include <functional>

#include "platform/automation/comobject.h"
#include "platform/automation/variant.h"

class CallbackSink final : public ComObject<IDispatch> {
public:
    using Handler = std::function<void(DISPID id, DISPPARAMS& params)>;

    CallbackSink(const IID& eventInterface, Handler handler) : iid_(eventInterface), handler_(std::move(handler)) {}

    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (riid == iid_ || riid == IDispatch::iid || riid == IUnknown::iid) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT GetTypeInfoCount(std::uint32_t* n) override { return *n = 0, S_OK; }
    HRESULT GetTypeInfo(std::uint32_t, LCID, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const char16_t* const*, std::uint32_t, LCID, DISPID*) override
    {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, std::uint16_t, DISPPARAMS* params, Variant*, EXCEPINFO*,
                   std::uint32_t*) override
    {
        handler_(id, *params);
        return S_OK;
    }

private:
    IID iid_;
    Handler handler_;
};

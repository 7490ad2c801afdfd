#pragma once
// A control's embedding, offered to containers as IOleObject, IOleControl and
// ISpecifyPropertyPages: the site's ambient properties (user mode, display
// name) are read when the site is set and when the container reports a
// change; in-place activation makes the control's window in the container's
// window; the properties verb opens the control's property frame. It lives
// inside its control and shares the control's reference count.

#include "platform/automation/comptr.h"
#include "platform/automation/oleobject.h"
#include "platform/framework/propertypageinterfaces.h"

class OleControl;

class OleObjectImpl final : public IOleObject, public IOleControl, public ISpecifyPropertyPages {
public:
    explicit OleObjectImpl(OleControl& control) : control_(control) {}

    // The interface of this object for riid, if it is one of its own.
    void* find(REFIID riid);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    HRESULT SetClientSite(IUnknown* site) override;
    HRESULT DoVerb(std::int32_t verb, void* parentWindow, std::int32_t x, std::int32_t y, std::int32_t cx,
                   std::int32_t cy) override;
    HRESULT Close() override;
    HRESULT OnAmbientPropertyChange(DISPID id) override;
    HRESULT GetPages(std::vector<CLSID>& pages) override;

private:
    // Reads one ambient property (DISPID_UNKNOWN: all) from the site.
    void readAmbient(DISPID id);

    OleControl& control_;
    ComPtr<IDispatch> site_;
};

/*
 * Answers a container's embedding calls on behalf of the control it lives in. Reference counting
 * and interface queries go to the control. Activation and closing create, move or destroy the
 * control's window. Ambient properties read from the site's IDispatch are stored on the control.
 */
#include "platform/framework/oleobjectimpl.h"

#include <QWidget>

#include "platform/automation/automationexception.h"
#include "platform/automation/bstr.h"
#include "platform/automation/dispatchdriver.h"
#include "platform/framework/olecontrol.h"

void* OleObjectImpl::find(REFIID riid)
{
    if (riid == IOleObject::iid) return static_cast<IOleObject*>(this);
    if (riid == IOleControl::iid) return static_cast<IOleControl*>(this);
    if (riid == ISpecifyPropertyPages::iid) return static_cast<ISpecifyPropertyPages*>(this);
    return nullptr;
}

HRESULT OleObjectImpl::QueryInterface(REFIID riid, void** object) { return control_.QueryInterface(riid, object); }
std::uint32_t OleObjectImpl::AddRef() { return control_.AddRef(); }
std::uint32_t OleObjectImpl::Release() { return control_.Release(); }

HRESULT OleObjectImpl::SetClientSite(IUnknown* site)
{
    site_.reset();
    // A site without IDispatch leaves no site. Either way every ambient property is read again, so
    // a cleared site resets them to their defaults.
    if (site) site->QueryInterface(IDispatch::iid, site_.putVoid());
    readAmbient(DISPID_UNKNOWN);
    return S_OK;
}

HRESULT OleObjectImpl::DoVerb(std::int32_t verb, void* parentWindow, std::int32_t x, std::int32_t y, std::int32_t cx,
                              std::int32_t cy)
{
    if (verb == OLEIVERB_PROPERTIES) return control_.showProperties(static_cast<QWidget*>(parentWindow));
    if (verb != OLEIVERB_INPLACEACTIVATE) return E_NOTIMPL;
    if (!parentWindow) return E_INVALIDARG;
    // An active control is only moved and resized; in both cases its window is shown.
    if (control_.hasWindow()) control_.window()->setGeometry(x, y, cx, cy);
    else control_.createWindow(static_cast<QWidget*>(parentWindow), QRect(x, y, cx, cy));
    control_.window()->show();
    return S_OK;
}

HRESULT OleObjectImpl::Close()
{
    if (control_.hasWindow()) control_.destroyWindow();
    return S_OK;
}

HRESULT OleObjectImpl::OnAmbientPropertyChange(DISPID id)
{
    readAmbient(id);
    return S_OK;
}

HRESULT OleObjectImpl::GetPages(std::vector<CLSID>& pages)
{
    pages = control_.propertyPages();
    return S_OK;
}

void OleObjectImpl::readAmbient(DISPID id)
{
    // A site that does not answer leaves the defaults: user mode, no name.
    auto read = [&](DISPID which) -> Variant {
        // Only the property asked for is fetched, and a failing get counts as no answer.
        if (!site_ || (id != DISPID_UNKNOWN && id != which)) return {};
        try {
            return DispatchDriver(site_).getProperty(which);
        } catch (const AutomationException&) {
            return {};
        }
    };
    if (id == DISPID_UNKNOWN || id == DISPID_AMBIENT_USERMODE) {
        Variant mode = read(DISPID_AMBIENT_USERMODE);
        // No answer, or a value that cannot become a boolean, means user mode; only a false
        // boolean selects design mode.
        control_.setAmbientUserMode(mode.isEmpty() || FAILED(mode.changeType(VT_BOOL)) || mode.boolVal());
    }
    if (id == DISPID_UNKNOWN || id == DISPID_AMBIENT_DISPLAYNAME) {
        Variant name = read(DISPID_AMBIENT_DISPLAYNAME);
        control_.setAmbientDisplayName(SUCCEEDED(name.changeType(VT_BSTR)) ? toAnsi(name.bstrVal()) : std::string());
    }
}

/*
 * Embeds a control made by the module into a container and drives it afterwards through IOleObject
 * verbs and the site's ambient user mode. embedControl must run first, because the other functions
 * use the control and site pair it returns.
 */
#include "hostedcontrol.h"

#include <QWidget>

#include "controlcreation.h"
#include "hosterror.h"

HostedControl embedControl(const ModuleLoader& module, const std::string& progId, const std::u16string& displayName,
                           bool userMode)
{
    const ComPtr<IDispatch> control = createControl(module, progId);
    const ComPtr<IOleObject> embedding = control.as<IOleObject>();
    // An object without IOleObject cannot be given a client site, so it is refused before any site
    // is made.
    if (!embedding) throw HostError(progId + " cannot be embedded");
    const ComPtr<ControlSite> site = makeComObject<ControlSite>(displayName);
    site->setUserMode(userMode);
    // The mode is set before SetClientSite, so a control that reads ambient properties when it
    // gets its site sees the requested mode.
    embedding->SetClientSite(static_cast<IDispatch*>(site.get()));
    return {embedding, site};
}

void activateIn(const HostedControl& hosted, QWidget& area)
{
    hosted.control->DoVerb(OLEIVERB_INPLACEACTIVATE, &area, 0, 0, area.width(), area.height());
}

void setUserMode(const HostedControl& hosted, bool userMode)
{
    hosted.site->setUserMode(userMode);
    // Controls without IOleControl are not told of the change, but the site still answers the new
    // mode when asked.
    if (ComPtr<IOleControl> control = hosted.control.as<IOleControl>())
        control->OnAmbientPropertyChange(DISPID_AMBIENT_USERMODE);
}

HRESULT showPropertyFrame(const HostedControl& hosted, QWidget* parent)
{
    return hosted.control->DoVerb(OLEIVERB_PROPERTIES, parent, 0, 0, 0, 0);
}

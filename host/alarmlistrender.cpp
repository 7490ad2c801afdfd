#include "alarmlistrender.h"

#include <QApplication>
#include <QWidget>

#include "controlcreation.h"
#include "controlsite.h"
#include "errormessage.h"
#include "historysource.h"
#include "hosterror.h"
#include "platform/automation/dispatchdriver.h"
#include "platform/automation/oleobject.h"
#include "platform/gdi/devicecontext.h"
#include "propertyfile.h"
#include "rendertarget.h"
#include "writtenfile.h"

void renderAlarmList(const ModuleLoader& module, const RenderOptions& options)
{
    const DispatchDriver control(createControl(module, kAlarmListCtrlProgId));
    const ComPtr<IOleObject> embedding = ComPtr<IDispatch>(control.object()).as<IOleObject>();
    if (!embedding) throw HostError(std::string(kAlarmListCtrlProgId) + " cannot be embedded");
    const ComPtr<ControlSite> site = makeComObject<ControlSite>(u"AlarmList1");
    embedding->SetClientSite(static_cast<IDispatch*>(site.get()));
    loadProperties(*control.object(), options.control.props);
    if (!options.control.database.empty()) assignDatabase(control, options.control.database);
    assignProperties(control, options.control.assignments);

    // The list is a window: the control is activated in a window of the
    // image's size that is never shown on a screen, and reads its events then.
    QWidget area;
    area.setAttribute(Qt::WA_DontShowOnScreen);
    area.resize(options.size);
    area.show();
    embedding->DoVerb(OLEIVERB_INPLACEACTIVATE, &area, 0, 0, options.size.width(), options.size.height());
    QApplication::processEvents();
    // A list that could not read its events must not pass for one without
    // alarms: Refresh reads again and raises what the database answered.
    try {
        control.invokeMethod(control.idOfName(u"Refresh"));
    } catch (const AutomationException& e) {
        embedding->Close();
        throw HostError("Render failed: " + describeError(e));
    }
    const QPixmap shot = area.grab();
    embedding->Close();

    const auto target = RenderTarget::create(options.out, options.size, options.dpi);
    target->deviceContext().painter().drawPixmap(QRect(QPoint(0, 0), options.size), shot);
    target->finish();
    reportWritten(options.out, options.size);
    if (options.control.props.isEmpty()) return;
    saveProperties(*control.object(), options.control.props);
    reportWritten(options.control.props, "the control's properties");
}

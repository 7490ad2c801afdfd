/*
 * Renders a history control into a file, or hands an alarm list to its own renderer. The steps run
 * in order: register the module, create the control, load saved properties, attach history, set
 * Online, apply --set values, and call Render into the target's device context before finishing
 * the file. Properties are saved back only when a properties file was named.
 */
#include "rendercommand.h"

#include <QDateTime>

#include "alarmlistrender.h"
#include "controlcreation.h"
#include "errormessage.h"
#include "historysource.h"
#include "hosterror.h"
#include "moduleloader.h"
#include "platform/automation/dispatchdriver.h"
#include "platform/automation/oledate.h"
#include "platform/gdi/dchandle.h"
#include "propertyfile.h"
#include "rendertarget.h"
#include "writtenfile.h"

namespace {

// The length option, else the control's own window length.
double windowLength(const DispatchDriver& control, const RenderOptions& options)
{
    if (options.range) return *options.range;
    return control.getProperty(control.idOfName(u"TimeRange")).dblVal();
}

}  // namespace

void runRender(const std::string& modulePath, const RenderOptions& options)
{
    const ModuleLoader module(modulePath);
    requireLoaded(module);
    // Registration runs on every render, before any control is created.
    registerModule(module);
    if (options.kind == RenderOptions::Control::AlarmList) return renderAlarmList(module, options);

    const DispatchDriver control(createControl(module, kHistoryCtrlProgId));
    loadProperties(*control.object(), options.control.props);
    if (!options.control.history.empty())
        assignHistory(control, options.control.database, options.control.history);
    if (options.online) control.putProperty(control.idOfName(u"Online"), Variant(*options.online));
    // --set values come after the loaded file, so they override what it holds.
    assignProperties(control, options.control.assignments);

    // Without an end option the window ends at the current time, converted to an OLE date.
    const DATE end = options.end.value_or(qDateTimeToDate(QDateTime::currentDateTime()));
    const double range = windowLength(control, options);
    const auto target = RenderTarget::create(options.out, options.size, options.dpi);
    const std::int32_t dc = handleOfDeviceContext(target->deviceContext());
    try {
        // Render takes the device context handle, the window's end and length, an origin of 0,0,
        // and the target's pixel size.
        control.invokeMethod(control.idOfName(u"Render"), {Variant(dc), Variant::fromDate(end), Variant(range),
                                                          Variant(0), Variant(0), Variant(options.size.width()),
                                                          Variant(options.size.height())});
    } catch (const AutomationException& e) {
        throw HostError("Render failed: " + describeError(e));
    }
    target->finish();
    reportWritten(options.out, options.size);
    if (options.control.props.isEmpty()) return;
    saveProperties(*control.object(), options.control.props);
    reportWritten(options.control.props, "the control's properties");
}

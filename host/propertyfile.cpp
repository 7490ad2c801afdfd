/*
 * Loads and saves a control's properties through its IPersistFile, turning each failure into a
 * HostError message. A failure's text uses the description and source the control left in the
 * thread's error object, but only when that error carries the same code as the failed call.
 */
#include "propertyfile.h"

#include <QFileInfo>

#include "errormessage.h"
#include "hosterror.h"
#include "platform/automation/comptr.h"
#include "platform/automation/errorinfo.h"
#include "platform/automation/persistfile.h"

namespace {

// The result of a failed IPersistFile call with the cause the control left in the thread's error object.
std::string describeFailure(HRESULT h)
{
    const std::optional<ErrorInfo> info = takeErrorInfo();
    // Error info with a different code belongs to some other failure, so the plain description of
    // the result is used instead.
    return info && info->code == h ? describeError(AutomationException(h, info->description, info->source))
                                   : describeResult(h);
}

ComPtr<IPersistFile> persistFileOf(IUnknown& control)
{
    ComPtr<IPersistFile> persist;
    if (const HRESULT h = control.QueryInterface(IPersistFile::iid, persist.putVoid()); FAILED(h))
        throw HostError("the control keeps no properties in files: " + describeResult(h));
    return persist;
}

}  // namespace

void loadProperties(IUnknown& control, const QString& file)
{
    // An empty name or a file not yet written is not an error; the control keeps its current
    // properties.
    if (file.isEmpty() || !QFileInfo::exists(file)) return;
    if (const HRESULT h = persistFileOf(control)->Load(file.toStdU16String().c_str(), 0); FAILED(h))
        throw HostError("cannot load the control's properties from " + file.toStdString() + ": " +
                        describeFailure(h));
}

void saveProperties(IUnknown& control, const QString& file)
{
    // Save's true argument asks the control to treat the named file as its current one afterwards.
    if (const HRESULT h = persistFileOf(control)->Save(file.toStdU16String().c_str(), true); FAILED(h))
        throw HostError("cannot save the control's properties to " + file.toStdString() + ": " + describeFailure(h));
}

#include "propertyfile.h"

#include <QFileInfo>

#include "errormessage.h"
#include "hosterror.h"
#include "platform/automation/comptr.h"
#include "platform/automation/persistfile.h"

namespace {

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
    if (file.isEmpty() || !QFileInfo::exists(file)) return;
    if (const HRESULT h = persistFileOf(control)->Load(file.toStdU16String().c_str(), 0); FAILED(h))
        throw HostError("cannot load the control's properties from " + file.toStdString() + ": " +
                        describeResult(h));
}

void saveProperties(IUnknown& control, const QString& file)
{
    if (const HRESULT h = persistFileOf(control)->Save(file.toStdU16String().c_str(), true); FAILED(h))
        throw HostError("cannot save the control's properties to " + file.toStdString() + ": " + describeResult(h));
}

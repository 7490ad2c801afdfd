// Feeds arbitrary bytes to the archive reader through the history control's
// load: the first byte chooses the medium, the rest is either a binary stream of
// persisted properties (with the strip and attribute blobs) or the text of a
// property bag file. A load may fail with an automation error, never otherwise,
// and the control must save again afterwards.

#include <QBuffer>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

#include "history/taroxhisctrl.h"
#include "platform/automation/automationexception.h"
#include "platform/framework/controlpersistence.h"
#include "platform/framework/propertybagfile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The control reads its settings from the registry; keep it away from the user's.
    static QTemporaryDir registry;
    setenv("TAROX_REGISTRY_DIR", registry.path().toLocal8Bit().constData(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    QByteArray input(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    auto ctrl = makeComObject<CTaroxHisCtrl>();
    try {
        if (data[0] & 1) {
            loadFromPropertyBag(*ctrl, propertyBagFromText(input));
        } else {
            QBuffer stream(&input);
            stream.open(QIODevice::ReadOnly);
            loadFromStream(*ctrl, stream);
        }
    } catch (const AutomationException&) {
    }
    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::WriteOnly);
    saveToStream(*ctrl, out);
    return 0;
}

// Feeds arbitrary bytes to the archive reader through a control's load: the
// first byte chooses the medium and the control (the history control or the
// alarm list), the rest is either a binary stream of persisted properties
// (with the history's strip and attribute blobs) or the text of a property bag
// file. A load may fail with an automation error, never otherwise, and the
// control must save again afterwards.

#include <QBuffer>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

#include "alarmlist/taroxalarmlistctrl.h"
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

namespace {

template <class Control>
void loadAndSave(std::uint8_t medium, QByteArray input)
{
    auto ctrl = makeComObject<Control>();
    try {
        if (medium & 1) {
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    QByteArray input(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (data[0] & 2)
        loadAndSave<CTaroxAlarmListCtrl>(data[0], std::move(input));
    else
        loadAndSave<CTaroxHisCtrl>(data[0], std::move(input));
    return 0;
}

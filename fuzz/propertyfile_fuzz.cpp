// Feeds arbitrary bytes to the property file reader. Text that reads as a
// property bag must write back to text that reads as the same bag: writing
// that bag again gives the same bytes. A refused text raises an automation
// error, never anything else.

#include <cstdint>
#include <cstdlib>

#include "platform/automation/automationexception.h"
#include "platform/framework/propertybagfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    PropertyBag bag;
    try {
        bag = propertyBagFromText(text);
    } catch (const AutomationException&) {
        return 0;
    }
    const QByteArray written = propertyBagToText(bag);
    if (propertyBagToText(propertyBagFromText(written)) != written) std::abort();
    return 0;
}

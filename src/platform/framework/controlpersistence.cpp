#include "controlpersistence.h"

#include "platform/framework/bagpropexchange.h"
#include "platform/framework/propertybagfile.h"
#include "platform/framework/streampropexchange.h"

namespace {

void run(OleControl& control, PropExchange&& px)
{
    control.DoPropExchange(px);
    control.setModifiedFlag(false);
}

}  // namespace

void loadFromStream(OleControl& control, QIODevice& stream) { run(control, StreamPropExchange(stream, true)); }

void saveToStream(OleControl& control, QIODevice& stream) { run(control, StreamPropExchange(stream, false)); }

void loadFromPropertyBag(OleControl& control, const PropertyBag& bag) { run(control, BagPropExchange(bag)); }

void saveToPropertyBag(OleControl& control, PropertyBag& bag) { run(control, BagPropExchange(bag)); }

void loadPropertyBagFile(OleControl& control, const QString& path)
{
    loadFromPropertyBag(control, readPropertyBagFile(path));
}

void savePropertyBagFile(OleControl& control, const QString& path)
{
    PropertyBag bag;
    saveToPropertyBag(control, bag);
    writePropertyBagFile(bag, path);
}

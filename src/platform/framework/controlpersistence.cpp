/*
 * Runs a control's DoPropExchange over a stream or a property bag, then clears its modified flag.
 * For bags, the entries the control did not read are remembered together with a fresh save of the
 * control, and saveToPropertyBag puts them back after the control has written its own.
 */
#include "controlpersistence.h"

#include "platform/framework/bagpropexchange.h"
#include "platform/framework/propertybagfile.h"
#include "platform/framework/streampropexchange.h"

namespace {

// px: a temporary or an exchange whose results are asked afterwards.
template <class Exchange>
void run(OleControl& control, Exchange&& px)
{
    // The modified flag is cleared only when the exchange returns; if it throws, the flag is left
    // as it was.
    control.DoPropExchange(px);
    control.setModifiedFlag(false);
}

}  // namespace

void loadFromStream(OleControl& control, QIODevice& stream)
{
    control.unreadProperties().clear();
    run(control, StreamPropExchange(stream, true));
}

void saveToStream(OleControl& control, QIODevice& stream) { run(control, StreamPropExchange(stream, false)); }

void loadFromPropertyBag(OleControl& control, const PropertyBag& bag)
{
    control.unreadProperties().clear();
    BagPropExchange px(bag);
    run(control, px);
    const PropertyBag unread = px.unreadEntries();
    // With nothing unread there is nothing to remember; the earlier clear already emptied the
    // store.
    if (unread.values().empty()) return;
    PropertyBag saved;
    // A scratch save shows what the control writes now; it is passed to remember together with the
    // unread entries and the version flag.
    run(control, BagPropExchange(saved));
    control.unreadProperties().remember(unread, saved, px.newerVersion());
}

void saveToPropertyBag(OleControl& control, PropertyBag& bag)
{
    run(control, BagPropExchange(bag));
    // Restored after the control's own exchange, so the remembered entries land in the same bag.
    control.unreadProperties().restore(bag);
}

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

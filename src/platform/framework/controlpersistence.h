#pragma once
// Saving and loading a control's persisted properties: the control's property
// exchange run with a stream or a property bag. Loading that fails raises the
// error (ArchiveException for bad data) after the control has put itself in a
// consistent state; a control just loaded or saved is not modified.

#include <QIODevice>
#include <QString>

#include "platform/framework/olecontrol.h"
#include "platform/framework/propertybag.h"

void loadFromStream(OleControl& control, QIODevice& stream);
void saveToStream(OleControl& control, QIODevice& stream);
void loadFromPropertyBag(OleControl& control, const PropertyBag& bag);
void saveToPropertyBag(OleControl& control, PropertyBag& bag);

// The property bag's text file, one per control (the host's load and save).
void loadPropertyBagFile(OleControl& control, const QString& path);
void savePropertyBagFile(OleControl& control, const QString& path);

#pragma once
// The text form of a property bag, one file per control: a JSON object from
// property name to value. Integers are JSON integers, doubles JSON numbers
// (written with the shortest text that reads back exactly), booleans true or
// false, strings JSON strings, and blobs an object {"blob": "<hex bytes>"} with
// the bytes as pairs of hexadecimal digits separated by spaces.

#include <QByteArray>
#include <QString>

#include "platform/framework/propertybag.h"

// A JSON number reads as VT_I4 when it is a whole number in the 32-bit range,
// else as VT_R8. Malformed text or a value of another kind raises
// ArchiveException naming the property.
PropertyBag propertyBagFromText(const QByteArray& text);
QByteArray propertyBagToText(const PropertyBag& bag);

// A file that cannot be read raises AutomationException (E_FAIL) with the
// file's name, a malformed one ArchiveException. Saving writes through
// OutputFile: a failed save raises its file error and leaves the old file.
PropertyBag readPropertyBagFile(const QString& path);
void writePropertyBagFile(const PropertyBag& bag, const QString& path);

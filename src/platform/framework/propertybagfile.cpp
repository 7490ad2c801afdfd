/*
 * Converts a property bag to and from indented JSON text, and reads or writes that text as a file.
 * Reading parses the whole document, requires a top-level object and turns each member into a
 * Variant according to its JSON kind. Writing maps each Variant back according to its VT type,
 * with a blob written as a one-member object holding spaced hex. Values that cannot be read raise
 * ArchiveException naming the property, and types that cannot be written raise
 * AutomationException.
 */
#include "propertybagfile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/automation/bstr.h"
#include "platform/automation/outputfile.h"
#include "platform/automation/regularfile.h"
#include "platform/framework/archiveexception.h"

namespace {

const QString kBlobKey = QStringLiteral("blob");

[[noreturn]] void badProperty(const QString& name, const char* why)
{
    throw ArchiveException(ArchiveException::badValue,
                           "property \"" + name.toStdString() + "\" in the property file: " + why);
}

Variant blobFromHex(const QString& name, const QString& hex)
{
    QByteArray digits = hex.toLatin1();
    // Spaces are removed before the check, so "0a 1b" and "0a1b" both read as two bytes, while any
    // other separator fails.
    digits.replace(' ', QByteArray());
    // An odd digit count or any non-hex character is rejected here, because fromHex would
    // otherwise skip invalid characters without reporting them.
    const bool valid = digits.size() % 2 == 0 &&
                       std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (!valid) badProperty(name, "the blob is not a sequence of hexadecimal byte values");
    return blobVariant(QByteArray::fromHex(digits));
}

Variant variantFromJson(const QString& name, const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return Variant(value.toBool());
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // For example, 3.0 reads as VT_I4 3, while 2.5 and 3e9 (above the int32 maximum) read as
        // VT_R8. A VT_I2 that was written therefore reads back as VT_I4.
        if (number == std::trunc(number) && number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max())
            return Variant(static_cast<std::int32_t>(number));
        return Variant(number);
    }
    case QJsonValue::String:
        return Variant(value.toString().toStdU16String());
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        // Only an object with exactly one member "blob" whose value is a string counts as a blob;
        // {"blob": 5} or {"blob": "00", "x": 1} fall through to the error, as do null and arrays.
        if (object.size() == 1 && object.value(kBlobKey).isString())
            return blobFromHex(name, object.value(kBlobKey).toString());
        break;
    }
    default:
        break;
    }
    badProperty(name, "the value is not a number, boolean, string or blob");
}

QJsonValue jsonFromVariant(const std::string& name, const Variant& value)
{
    switch (value.vt()) {
    case VT_I2:
        return value.iVal();
    case VT_I4:
        return value.lVal();
    case VT_R8:
        return value.dblVal();
    case VT_BOOL:
        return value.boolVal();
    case VT_BSTR:
        return QString::fromStdU16String(value.bstrVal());
    default:
        // toHex with a space separator gives lowercase pairs, so the bytes 0x0A 0xFF become "0a
        // ff", which blobFromHex accepts on reading.
        if (isBlob(value)) return QJsonObject{{kBlobKey, QString::fromLatin1(blobBytes(value).toHex(' '))}};
        throw AutomationException(DISP_E_TYPEMISMATCH,
                                  "property \"" + name + "\" has a type the property file cannot hold");
    }
}

}  // namespace

PropertyBag propertyBagFromText(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // The parser's message and the byte offset where it stopped are both put into the exception.
    if (error.error != QJsonParseError::NoError)
        throw ArchiveException(ArchiveException::badValue, "property file: " + error.errorString().toStdString() +
                                                               " at offset " + std::to_string(error.offset));
    if (!document.isObject())
        throw ArchiveException(ArchiveException::badValue, "property file: not an object of properties");
    PropertyBag bag;
    const QJsonObject object = document.object();
    // A member whose value cannot be converted throws out of the loop, so no partly filled bag is
    // ever returned.
    for (auto it = object.begin(); it != object.end(); ++it)
        bag.write(it.key().toStdString(), variantFromJson(it.key(), it.value()));
    return bag;
}

QByteArray propertyBagToText(const PropertyBag& bag)
{
    QJsonObject object;
    for (const auto& [name, value] : bag.values())
        object.insert(QString::fromStdString(name), jsonFromVariant(name, value));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

PropertyBag readPropertyBagFile(const QString& path)
{
    QByteArray text;
    try {
        // Only the read error is turned into AutomationException with E_FAIL; a parse failure
        // afterwards still raises ArchiveException from propertyBagFromText.
        text = readRegularFile(QFile::encodeName(path).toStdString());
    } catch (const RegularFileError& e) {
        throw AutomationException(E_FAIL, "cannot read " + path.toStdString() + ": " + e.what());
    }
    return propertyBagFromText(text);
}

void writePropertyBagFile(const PropertyBag& bag, const QString& path)
{
    const QByteArray text = propertyBagToText(bag);
    // The length is passed explicitly, so the text is written byte for byte.
    writeFile(QFile::encodeName(path).toStdString(), std::string_view(text.constData(), std::size_t(text.size())));
}

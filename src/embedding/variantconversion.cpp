/*
 * Converts values both ways between Qt's QVariant and the automation Variant, and colours between
 * QColor and 32-bit OLE colours. toVariant picks the automation type from the Qt type id and
 * narrows integers to 32 bits where they fit. fromVariant maps the automation types it knows back
 * to Qt and gives an invalid QVariant for the rest. Dates pass through qDateTimeToDate and
 * dateToQDateTime.
 */
#include "variantconversion.h"

#include <QDateTime>

#include <limits>

#include "platform/automation/automationexception.h"
#include "platform/automation/bstr.h"
#include "platform/automation/oledate.h"
#include "platform/gdi/gditypes.h"
#include "platform/gdi/translatecolor.h"

Variant toVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType: return {};
    case QMetaType::Bool: return Variant(value.toBool());
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Int: return Variant(static_cast<std::int32_t>(value.toInt()));
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    // Wider or unsigned integers stay 32-bit only while in range. A UInt of 3000000000 exceeds
    // 2147483647, so it crosses as a double.
    case QMetaType::ULongLong: {
        const double number = value.toDouble();
        if (number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max())
            return Variant(static_cast<std::int32_t>(number));
        return Variant(number);
    }
    case QMetaType::Float:
    case QMetaType::Double: return Variant(value.toDouble());
    case QMetaType::QString: return Variant(value.toString().toStdU16String());
    case QMetaType::QDateTime: return Variant::fromDate(qDateTimeToDate(value.toDateTime()));
    case QMetaType::QDate: return Variant::fromDate(qDateTimeToDate(value.toDate().startOfDay()));
    case QMetaType::QColor: return Variant(oleOfColor(value.value<QColor>()));
    default:
        // Enumerations and other types Qt can write as a number or text.
        if (value.canConvert<int>() && (value.metaType().flags() & QMetaType::IsEnumeration))
            return Variant(static_cast<std::int32_t>(value.toInt()));
        // Any other type Qt can turn into text crosses as a string, so only types with neither
        // conversion raise the mismatch.
        if (value.canConvert<QString>()) return Variant(value.toString().toStdU16String());
        throw AutomationException(DISP_E_TYPEMISMATCH, std::string("no automation value holds a ") +
                                                           value.metaType().name());
    }
}

QVariant fromVariant(const Variant& value)
{
    const Variant& v = value.deref();
    switch (v.vt()) {
    case VT_I2: return int(v.iVal());
    case VT_I4: return int(v.lVal());
    case VT_UI1: return int(v.bVal());
    case VT_R4: return double(v.fltVal());
    case VT_R8: return v.dblVal();
    case VT_BOOL: return v.boolVal();
    case VT_BSTR: return QString::fromStdU16String(v.bstrVal());
    case VT_DATE: return dateToQDateTime(v.date());
    // An object crosses as its text: a copy is changed to VT_BSTR. A null object or a failed
    // change gives an invalid QVariant.
    case VT_DISPATCH: {
        if (!v.pdispVal()) return {};
        Variant text(v);
        if (FAILED(text.changeType(VT_BSTR))) return {};
        return QString::fromStdU16String(text.bstrVal());
    }
    // Types not listed, such as VT_I8 or VT_UI4, give an invalid QVariant.
    default: return {};
    }
}

QColor colorOfOle(std::int32_t oleColor) { return toQColor(translateColor(static_cast<OLE_COLOR>(oleColor))); }

// Calling toRgb() first means a colour held in another spec, such as HSV, gives RGB components.
std::int32_t oleOfColor(const QColor& color) { return static_cast<std::int32_t>(fromQColor(color.toRgb())); }

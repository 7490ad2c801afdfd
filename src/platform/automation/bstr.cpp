/*
 * Converts between UTF-8 narrow strings and UTF-16 automation strings by way of QString.
 */
#include "bstr.h"

#include <QString>

std::u16string toUtf16(std::string_view ansi)
{
    return QString::fromUtf8(ansi.data(), static_cast<qsizetype>(ansi.size())).toStdU16String();
}

std::string toAnsi(std::u16string_view wide)
{
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size())).toStdString();
}

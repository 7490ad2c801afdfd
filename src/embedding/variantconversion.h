#pragma once
// Values between Qt and the automation interface. Colours cross as OLE
// colours (0x00BBGGRR), dates as automation dates in local time.

#include <QColor>
#include <QVariant>

#include "platform/automation/variant.h"

// Raises AutomationException(DISP_E_TYPEMISMATCH) for a value no automation type holds.
Variant toVariant(const QVariant& value);
// Objects give their default value as text; an empty or null Variant an invalid QVariant.
QVariant fromVariant(const Variant& value);

// System colours give the desktop palette's colour of their role.
QColor colorOfOle(std::int32_t oleColor);
std::int32_t oleOfColor(const QColor& color);

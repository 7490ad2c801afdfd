#pragma once
// Symbol visibility of the widget library: only the public classes are exported.

#include <QtCore/qglobal.h>

#if defined(TAROX_BUILDING_WIDGETS)
#define TAROX_WIDGETS_EXPORT Q_DECL_EXPORT
#else
#define TAROX_WIDGETS_EXPORT Q_DECL_IMPORT
#endif

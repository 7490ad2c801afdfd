#pragma once
// A control's persisted properties in a file, through its IPersistFile.

#include <QString>

#include "platform/automation/unknown.h"

// Raise HostError when the control has no IPersistFile or refuses the file.
// Loading does nothing without a file name or while the file does not exist yet.
void loadProperties(IUnknown& control, const QString& file);
void saveProperties(IUnknown& control, const QString& file);

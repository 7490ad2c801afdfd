#pragma once
// `taroxhost render --control alarmlist`: the alarm list's window, filled
// from the database, drawn into a PNG or PDF file.

#include "moduleloader.h"
#include "renderoptions.h"

void renderAlarmList(const ModuleLoader& module, const RenderOptions& options);

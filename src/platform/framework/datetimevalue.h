#pragma once
// A date and time with a validity status, as date fields of dialogs hold it.

#include "platform/automation/types.h"

struct DateTimeValue {
    DATE date = 0.0;  // automation date
    bool valid = true;
};

#pragma once
// Dispatch ids of the alarm list's automation interface _DTaroxAlarmList,
// shared by the control's dispatch map and the pages that call it late-bound.

#include "platform/automation/types.h"

namespace alarmlistdisp {

enum : DISPID {
    DISPID_TEXTCOLOR = 1,
    DISPID_EVENTFORMAT,
    DISPID_TEXTFORMAT,
    DISPID_TIMEFORMAT,
    DISPID_DATABASE,
    DISPID_ALARMGROUP,
    DISPID_SELECTEDDATAPOINT,
    DISPID_SELECTEDALARMEVENTID,
    DISPID_ALARMSTATEFILTER,
    DISPID_MAXIMUMAGE,
    DISPID_USERFILTER,
    DISPID_FILTERROWVISIBLE,
    DISPID_SORTCOLUMN,
    DISPID_SORTASCENDING,
    DISPID_TOOLBARVISIBLE,
    DISPID_PRINT,
    DISPID_SAVEAS,
    DISPID_SHOWDETAILS,
    DISPID_SYMBOL,
    DISPID_ANYALARMPENDING,
};

}  // namespace alarmlistdisp

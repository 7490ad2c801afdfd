/*
 * Describes the type library: its identifier, name, help text, version and the four dispatch
 * interfaces it lists.
 */
#include "module/typelibrary.h"

#include "module/moduleids.h"

const TypeLibDescription& taroxTypeLibrary()
{
    // Built on the first call and shared by reference afterwards.
    static const TypeLibDescription lib{
        moduleids::LIBID_TAROXHISLib,
        "TAROXHISLib",
        "TaroxHis ActiveX Control module",
        moduleids::TypeLibVersion,
        {
            {moduleids::DIID_DTaroxHis, "_DTaroxHis"},
            {moduleids::DIID_DTaroxHisEvents, "_DTaroxHisEvents"},
            {moduleids::DIID_DTaroxAlarmList, "_DTaroxAlarmList"},
            {moduleids::DIID_DTaroxAlarmListEvents, "_DTaroxAlarmListEvents"},
        },
    };
    return lib;
}

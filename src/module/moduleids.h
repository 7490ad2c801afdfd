#pragma once
// Identifiers of the module's classes, interfaces and type library, and the
// numbers the registry keeps for them.

#include <cstdint>

#include "alarmlist/alarmlistids.h"
#include "history/historyids.h"
#include "platform/automation/guid.h"

namespace moduleids {

// Type library TAROXHISLib, version 1.12.
inline constexpr GUID LIBID_TAROXHISLib{0x6B3E2A01, 0x8C47, 0x4D15, {0xA6, 0x2F, 0x51, 0x0C, 0x9E, 0x4B, 0x73, 0x01}};
inline constexpr const char* TypeLibVersion = "1.12";

inline constexpr CLSID CLSID_TaroxHis = historyids::CLSID_TaroxHis;
inline constexpr CLSID CLSID_TaroxAlarmList = alarmlistids::CLSID_TaroxAlarmList;
inline constexpr CLSID CLSID_TaroxHisPropPage = historyids::CLSID_TaroxHisPropPage;
inline constexpr CLSID CLSID_PpGeneral = historyids::CLSID_PpGeneral;
inline constexpr CLSID CLSID_PpStrips = historyids::CLSID_PpStrips;
inline constexpr CLSID CLSID_TaroxAlarmListPropPageGeneral = alarmlistids::CLSID_TaroxAlarmListPropPageGeneral;
inline constexpr CLSID CLSID_TaroxAlarmListPropPageDisplay = alarmlistids::CLSID_TaroxAlarmListPropPageDisplay;

inline constexpr IID DIID_DTaroxHis = historyids::DIID_DTaroxHis;
inline constexpr IID DIID_DTaroxHisEvents = historyids::DIID_DTaroxHisEvents;
inline constexpr IID DIID_DTaroxAlarmList = alarmlistids::DIID_DTaroxAlarmList;
inline constexpr IID DIID_DTaroxAlarmListEvents = alarmlistids::DIID_DTaroxAlarmListEvents;

// Activate when visible, set client site first, inside-out, cannot link
// inside, recompose on resize.
inline constexpr std::uint32_t ControlMiscStatus = 0x20191;

}  // namespace moduleids

#pragma once
// Identifiers of the alarm list control's class and interfaces, and of the
// resources more than one of its parts loads.

#include <cstdint>

#include "platform/automation/guid.h"

namespace alarmlistids {

inline constexpr CLSID CLSID_TaroxAlarmList{0x6B3E2A03, 0x8C47, 0x4D15, {0xA6, 0x2F, 0x51, 0x0C, 0x9E, 0x4B, 0x73, 0x03}};
inline constexpr IID DIID_DTaroxAlarmList{0x6B3E2A13, 0x8C47, 0x4D15, {0xA6, 0x2F, 0x51, 0x0C, 0x9E, 0x4B, 0x73, 0x13}};
inline constexpr IID DIID_DTaroxAlarmListEvents{
    0x6B3E2A14, 0x8C47, 0x4D15, {0xA6, 0x2F, 0x51, 0x0C, 0x9E, 0x4B, 0x73, 0x14}};

// The column headings, one per line.
inline constexpr std::uint32_t IDS_COLUMN_HEADINGS = 5223;

}  // namespace alarmlistids

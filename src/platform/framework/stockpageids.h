#pragma once
// Class id of the stock colour page: a page for the stock colour properties
// (BackColor, ForeColor) that controls list after their own pages. The
// module supplies the page and enters it in the class table.

#include "platform/automation/guid.h"

inline constexpr CLSID CLSID_StockColorPage{0x6B3E2A09, 0x8C47, 0x4D15, {0xA6, 0x2F, 0x51, 0x0C, 0x9E, 0x4B, 0x73, 0x09}};

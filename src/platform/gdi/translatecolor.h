#pragma once
// An OLE colour as the RGB colour it stands for.

#include "platform/automation/types.h"
#include "platform/gdi/gditypes.h"

// Plain colours (high byte 0) give their low three bytes; system colours
// (high byte 0x80, index in the low byte) give the desktop palette's colour
// of that role; anything else black.
COLORREF translateColor(OLE_COLOR color);

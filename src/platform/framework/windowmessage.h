#pragma once
// Posted window messages: a message number with a word and a long parameter,
// delivered to a window's message handler on the window's own thread. A window
// is named by a handle that stays valid to use after the window is gone, so
// any thread may post to it: posting to a destroyed window fails and nothing
// arrives, and messages still queued for a window are dropped with it.

#include <cstdint>

#include "platform/widgets/windowmessage.h"  // WindowMessageEvent, what a posted message arrives as

class QObject;

using HWND = std::uint64_t;  // 0: no window; a handle is never used for a second window
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr unsigned WM_APP = 0x8000;

// Gives window a handle; the window must call unregisterWindow before it is destroyed.
HWND registerWindow(QObject* window);
void unregisterWindow(HWND handle);

// Queues the message for the window from any thread; false when the window no longer exists.
// The receiving window calls takeOver (handover.h) on each event before it looks at it.
bool PostMessage(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

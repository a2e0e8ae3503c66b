// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The message loop seen from outside: a nested pump for one window, and whether input waits.

#include <functional>

#include "platform/WinTypes.h"

// Dispatches the pending messages of wnd and its controls now, bypassing pre-translation; hook
// sees each message first. True when any message was dispatched.
bool PumpMessages(CWnd* wnd, const std::function<void(const MSG&)>& hook);

// True when mouse or keyboard input is waiting.
BOOL GetInputState();
// True when a press of key vk waits among the input. Like GetInputState, it dispatches nothing:
// the input stays queued for the loop, in its order.
BOOL KeyWaiting(UINT vk);

// Brings what the windows have drawn to the screen while the caller waits for other work: runs
// the window system's paints and the queued paints of windows that are not painting now. Input,
// timers and posted messages stay queued for the loop, in their order.
void ProcessPendingPaints();

#pragma once

// The message loop seen from outside: a nested pump for one window, and whether input waits.

#include <functional>

#include "platform/WinTypes.h"

// Dispatches the pending messages of wnd and its controls now, bypassing pre-translation; hook
// sees each message first. True when any message was dispatched.
bool PumpMessages(CWnd* wnd, const std::function<void(const MSG&)>& hook);

// True when mouse or keyboard input is waiting.
BOOL GetInputState();

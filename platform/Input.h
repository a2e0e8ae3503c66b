// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Input state: the mouse capture, the modifier keys of the input being handled, and
// accelerator tables.

#include "platform/WinTypes.h"

// Releases the mouse capture.
void ReleaseCapture();

// Key state as of the input being handled: the high bit is set while the key is down.
short GetKeyState(int vk);

// Sends the accelerated command when msg is a key-down matching an entry of table accel.
BOOL TranslateAccelerator(CWnd* wnd, HACCEL accel, MSG* msg);

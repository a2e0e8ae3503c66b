// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// System services: metrics, display depth, sleeps and cursors, and seams for tests.

#include <string>
#include <vector>

#include "platform/WinTypes.h"

class CWnd;

// System metrics from the screen's geometry and available area, and the window frame.
enum : int {
    SM_CXSCREEN = 0,
    SM_CYSCREEN = 1,
    SM_CYCAPTION = 4,
    SM_CXICON = 11,
    SM_CYICON = 12,
    SM_CXFULLSCREEN = 16,
    SM_CYFULLSCREEN = 17,
};
int GetSystemMetrics(int index);

// The work area (the screen less the desktop's panels), in screen coordinates, for
// SPI_GETWORKAREA; pv points to a RECT.
enum : UINT { SPI_GETWORKAREA = 0x30 };
BOOL SystemParametersInfo(UINT action, UINT param, void* pv, UINT winIni);

// Bits per pixel of the display.
int GetDisplayBitsPerPixel();

// Pauses the thread without processing messages.
void Sleep(UINT milliseconds);

// The wait cursor for the life of the object; nests.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// The cross-hair cursor over wnd until the next mouse move resets it.
void SetCrossHairCursor(CWnd* wnd);

// Test seams.
void ForceScreenSize(int width, int height); // 0, 0: the real screen
void ForceDisplayDepth(int bitsPerPixel);    // 0: the real depth
// The outer rectangle the window system gives a window maximised with SW_SHOWMAXIMIZED, once it
// is shown. 0, 0, 0, 0: the forced screen's whole area, or without one the real window system.
void ForceMaximisedWindowRect(int x, int y, int width, int height);
// While instant, Sleep returns at once; either way it records each time asked for, in
// RecordedSleeps, which every SetInstantSleep starts afresh.
void SetInstantSleep(bool instant);
const std::vector<UINT>& RecordedSleeps();
